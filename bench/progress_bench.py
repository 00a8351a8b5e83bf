#!/usr/bin/env python3
"""How steady the time -progress foresees is, against the time the run took.

    python3 bench/progress_bench.py [--quarrix build/search/quarrix] [--threads 4]
                                    [--workloads soup64,soups,gliders]

Runs each workload of threads_bench.py with -progress, notes when each
progress line arrives, and when the run has ended compares the whole time
each line foresaw (its time so far divided by the share of the work it
says is done) with the time the run took. Prints, for the lines after the
first tenth of the run, the largest deviation either way, and the same for
a forecast from the units written alone (the time so far scaled by the
units of the run over the units written) as a reference.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from threads_bench import ROOT, WORKLOADS  # noqa: E402

LINE = re.compile(r"quarrix: units (\d+)/(\d+), (\d+\.\d) % of the work,")


def deviations(quarrix, search, threads):
    """The run's seconds and, after its first tenth, the largest deviations of the two forecasts."""
    start = time.perf_counter()
    child = subprocess.Popen([quarrix, *search, "-threads", str(threads), "-progress"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = []
    for line in child.stderr:
        said = LINE.match(line)
        if said:
            seen.append((time.perf_counter() - start, int(said.group(1)), int(said.group(2)),
                         float(said.group(3)) / 100))
    child.wait()
    total = time.perf_counter() - start
    work, units = [], []
    for at, written, of, share in seen:
        if at < total / 10:
            continue
        if share > 0:
            work.append(at / share / total - 1)
        if written > 0:
            units.append(at * of / written / total - 1)
    return total, len(seen), work, units


def worst(values):
    return f"{max(values, key=abs):+.0%}" if values else "none"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quarrix", default=os.path.join(ROOT, "build", "search", "quarrix"))
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--workloads", default="soup64,soups,gliders")
    options = parser.parse_args()
    print(f"load average {os.getloadavg()[0]:.1f}; {options.threads} threads")
    print(f"{'workload':>8} {'seconds':>8} {'lines':>6} {'by work':>8} {'by units':>9}")
    for name in options.workloads.split(","):
        if name not in WORKLOADS:
            parser.error(f"no workload {name!r}")
        total, lines, work, units = deviations(options.quarrix, WORKLOADS[name], options.threads)
        print(f"{name:>8} {total:>8.1f} {lines:>6} {worst(work):>8} {worst(units):>9}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
