#!/bin/sh
# Installs the build into a temporary prefix, then builds and runs a program
# against it with nothing but `pkg-config --cflags --libs binder`.
set -eu
build=$1
client=$2
prefix=$(mktemp -d /tmp/binder-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name binder.pc)
export PKG_CONFIG_PATH=$(dirname "$pc")
# Warnings of the platform's own headers are not the client's: they come in as system headers.
c++ -std=c++17 -Wall -Wextra -Werror -o "$prefix/client" "$client" $(pkg-config --cflags --libs binder)
"$prefix/client"
test -x "$prefix/bin/binderd" && test -x "$prefix/bin/servicemanager" && test -x "$prefix/bin/service"
