// tessary -html: the page's behaviour. The results are the JSON of the
// element #data: {"outcomes": [label, ...], "results": [[line, collision,
// remainder or null, outcome index, caption], ...]}, patterns as pattern
// lines ("*" live, "." dead, "!" a row's end). Nothing is fetched: the page
// is whole in its one file.
"use strict";

// Life on a set of live cells, each a number: (x + OFFSET) * SIDE + (y + OFFSET).
// Cells are kept within OFFSET of the origin; one that would go further is
// dropped, which takes a ship some four million generations.
const tessaryLife = (() => {
  const OFFSET = 1 << 20;
  const SIDE = 1 << 21;
  const NEIGHBOURS = [-SIDE - 1, -SIDE, -SIDE + 1, -1, 1, SIDE - 1, SIDE, SIDE + 1];

  function key(x, y) { return (x + OFFSET) * SIDE + (y + OFFSET); }
  function xOf(k) { return Math.floor(k / SIDE) - OFFSET; }
  function yOf(k) { return (k % SIDE) - OFFSET; }
  function inside(k) {
    const x = xOf(k), y = yOf(k);
    return x > 1 - OFFSET && x < OFFSET - 2 && y > 1 - OFFSET && y < OFFSET - 2;
  }

  // The pattern line as {width, height, cells: Set}.
  function parse(text) {
    const cells = new Set();
    let x = 0, y = 0, width = 0;
    for (const c of text) {
      if (c === "!") { width = Math.max(width, x); x = 0; y += 1; continue; }
      if (c === "*") cells.add(key(x, y));
      x += 1;
    }
    if (x > 0) { width = Math.max(width, x); y += 1; }
    return { width, height: y, cells };
  }

  // One generation of B3/S23.
  function step(cells) {
    const counts = new Map();
    for (const k of cells) {
      for (const d of NEIGHBOURS) {
        const n = k + d;
        counts.set(n, (counts.get(n) || 0) + 1);
      }
    }
    const next = new Set();
    for (const [k, n] of counts) {
      if ((n === 3 || (n === 2 && cells.has(k))) && inside(k)) next.add(k);
    }
    return next;
  }

  // The live cells as [x, y] pairs, sorted by y, then x.
  function list(cells) {
    const pairs = [];
    for (const k of cells) pairs.push([xOf(k), yOf(k)]);
    pairs.sort((a, b) => a[1] - b[1] || a[0] - b[0]);
    return pairs;
  }

  function bounds(cells) {
    let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    for (const k of cells) {
      const x = xOf(k), y = yOf(k);
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
    return { left, top, right, bottom };
  }

  // The cells as a text that is the same for the same shape anywhere.
  function shape(cells) {
    if (cells.size === 0) return "";
    const box = bounds(cells);
    return list(cells).map(([x, y]) => (x - box.left) + "," + (y - box.top)).join(" ");
  }

  // The pattern line run for `generations` steps: its cells as list() gives them.
  function run(text, generations) {
    let cells = parse(text).cells;
    for (let g = 0; g < generations; g += 1) cells = step(cells);
    return list(cells);
  }

  return { key, xOf, yOf, parse, step, list, bounds, shape, run };
})();
window.tessaryLife = tessaryLife;

(() => {
  const data = JSON.parse(document.getElementById("data").textContent);
  const results = data.results;
  const outcomes = data.outcomes;
  const PAGE = 240;           // cards added at a time, as the grid is scrolled
  const DRAWING_PIXELS = 120; // the most a card's drawing is across, unless cells would go below 1 px
  const grid = document.getElementById("grid");
  const more = document.getElementById("more");
  const filter = document.getElementById("filter");
  const shown = document.getElementById("shown");

  let list = results;  // the results the filter lets through
  let placed = 0;      // of list, the cards in the grid

  // ---- drawing a pattern on a canvas
  function drawCells(canvas, cells, box, cell) {
    const context = canvas.getContext("2d");
    context.fillStyle = "#f7f7f7";
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (cell >= 4) {
      context.fillStyle = "#dddddd";
      for (let x = 0; x < canvas.width; x += cell) context.fillRect(x, 0, 1, canvas.height);
      for (let y = 0; y < canvas.height; y += cell) context.fillRect(0, y, canvas.width, 1);
    }
    context.fillStyle = "#1a1a1a";
    const size = Math.max(cell, 1);
    for (const k of cells) {
      const x = tessaryLife.xOf(k) - box.left, y = tessaryLife.yOf(k) - box.top;
      context.fillRect(x * cell, y * cell, size, size);
    }
  }

  function cellSize(width, height, most, largest) {
    const side = Math.max(width, height, 1);
    return Math.max(1, Math.min(largest, Math.floor(most / side)));
  }

  // A canvas sized for a pattern line, drawn when its card comes into view.
  function patternCanvas(text) {
    const canvas = document.createElement("canvas");
    const pattern = tessaryLife.parse(text);
    const cell = cellSize(pattern.width, pattern.height, DRAWING_PIXELS, 8);
    canvas.width = Math.max(pattern.width, 1) * cell;
    canvas.height = Math.max(pattern.height, 1) * cell;
    canvas.dataset.pattern = text;
    canvas.dataset.cell = String(cell);
    return canvas;
  }

  const drawer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      drawer.unobserve(entry.target);
      for (const canvas of entry.target.querySelectorAll("canvas")) {
        const pattern = tessaryLife.parse(canvas.dataset.pattern);
        drawCells(canvas, pattern.cells, { left: 0, top: 0 }, Number(canvas.dataset.cell));
        canvas.dataset.drawn = "1";
      }
    }
  }, { rootMargin: "400px" });

  // ---- the grid of cards
  function card(result) {
    const [line, collision, remainder, , caption] = result;
    const element = document.createElement("div");
    element.className = "card";
    element.id = "result-" + line;
    const drawings = document.createElement("div");
    drawings.className = "drawings";
    drawings.append(patternCanvas(collision));
    if (remainder !== null) {
      const arrow = document.createElement("span");
      arrow.className = "arrow";
      arrow.textContent = "\u2192";
      drawings.append(arrow, patternCanvas(remainder));
    }
    const text = document.createElement("div");
    text.className = "caption";
    const number = document.createElement("span");
    number.className = "field";
    number.textContent = "#" + line;
    text.append(number);
    for (const field of caption) {
      const span = document.createElement("span");
      span.className = "field";
      span.textContent = field;
      text.append(" ", span);
    }
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "\u25B6 Run";
    button.addEventListener("click", () => openPlayer(result));
    element.append(drawings, text, button);
    return element;
  }

  function placeMore() {
    const end = Math.min(list.length, placed + PAGE);
    const fragment = document.createDocumentFragment();
    const added = [];
    for (; placed < end; placed += 1) {
      const element = card(list[placed]);
      added.push(element);
      fragment.append(element);
    }
    grid.append(fragment);
    for (const element of added) drawer.observe(element);
    shown.textContent = "showing " + placed + " of " + list.length;
  }

  new IntersectionObserver((entries) => {
    if (entries.some((entry) => entry.isIntersecting) && placed < list.length) placeMore();
  }, { rootMargin: "800px" }).observe(more);

  function applyFilter(value) {
    const index = value === "" ? -1 : Number(value);
    list = index < 0 ? results : results.filter((result) => result[3] === index);
    placed = 0;
    for (const element of grid.querySelectorAll(".card")) drawer.unobserve(element);
    grid.replaceChildren();
    placeMore();
  }

  // The summary beyond its first rows waits behind a button.
  const unfold = document.getElementById("unfold");
  if (unfold) {
    const table = document.querySelector("#summary table");
    table.classList.add("folded");
    unfold.hidden = false;
    unfold.addEventListener("click", () => {
      const folded = table.classList.toggle("folded");
      unfold.textContent = folded ? "Show all " + outcomes.length + " outcomes" : "Show the first outcomes only";
    });
  }

  const counts = outcomes.map(() => 0);
  for (const result of results) counts[result[3]] += 1;
  filter.append(new Option("all outcomes (" + results.length + ")", ""));
  outcomes.forEach((label, index) => {
    filter.append(new Option(label + " (" + counts[index] + ")", String(index)));
  });
  filter.addEventListener("change", () => {
    history.replaceState(null, "", filter.value === "" ? "#results" : "#outcome-" + filter.value);
    applyFilter(filter.value);
  });

  // A link of the summary, "#outcome-N", filters the grid to that outcome.
  function followHash() {
    const found = /^#outcome-(\d+)$/.exec(location.hash);
    const value = found && Number(found[1]) < outcomes.length ? found[1] : "";
    if (found || filter.value !== value) {
      filter.value = value;
      applyFilter(value);
    }
    if (found) document.getElementById("results").scrollIntoView();
  }
  window.addEventListener("hashchange", followHash);

  // ---- the stepper: a result's collision run forward in the page
  const player = document.getElementById("player");
  const view = document.getElementById("player-canvas");
  const playButton = document.getElementById("player-play");
  const generationShown = document.getElementById("player-generation");
  const populationShown = document.getElementById("player-population");
  const settledShown = document.getElementById("player-settled");
  const speed = document.getElementById("player-speed");
  let state = null;  // {result, cells, generation, shapes, frame}

  function showState() {
    // As quarrix counts: the collision as placed is generation 1.
    generationShown.textContent = String(state.generation);
    populationShown.textContent = String(state.cells.size);
    const box = state.cells.size > 0 ? tessaryLife.bounds(state.cells) : { left: 0, top: 0, right: 0, bottom: 0 };
    // The view holds the first box and everything since, a margin around.
    const seen = state.seen;
    seen.left = Math.min(seen.left, box.left);
    seen.top = Math.min(seen.top, box.top);
    seen.right = Math.max(seen.right, box.right);
    seen.bottom = Math.max(seen.bottom, box.bottom);
    const width = seen.right - seen.left + 5, height = seen.bottom - seen.top + 5;
    const fit = Math.max(0.25, Math.min(12, Math.min(view.width / width, view.height / height)));
    const cell = fit >= 1 ? Math.floor(fit) : fit;
    // Centred, by whole cells so that the grid lines stay on the cells' edges.
    const origin = { left: seen.left - Math.floor((view.width / cell - (width - 4)) / 2),
                     top: seen.top - Math.floor((view.height / cell - (height - 4)) / 2) };
    drawCells(view, state.cells, origin, cell);
  }

  // Settled once the whole repeats itself, moved or not, within 4 generations:
  // state.shapes holds the shapes of the last 4 generations, oldest first.
  function noteShape() {
    const now = tessaryLife.shape(state.cells);
    const at = state.shapes.lastIndexOf(now);
    if (at >= 0 && state.settled === 0) {
      state.settled = state.shapes.length - at;
      settledShown.textContent = "settled: period " + state.settled;
    }
    state.shapes.push(now);
    if (state.shapes.length > 4) state.shapes.shift();
  }

  // Steps on; while playing, only until the pattern has settled.
  function advance(generations, untilSettled) {
    for (let g = 0; g < generations && !(untilSettled && state.settled !== 0); g += 1) {
      state.cells = tessaryLife.step(state.cells);
      state.generation += 1;
      noteShape();
    }
    showState();
  }

  function pause() {
    if (state && state.frame) cancelAnimationFrame(state.frame);
    if (state) state.frame = 0;
    playButton.textContent = "Play";
  }

  function play() {
    playButton.textContent = "Pause";
    const tick = () => {
      advance(Number(speed.value), true);
      if (state.settled !== 0) { pause(); return; }
      state.frame = requestAnimationFrame(tick);
    };
    state.frame = requestAnimationFrame(tick);
  }

  function reset() {
    pause();
    const pattern = tessaryLife.parse(state.result[1]);
    state.cells = pattern.cells;
    state.generation = 1;
    state.settled = 0;
    state.shapes = [tessaryLife.shape(state.cells)];
    state.seen = { left: 0, top: 0, right: Math.max(pattern.width - 1, 0), bottom: Math.max(pattern.height - 1, 0) };
    settledShown.textContent = "";
    showState();
  }

  function openPlayer(result) {
    pause();
    state = { result, frame: 0 };
    document.getElementById("player-title").textContent = "Result #" + result[0];
    document.getElementById("player-caption").textContent = result[4].join(" ");
    player.hidden = false;
    reset();
  }

  function closePlayer() {
    pause();
    player.hidden = true;
  }

  playButton.addEventListener("click", () => { if (state.frame) pause(); else play(); });
  document.getElementById("player-step").addEventListener("click", () => { pause(); advance(1, false); });
  document.getElementById("player-reset").addEventListener("click", reset);
  document.getElementById("player-close").addEventListener("click", closePlayer);
  player.addEventListener("click", (event) => { if (event.target === player) closePlayer(); });
  document.addEventListener("keydown", (event) => { if (event.key === "Escape" && !player.hidden) closePlayer(); });

  window.tessaryReport = { openPlayer: (line) => openPlayer(results.find((r) => r[0] === line)) };
  followHash();
  if (placed === 0) placeMore();
})();
