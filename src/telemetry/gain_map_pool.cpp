/*
 * Flies a gain map's cells as separate pool tasks, the cells nearest the centre first, and hands
 * each finished cell to a callback. flyAllCells builds on that to gather every cell into a vector
 * and block until all of them have come back.
 */
#include "telemetry/gain_map_pool.h"

#include <QSemaphore>

#include <algorithm>
#include <cstdlib>

namespace gainmap {

std::vector<int> flightOrder(int grid) {
    std::vector<int> order(std::size_t(grid) * std::size_t(grid));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    const int middle = grid / 2;
    std::stable_sort(order.begin(), order.end(), [grid, middle](int a, int b) {
        // A cell's distance is the larger of its column's and its row's offset from the middle, so
        // cells come out in square rings; the stable sort keeps index order within a ring. With
        // grid 25, for example, middle is 12 and cell 0 has distance 12.
        auto far = [&](int i) { return std::max(std::abs(i % grid - middle), std::abs(i / grid - middle)); };
        return far(a) < far(b);
    });
    return order;
}

void flyCells(const std::shared_ptr<const GainMapJob>& job, QThreadPool& pool,
              std::function<void(int index, const GainCell& cell)> flown) {
    auto report = std::make_shared<const std::function<void(int, const GainCell&)>>(std::move(flown));
    for (int index : flightOrder(job->grid())) {
        pool.start([job, index, report] {
            if (const std::optional<GainCell> cell = job->fly(index)) (*report)(index, *cell);
        });
    }
}

std::vector<GainCell> flyAllCells(const std::shared_ptr<const GainMapJob>& job, QThreadPool& pool) {
    std::vector<GainCell> cells(std::size_t(job->cellCount()));
    // Each cell writes its own slot; the semaphore's release and acquire
    // order those writes before the caller reads them.
    QSemaphore done;
    flyCells(job, pool, [&cells, &done](int index, const GainCell& cell) {
        cells[std::size_t(index)] = cell;
        done.release();
    });
    done.acquire(job->cellCount());
    return cells;
}

}  // namespace gainmap
