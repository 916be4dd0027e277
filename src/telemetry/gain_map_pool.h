#pragma once
// Flying a gain map's cells on a thread pool: the window's map fills in
// cell by cell as they come back, a program's waits for all of them.

#include "telemetry/gain_map.h"

#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

namespace gainmap {

// The cells of a grid nearest the centre first: they are the ones the pilot
// looks at, so they come back first.
std::vector<int> flightOrder(int grid);

// Queues every cell of `job` on `pool` in flightOrder; `flown` runs on the
// pool's thread with each cell as soon as it is flown, and not for the
// cells of a job cancelled meanwhile.
void flyCells(const std::shared_ptr<const GainMapJob>& job, QThreadPool& pool,
              std::function<void(int index, const GainCell& cell)> flown);

// Flies every cell of `job` on `pool` and waits for them: cell i at [i].
std::vector<GainCell> flyAllCells(const std::shared_ptr<const GainMapJob>& job, QThreadPool& pool);

}  // namespace gainmap
