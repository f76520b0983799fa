#!/usr/bin/env bash
# Runs every libFuzzer target (or those named after the count) to 10 million
# executions (or the count given as the first argument), one after the other, and prints a table of
# executions and findings per target. Not part of the test command: at
# these counts it takes an hour or more on two cores. Findings are the
# crash, leak and timeout inputs libFuzzer leaves in build/fuzz/long/.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs="${1:-10000000}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(semver label_pattern url_origin local_origin page_message)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2 >/dev/null || { echo "fuzz build failed"; exit 1; }

out=build/fuzz/long
mkdir -p "$out"
printf '%-14s %14s %9s %8s\n' target executions findings seconds > "$out/table.txt"
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
  rm -f "$out/artifacts/$target/"*
  start=$(date +%s)
  # A finding stops its target early: its count then shows where.
  "build/fuzz/tests/fuzz/orvel_${target}_fuzz" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$target/" "$out/corpus/$target" "tests/fuzz/seeds/$target" \
    > "$out/$target.log" 2>&1
  seconds=$(( $(date +%s) - start ))
  executions=$(grep -E '^stat::number_of_executed_units' "$out/$target.log" | awk '{print $2}')
  findings=$(find "$out/artifacts/$target" -type f | wc -l)
  printf '%-14s %14s %9s %8s\n' "$target" "${executions:-?}" "$findings" "$seconds" >> "$out/table.txt"
done
cat "$out/table.txt"
