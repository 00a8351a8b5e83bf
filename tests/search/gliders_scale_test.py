#!/usr/bin/env python3
"""quarrix -gliders 3 on many threads, in slices and stopped part way: the
same bytes.

    gliders_scale_test.py QUARRIX

Runs the three-glider collisions of a small depth (78 units, the pair
classes) whole, then checks that shards, -units slices, thread counts and a
run stopped by SIGINT and continued as its message says give back exactly
those bytes, and that -progress writes to standard error only.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

SEARCH = ["-gliders", "3", "-depth", "8", "-key"]
UNITS = 78

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(quarrix, *extra):
    done = subprocess.run([quarrix, *SEARCH, *extra], capture_output=True)
    return done.returncode, done.stdout, done.stderr


def main():
    quarrix = os.path.abspath(sys.argv[1])
    status, whole, err = run(quarrix, "-threads", "1")
    if status != 0:
        sys.exit(f"the whole run failed: {err.decode()}")
    keys = [line.rsplit(b" ", 1)[-1] for line in whole.splitlines()]
    check(len(keys) == len(set(keys)), "a class is printed twice")
    for n in (2, 5, 100):
        out = b"".join(run(quarrix, "-shard", f"{k}/{n}", "-threads", "2")[1] for k in range(1, n + 1))
        check(out == whole, f"shards 1..{n} joined differ from the whole run")
    head = run(quarrix, "-units", "1", "30")[1]
    tail = run(quarrix, "-units", "31", str(UNITS + 3))[1]
    check(head + tail == whole, "-units 1 30 and 31 on differ from the whole run")
    for threads in ("3", "16"):
        check(run(quarrix, "-threads", threads)[1] == whole, f"-threads {threads} differs")
    status, out, err = run(quarrix, "-progress", "-threads", "2")
    check(status == 0 and out == whole, "-progress changed standard output")
    check(re.search(rb"quarrix: done: units 78/78, \d+ classes", err) is not None, "-progress: no final line")

    # A summary of the parts: their lines, joined.
    summary = [*SEARCH[:-1], "-gen", "100", "-summary"]
    whole_summary = subprocess.run([quarrix, *summary], capture_output=True).stdout
    parts = b"".join(run(quarrix, "-gen", "100", "-census", "-shard", f"{k}/4")[1] for k in range(1, 5))
    joined = subprocess.run([quarrix, "-join", "-summary"], input=parts, capture_output=True).stdout
    check(whole_summary.endswith(b" total\n") and joined == whole_summary,
          "the shards' lines joined with -join -summary differ from the whole run's -summary")
    child = subprocess.Popen([quarrix, *summary, "-depth", "100", "-threads", "1"], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    time.sleep(0.5)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=60)
    if child.returncode != 0:
        check(child.returncode == 130 and out == b"" and b"nothing is written" in err
              and b"quarrix -join -summary" in err, f"a stopped -summary run: {child.returncode} {err!r}")

    with tempfile.TemporaryDirectory() as tmp:
        out_path = os.path.join(tmp, "out")
        with open(out_path, "wb") as out:
            child = subprocess.Popen([quarrix, *SEARCH, "-threads", "1"], stdout=out, stderr=subprocess.PIPE)
            deadline = time.time() + 60
            while os.path.getsize(out_path) == 0 and child.poll() is None and time.time() < deadline:
                time.sleep(0.01)
            child.send_signal(signal.SIGINT)
            err = child.communicate(timeout=60)[1].decode()
        if child.returncode == 0:
            print("note: the run ended before SIGINT arrived; nothing to check")
        else:
            check(child.returncode == 130, f"SIGINT: status {child.returncode}")
            said = re.search(r"to go on, run the same command with -units (\d+) (\d+)", err)
            check(said is not None, f"SIGINT: no resume message in {err!r}")
            if said is not None:
                with open(out_path, "rb") as f:
                    first = f.read()
                rest = run(quarrix, "-units", said.group(1), said.group(2))[1]
                check(first + rest == whole, "SIGINT: stopped and continued differs from the whole run")
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
