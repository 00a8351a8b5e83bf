#!/usr/bin/env python3
"""End-to-end speed of quarrix against a baseline commit.

    python3 bench/search_bench.py [--pairs N] [--baseline REV] [--only W2,W3] [--threads N]

Builds the current work tree and the baseline commit side by side in a
temporary folder (the baseline exported from git), runs a fixed set of searches
on the shipped examples with both, checks that their standard outputs are
identical byte for byte, and prints for each search the ratio of the
baseline's time to the current one: the two builds run interleaved, N pairs,
and the median of the pair ratios is reported. Peak resident memory of both
builds is reported too. The current build runs on one thread (-threads 1)
unless --threads says otherwise, and so does a baseline that has -threads, so
the ratio is one core's; a baseline from before -threads existed always runs
on one.

Exits 1 when any output differs.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The tree before the second speed step (one core's rate per collision),
# which every ratio of that step is measured against. Steps within it were
# also measured against eacf73c; the first speed step against 4273d8f72fab,
# the straightforward searcher.
BASELINE = "976a441"

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LISTS = os.path.join(ROOT, "examples", "lists")
SMALL = os.path.join(LISTS, "small_objects.txt")
GLIDER = os.path.join(LISTS, "glider.txt")
GLIDERS = os.path.join(LISTS, "gliders.txt")
LATTICE = os.path.join(ROOT, "bench", "data", "block_lattice.txt")
# 20 random 16 x 16 soups at 35 % (Python's random, seed 20261222).
SOUPS = os.path.join(ROOT, "bench", "data", "soups16.txt")

WORKLOADS = [
    ("W1", "glider x glider, four orientations, wide window, evaluated at 300",
     ["-pat", GLIDERS, GLIDERS, "-nph", "4", "-tc", "1", "12", "-gen", "300"]),
    ("W2", "small still lifes and oscillators x glider, both removed, -gen 200",
     ["-pat", SMALL, GLIDER, "-nph", "4", "-tc", "1", "6", "-gen", "200", "-del1", "-del2"]),
    ("W3", "the same at -gen 1000 with -genafter 100",
     ["-pat", SMALL, GLIDER, "-nph", "4", "-tc", "1", "6", "-gen", "1000", "-genafter", "100",
      "-del1", "-del2"]),
    ("W4", "a lattice of 144 blocks (576 cells) x glider, -gen 100",
     ["-pat", LATTICE, GLIDER, "-nph", "4", "-tc", "1", "3", "-gen", "100", "-del1", "-del2"]),
    ("W5", "small objects x four gliders, collisions listed (-gen 0)",
     ["-pat", SMALL, GLIDERS, "-nph", "4", "-tc", "1", "8"]),
    ("W6", "small objects x glider, both removed, deep: -gen 4000",
     ["-pat", SMALL, GLIDER, "-nph", "4", "-tc", "1", "6", "-gen", "4000", "-del1", "-del2"]),
    ("W7", "20 random 16 x 16 soups x glider, -gen 1000",
     ["-pat", SOUPS, GLIDER, "-nph", "4", "-tc", "2", "8", "-gen", "1000"]),
    ("W8", "W2 at -gen 250: every collision is one line, so lines / s is collisions / s",
     ["-pat", SMALL, GLIDER, "-nph", "4", "-tc", "1", "6", "-gen", "250", "-del1", "-del2"]),
    ("W9", "the same at -gen 1200",
     ["-pat", SMALL, GLIDER, "-nph", "4", "-tc", "1", "6", "-gen", "1200", "-del1", "-del2"]),
    ("W10", "small objects x glider, both removed, -gen 1000, with the census of what is left",
     ["-pat", SMALL, GLIDER, "-nph", "4", "-tc", "1", "6", "-gen", "1000", "-del1", "-del2", "-census"]),
    ("W11", "20 random 16 x 16 soups x glider, -gen 1000, with the census",
     ["-pat", SOUPS, GLIDER, "-nph", "4", "-tc", "2", "8", "-gen", "1000", "-census"]),
    ("W12", "W7 at -gen 250: short chaotic runs, nothing settled to skip",
     ["-pat", SOUPS, GLIDER, "-nph", "4", "-tc", "2", "8", "-gen", "250"]),
]


def build(source, build_dir):
    subprocess.run(["cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUARRIX_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(min(4, os.cpu_count() or 2)),
                    "--target", "quarrix"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "search", "quarrix")


def export_commit(rev, folder):
    os.makedirs(folder)
    archive = subprocess.run(["git", "-C", ROOT, "archive", rev], check=True,
                             stdout=subprocess.PIPE).stdout
    subprocess.run(["tar", "-x", "-C", folder], input=archive, check=True)


# GNU time reports the peak resident memory of the search itself; the
# resource usage of a child forked from Python would count Python's pages.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run(binary, args, out_path, mem_path, leading=()):
    """Runs one search; returns (seconds, peak resident KiB or 0 when unknown)."""
    command = [binary, "-prio", "0", *leading] + args
    if GNU_TIME:
        command = [GNU_TIME, "-f", "%M", "-o", mem_path] + command
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        status = subprocess.run(command, stdout=out).returncode
        seconds = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{binary} {' '.join(args)} failed with status {status}")
    peak = 0
    if GNU_TIME:
        with open(mem_path) as f:
            peak = int(f.read().split()[-1])
    return seconds, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--pairs", type=int, default=3)
    parser.add_argument("--baseline", default=BASELINE)
    parser.add_argument("--only", default="")
    parser.add_argument("--threads", type=int, default=1)
    options = parser.parse_args()
    chosen = [w for w in WORKLOADS if not options.only or w[0] in options.only.split(",")]

    with tempfile.TemporaryDirectory(prefix="quarrix-bench-") as tmp:
        export_commit(options.baseline, os.path.join(tmp, "baseline-src"))
        baseline = build(os.path.join(tmp, "baseline-src"), os.path.join(tmp, "baseline-build"))
        current = build(ROOT, os.path.join(tmp, "current-build"))
        # A baseline that has -threads runs on as many threads as the current
        # build; an older one always runs on one.
        usage = subprocess.run([baseline, "-h"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
        base_leading = ("-threads", str(options.threads)) if b"-threads" in usage else ()
        print(f"baseline {options.baseline[:12]}, current work tree on {options.threads} "
              f"thread(s); {options.pairs} pairs each")
        print(f"{'search':6} {'lines':>7} {'baseline s':>11} {'current s':>10} {'ratio':>7} "
              f"{'base MiB':>9} {'cur MiB':>8}  identical")
        if not GNU_TIME:
            print("(no /usr/bin/time: peak memory not measured; apt-get install time)")
        differ = False
        for name, _, args in chosen:
            base_out = os.path.join(tmp, name + ".baseline")
            cur_out = os.path.join(tmp, name + ".current")
            ratios, base_times, cur_times, base_mem, cur_mem = [], [], [], 0, 0
            for _ in range(options.pairs):
                bt, bm = run(baseline, args, base_out, base_out + ".mem", base_leading)
                ct, cm = run(current, args, cur_out, cur_out + ".mem",
                             ("-threads", str(options.threads)))
                ratios.append(bt / ct)
                base_times.append(bt)
                cur_times.append(ct)
                base_mem, cur_mem = max(base_mem, bm), max(cur_mem, cm)
            with open(base_out, "rb") as a, open(cur_out, "rb") as b:
                base_bytes, cur_bytes = a.read(), b.read()
            same = base_bytes == cur_bytes
            differ |= not same
            lines = base_bytes.count(b"\n")
            print(f"{name:6} {lines:>7} {statistics.median(base_times):>11.3f} "
                  f"{statistics.median(cur_times):>10.3f} {statistics.median(ratios):>6.1f}x "
                  f"{base_mem / 1024:>9.1f} {cur_mem / 1024:>8.1f}  {'yes' if same else 'NO'}")
        for name, description, _ in chosen:
            print(f"  {name}: {description}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
