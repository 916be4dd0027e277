#!/usr/bin/env bash
# Flies the real window on a virtual 1920x1080 screen and prints its figures
# against their budgets. Argument: seconds of flight (default 10; the memory
# budget is for 60).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../build}
seconds=${1:-10}
bin="$build/bench/window_bench"
[ -x "$bin" ] || { echo "$bin is missing: build first (make bench)" >&2; exit 1; }
exec "$here/on-xvfb.sh" "$bin" "$seconds"
