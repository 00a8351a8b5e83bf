#!/usr/bin/env python3
"""tessary -html in a real browser: headless Chromium loads reports of quarrix
searches and the test, over the DevTools protocol, reads what they show.

    html_browser.py TESSARY QUARRIX EXAMPLES [--keep PNG]

EXAMPLES is the folder of examples/lists. Checked:
  - no error and no console error while the page loads, plays and filters;
  - the summary's outcomes and counts are those of the input, most frequent
    first (outcome: the census, else the class);
  - the page's Life stepper reaches the cells quarrix found: for results of a
    search without removals, the collision run for -gen minus 1 generations
    (quarrix counts the collision as generation 1) is the remainder at the
    line's lx, ly; the player, stepped with its buttons, shows the generation
    and the population of a step-by-step run here;
  - played on, the player stops with the period of the line's class;
  - a report of 10,000 results loads with only a page of cards made and only
    those in view drawn, and a summary link filters the grid.
--keep writes a screenshot of the top of the report to PNG (the README's).
Chromium is the one named by $TESSARY_CHROMIUM, else "chromium" or
"chromium-browser" on PATH; without one the test is skipped (status 77).
"""
import base64
import json
import os
import re
import subprocess
import sys
import tempfile
import time

from picture_tools import SKIP, chromium_command, fail, find_chromium, life, pattern_cells

SEARCH = ["-nph", "4", "-tc", "5", "5"]
ORACLE_GEN = 100
BIG = 10000


def outcome(line):
    fields = line.split(" ")
    if len(fields) > 4 and fields[4] and "=" not in fields[4]:
        return fields[4]
    return fields[3]


# Added to the page's head: every error and console error is kept.
CATCH = """<script>
window.testErrors = [];
window.addEventListener("error", (e) => window.testErrors.push(String(e.message)));
window.addEventListener("unhandledrejection", (e) => window.testErrors.push(String(e.reason)));
const testConsoleError = console.error;
console.error = (...args) => { window.testErrors.push(args.join(" ")); testConsoleError(...args); };
</script>"""

# Added at the end of the body: reads the page and runs it, then writes what
# it found as JSON into <pre id="test-result">.
PROBE = """(async () => {
  const wait = (ms) => new Promise((done) => setTimeout(done, ms));
  const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const out = {};
  try {
    await frames();
    // Only the cards near the view are drawn, and more are made as the grid
    // is scrolled to its end.
    const drawn = () => document.querySelectorAll("#grid canvas[data-drawn]").length;
    const cards = () => document.querySelectorAll("#grid .card").length;
    out.first = [cards(), drawn(), document.querySelectorAll("#grid canvas").length];
    document.querySelector("#grid .card:last-child").scrollIntoView();
    await frames();
    await wait(100);
    await frames();
    out.scrolled = [cards(), drawn()];
    window.scrollTo(0, 0);
    out.summary = [...document.querySelectorAll("#summary tbody tr")].map(
      (tr) => [tr.querySelector("a").textContent, Number(tr.dataset.count)]);
    out.totals = document.getElementById("totals").textContent;
    out.options = document.querySelectorAll("#filter option").length;
    out.runs = (CASES).map(([pattern, n]) => tessaryLife.run(pattern, n));
    if (PLAYER !== null) {
      tessaryReport.openPlayer(PLAYER[0]);
      for (let i = 0; i < PLAYER[1]; i += 1) document.getElementById("player-step").click();
      out.player = [document.getElementById("player-generation").textContent,
                    document.getElementById("player-population").textContent];
      document.getElementById("player-play").click();
      await frames();
      await frames();
      out.played = Number(document.getElementById("player-generation").textContent);
      document.getElementById("player-play").click();
      // Played to the end, each result settles with the period of its class.
      out.settled = [];
      for (const line of SETTLE) {
        tessaryReport.openPlayer(line);
        document.getElementById("player-speed").value = "32";
        document.getElementById("player-play").click();
        for (let i = 0; i < 300 && document.getElementById("player-settled").textContent === ""; i += 1) {
          await frames();
        }
        out.settled.push(document.getElementById("player-settled").textContent);
      }
      document.getElementById("player-close").click();
    }
    document.querySelector("#summary a[href='#outcome-1']").click();
    await frames();
    out.filtered = [...document.querySelectorAll("#grid .card")].map((c) => c.id);
  } catch (e) {
    window.testErrors.push("probe: " + e);
  }
  out.errors = window.testErrors;
  return out;
})()"""


