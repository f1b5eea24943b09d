#!/bin/bash
# The main job, end to end on this machine: a private binder world, the
# simulated TV with its default scenario, atagent under a private root whose
# kernel command line holds "autotest=true", and a short plan of TV tests
# through atctl, one of them failing on purpose. Then a short session with
# the secure world through teectl. Everything it starts is stopped and its
# folder removed at the end; the secure world's System V objects live in a
# private IPC namespace and go with it.
set -euo pipefail
build=${1:-build}

source "$(dirname "$0")/world.sh"
world_begin koral-demo
dir=$world_dir

echo "== a private binder world in $dir"
export BINDER_SOCKET=$dir/binder
start_ready "$build/platform/binder/binderd"
start_ready "$build/platform/binder/servicemanager"

echo "== tvsim, the simulated TV, with its default scenario"
"$build/sim/tv/tvsim" >"$dir/tvsim.out" 2>&1 &
world_pids+=($!)
wait_for "$dir/tvsim.out" "tvsim: registered " 5
grep "tvsim: registered " "$dir/tvsim.out"

root=$dir/root
echo "== atagent under the private root $root"
mkdir -p "$root/proc" "$root/Customer"
echo "console=ttyS0 root=/dev/mmcblk0p2 autotest=true quiet" >"$root/proc/cmdline"
export KORAL_ROOT=$root
"$build/autotest/atagent" >"$dir/agent.out" 2>&1 &
world_pids+=($!)
wait_for "$dir/agent.out" "auto test loop start" 1

cat >"$dir/demo.plan" <<'PLAN'
# The demo's plan: [NAME] TYPE CMD [P0 ... P15] [timeout=S], one test a line.
source-at-start     17 8
input-hdmi          17 1 23
input-dtv           17 1 28
route-now           17 88
route-dvbc          17 89 1
route-dvbt          17 89 0
route-5             17 89 5      # deliberate failure: there is no route 5
atv-channels        17 44
dtv-channels        17 45
atv-scan-germany    17 4 9       timeout=60
dtv-scan-germany    17 3 9       timeout=60
dtv-signal-walk     17 28        timeout=120
PLAN
echo "== the plan"
cat "$dir/demo.plan"
echo "== atctl runs it"
status=0
"$build/tools/atctl/atctl" --wait 5 --console "$dir/agent.out" --junit "$dir/report.xml" "$dir/demo.plan" || status=$?
if [ "$status" -ne 1 ]; then
    echo "demo: atctl exited $status, expected 1 for the one deliberate failure" >&2
    exit 1
fi
echo "(atctl exited 1: the one failure is the deliberate route 5)"
echo "== the JUnit report has $(grep -c '<testcase ' "$dir/report.xml") test cases," \
    "$(grep -c '<failure ' "$dir/report.xml") failure"
echo "== what the agent printed for the channel counts and the signal walk"
grep -E '^(serviceNum=|<CI>|HaveSignal|Total Service|Incorrect Service)' "$dir/agent.out"

# The secure world, in a private IPC namespace of its own.
secure_session() {
    local build=$1 dir=$2 ss=$2/ss
    local teectl="$build/tools/teectl/teectl -m $ss/mmap.ini"
    "$build/sim/secure/securesimd" --dir "$ss" >"$dir/securesimd.out" 2>&1 &
    secure_sim=$!
    trap 'kill $secure_sim 2>/dev/null || true; wait $secure_sim 2>/dev/null || true' EXIT
    for _ in $(seq 100); do grep -q "ready" "$dir/securesimd.out" 2>/dev/null && break; sleep 0.1; done
    cat "$dir/securesimd.out"
    # Each teectl run prints the library's start-up lines first; the demo shows the answers.
    run() {
        echo "\$ teectl $*"
        $teectl "$@" | grep -vE 'libsecbridge\.so |^(SHMPhyAddr|SHMPhyBufLen|IsSHMBufMIU0)|^Memory attached|^parser done|^$' || true
    }
    run open commonTA
    run lock
    run unlock
    run open secstore
    echo "hello from the demo" >"$dir/plain.txt"
    run write 2 "$dir/secret.bin" "$dir/plain.txt"
    run read 2 "$dir/secret.bin"
    run close 2
    run close 1
}
echo "== the secure world: securesimd and a teectl session"
ns=(unshare --ipc)
[ "$(id -u)" -eq 0 ] || ns=(unshare --user --map-root-user --ipc)
"${ns[@]}" -- bash -c "set -euo pipefail; $(declare -f secure_session); secure_session '$build' '$dir'"
echo "== done: everything stopped, $dir removed"
