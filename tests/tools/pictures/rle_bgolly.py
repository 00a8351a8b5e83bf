#!/usr/bin/env python3
"""Golly's own reader against tessary's two outputs of one input: bgolly reads
the -rle document and the -header "#P" blocks, runs each for 0 generations and
writes it back as RLE; both must give the same cells.

    rle_bgolly.py TESSARY INPUT

bgolly is the one named by $TESSARY_BGOLLY, else "bgolly" on PATH (Debian's
package golly); without one the test is skipped (status 77).
"""
import os
import subprocess
import sys
import tempfile

from picture_tools import bgolly_or_skip, fail

# Layouts that move blocks apart in every direction, none overlapping.
LAYOUTS = [
    [],
    ["-maxcol", "120"],
    ["-space", "-30", "-maxcol", "-100"],
    ["-space", "-25", "-maxcol", "10"],
]
# Lines whose shapes need care: empty lines and rows, a last row without "!",
# runs far from the block's corner.
EXTRA = b"\n!!.*\n" + b"." * 40 + b"*!*" + b"\n***!!..**!\n"


def golly_cells(bgolly, path, work):
    """bgolly's RLE of `path` after 0 generations, its comment lines dropped."""
    out = path + ".out.rle"
    run = subprocess.run([bgolly, "-q", "-q", "-m", "0", "-o", out, path],
                         capture_output=True, cwd=work, timeout=60, check=False)
    if run.returncode != 0 or not os.path.exists(out):
        fail(f"bgolly on {path}: status {run.returncode}, {run.stdout!r} {run.stderr!r}")
    with open(out) as f:
        lines = [line.strip() for line in f if not line.startswith("#")]
    return "".join(lines[1:]), lines[0] if lines else ""


def main():
    tessary, source = sys.argv[1], sys.argv[2]
    bgolly = bgolly_or_skip()
    with open(source, "rb") as f:
        text = f.read() + EXTRA

    with tempfile.TemporaryDirectory() as work:
        for number, layout in enumerate(LAYOUTS):
            outputs = {}
            for kind, args in (("rle", ["-rle"]), ("life", ["-header"])):
                path = os.path.join(work, f"grid{number}.{kind}")
                with open(path, "wb") as out:
                    subprocess.run([tessary] + args + layout, input=text, stdout=out, check=True)
                outputs[kind] = golly_cells(bgolly, path, work)
            (rle_cells, rle_header), (life_cells, life_header) = outputs["rle"], outputs["life"]
            if rle_cells.count("o") == 0:
                fail(f"layout {layout}: no live cells read back")
            if (rle_header, rle_cells) != (life_header, life_cells):
                fail(f"layout {layout}: the RLE gives\n{rle_header}\n{rle_cells}\n"
                     f"the #P blocks give\n{life_header}\n{life_cells}")
    print(f"ok: bgolly reads the same cells from -rle and -header in {len(LAYOUTS)} layouts")


if __name__ == "__main__":
    main()
