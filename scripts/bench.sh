#!/bin/sh
# Runs every benchmark of the build; each prints its own figures.
set -eu
build=${1:-build}
found=0
for b in "$build"/bench/*/*_bench; do
    [ -x "$b" ] || continue
    found=1
    echo "== $b"
    "$b" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
done
[ "$found" = 1 ] || { echo "no benchmarks built in $build/bench" >&2; exit 1; }
# atctl's memory over a --forever soak, ATCTL_SOAK_MINUTES long (30 by default).
minutes=${ATCTL_SOAK_MINUTES:-30}
echo "== atctl --forever soak, $minutes min"
"$(dirname "$0")/../tools/atctl/bench/soak-memory.sh" "$build" "$((minutes * 60))"
