#!/bin/sh
# Runs a command in a private IPC namespace, so that the fixed System V keys
# of the secure-world stack (session table, lock) are the command's own: tests
# run in parallel and every segment and semaphore vanishes with the namespace.
set -eu
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --ipc -- "$@"
fi
exec unshare --user --map-root-user --ipc -- "$@"
