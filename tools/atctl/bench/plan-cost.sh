#!/bin/bash
# What a plan line costs atctl beyond the agent's own work: a private binder
# world, tvsim and atagent as in the demo, then a plan of LINES commands the
# agent answers at once (unserved numbers, FAIL without a pause), run ROUNDS
# times. Per line: the run's wall time less its first test (which also waits
# out the agent's idle second), over the other lines.
#   tools/atctl/bench/plan-cost.sh [BUILD] [ATCTL] [LINES] [ROUNDS] [ATCTL OPTIONS...]
# In the options, {console} stands for the agent's console file and {dir} for
# the run's folder: `... --console {console} --json {dir}/r.json`.
set -euo pipefail
build=${1:-build}
atctl=${2:-$build/tools/atctl/atctl}
lines=${3:-100}
rounds=${4:-5}
shift $(($# < 4 ? $# : 4))

source "$(dirname "$0")/../../../scripts/world.sh"
world_begin atctl-plan-cost
dir=$world_dir

world_start_tv "$build"

for ((i = 1; i <= lines; i++)); do echo "17 $((1000 + i))"; done >"$dir/cost.plan"
options=()
for option in "$@"; do
    option=${option//\{console\}/$KORAL_ROOT/console.txt}
    options+=("${option//\{dir\}/$dir}")
done
for ((r = 1; r <= rounds; r++)); do
    start=$(date +%s%N)
    "$atctl" --wait 5 --junit "$dir/cost.xml" "${options[@]}" "$dir/cost.plan" >/dev/null || true
    end=$(date +%s%N)
    first=$(python3 -c "import sys, xml.etree.ElementTree as E; \
print(E.parse(sys.argv[1]).getroot().find('testsuite').find('testcase').get('time'))" "$dir/cost.xml")
    python3 -c "import sys; wall = (int(sys.argv[2]) - int(sys.argv[1])) / 1e6; first = float(sys.argv[3]) * 1e3; \
print('run %d: %d lines in %.1f ms, first %.1f ms, %.3f ms per further line' % \
(int(sys.argv[5]), int(sys.argv[4]), wall, first, (wall - first) / (int(sys.argv[4]) - 1)))" \
        "$start" "$end" "$first" "$lines" "$r"
done
