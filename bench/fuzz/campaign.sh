#!/usr/bin/env bash
# The fuzz campaign: every parser fuzzer of tests/fuzz for RUNS inputs (10 million), one core
# each, all at once; prints a Markdown table of runs, crashes, coverage and time per target.
#
#   bench/fuzz/campaign.sh [BUILD_DIR]
#
# Settings (environment): RUNS (10000000), TARGETS ("json_records state_reply language_file
# package"), OUT (where corpora and crash inputs stay; default a fresh temporary folder; a folder
# of an earlier campaign goes on from its corpora), MAX_LEN (longest input, 65536).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${1:-$root/build}
runs=${RUNS:-10000000}
max_len=${MAX_LEN:-65536}
targets=${TARGETS:-json_records state_reply language_file package}
out=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/omb-fuzz-XXXXXX")}
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for t in $targets; do
  bin=$build/tests/fuzz/${t}_fuzz
  [[ -x "$bin" ]] || { echo "campaign: build the fuzzers first ($bin)" >&2; exit 1; }
  mkdir -p "$out/$t/corpus" "$out/$t/crashes"
  ( start=$(date +%s)
    set +e
    "$bin" -runs="$runs" -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
      -artifact_prefix="$out/$t/crashes/" "$out/$t/corpus" "$root/tests/fixtures/fuzz/$t" > "$out/$t/log" 2>&1
    echo "$? $(( $(date +%s) - start ))" > "$out/$t/status" ) &
done
wait
echo "| target | runs | crashes | coverage (edges) | corpus | seconds |"
echo "|---|---|---|---|---|---|"
for t in $targets; do
  read -r code seconds < "$out/$t/status"
  executed=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$t/log" | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]*' "$out/$t/log" | tail -1 | awk '{print $2}')
  corpus=$(ls "$out/$t/corpus" | wc -l)
  crashes=$(ls "$out/$t/crashes" | wc -l)
  [[ "$code" == 0 ]] || crashes="$crashes (exit $code)"
  echo "| $t | ${executed:-0} | $crashes | ${cov:-?} | $corpus | $seconds |"
done
echo
echo "corpora, logs and crash inputs: $out"
