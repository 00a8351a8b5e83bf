#!/usr/bin/env python3
"""Runs quarrix and its Python model on the same cases and compares them.

    compare.py QUARRIX_BINARY CASES_FILE

Each non-blank line of CASES_FILE that does not start with "#" is one case:
the arguments of one run, split as a POSIX shell would split them. Both
programs run in the current folder, which holds the pattern files the cases
name. Standard output, standard error and the exit status must agree
exactly. The unified diff of the first mismatch is printed in full; later
mismatches are listed by case. Exit status 0 when every case agrees, else 1.
"""

import difflib
import os
import shlex
import subprocess
import sys

MODEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'quarrix_model.py')
TIMEOUT_SECONDS = 600


def run(command):
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return b'', b'(timed out)\n', 'timeout'
    return done.stdout, done.stderr, done.returncode


def first_difference(expected, actual):
    """(stream name, unified diff) of the first stream that differs, or None.
    `expected` is the model's run, `actual` the binary's."""
    for name, e, a in zip(('stdout', 'stderr'), expected, actual):
        if e != a:
            diff = difflib.unified_diff(
                e.decode('utf-8', 'replace').splitlines(keepends=True),
                a.decode('utf-8', 'replace').splitlines(keepends=True),
                fromfile='model ' + name, tofile='quarrix ' + name)
            text = ''.join(line if line.endswith('\n') else line + '\n(no newline at end)\n'
                           for line in diff)
            return name, text
    if expected[2] != actual[2]:
        return 'status', 'exit status: model %s, quarrix %s\n' % (expected[2], actual[2])
    return None


def read_cases(path):
    cases = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if text and not text.startswith('#'):
                cases.append((number, text, shlex.split(text)))
    return cases


def main():
    if len(sys.argv) != 3:
        sys.stderr.write('usage: compare.py QUARRIX_BINARY CASES_FILE\n')
        return 2
    binary = os.path.abspath(sys.argv[1])
    cases = read_cases(sys.argv[2])
    passed = 0
    failed = []
    for number, text, args in cases:
        expected = run([sys.executable, MODEL] + args)
        actual = run([binary] + args)
        difference = first_difference(expected, actual)
        if difference is None:
            passed += 1
            continue
        stream, diff = difference
        if not failed:
            print('FAIL line %d: %s\n%s differs:' % (number, text, stream))
            print(diff, end='')
        else:
            print('FAIL line %d: %s (%s differs)' % (number, text, stream))
        failed.append(number)
    print('%d passed, %d failed' % (passed, len(failed)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
