#!/bin/sh
# Installs the build with `cmake --install` into a temporary prefix, builds a C program against the installed
# library with nothing but `pkg-config --cflags --libs secbridge`, runs it against the
# installed simulator, and runs the installed teectl. Runs in a private IPC namespace.
set -eu
build=$1
client=$2
prefix=$(mktemp -d /tmp/secbridge-install-XXXXXX)
sim=
cleanup() {
    if [ -n "$sim" ]; then
        kill "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
    rm -rf "$prefix"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name secbridge.pc)
export PKG_CONFIG_PATH=$(dirname "$pc")
# CC names the cross compiler in a cross build.
"${CC:-cc}" -std=c11 -o "$prefix/client" "$client" $(pkg-config --cflags --libs secbridge)

mkfifo "$prefix/ready"
"$prefix/bin/securesimd" --dir "$prefix/sim" >"$prefix/ready" &
sim=$!
read -r line <"$prefix/ready"
case "$line" in
"securesimd: ready, memory map $prefix/sim/mmap.ini") ;;
*) echo "unexpected ready line: $line" >&2; exit 1 ;;
esac
SECURE_SIM_DIR="$prefix/sim" "$prefix/client" "$prefix/sim/mmap.ini" >/dev/null
"$prefix/bin/teectl" --help | grep -q "^usage: teectl"
