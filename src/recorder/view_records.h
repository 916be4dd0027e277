#pragma once
// The records that belong to the window's view rather than to the flight:
// the pause, the pace, the zoom and the entries that open instruments. A
// recording neither keeps them nor blocks them during a replay, where the
// pace entries set the replay's pace.

namespace tk { class Item; }

namespace rec {

bool isViewRecord(const tk::Item& item);

}  // namespace rec
