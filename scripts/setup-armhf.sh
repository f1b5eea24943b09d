#!/bin/sh
# Sets up what building and testing for the TV's 32-bit ARM processor needs:
# Debian's armhf cross compiler, qemu-user run through binfmt_misc, the
# :armhf development packages, and a private sysroot for the few armhf
# packages that cannot sit beside the host's (libssl3:armhf wants another
# version than the host's libssl3; android-libbacktrace:armhf wants
# p7zip-full:armhf, which is not multiarch). The host's packages are left as
# they are. Quiet and quick when everything is there already.
#
# The private sysroot is $ARMHF_SYSROOT (default /opt/koral-armhf-sysroot);
# cmake/toolchains/armhf.cmake reads the same variable.
set -eu

SYSROOT=${ARMHF_SYSROOT:-/opt/koral-armhf-sysroot}
TRIPLET=arm-linux-gnueabihf

HOST_PACKAGES="gcc-$TRIPLET g++-$TRIPLET qemu-user-static patchelf"
ARMHF_PACKAGES="libc6-dev:armhf libstdc++6:armhf
libgtest-dev:armhf libgmock-dev:armhf libbenchmark-dev:armhf
android-liblog-dev:armhf android-libcutils-dev:armhf android-libbase-dev:armhf
libsqlite3-dev:armhf"
PRIVATE_PACKAGES="android-libbacktrace android-libbacktrace-dev
android-libutils android-libutils-dev libssl3 libssl-dev p7zip-full"
PRIVATE_NAMES=$(for p in $PRIVATE_PACKAGES; do printf '%s:armhf ' "$p"; done)

# The versions that the private sysroot was laid out from, so that a newer
# candidate (a security update) lays it out again.
private_stamp() {
    apt-cache policy $PRIVATE_NAMES | grep -E '^[^ ]|^  Candidate:'
}

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup-armhf: $1 is missing; run as root: scripts/setup-armhf.sh" >&2
        exit 1
    fi
}

install_packages() {
    wanted="$HOST_PACKAGES $ARMHF_PACKAGES"
    have=$(dpkg-query -W -f='${db:Status-Abbrev}\n' $wanted 2>/dev/null | grep -c '^ii' || true)
    if dpkg --print-foreign-architectures | grep -qx armhf && [ "$have" -eq "$(echo $wanted | wc -w)" ]; then
        return 0
    fi
    need_root "an armhf package"
    export DEBIAN_FRONTEND=noninteractive
    if ! dpkg --print-foreign-architectures | grep -qx armhf; then
        dpkg --add-architecture armhf
        apt-get update
    fi
    if ! apt-get install -y --no-install-recommends $wanted; then
        apt-get update
        apt-get install -y --no-install-recommends $wanted
    fi
}

# Each library of the sysroot finds its neighbours there first, so that
# nothing at run time depends on an environment variable.
point_libraries_home() {
    runpath="$SYSROOT/usr/lib/$TRIPLET/android:$SYSROOT/usr/lib/$TRIPLET:$SYSROOT/usr/lib/p7zip:/usr/lib/$TRIPLET/android"
    find "$SYSROOT/usr/lib" -type f -name '*.so*' | while read -r lib; do
        patchelf --set-rpath "$runpath" "$lib"
    done
}

lay_out_sysroot() {
    [ -f "$SYSROOT/.packages" ] && [ "$(cat "$SYSROOT/.packages")" = "$(private_stamp)" ] && return 0
    need_root "the private armhf sysroot $SYSROOT"
    debs=$(mktemp -d)
    trap 'rm -rf "$debs"' EXIT
    if ! (cd "$debs" && apt-get -o APT::Sandbox::User=root download $PRIVATE_NAMES); then
        apt-get update
        (cd "$debs" && apt-get -o APT::Sandbox::User=root download $PRIVATE_NAMES)
    fi
    rm -rf "$SYSROOT.new"
    mkdir -p "$SYSROOT.new"
    for deb in "$debs"/*.deb; do
        dpkg-deb -x "$deb" "$SYSROOT.new"
    done
    private_stamp >"$SYSROOT.new/.packages"
    rm -rf "$SYSROOT"
    mv "$SYSROOT.new" "$SYSROOT"
    point_libraries_home
}

# qemu-user-static registers itself where systemd-binfmt runs; in a
# container it usually does not, and binfmt_misc may not be mounted.
register_qemu() {
    misc=/proc/sys/fs/binfmt_misc
    [ -e "$misc/qemu-arm" ] && return 0
    need_root "the qemu-arm binfmt_misc entry"
    [ -e "$misc/register" ] || mount -t binfmt_misc binfmt_misc "$misc"
    if [ ! -e "$misc/qemu-arm" ]; then
        cat /usr/lib/binfmt.d/qemu-arm.conf >"$misc/register"
    fi
}

install_packages
lay_out_sysroot
register_qemu
