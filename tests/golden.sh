#!/usr/bin/env bash
# Runs one end-to-end case and compares its whole output with what is expected.
#
#   golden.sh BINARY CASE_DIR
#
# A case is a folder holding:
#   args             the arguments, one per line (may be absent: no arguments)
#   stdin            standard input (may be absent: empty input)
#   expected_stdout  the whole standard output expected
#   expected_stderr  the whole standard error expected (absent: must be empty)
#   expected_status  the exit status expected (absent: 0)
# The binary runs inside the case folder, so arguments name files relative to
# it. Words in the environment variable GOLDEN_LEADING_ARGS go before the
# case's own arguments: the same case then checks that an option such as
# "-threads 4" leaves every byte as it was.
set -u
binary=$1
case_dir=$2
cd "$case_dir" || exit 2

args=()
if [ -n "${GOLDEN_LEADING_ARGS:-}" ]; then read -r -a args <<< "$GOLDEN_LEADING_ARGS"; fi
if [ -f args ]; then mapfile -t -O "${#args[@]}" args < args; fi
input=/dev/null
[ -f stdin ] && input=stdin

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$binary" "${args[@]}" < "$input" > "$out" 2> "$err"
status=$?

expected_status=0
[ -f expected_status ] && expected_status=$(cat expected_status)
failed=0
if [ "$status" != "$expected_status" ]; then
    echo "exit status $status, expected $expected_status"
    failed=1
fi
if ! diff -u --label expected_stdout --label actual_stdout expected_stdout "$out"; then
    failed=1
fi
if [ -f expected_stderr ]; then
    diff -u --label expected_stderr --label actual_stderr expected_stderr "$err" || failed=1
elif [ -s "$err" ]; then
    echo "unexpected standard error:"; cat "$err"
    failed=1
fi
exit $failed
