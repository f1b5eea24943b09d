#!/bin/bash
# The deliverables built alone against a TV's SDK, as a TV team builds them:
# - lays the build's stand-ins of the TV's platform (libbinder, libharness,
#   libhwdrv, libpvlock with their headers) out as a vendor SDK, include/
#   and lib/ and nothing else;
# - configures the project with KORAL_SDK against that SDK (with the same
#   toolchain as this build) and builds it: only atagent, its five client
#   libraries and libsecbridge come out, no stand-in and no simulator;
# - runs that atagent in this build's binder world with tvsim, for one
#   command through atctl, and a libsecbridge client built against that
#   library with the simulator of the secure world.
# Runs in a private IPC namespace (the secure world's fixed System V keys).
set -euo pipefail
build=$1
source_dir=$2
client=$3
source "$source_dir/scripts/world.sh"
world_begin koral-sdk
dir=$world_dir
fail() {
    echo "sdk test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$dir/install" >/dev/null
sdk=$dir/sdk
mkdir -p "$sdk/include" "$sdk/lib"
cp -r "$dir/install/include/binder" "$dir/install/include/harness" \
    "$dir/install/include/hwdrv.h" "$dir/install/include/pvlock.h" "$sdk/include/"
cp -a "$dir/install/lib/"lib{binder,harness,hwdrv,pvlock}.so* "$sdk/lib/"

toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
case $toolchain in /* | "") ;; *) toolchain=$source_dir/$toolchain ;; esac
cmake -S "$source_dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORAL_SDK=ON \
    -DKORAL_SDK_PREFIX="$sdk" ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} >"$dir/configure.out" ||
    { cat "$dir/configure.out" >&2; fail "the SDK build does not configure"; }
cmake --build "$dir/build" -j 2 >"$dir/build.out" 2>&1 || { tail -40 "$dir/build.out" >&2; fail "the SDK build fails"; }
made=$(cd "$dir/build" && find . -type f \( -name '*.so' -o -perm -u+x \) ! -path '*/CMakeFiles/*' | sort)
for wanted in ./autotest/atagent ./secbridge/libsecbridge.so ./tvmanager/libtvmanager/libtvmanager.so \
    ./playerimpl/libplayerimpl/libplayerimpl.so ./scanmanagerimpl/libscanmanagerimpl/libscanmanagerimpl.so \
    ./channelmanager/libchannelmanager/libchannelmanager.so ./timermanager/libtimermanager/libtimermanager.so; do
    grep -qx "$wanted" <<<"$made" || fail "the SDK build made no $wanted"
done
unwanted=$(grep -E 'binderd|servicemanager|tvsim|securesimd|lib(binder|harness|hwdrv|pvlock)\.so' <<<"$made" || true)
[ -z "$unwanted" ] || fail "the SDK build made stand-ins: $unwanted"

# The SDK's atagent in this build's world.
export BINDER_SOCKET=$dir/binder KORAL_ROOT=$dir/root
start_ready "$build/platform/binder/binderd"
start_ready "$build/platform/binder/servicemanager"
"$build/sim/tv/tvsim" >"$dir/tvsim.out" 2>&1 &
world_pids+=($!)
wait_for "$dir/tvsim.out" "tvsim: registered " 5
mkdir -p "$KORAL_ROOT/proc" "$KORAL_ROOT/Customer"
echo "console=ttyS0 autotest=true" >"$KORAL_ROOT/proc/cmdline"
"$dir/build/autotest/atagent" >"$dir/agent.out" 2>&1 &
world_pids+=($!)
status=0
"$build/tools/atctl/atctl" --wait 30 --timeout 60 17 88 >"$dir/atctl.out" 2>&1 || status=$?
grep -q "PASS" "$dir/atctl.out" && [ "$status" -eq 0 ] || {
    cat "$dir/atctl.out" "$dir/agent.out" >&2
    fail "the SDK's atagent did not pass 17 88 (exit $status)"
}

# A client of the SDK's libsecbridge with the simulator of the secure world.
"${CC:-cc}" -std=c11 -o "$dir/client" "$client" -I"$source_dir/secbridge/include" \
    -L"$dir/build/secbridge" -Wl,-rpath,"$dir/build/secbridge" -lsecbridge
mkfifo "$dir/secure.ready"
"$build/sim/secure/securesimd" --dir "$dir/secure" >"$dir/secure.ready" &
world_pids+=($!)
read -r -t 60 _ <"$dir/secure.ready" || fail "securesimd did not get ready"
status=0
SECURE_SIM_DIR=$dir/secure "$dir/client" "$dir/secure/mmap.ini" >"$dir/client.out" || status=$?
[ "$status" -eq 0 ] || { cat "$dir/client.out" >&2; fail "the client of the SDK's libsecbridge failed (exit $status)"; }
