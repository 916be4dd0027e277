#pragma once
// What the kernel tells about this process, from public interfaces only:
// getrusage, clock_gettime and /proc.

namespace bench {

// Seconds since boot, on the clock that /proc/<pid>/stat's start time uses.
double bootSeconds();
// Seconds since boot when this process started (resolution: one clock tick,
// usually 10 ms).
double processStartBootSeconds();
// User plus system CPU seconds used by this process so far.
double cpuSeconds();
// Seconds the calling thread has spent ready to run but waiting for a CPU
// (from /proc/thread-self/schedstat): time the machine gave to others.
double runQueueWaitSeconds();
// Voluntary context switches of the calling thread so far: each is a sleep
// that ended in a wake-up (from /proc/thread-self/status); -1 when unknown.
long threadWakeUps();
// Peak resident set size so far (VmHWM), in KiB; 0 when unknown.
long peakResidentKiB();

}  // namespace bench
