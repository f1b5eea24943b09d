#!/bin/bash
# The demo: a private binder world (driver and registry), a service
# registered from a second process, and the `service` tool looking at it.
set -euo pipefail
build=${1:-build}
bin=$build/platform/binder

dir=$(mktemp -d /tmp/koral-demo-XXXXXX)
chmod 700 "$dir"
export BINDER_SOCKET=$dir/binder
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

# Starts a daemon and waits for its "ready" line on a private pipe.
start() {
    local fifo=$dir/ready.$(basename "$1")
    mkfifo "$fifo"
    "$@" --ready-fd 3 3>"$fifo" &
    pids+=($!)
    read -r _ <"$fifo"
}

echo "== binderd and servicemanager on $BINDER_SOCKET"
start "$bin/binderd"
start "$bin/servicemanager"
echo "== example_service registers example.echo from its own process"
start "$bin/example_service"

echo "== service list"
"$bin/service" list
echo "== service check example.echo / nothing.here"
"$bin/service" check example.echo
"$bin/service" check nothing.here
echo "== service call example.echo 1 i32 21 s16 hello"
"$bin/service" call example.echo 1 i32 21 s16 hello
