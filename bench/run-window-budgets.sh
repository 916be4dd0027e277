#!/usr/bin/env bash
# The window's budgets as ratios to the floor of any window that paints every
# display frame: runs the bare reference window, the program with the scope
# closed and the program with the scope open and the autopilot flying, one
# after the other, ROUNDS times (3), each on its own virtual 1920x1080
# screen, and prints the median figures next to their budgets. Arguments as
# run-window-bench.sh: seconds of each run (default 10), an integration step
# (0 or none: calibrated).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../build}
seconds=${1:-10}
step=${2:-0}
rounds=${ROUNDS:-3}
reference="$build/bench/reference_window"
[ -x "$reference" ] || { echo "$reference is missing: build first (make bench)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in $(seq "$rounds"); do
    echo "--- round $round of $rounds"
    "$here/on-xvfb.sh" "$reference" "$seconds" | tee "$out/reference.$round"
    BUILD=$build "$here/run-window-bench.sh" "$seconds" "$step" | tee "$out/closed.$round"
    BUILD=$build "$here/run-window-bench.sh" "$seconds" "$step" scope | tee "$out/open.$round"
done

# The median of one figure over the rounds of one kind of run.
median() {
    grep -h '^figures:' "$out/$1".* | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

awk -v rounds="$rounds" -v seconds="$seconds" \
    -v refCpu="$(median reference cpu)" -v refWake="$(median reference wakeups)" \
    -v closedCpu="$(median closed cpu)" -v closedWake="$(median closed wakeups)" \
    -v closedTicks="$(median closed ticks)" \
    -v openCpu="$(median open cpu)" -v openWake="$(median open wakeups)" \
    -v openTicks="$(median open ticks)" '
    function verdict(ok) { return ok ? "ok" : "MISSED" }
    BEGIN {
        printf "Budgets against the bare reference window, medians of %d runs of %s s\n", rounds, seconds
        printf "  %-34s %6.2f %% of a core, %5.1f wake-ups/s\n", "reference window", refCpu * 100, refWake
        printf "  %-34s %6.2f %% = %4.2f x reference   budget <= 1.25 x   %s\n", "CPU, scope closed",
               closedCpu * 100, closedCpu / refCpu, verdict(closedCpu <= 1.25 * refCpu)
        printf "  %-34s %6.2f %% = %4.2f x reference   budget <= 2 x      %s\n", "CPU, scope open, autopilot flying",
               openCpu * 100, openCpu / refCpu, verdict(openCpu <= 2 * refCpu)
        printf "  %-34s %6.1f                      budget <= 150      %s\n", "wake-ups/s, scope closed",
               closedWake, verdict(closedWake <= 150)
        printf "  %-34s %6.1f                      budget <= 150      %s\n", "wake-ups/s, scope open",
               openWake, verdict(openWake <= 150)
        printf "  %-34s %6.1f                      budget >= 990      %s\n", "ticks/s, scope closed",
               closedTicks, verdict(closedTicks >= 990)
        printf "  %-34s %6.1f                      budget >= 990      %s\n", "ticks/s, scope open",
               openTicks, verdict(openTicks >= 990)
    }'
