#!/bin/bash
# A TV whose secure window lies above 2 GiB: the simulator sizes its memory
# past a 32-bit file offset, and a command's input travels through the
# window there, as a 32-bit build with large files must allow. Runs in a
# private IPC namespace (the secure world's fixed System V keys).
set -euo pipefail
build=$1
source "$(dirname "$0")/../../../scripts/world.sh"
world_begin koral-high-window
ss=$world_dir/ss
start_ready "$build/sim/secure/securesimd" --dir "$ss" --window-addr 0x90000000 --miu 0
teectl() {
    "$build/tools/teectl/teectl" -m "$ss/mmap.ini" "$@" >"$world_dir/teectl.out" 2>&1 || {
        cat "$world_dir/teectl.out" >&2
        echo "high window test: teectl $* failed" >&2
        exit 1
    }
}
teectl open commonTA
grep -qx "SHMPhyAddr =90000000" "$world_dir/teectl.out"
teectl invoke 1 13 --in 0102030405 --in-type temp
teectl close 1
