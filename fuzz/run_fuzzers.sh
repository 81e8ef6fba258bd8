#!/usr/bin/env bash
# Runs every fuzz target of a build folder at once, each for the given number
# of seconds, from its seed corpus in fuzz/corpus/<target>/. Inputs the
# fuzzer finds are kept in <build>/fuzz-corpus/, never in the seeds; a
# finding is saved in <build>/fuzz-findings/ and fails the run.
# Usage: fuzz/run_fuzzers.sh BUILD_DIR SECONDS
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:?seconds}
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"

targets=()
for binary in "$build"/*_fuzzer; do
  [ -x "$binary" ] && targets+=("$(basename "$binary" _fuzzer)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build (run make fuzz)" >&2; exit 1; }

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/fuzz-corpus/$target"
  # A single input may take 10 s at most; one stuck longer is a hang.
  "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$target-" \
    "$build/fuzz-corpus/$target" "$seeds/$target" >"$build/fuzz-logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/fuzz-logs/$target.log
  if wait "${pids[$i]}"; then verdict=ok; else verdict=FINDING; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  printf '%-16s %-8s %12s runs  %s\n' "$target" "$verdict" "${runs:-?}" "${coverage:-}"
  [ "$verdict" = ok ] || grep -m5 -E 'ERROR|SUMMARY|Test unit written' "$log" | sed 's/^/    /'
done
exit $failed
