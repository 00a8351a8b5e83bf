#!/usr/bin/env python3
"""quarrix on many threads, in slices and stopped part way: the same bytes.

    scale_test.py QUARRIX [--parallel]

Runs one search of 140 units (35 small objects x 4 gliders) whole, then
checks that every way of splitting it gives back exactly those bytes:
shards 1..n for several n, -units slices, several thread counts, a run
stopped by SIGINT or SIGTERM and continued as its message says, a shard
stopped while its write to a full pipe waits and continued likewise, and
-progress (standard error only). With --parallel, the README's GNU parallel
recipes run the shards as local jobs: kept in order on standard output, and
each into a file of its own, interrupted by SIGINT as Ctrl-C does and
resumed from the job log; it exits 77 (skipped) when GNU parallel is not
installed.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LISTS = os.path.join(ROOT, "examples", "lists")
SEARCH = ["-pat", os.path.join(LISTS, "small_objects.txt"), os.path.join(LISTS, "gliders.txt"),
          "-nph", "4", "-tc", "1", "8", "-gen", "300"]
UNITS = 35 * 4

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(quarrix, *extra, **kwargs):
    done = subprocess.run([quarrix, *SEARCH, *extra], capture_output=True, **kwargs)
    return done.returncode, done.stdout, done.stderr


def test_slices(quarrix, whole):
    for n in (1, 2, 3, 7, 200):
        out = b"".join(run(quarrix, "-shard", f"{k}/{n}", "-threads", "2")[1] for k in range(1, n + 1))
        check(out == whole, f"shards 1..{n} joined differ from the whole run")
    cut = 57
    head = run(quarrix, "-units", "1", str(cut))[1]
    tail = run(quarrix, "-units", str(cut + 1), str(UNITS))[1]
    check(head + tail == whole, f"-units 1 {cut} and {cut + 1} {UNITS} differ from the whole run")
    # Units past the last would run nothing: refused, saying how many there are.
    beyond = run(quarrix, "-units", str(UNITS + 1), str(UNITS + 5))
    check(beyond[0] == 2 and beyond[1] == b"" and beyond[2] ==
          b'quarrix: option "-units": the first unit, %d, lies past the last of the run, which has '
          b'%d units\n' % (UNITS + 1, UNITS), "units past the last are not refused")
    # The last unit may lie past the end: the units there are, are run.
    check(run(quarrix, "-units", str(cut + 1), str(UNITS + 5))[1] == tail,
          "a slice that ends past the last unit differs")
    # Far more threads than processors: as many run as the work and the
    # machine allow, and the bytes stay.
    for threads in ("1", "3", "16", "1000", "40000"):
        check(run(quarrix, "-threads", threads)[1] == whole, f"-threads {threads} differs")


def test_no_thread(quarrix):
    """At the limit of processes no worker starts: the run stops, saying so."""
    import resource
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)
        program = os.path.join(tmp, "quarrix")
        shutil.copy(quarrix, program)
        inputs = []
        for name in ("small_objects.txt", "glider.txt"):
            inputs.append(shutil.copy(os.path.join(LISTS, name), tmp))
            os.chmod(inputs[-1], 0o644)

        def limit():
            # The limit does not hold for root: run as nobody.
            if os.geteuid() == 0:
                os.setgid(65534)
                os.setuid(65534)
            resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))

        # LeakSanitizer's check at the exit needs a thread of its own.
        env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        done = subprocess.run([program, "-pat", *inputs, "-threads", "4"], capture_output=True, preexec_fn=limit,
                              env=env)
    check(done.returncode == 1 and done.stdout == b"" and done.stderr ==
          b"quarrix: cannot start a thread for the search: Resource temporarily unavailable (at the limit of "
          b"processes, ulimit -u, or out of memory)\n", f"no thread to start: status {done.returncode}, {done.stderr!r}")


# The resume message: the units written, the lines of a long unit already
# out, and the -units range to run next (in place of the -shard).
RESUME = re.compile(r"stopped by (SIGINT|SIGTERM); (units \d+ to \d+ are written|no unit is written)"
                    r"(, and the first (\d+) lines of unit \d+)?; to go on, run the same command with "
                    r"-units (\d+) (\d+)( in place of -shard \d+/\d+)? and append its output")


def resumed(quarrix, said, *extra):
    """What the resume message says to append: its -units run, less the lines already out."""
    rest = run(quarrix, *extra, "-units", said.group(5), said.group(6))[1]
    skip = int(said.group(4) or 0)
    return b"".join(rest.splitlines(keepends=True)[skip:]) if skip else rest


def test_stop_in_write(quarrix):
    """SIGINT while a write to a full pipe waits: the clean stop, not a write error."""
    shard = ["-threads", "1", "-shard", "2/3"]
    whole = run(quarrix, *shard)[1]
    child = subprocess.Popen([quarrix, *SEARCH, *shard], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # The shard writes megabytes: long before this the pipe is full and the
    # write waits for the reader.
    time.sleep(0.3)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=60)
    err = err.decode()
    if child.returncode == 0:
        print("note: the shard ended before SIGINT arrived; nothing to check")
        return
    check(child.returncode == 130, f"SIGINT in a write: status {child.returncode}, stderr {err!r}")
    said = RESUME.search(err)
    check(said is not None and said.group(7) is not None,
          f"SIGINT in a write: no resume message in place of the shard in {err!r}")
    if said is None:
        return
    rest = resumed(quarrix, said, "-threads", "1")
    check(out + rest == whole, "SIGINT in a write: stopped and continued differs from the shard")


def test_stop(quarrix, whole, signum, status):
    with tempfile.TemporaryDirectory() as tmp:
        out_path = os.path.join(tmp, "out")
        with open(out_path, "wb") as out:
            child = subprocess.Popen([quarrix, *SEARCH, "-threads", "2"], stdout=out,
                                     stderr=subprocess.PIPE)
            # Stopped once the first units are out, long before the last.
            deadline = time.time() + 60
            while os.path.getsize(out_path) == 0 and child.poll() is None and time.time() < deadline:
                time.sleep(0.01)
            child.send_signal(signum)
            err = child.communicate(timeout=60)[1].decode()
        name = signal.Signals(signum).name
        if child.returncode == 0:
            print(f"note: the run ended before {name} arrived; nothing to check")
            return
        check(child.returncode == status, f"{name}: status {child.returncode}, not {status}")
        said = RESUME.search(err)
        check(said is not None, f"{name}: no resume message in {err!r}")
        if said is None:
            return
        with open(out_path, "rb") as f:
            first = f.read()
        check(first.endswith(b"\n") or first == b"", f"{name}: the output ends in a partial line")
        check(first + resumed(quarrix, said) == whole, f"{name}: stopped and continued differs from the whole run")


PROGRESS = re.compile(r"quarrix: units (\d+)/(\d+), (\d+\.\d) % of the work, (\d+) collisions, \d+/s, "
                      r"\d+:\d\d:\d\d elapsed(, about \d+:\d\d:\d\d left)?")


def check_progress(lines, units, what):
    """The lines before the last say how far the run is, the share of the work never falling."""
    check(bool(lines) and re.fullmatch(rf"quarrix: done: units {units}/{units}, \d+ collisions, \d+/s, "
                                       r"\d+:\d\d:\d\d elapsed", lines[-1]) is not None,
          f"-progress, {what}: no final line in {lines!r}")
    said = [PROGRESS.fullmatch(line) for line in lines[:-1]]
    check(all(said), f"-progress, {what}: a line not of the form: {lines!r}")
    said = [m for m in said if m]
    shares = [float(m.group(3)) for m in said]
    check(shares == sorted(shares) and all(0 <= share <= 100 for share in shares),
          f"-progress, {what}: the share of the work falls or passes 100 %: {shares!r}")
    check(all(int(m.group(2)) == units and int(m.group(1)) <= units for m in said),
          f"-progress, {what}: units not of {units}: {lines!r}")
    return said


def test_progress(quarrix, whole):
    status, out, err = run(quarrix, "-progress", "-threads", "2")
    check(status == 0 and out == whole, "-progress changed standard output")
    check_progress(err.decode().splitlines(), UNITS, "140 units")
    # One unit of a few seconds: its share of the work moves while the
    # unit is not written, from the collisions run.
    one = ["-pat", os.path.join(ROOT, "bench", "data", "soup64.txt"), os.path.join(LISTS, "glider.txt"),
           "-nph", "4", "-tc", "1", "6", "-gen", "500", "-threads", "1", "-progress"]
    done = subprocess.run([quarrix, *one], capture_output=True)
    said = check_progress(done.stderr.decode().splitlines(), 1, "one unit")
    if not said:
        print("note: the one unit ran within a second; no line to check")
    check(all(float(m.group(3)) > 0 and int(m.group(4)) > 0 for m in said[1:]),
          f"-progress, one unit: stuck at the units written: {done.stderr.decode()!r}")


def test_parallel(quarrix, whole):
    if shutil.which("parallel") is None:
        print("skipped: GNU parallel is not installed (Debian: parallel)")
        sys.exit(77)
    # The README's recipe: four local jobs, outputs kept in shard order.
    command = ["parallel", "--will-cite", "-j", "4", "--keep-order", quarrix, *SEARCH,
               "-threads", "1", "-shard", "{}/4", ":::", "1", "2", "3", "4"]
    done = subprocess.run(command, capture_output=True)
    check(done.returncode == 0 and done.stdout == whole,
          f"GNU parallel's shards differ from the whole run: {done.stderr.decode()}")


# Deeper than SEARCH, so that each of the shards runs long enough to be
# caught by the interruption.
DEEP = [*SEARCH[:-1], "3000"]
RESUME_SHARDS = 16


def log_rows(path):
    """The job log's rows of ended jobs: sequence number -> the row's fields."""
    if not os.path.exists(path):
        return {}
    with open(path) as log:
        rows = [line.rstrip("\n").split("\t") for line in log.readlines()[1:]]
    return {int(row[0]): row for row in rows if row and row[0].isdigit()}


def test_parallel_resume(quarrix):
    """Ctrl-C under GNU parallel, then --resume-failed: the shards' files joined are the whole run."""
    whole = subprocess.run([quarrix, *DEEP, "-threads", "1"], capture_output=True).stdout
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "shards.log")
        command = ["parallel", "--will-cite", "-j", "2", "--joblog", log, "--resume-failed",
                   " ".join(map(shlex.quote, [quarrix, *DEEP, "-threads", "1", "-shard", f"{{}}/{RESUME_SHARDS}"]))
                   + " > " + shlex.quote(tmp) + "/found.{}.txt",
                   ":::", *map(str, range(1, RESUME_SHARDS + 1))]
        # Its own process group, signalled whole as a terminal's Ctrl-C is.
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        deadline = time.time() + 60
        while not log_rows(log) and child.poll() is None and time.time() < deadline:
            time.sleep(0.005)
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGINT)
        child.communicate(timeout=60)
        kept = {seq: row for seq, row in log_rows(log).items() if row[6] == "0"}
        if len(kept) == RESUME_SHARDS:
            print("note: every shard ended before SIGINT arrived; the resume runs none")
        check(bool(kept), "GNU parallel: no shard ended before SIGINT")
        again = subprocess.run(command, capture_output=True)
        check(again.returncode == 0, f"GNU parallel, resumed: status {again.returncode}: {again.stderr.decode()}")
        rows = log_rows(log)
        check(sorted(seq for seq, row in rows.items() if row[6] == "0") == list(range(1, RESUME_SHARDS + 1)),
              f"GNU parallel, resumed: not every shard ended well: {rows!r}")
        # The shards that ended before the interruption are not run again.
        check(all(rows[seq][2] == row[2] for seq, row in kept.items()),
              "GNU parallel, resumed: a shard that had ended was run again")
        joined = b""
        for k in range(1, RESUME_SHARDS + 1):
            with open(os.path.join(tmp, f"found.{k}.txt"), "rb") as f:
                joined += f.read()
        check(joined == whole, "GNU parallel, interrupted and resumed: the shards joined differ from the whole run")


def main():
    quarrix = os.path.abspath(sys.argv[1])
    status, whole, err = run(quarrix, "-threads", "1")
    if status != 0:
        sys.exit(f"the whole run failed: {err.decode()}")
    if "--parallel" in sys.argv[2:]:
        test_parallel(quarrix, whole)
        test_parallel_resume(quarrix)
    else:
        test_slices(quarrix, whole)
        test_no_thread(quarrix)
        test_stop(quarrix, whole, signal.SIGINT, 130)
        test_stop(quarrix, whole, signal.SIGTERM, 143)
        test_stop_in_write(quarrix)
        test_progress(quarrix, whole)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
