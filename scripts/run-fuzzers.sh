#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS, all at once (each keeps one core
# busy), and fails when any of them finds something; a finding's input stays
# in BUILD/findings. Usage: run-fuzzers.sh BUILD SECONDS TARGET...
set -uo pipefail
build=${1:?usage: run-fuzzers.sh BUILD SECONDS TARGET...}
seconds=${2:?usage: run-fuzzers.sh BUILD SECONDS TARGET...}
shift 2
mkdir -p "$build/findings"
targets=("$@")
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len=4096 \
        -dict=tests/fuzz/numbers.dict -artifact_prefix="$build/findings/" -print_final_stats=1 \
        "$build/corpus/$target" tests/fuzz/seeds >"$build/$target.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "$target:"
        grep -E '^(stat::number_of_executed_units|INFO: Done|==|SUMMARY|.*ERROR)' "$build/$target.log"
    else
        failed=1
        echo "$target: FAILED"
        tail -n 40 "$build/$target.log"
    fi
done
exit $failed
