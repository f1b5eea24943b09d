#!/bin/sh
# Installs the Debian packages the build, the demo and the tests need.
# As root it installs what is missing (refreshing the package lists when a
# package is not found); as another user it prints the one line to run.
set -eu

PACKAGES="cmake make g++ pkg-config util-linux
googletest libgtest-dev libgmock-dev libbenchmark-dev
android-libutils-dev android-libcutils-dev android-liblog-dev
nlohmann-json3-dev libssl-dev clang libclang-rt-14-dev python3-minimal
openssh-client openssh-server
libsqlite3-dev libpq-dev postgresql chromium libjs-chart.js"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:"
    echo "  apt-get install -y$missing"
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends $missing; then
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi
