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
    # The texts' fuzzers share the seeds and the numbers; a target with a
    # seeds folder and a dictionary of its own starts from those.
    seeds=tests/fuzz/seeds
    dict=tests/fuzz/numbers.dict
    [[ -d tests/fuzz/seeds/$target ]] && seeds=tests/fuzz/seeds/$target
    [[ -f tests/fuzz/${target#fuzz_}.dict ]] && dict=tests/fuzz/${target#fuzz_}.dict
    max_len=4096
    case $target in
        fuzz_flight_file) max_len=65536 ;;  # a flight's starting state alone is some 10 KB
    esac
    mkdir -p "$build/corpus/$target"
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" \
        -dict="$dict" -artifact_prefix="$build/findings/" -print_final_stats=1 \
        "$build/corpus/$target" "$seeds" >"$build/$target.log" 2>&1 &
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
