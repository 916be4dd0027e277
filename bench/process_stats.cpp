/*
 * Reads kernel figures about this process and its calling thread afresh on each call, keeping no
 * state between calls: the boot clock, the start time from /proc/self/stat, CPU time from
 * getrusage, the thread's run-queue wait and voluntary switches, and peak resident memory. A
 * missing file or key yields 0, or -1 for wake-ups.
 */
#include "process_stats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

double bootSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processStartBootSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // The command name may hold spaces: the fields resume after its ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Adding 2 skips the ')' and the space after it, so the stream starts at the state field.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // After the name, field 3 (state) comes first; start time is field 22.
    for (int i = 3; i < 22; ++i) fields >> field;
    unsigned long long ticks = 0;
    fields >> ticks;
    // The start time is in clock ticks since boot: 12345 ticks at 100 a second gives 123.45 s.
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

double cpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

double runQueueWaitSeconds() {
    std::ifstream in("/proc/thread-self/schedstat");
    unsigned long long running = 0, waiting = 0;
    in >> running >> waiting;  // ns on the CPU, ns waiting on a run queue
    return double(waiting) / 1e9;
}

long threadWakeUps() {
    std::ifstream in("/proc/thread-self/status");
    std::string key;
    while (in >> key) {
        if (key == "voluntary_ctxt_switches:") {
            long n = -1;
            in >> n;
            return n;
        }
        // Skips the rest of the line so that its value is never taken for a key.
        in.ignore(1 << 12, '\n');
    }
    return -1;
}

long peakResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace bench
