"""What the picture tests share: failing, finding the programs they run
against tessary, Chromium's command line, and a small Life step to say what
a pattern becomes."""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from life_reference import life  # noqa: E402,F401  (the tests here take it from this module)

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_program(variable, *names):
    """The program named by $variable, else the first of `names` on PATH;
    None when there is none."""
    named = os.environ.get(variable)
    if named:
        return named if shutil.which(named) else None
    for name in names:
        if shutil.which(name):
            return shutil.which(name)
    return None


def find_chromium():
    return find_program("TESSARY_CHROMIUM", "chromium", "chromium-browser")


def find_bgolly():
    return find_program("TESSARY_BGOLLY", "bgolly")


def bgolly_or_skip():
    """bgolly's path; without one the test ends as skipped."""
    bgolly = find_bgolly()
    if bgolly is None:
        print("SKIP: no bgolly (set TESSARY_BGOLLY, or install the golly package)")
        sys.exit(SKIP)
    return bgolly


def chromium_command(chromium, work, *extra):
    """Headless Chromium with a profile of its own in `work`, nothing fetched
    in the background, one device pixel a CSS pixel, then `extra`."""
    command = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
               "--user-data-dir=" + os.path.join(work, "profile")] + list(extra)
    # Chromium's sandbox refuses to start as root; anyone else keeps it.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


def pattern_cells(text, x0=0, y0=0):
    """The live cells of a pattern line ("*" live, "!" a row's end), text or
    bytes, as a set of (x, y) from (x0, y0)."""
    if isinstance(text, bytes):
        text = text.decode("ascii")
    cells = set()
    for row, cells_text in enumerate(text.split(" ")[0].split("!")):
        cells.update((x0 + col, y0 + row) for col, c in enumerate(cells_text) if c == "*")
    return cells


