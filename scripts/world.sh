# Shell helpers for the scripts that start a private world of daemons: a
# folder of their own, the processes they start, and the clean-up of both
# at exit. Source it, then call `world_begin NAME`: the folder is then
# $world_dir, and every process started in the background goes into
# world_pids, stopped in reverse order when the script ends.

world_begin() {
    world_dir=$(mktemp -d "/tmp/$1-XXXXXX")
    chmod 700 "$world_dir"
    # atctl's results history of a throwaway world stays in it, not in the user's.
    export XDG_STATE_HOME=$world_dir/state
    world_pids=()
    trap world_end EXIT
}

world_end() {
    for ((i = ${#world_pids[@]} - 1; i >= 0; i--)); do kill "${world_pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$world_dir"
}

# Starts a daemon and waits for its "ready" line on a private pipe.
start_ready() {
    local fifo=$world_dir/ready.$(basename "$1")
    mkfifo "$fifo"
    "$@" --ready-fd 3 3>"$fifo" &
    world_pids+=($!)
    read -r _ <"$fifo"
}

# Waits until FILE holds PATTERN COUNT times (once by default), 30 s at most
# (start-up only).
wait_for() {
    local file=$1 pattern=$2 count=${3:-1}
    for _ in $(seq 300); do
        [ "$(grep -c -- "$pattern" "$file" 2>/dev/null || true)" -ge "$count" ] && return 0
        sleep 0.1
    done
    echo "$(basename "$0"): no \"$pattern\" in $file" >&2
    cat "$file" >&2
    return 1
}

# A whole TV in the world: binderd with servicemanager, tvsim with its default
# scenario, and atagent under the private root $KORAL_ROOT, whose console is
# $KORAL_ROOT/console.txt. Returns once the agent reads its pipe.
world_start_tv() {
    local build=$1
    export BINDER_SOCKET=$world_dir/binder
    start_ready "$build/platform/binder/binderd"
    start_ready "$build/platform/binder/servicemanager"
    "$build/sim/tv/tvsim" >"$world_dir/tvsim.out" 2>&1 &
    world_pids+=($!)
    wait_for "$world_dir/tvsim.out" "tvsim: registered koral.TimerManager"
    export KORAL_ROOT=$world_dir/root
    mkdir -p "$KORAL_ROOT/proc" "$KORAL_ROOT/Customer"
    echo "autotest=true" >"$KORAL_ROOT/proc/cmdline"
    "$build/autotest/atagent" >"$KORAL_ROOT/console.txt" 2>&1 &
    world_pids+=($!)
    wait_for "$KORAL_ROOT/console.txt" "auto test loop start"
}
