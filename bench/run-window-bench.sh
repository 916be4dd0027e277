#!/usr/bin/env bash
# Flies the real window on a virtual 1920x1080 screen and prints its figures
# against their budgets. Arguments: seconds of flight (default 10; the memory
# budget is for 60), optionally an integration step in seconds to fly with
# instead of the calibrated one (0 or none: calibrated; at the calibrated step
# of a current machine the plane is still rolling for take-off after a
# minute; at 0.15 it flies, and the lock's chase crashes it every few hundred
# ticks), and "scope" to fly with the telemetry scope open and the autopilot
# flying.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../build}
seconds=${1:-10}
step=${2:-0}
bin="$build/bench/window_bench"
[ -x "$bin" ] || { echo "$bin is missing: build first (make bench)" >&2; exit 1; }
exec "$here/on-xvfb.sh" "$bin" "$seconds" "$step" ${3:+"$3"}
