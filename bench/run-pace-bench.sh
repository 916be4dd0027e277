#!/usr/bin/env bash
# Runs the window at each pace, then paused, on a virtual 1920x1080 screen
# and prints the achieved ticks per second and the paused wake-ups and CPU
# next to what they should be. Takes about a minute.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../build}
bin="$build/bench/pace_bench"
[ -x "$bin" ] || { echo "$bin is missing: build first (make bench)" >&2; exit 1; }
exec "$here/on-xvfb.sh" "$bin"
