// The organiser's live page: asks the service for the booking's state every few seconds and
// shows every team on the map and in the list. Data is only ever written as text, never markup.
(function () {
  "use strict";
  const TILE = 256;
  const params = new URLSearchParams(location.search);
  const stateUrl = "/organiser/state?booking=" + encodeURIComponent(params.get("booking") || "") +
    "&token=" + encodeURIComponent(params.get("token") || "");

  const $ = (id) => document.getElementById(id);
  const map = $("map"), ground = $("ground"), tiles = $("tiles"), markers = $("markers");
  const view = { zoom: 15, x: 0, y: 0, fitted: false, userMoved: false };
  let state = null, lastGood = 0, tileTemplate = "", tilesFailed = 0, tilesLoaded = 0;
  let refresh = 2000;

  // Web Mercator: world pixels at a zoom level.
  function project(lat, lon, zoom) {
    const size = TILE * Math.pow(2, zoom);
    const s = Math.sin(lat * Math.PI / 180);
    return { x: (lon + 180) / 360 * size, y: (0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI)) * size };
  }
  function unproject(x, y, zoom) {
    const size = TILE * Math.pow(2, zoom);
    const lon = x / size * 360 - 180;
    const n = Math.PI - 2 * Math.PI * y / size;
    return { lat: 180 / Math.PI * Math.atan(0.5 * (Math.exp(n) - Math.exp(-n))), lon: lon };
  }

  function bounds() {
    const points = [];
    if (state) {
      for (const t of state.teams) if (t.position) points.push([t.position.lat, t.position.lon]);
      const a = state.area;
      if (points.length === 0 && a && (a[0] || a[1] || a[2] || a[3])) { points.push([a[0], a[1]], [a[2], a[3]]); }
    }
    return points;
  }

  function fit() {
    const points = bounds();
    if (points.length === 0) return;
    const w = map.clientWidth, h = map.clientHeight, pad = 70;
    let zoom = 18;
    for (; zoom > 2; --zoom) {
      const p = points.map((q) => project(q[0], q[1], zoom));
      const xs = p.map((q) => q.x), ys = p.map((q) => q.y);
      if (Math.max(...xs) - Math.min(...xs) <= w - 2 * pad && Math.max(...ys) - Math.min(...ys) <= h - 2 * pad) break;
    }
    zoom = Math.min(zoom, 17);
    const p = points.map((q) => project(q[0], q[1], zoom));
    const xs = p.map((q) => q.x), ys = p.map((q) => q.y);
    view.zoom = zoom;
    view.x = (Math.max(...xs) + Math.min(...xs)) / 2;
    view.y = (Math.max(...ys) + Math.min(...ys)) / 2;
    view.fitted = true;
  }

  function toScreen(lat, lon) {
    const p = project(lat, lon, view.zoom);
    return { x: p.x - view.x + map.clientWidth / 2, y: p.y - view.y + map.clientHeight / 2 };
  }

  // The background drawn when no tile server answers: a street-plan look with a grid of
  // meridians and parallels, so positions still read against something.
  function drawGround() {
    const w = map.clientWidth, h = map.clientHeight, ratio = window.devicePixelRatio || 1;
    ground.width = Math.round(w * ratio);
    ground.height = Math.round(h * ratio);
    const g = ground.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    const sky = g.createLinearGradient(0, 0, w, h);
    sky.addColorStop(0, "#ece6d8");
    sky.addColorStop(1, "#e2dccb");
    g.fillStyle = sky;
    g.fillRect(0, 0, w, h);
    // Blocks: a regular street grid in world pixels, so it moves with the map.
    const block = 80 * Math.pow(2, view.zoom - 17);
    if (block > 12) {
      const ox = ((view.x - w / 2) % block + block) % block, oy = ((view.y - h / 2) % block + block) % block;
      g.fillStyle = "#f6f2e9";
      for (let x = -ox; x < w; x += block)
        for (let y = -oy; y < h; y += block) g.fillRect(x + 5, y + 5, block - 10, block - 10);
    }
    const topLeft = unproject(view.x - w / 2, view.y - h / 2, view.zoom);
    const bottomRight = unproject(view.x + w / 2, view.y + h / 2, view.zoom);
    const span = Math.max(bottomRight.lon - topLeft.lon, 1e-6);
    // Grid lines at a round number of degrees, at least 90 px apart so labels never overlap.
    let step = Math.pow(10, Math.floor(Math.log10(span / 3)));
    for (const f of [2, 2.5, 2]) if (w * step / span < 90) step *= f;
    g.strokeStyle = "rgba(19,32,43,.12)";
    g.fillStyle = "rgba(19,32,43,.45)";
    g.lineWidth = 1;
    g.font = "11px DejaVu Sans, sans-serif";
    const digits = Math.max(0, -Math.floor(Math.log10(step)));
    for (let lon = Math.ceil(topLeft.lon / step) * step; lon < bottomRight.lon; lon += step) {
      const x = toScreen(topLeft.lat, lon).x;
      g.beginPath(); g.moveTo(x, 0); g.lineTo(x, h); g.stroke();
      g.fillText(lon.toFixed(digits) + "°", x + 3, h - 6);
    }
    for (let lat = Math.ceil(bottomRight.lat / step) * step; lat < topLeft.lat; lat += step) {
      const y = toScreen(lat, topLeft.lon).y;
      g.beginPath(); g.moveTo(0, y); g.lineTo(w, y); g.stroke();
      g.fillText(lat.toFixed(digits) + "°", 4, y - 3);
    }
    const a = state && state.area;
    if (a && (a[0] || a[2])) {
      const p = toScreen(a[2], a[1]), q = toScreen(a[0], a[3]);
      g.setLineDash([8, 6]);
      g.strokeStyle = "rgba(224,103,43,.8)";
      g.lineWidth = 2;
      g.strokeRect(p.x, p.y, q.x - p.x, q.y - p.y);
      g.setLineDash([]);
    }
  }

  function drawTiles() {
    const note = $("map-note");
    if (!tileTemplate) {
      tiles.replaceChildren();
      note.hidden = false;
      note.textContent = "Drawn map: no tile server configured";
      return;
    }
    const w = map.clientWidth, h = map.clientHeight, n = Math.pow(2, view.zoom);
    const x0 = Math.floor((view.x - w / 2) / TILE), x1 = Math.floor((view.x + w / 2) / TILE);
    const y0 = Math.floor((view.y - h / 2) / TILE), y1 = Math.floor((view.y + h / 2) / TILE);
    const keep = new Set();
    for (let tx = x0; tx <= x1; ++tx)
      for (let ty = y0; ty <= y1; ++ty) {
        if (ty < 0 || ty >= n) continue;
        const wx = ((tx % n) + n) % n;
        const key = view.zoom + "/" + wx + "/" + ty;
        keep.add(key);
        let img = tiles.querySelector('img[data-key="' + key + '"]');
        if (!img) {
          img = new Image();
          img.dataset.key = key;
          img.alt = "";
          img.referrerPolicy = "no-referrer";
          img.onload = () => { img.classList.add("loaded"); ++tilesLoaded; };
          img.onerror = () => { ++tilesFailed; img.remove(); updateNote(); };
          img.src = tileTemplate.replace("{z}", view.zoom).replace("{x}", wx).replace("{y}", ty);
          tiles.appendChild(img);
        }
        img.style.left = Math.round(tx * TILE - view.x + w / 2) + "px";
        img.style.top = Math.round(ty * TILE - view.y + h / 2) + "px";
      }
    for (const img of Array.from(tiles.children)) if (!keep.has(img.dataset.key)) img.remove();
    updateNote();
  }

  function updateNote() {
    const note = $("map-note");
    const down = tileTemplate && tilesLoaded === 0 && tilesFailed > 0;
    note.hidden = !down && !!tileTemplate;
    if (down) note.textContent = "Drawn map: the tile server does not answer";
  }

  function drawMarkers() {
    const seen = new Set();
    if (state) {
      for (const t of state.teams) {
        if (!t.position) continue;
        seen.add(t.name);
        let m = Array.from(markers.children).find((e) => e.dataset.team === t.name);
        if (!m) {
          m = document.createElement("div");
          m.className = "marker";
          m.dataset.team = t.name;
          const pin = document.createElement("div");
          pin.className = "pin";
          pin.appendChild(document.createElement("span"));
          const label = document.createElement("div");
          label.className = "label";
          m.append(pin, label);
          markers.appendChild(m);
        }
        m.querySelector(".pin").style.background = t.colour;
        m.querySelector(".pin span").textContent = String(t.step);
        m.querySelector(".label").textContent = t.name;
        m.dataset.step = String(t.step);
        const p = toScreen(t.position.lat, t.position.lon);
        m.style.left = p.x + "px";
        m.style.top = p.y + "px";
      }
    }
    for (const m of Array.from(markers.children)) if (!seen.has(m.dataset.team)) m.remove();
  }

  function render() {
    if (!view.userMoved) fit();
    drawGround();
    drawTiles();
    drawMarkers();
  }

  function clock(seconds) {
    seconds = Math.max(0, Math.floor(seconds));
    const h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = seconds % 60;
    const two = (v) => (v < 10 ? "0" : "") + v;
    return (h > 0 ? h + ":" + two(m) : m) + ":" + two(s);
  }

  const STAGES = { street: "Street", riddle: "Riddle", quiz: "Quiz", finished: "Finished", waiting: "Waiting", countdown: "Countdown" };

  function fact(parent, label, value, extra) {
    const span = document.createElement("span");
    if (extra) span.className = extra;
    span.append(label + " ");
    const b = document.createElement("b");
    b.textContent = value;
    span.appendChild(b);
    parent.appendChild(span);
  }

  function renderTeams() {
    const list = $("teams");
    const teams = state.teams.slice();
    const ended = teams.length > 0 && teams.every((t) => t.stage === "finished");
    if (ended) teams.sort((a, b) => (a.rank || 99) - (b.rank || 99));
    list.replaceChildren();
    for (const t of teams) {
      const li = document.createElement("li");
      li.className = "team";
      li.dataset.team = t.name;
      li.dataset.step = String(t.step);
      li.dataset.stage = t.stage;
      li.dataset.clues = String(t.clues);
      li.dataset.penalty = String(t.penalty);
      li.dataset.rank = String(t.rank);
      li.style.setProperty("--team", t.colour);
      const row = document.createElement("div");
      row.className = "team-row";
      const name = document.createElement("span");
      name.className = "team-name";
      name.textContent = t.name;
      const stage = document.createElement("span");
      stage.className = "stage stage-" + t.stage;
      stage.textContent = STAGES[t.stage] + (t.stage === "street" ? " · clue " + t.clues + "/4" : "");
      if (t.rank > 0) {
        const rank = document.createElement("span");
        rank.className = "rank" + (t.rank === 1 ? " first" : "");
        rank.textContent = String(t.rank);
        rank.title = "Place " + t.rank;
        row.append(rank);
      }
      row.append(name, stage);
      li.appendChild(row);
      const steps = state.steps;
      const bar = document.createElement("div");
      bar.className = "progress";
      const fill = document.createElement("div");
      const done = t.stage === "finished" ? 1 : steps > 0 ? Math.min(1, (t.step - 1) / steps) : 0;
      fill.style.width = Math.round(done * 100) + "%";
      bar.appendChild(fill);
      li.appendChild(bar);
      const facts = document.createElement("div");
      facts.className = "facts";
      fact(facts, "Step", steps > 0 ? t.step + " / " + steps : String(t.step));
      if (t.stage === "waiting" || t.stage === "countdown") fact(facts, "Ready", t.ready + " / " + t.members);
      else fact(facts, "Players", String(t.members));
      fact(facts, "Penalty", t.penalty + " s", t.penalty > 0 ? "penalty" : "");
      if (t.totalSeconds !== null) fact(facts, "Time", clock(t.totalSeconds));
      else if (t.startedAt !== null) fact(facts, "Playing", clock(state.now - t.startedAt));
      if (!t.position) fact(facts, "Map", "no position yet");
      li.appendChild(facts);
      list.appendChild(li);
    }
  }

  function renderHeader() {
    $("adventure").textContent = state.adventure || "Ombravela";
    $("booking").textContent = state.booking;
    const phase = $("phase");
    const teams = state.teams;
    let word = "Waiting", cls = "chip-waiting";
    if (teams.length > 0 && teams.every((t) => t.stage === "finished")) { word = "Finished"; cls = "chip-finished"; }
    else if (teams.some((t) => t.startedAt !== null && t.stage !== "waiting")) { word = "Playing"; cls = "chip-playing"; }
    else if (teams.some((t) => t.stage === "countdown")) { word = "Countdown"; cls = "chip-countdown"; }
    phase.textContent = word;
    phase.className = "chip " + cls;
    const starts = teams.map((t) => t.startedAt).filter((v) => v !== null);
    $("clock").textContent = starts.length ? clock(state.now - Math.min(...starts)) : "--:--";
  }

  function problem(text) {
    const p = $("problem");
    p.hidden = !text;
    p.textContent = text || "";
  }

  async function poll() {
    try {
      const reply = await fetch(stateUrl, { cache: "no-store", credentials: "omit" });
      if (reply.status === 403) {
        problem("This organiser link is not valid (any more). Ask for a new one.");
        $("phase").textContent = "No access";
        $("phase").className = "chip chip-lost";
        return;  // no point in asking again
      }
      if (!reply.ok) throw new Error("status " + reply.status);
      state = await reply.json();
      lastGood = Date.now();
      if (state.tiles !== tileTemplate) { tileTemplate = state.tiles; tiles.replaceChildren(); }
      if (state.refreshMillis >= 1000 && state.refreshMillis <= 10000) refresh = state.refreshMillis;
      problem("");
      renderHeader();
      renderTeams();
      render();
      $("updated").textContent = "updated " + new Date(lastGood).toLocaleTimeString();
    } catch (e) {
      problem("Connection lost; trying again." + (lastGood ? " Last data " + Math.round((Date.now() - lastGood) / 1000) + " s ago." : ""));
      $("phase").className = "chip chip-lost";
    }
    setTimeout(poll, refresh);
  }

  // Dragging and zooming; once moved by hand, the map stops following the teams until "fit".
  let drag = null;
  map.addEventListener("pointerdown", (e) => {
    if (e.target.closest("button")) return;
    drag = { x: e.clientX, y: e.clientY };
    map.setPointerCapture(e.pointerId);
  });
  map.addEventListener("pointermove", (e) => {
    if (!drag) return;
    view.x -= e.clientX - drag.x;
    view.y -= e.clientY - drag.y;
    drag = { x: e.clientX, y: e.clientY };
    view.userMoved = true;
    render();
  });
  map.addEventListener("pointerup", () => { drag = null; });
  function zoomBy(d) {
    const z = Math.max(3, Math.min(19, view.zoom + d));
    const f = Math.pow(2, z - view.zoom);
    view.x *= f; view.y *= f; view.zoom = z;
    view.userMoved = true;
    render();
  }
  map.addEventListener("wheel", (e) => { e.preventDefault(); zoomBy(e.deltaY < 0 ? 1 : -1); }, { passive: false });
  $("zoom-in").addEventListener("click", () => zoomBy(1));
  $("zoom-out").addEventListener("click", () => zoomBy(-1));
  $("fit").addEventListener("click", () => { view.userMoved = false; render(); });
  // The map's own size, not the window's: the layout changes it on phones when turned.
  if (window.ResizeObserver) new ResizeObserver(() => render()).observe(map);
  else window.addEventListener("resize", render);

  poll();
})();
