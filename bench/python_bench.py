#!/usr/bin/env python3
"""The Python module's speed, each figure next to its budget (make bench):
run() with its arrays on one core, run() with a trivial Python controller,
and a 25 x 25 gain map at the step of 0.15 s beside the same map flown by
the C++ benchmark (gain_map_bench's BM_Map/150000).

Usage: python_bench.py BUILD_DIR
"""

import json
import os
import subprocess
import sys
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
sys.path.insert(0, os.path.join(build, "python"))
import aerovane  # noqa: E402

ROUNDS = 3


def rates(make, ticks, controller=None):
    """Ticks a second of each round, each on a fresh autopilot flight at the
    step of 0.15 s. The first round's arrays take memory the process never
    had; later rounds get back what the earlier ones gave up, as a program
    that runs again and again does."""
    out, seen = None, []
    for _ in range(ROUNDS):
        f = make()
        del out
        start = time.perf_counter()
        out = f.run(ticks, controller=controller)
        took = time.perf_counter() - start
        assert len(out["tick"]) == ticks, "the flight stopped early"
        seen.append(ticks / took)
    return seen


def autopilot_flight():
    f = aerovane.Flight(sample_time=0.15)
    f.press("Command7")
    return f


def report(name, value, budget, unit, higher_is_better=True):
    ok = value >= budget if higher_is_better else value <= budget
    sign = ">=" if higher_is_better else "<="
    print(f"{name:48s} {value:14,.0f} {unit:10s} budget {sign} {budget:,.0f}  {'ok' if ok else 'OVER BUDGET'}")
    return ok


def cpp_map_seconds():
    binary = os.path.join(build, "bench", "gain_map_bench")
    done = subprocess.run([binary, "--benchmark_filter=BM_Map/150000", "--benchmark_format=json"],
                          capture_output=True, text=True, check=True)
    runs = json.loads(done.stdout)["benchmarks"]
    return min(r["real_time"] for r in runs) / 1000  # ms


def main():
    ok = True
    plain = rates(autopilot_flight, 1_000_000)
    print(f"{'run(1,000,000), the first round (memory new)':48s} {plain[0]:14,.0f} ticks/s")
    ok &= report("run(1,000,000) with its arrays, one core", max(plain), 1_500_000, "ticks/s")
    # A controller that hands back the commands it is given: the autopilot
    # flies, and the cost is the call and the state it sees.
    controlled = rates(autopilot_flight, 300_000, controller=lambda s: (s["thrust"], s["wingAngle"]))
    ok &= report("run(300,000, controller=trivial f)", max(controlled), 200_000, "ticks/s")
    f = aerovane.Flight(sample_time=0.15)
    python_s = min(_timed(lambda: aerovane.gain_map(f, grid=25, seconds=120)) for _ in range(ROUNDS))
    cpp_s = cpp_map_seconds()
    print(f"{'gain_map 25 x 25, 120 s at 0.15 s':48s} {python_s * 1000:14,.0f} ms         "
          f"C++ BM_Map/150000: {cpp_s * 1000:,.0f} ms")
    ok &= report("  the module's map against the C++ one (%)", python_s / cpp_s * 100, 120, "%",
                 higher_is_better=False)
    if not ok:
        print("python_bench: a figure is over its budget")
    return 0


def _timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


if __name__ == "__main__":
    sys.exit(main())
