#!/bin/bash
# Installs the build into a temporary prefix and uses it as a test team would:
# - builds a program against each installed pkg-config file alone, with every
#   warning an error (with g++, and with clang++ where it is installed);
# - runs the installed binderd, servicemanager, tvsim (on its installed default
#   scenario), atagent and atctl together for one command;
# - finds no empty run-path entry, which the loader reads as the current
#   folder, in the installed files or in the build tree, and no doubled
#   slash in the run paths that the pkg-config files give.
# It installs with the plain `cmake --install`, as a distribution would. CXX
# names the cross compiler in a cross build (there is no cross clang++).
set -euo pipefail
build=$1
binder_client=$2
source "$(dirname "$0")/../../../scripts/world.sh"
world_begin koral-install
prefix=$world_dir
fail() {
    echo "install test: $*" >&2
    exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null

# Programs written elsewhere. Warnings of the platform's own headers are not
# the client's: they come in as system headers.
pc=$(find "$prefix" -name binder.pc)
export PKG_CONFIG_PATH=$(dirname "$pc")
compilers=("${CXX:-g++}")
if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then compilers+=(clang++); fi
for cxx in "${compilers[@]}"; do
    "$cxx" -Wall -Wextra -Werror -o "$prefix/client" "$binder_client" $(pkg-config --cflags --libs binder)
    "$prefix/client" | grep -qx "parcel ok" || fail "the binder client built with $cxx does not run"
done
# Each library's program includes every header it installed and links its
# entry point, without calling it (that would look the service up).
libraries=(
    "tvmanager android::TvManager::connect"
    "playerimpl android::PlayerImpl::connect"
    "scanmanagerimpl android::ScanManagerImpl::connect"
    "channelmanager android::ChannelManager::connect"
    "timermanager android::TimerManager::connect"
    "harness AT_CmdManager::GetInstance"
)
for entry in "${libraries[@]}"; do
    read -r lib symbol <<<"$entry"
    src=$prefix/$lib-client.cpp
    headers=$(cd "$prefix/include" && find "$lib" -name '*.h' | sort)
    [ -n "$headers" ] || fail "no headers of $lib installed"
    {
        for h in $headers; do echo "#include <$h>"; done
        echo "int main() {"
        echo "    decltype(&$symbol) volatile entry = &$symbol;"
        echo "    return entry == nullptr;"
        echo "}"
    } >"$src"
    with=("${compilers[0]}")
    # One client library with clang too: their pkg-config files are made alike.
    if [ "$lib" = tvmanager ]; then with=("${compilers[@]}"); fi
    for cxx in "${with[@]}"; do
        "$cxx" -Wall -Wextra -Werror -o "$prefix/$lib-client" "$src" $(pkg-config --cflags --libs "$lib") ||
            fail "a program does not build against $lib.pc with $cxx"
        "$prefix/$lib-client" || fail "the $lib program built with $cxx does not run"
    done
done

# The whole world from the prefix, in a private folder.
world=$prefix/world
mkdir -m 700 "$world"
export BINDER_SOCKET=$world/binder KORAL_ROOT=$world/root
mkdir -p "$KORAL_ROOT/proc" "$KORAL_ROOT/Customer"
echo "console=ttyS0 autotest=true" >"$KORAL_ROOT/proc/cmdline"
mkfifo "$world/binderd.ready" "$world/tvsim.out"
"$prefix/bin/binderd" --context-manager "$prefix/bin/servicemanager" --ready-fd 3 3>"$world/binderd.ready" &
world_pids+=($!)
read -r -t 60 _ <"$world/binderd.ready" || fail "binderd did not get ready"
scenario=$prefix/share/koral/tvsim/default.json
[ -f "$prefix/share/koral/tvsim/example.json" ] || fail "the example scenario is not installed"
"$prefix/bin/tvsim" --scenario "$scenario" >"$world/tvsim.out" 2>&1 &
world_pids+=($!)
# The agent finds the services at once when all five are registered.
exec 4<"$world/tvsim.out"
registered=0
while [ "$registered" -lt 5 ]; do
    read -r -t 60 line <&4 || fail "tvsim registered $registered of the five services"
    case "$line" in "tvsim: registered "*) registered=$((registered + 1)) ;; esac
done
cat <&4 >/dev/null &
world_pids+=($!)
"$prefix/bin/atagent" >"$world/agent.out" 2>&1 &
world_pids+=($!)
status=0
"$prefix/bin/atctl" --wait 30 --timeout 60 17 88 >"$world/atctl.out" 2>&1 || status=$?
grep -q "PASS" "$world/atctl.out" && [ "$status" -eq 0 ] || {
    cat "$world/atctl.out" "$world/agent.out" >&2
    fail "the installed atctl did not pass 17 88 (exit $status)"
}

# Run paths from the pkg-config files as a user's program gets them.
for lib in binder harness secbridge; do
    case $(pkg-config --libs "$lib") in *//*) fail "$lib.pc gives a doubled slash: $(pkg-config --libs "$lib")" ;; esac
done
pkg-config --print-requires harness | grep -q . && fail "harness.pc requires what libharness does not need"

# No empty run-path entry anywhere.
empty=
while IFS= read -r -d '' file; do
    entry=$(readelf -d "$file" 2>/dev/null | grep -E '\((RUNPATH|RPATH)\)') || continue
    path=${entry#*[}
    path=${path%]*}
    case ":$path:" in *::*) empty+=" $file [$path]" ;; esac
done < <(find "$prefix" "$build" -type f \( -perm -u+x -o -name '*.so*' \) -print0)
[ -z "$empty" ] || fail "empty run-path entries in$empty"
