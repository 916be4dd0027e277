#pragma once
// Which running program a flight being recorded belongs to. A row left
// "flying" is only interrupted once that program has gone; the process id
// alone cannot say so, since Linux hands a freed id to the next process, so
// the owner is the id together with when that process started, on which
// boot of which machine.

#include <QString>

#include <cstdint>
#include <optional>

namespace rec {

struct ProcessOwner {
    std::int64_t pid = 0;
    std::int64_t startTicks = 0;  // /proc/<pid>/stat field 22: clock ticks after boot
    QString machine;              // /etc/machine-id
    QString boot;                 // the kernel's id of this boot
};

// This process, as its rows are stamped.
ProcessOwner thisProcess();

// When the process `pid` started, or nothing if there is no such process or
// it has already died and only waits to be reaped.
std::optional<std::int64_t> processStartTicks(std::int64_t pid);

// Whether the program that owned a row has ended. A row of another machine
// (a logbook in a shared home folder) cannot be judged from here and counts
// as still running: it is left to that machine. `here` is this process,
// read once by a caller that judges many rows.
bool ownerHasEnded(const ProcessOwner& owner, const ProcessOwner& here = thisProcess());

}  // namespace rec