class Browser:
    """Chromium driven over --remote-debugging-pipe (the DevTools protocol as
    NUL-ended JSON on file descriptors 3 and 4), so that the page renders
    frames as a browser on a screen does: scrolling moves what is in view."""

    def __init__(self, chromium, work):
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()

        def child_fds():
            # Copies first, so that neither end is closed by the other's dup2.
            reading, writing = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        command = chromium_command(chromium, work, "--window-size=1280,900",
                                   "--remote-debugging-pipe", "about:blank")
        self.process = subprocess.Popen(command, preexec_fn=child_fds, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer, self.next_id, self.events = b"", 0, []

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                chunk = os.read(self.from_chrome, 1 << 16)
                if not chunk:
                    fail(f"chromium ended during {method}")
                self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(f"{method}: {reply['error']}")
                return reply["result"]
            self.events.append(reply)

    def open(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.send("Runtime.enable", session=session)
        self.send("Page.enable", session=session)
        self.send("Page.navigate", {"url": url}, session=session)
        return session

    def evaluate(self, session, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, session=session)
        if "exceptionDetails" in result:
            fail(f"in the page: {result['exceptionDetails']}")
        return result["result"].get("value")

    def errors(self):
        found = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                found.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append(" ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
        return found

    def screenshot(self, session, path):
        shot = self.send("Page.captureScreenshot", {"format": "png"}, session=session)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.send("Browser.close")
        except SystemExit:
            pass
        self.process.wait(timeout=30)


def load(browser, tessary, lines, work, name, cases=(), player=None, settle=()):
    """What the probe found in the report of `lines`."""
    report = os.path.join(work, name + ".html")
    run = subprocess.run([tessary, "-html"], input="".join(l + "\n" for l in lines).encode(),
                         capture_output=True, check=False)
    if run.returncode != 0 or run.stderr:
        fail(f"tessary -html: status {run.returncode}, {run.stderr!r}")
    page = run.stdout.decode("utf-8")
    if re.search(r"<(script|link|img|iframe)[^>]*\b(src|href)=", page):
        fail("the report loads something from outside")
    with open(report, "w", encoding="utf-8") as f:
        f.write(page.replace("<head>", "<head>\n" + CATCH, 1))
    session = browser.open("file://" + report)
    # Until the page's script has run: the filter list is filled by it.
    for _ in range(600):
        if browser.evaluate(session, "document.readyState === 'complete' && "
                                     "document.querySelectorAll('#filter option').length > 0"):
            break
        time.sleep(0.05)
    probe = PROBE.replace("CASES", json.dumps(list(cases))).replace("PLAYER", json.dumps(player))
    probe = probe.replace("SETTLE", json.dumps(list(settle)))
    result = browser.evaluate(session, probe)
    errors = result["errors"] + browser.errors()
    if errors:
        fail(f"{name}: errors in the page: {errors[:5]}")
    return result


def check_summary(name, result, lines):
    counts = {}
    for line in lines:
        counts[outcome(line)] = counts.get(outcome(line), 0) + 1
    shown = [tuple(row) for row in result["summary"]]
    if sorted(shown) != sorted(counts.items()):
        fail(f"{name}: summary {shown[:5]}... is not the input's {sorted(counts.items())[:5]}...")
    if [c for _, c in shown] != sorted((c for _, c in shown), reverse=True):
        fail(f"{name}: the summary is not most frequent first")
    if not result["totals"].startswith(f"{len(lines)} results, {len(counts)} outcomes"):
        fail(f"{name}: totals say {result['totals']!r}")
    if result["options"] != len(counts) + 1:
        fail(f"{name}: {result['options']} filter options for {len(counts)} outcomes")
    return counts, shown


def main():
    tessary, quarrix, examples = sys.argv[1], sys.argv[2], sys.argv[3]
    keep = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--keep" else None
    chromium = find_chromium()
    if chromium is None:
        print("SKIP: no Chromium (set TESSARY_CHROMIUM, or install chromium)")
        sys.exit(SKIP)
    pat = ["-pat", os.path.join(examples, "small_objects.txt"), os.path.join(examples, "glider.txt")]

    def search(*args):
        run = subprocess.run([quarrix] + pat + SEARCH + list(args), capture_output=True, check=True)
        return run.stdout.decode("ascii").splitlines()

    census_lines = search("-gen", "300", "-census", "-where")
    oracle_lines = search("-gen", str(ORACLE_GEN), "-where", "-filt", "p")
    # The engine's cells: a few results of every kind of periodic remainder,
    # moving ones (gliders) included.
    chosen, kinds = [], {}
    for line in oracle_lines:
        kind = line.split(" ")[3]
        if kinds.get(kind, 0) < 2 and line.split(" ")[1] != "!":
            kinds[kind] = kinds.get(kind, 0) + 1
            chosen.append(line)
    if not any("(4," in line.split(" ")[3] for line in chosen):
        fail("the oracle search has no moving result to check")
    cases = [(line.split(" ")[0], ORACLE_GEN - 1) for line in chosen]

    with tempfile.TemporaryDirectory() as work:
        steps = 37
        first = census_lines[0].split(" ")[0]
        expected_player = [str(1 + steps), str(len(life(pattern_cells(first), steps)))]
        browser = Browser(chromium, work)
        # Results whose whole pattern is periodic, as quarrix found it, one
        # of each period, by their line numbers.
        periodic = {}
        for number, line in enumerate(census_lines, start=1):
            found = re.match(r"\((\d),0,0\)$", line.split(" ")[3])
            if found:
                periodic.setdefault(found.group(1), number)
        if len(periodic) < 2:
            fail(f"the census search has results of periods {sorted(periodic)} only")
        settle = sorted(periodic.items())
        result = load(browser, tessary, census_lines, work, "census", cases, [1, steps],
                      [number for _, number in settle])
        expected_settled = [f"settled: period {period}" for period, _ in settle]
        if result["settled"] != expected_settled:
            fail(f"the player, played on, says {result['settled']}, expected {expected_settled}")
        counts, shown = check_summary("census", result, census_lines)
        for line, cells in zip(chosen, result["runs"]):
            fields = dict(f.split("=", 1) for f in line.split(" ") if "=" in f)
            engine = pattern_cells(line.split(" ")[1], int(fields["lx"]), int(fields["ly"]))
            if {tuple(c) for c in cells} != engine:
                fail(f"the page's stepper after {ORACLE_GEN - 1} generations differs from "
                     f"quarrix's remainder of {line}")
        if result["played"] <= 1 + steps:
            fail(f"the player, played, stays at generation {result['played']}")
        if result["player"] != expected_player:
            fail(f"the player shows generation, population {result['player']}, "
                 f"expected {expected_player}")
        second = [i + 1 for i, line in enumerate(census_lines) if outcome(line) == shown[1][0]]
        if result["filtered"] != [f"result-{i}" for i in second[:240]]:
            fail(f"the link of outcome {shown[1][0]!r} shows {result['filtered'][:5]}..., "
                 f"expected lines {second[:5]}...")

        big = (census_lines * (BIG // len(census_lines) + 1))[:BIG]
        result = load(browser, tessary, big, work, "big")
        check_summary("big", result, big)
        (cards, drawn, canvases), (cards_then, drawn_then) = result["first"], result["scrolled"]
        if cards != 240 or not 0 < drawn < canvases // 2:
            fail(f"10,000 results: {cards} cards made, {drawn} of {canvases} canvases drawn")
        if cards_then != 480 or drawn_then <= drawn:
            fail(f"10,000 results, scrolled to the last card: {cards_then} cards made, "
                 f"{drawn_then} canvases drawn")
        if keep:
            # The README's picture: the top of the report of the census search.
            report = os.path.join(work, "shot.html")
            with open(report, "wb") as out:
                subprocess.run([tessary, "-html"], input="".join(
                    l + "\n" for l in census_lines).encode(), stdout=out, check=True)
            session = browser.open("file://" + report)
            # Tall enough for the first cards of the grid under the summary.
            browser.send("Emulation.setDeviceMetricsOverride",
                         {"width": 1200, "height": 1280, "deviceScaleFactor": 1, "mobile": False},
                         session=session)
            browser.evaluate(session, "new Promise((done) => setTimeout(done, 500))")
            browser.screenshot(session, keep)
        browser.close()
    print(f"ok: summary of {len(census_lines)} and of {BIG} results, {len(cases)} stepper runs "
          f"against quarrix, the player, a filter link, with no error in {chromium}")


if __name__ == "__main__":
    main()
