#!/bin/bash
# atctl's own memory over a long --forever soak: a private binder world,
# tvsim and atagent as in the demo, then a plan of commands the agent serves
# (about one test run a second, as a real soak), run with both reports for
# SECONDS. atctl's resident size is sampled every 10 s; printed: the size
# after the first minute and at the end, the highest, the growth per minute
# from a line fitted to the samples after the first minute, and the test
# runs the reports hold at the end.
#   tools/atctl/bench/soak-memory.sh [BUILD] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-1800}
atctl=$build/tools/atctl/atctl

source "$(dirname "$0")/../../../scripts/world.sh"
world_begin atctl-soak-memory
dir=$world_dir

world_start_tv "$build"

printf 'route-dvbt 17 89 0\nroute-dvbc 17 89 1\nsource 17 8\n' >"$dir/soak.plan"
"$atctl" --wait 5 --forever --shuffle --console "$KORAL_ROOT/console.txt" \
    --json "$dir/r.json" --junit "$dir/r.xml" "$dir/soak.plan" >"$dir/atctl.out" 2>&1 &
pid=$!
world_pids+=($pid)

start=$(date +%s)
: >"$dir/rss"
while (($(date +%s) - start < seconds)); do
    sleep 10
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    echo "$(($(date +%s) - start)) $rss" >>"$dir/rss"
done
kill -TERM "$pid"
wait "$pid" || true
python3 - "$dir/rss" "$dir/r.json" <<'PY'
import json, sys
samples = [tuple(map(int, line.split())) for line in open(sys.argv[1])]
later = [s for s in samples if s[0] >= 60] or samples
n = len(later)
mean_t = sum(t for t, _ in later) / n
mean_r = sum(r for _, r in later) / n
var = sum((t - mean_t) ** 2 for t, _ in later)
slope = sum((t - mean_t) * (r - mean_r) for t, r in later) / var * 60 if var else 0.0
runs = json.load(open(sys.argv[2]))["totals"]["tests"]
print("atctl --forever for %d s: %d test runs; RSS %d kB after 1 min, %d kB at the end, %d kB at most; "
      "growth %.1f kB per minute" % (samples[-1][0], runs, later[0][1], samples[-1][1], max(r for _, r in samples), slope))
PY
