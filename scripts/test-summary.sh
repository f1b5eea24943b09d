#!/bin/sh
# The closing line of `make test`: how many tests passed and failed in all the
# JUnit files its ctest runs wrote, given as PART=FILE. A part without its file
# ran no tests (its build failed, say); the line names it. Exits 1 unless every
# test ran and passed.
set -eu
passed=0
failed=0
missing=""
# The number in the testsuite element's attribute $1 of file $2.
count() {
    sed -n "s/^[[:space:]]*$1=\"\([0-9]*\)\".*/\1/p" "$2" | head -n 1
}
for arg in "$@"; do
    part=${arg%%=*}
    file=${arg#*=}
    if [ ! -f "$file" ]; then
        missing="$missing $part"
        continue
    fi
    failures=$(count failures "$file")
    passed=$((passed + $(count tests "$file") - failures - $(count disabled "$file") - $(count skipped "$file")))
    failed=$((failed + failures))
done
if [ -n "$missing" ]; then
    echo "$passed passed, $failed failed (no results from:$missing)"
    exit 1
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
