// The studio's hand on the preview's drawing, inlined in the preview's page
// (which runs sandboxed, in a frame of its own origin): it tells the studio
// which version it draws, outlines the selection, and turns clicks and drags
// on the drawn widgets into the studio's edits (select, move to a cell, span
// to a cell, drop the armed kind in a cell), the cells found from the
// geometry's grid lines. It only posts messages; the studio decides.
(function () {
  'use strict';
  // The drawing's facts, set again when a newer drawing takes this one's place.
  let S, W, page, index, outline, target, handle;
  let selected = -1;       // the selection's index in W
  let selectedName = null;
  let armed = null;
  const post = (message) => window.parent.postMessage(Object.assign({ kivdb: 'preview', version: S.version }, message), '*');

  function marker(css) {
    const e = document.createElement('div');
    e.hidden = true;
    Object.assign(e.style, { position: 'absolute', zIndex: 40, pointerEvents: 'none' }, css);
    page.append(e);
    return e;
  }
  const place = (e, b) => Object.assign(e.style, { left: b[0] + 'px', top: b[1] + 'px', width: b[2] + 'px', height: b[3] + 'px' });

  function shown(i) {
    const e = page.querySelector('[data-i="' + i + '"]');
    return Boolean(e) && !e.classList.contains('hidden');
  }
  // A selection on a tab page not on show: its tab is clicked, as a designer would.
  function reveal(i) {
    for (let j = i; j >= 0; j = W[j].p) {
      if (W[j].c !== 14) continue;
      const tab = page.querySelector('[data-tab="' + j + '"]');
      if (tab && !tab.classList.contains('active')) tab.click();
    }
  }
  function drawSelection() {
    selected = index.has(selectedName) ? index.get(selectedName) : -1;
    outline.hidden = handle.hidden = true;
    if (selected < 0) return;
    reveal(selected);
    if (!shown(selected)) return;
    const b = W[selected].b;
    place(outline, b);
    outline.hidden = false;
    if (W[selected].movable) {
      Object.assign(handle.style, { left: (b[0] + b[2] - 6) + 'px', top: (b[1] + b[3] - 6) + 'px' });
      handle.hidden = false;
    }
  }

  // The line at `at` pixels into a grid: the one holding it, else the
  // nearest drawn one; past the last drawn line, the line after it (a new
  // one when there is none).
  function lineAt(lines, at) {
    let best = 0, distance = Infinity, last = -1;
    for (let k = 0; k < lines.length; k++) {
      const [start, size] = lines[k];
      if (size <= 0) continue;
      if (at >= start && at < start + size) return k;
      const d = at < start ? start - at : at - start - size + 1;
      if (d < distance) { distance = d; best = k; }
      last = k;
    }
    if (last >= 0 && at >= lines[last][0] + lines[last][1]) return last + 1;
    return best;
  }
  // The cell of container `c` under the page point, or null.
  function cellOf(c, x, y) {
    const g = W[c] && W[c].g >= 0 ? S.grids[W[c].g] : null;
    if (!g) return null;
    const [ax, ay] = g.a;
    const row = lineAt(g.rows, y - ay), column = lineAt(g.cols, x - ax);
    const box = [ax + (g.cols[column] ? g.cols[column][0] : g.a[2]), ay + (g.rows[row] ? g.rows[row][0] : g.a[3]),
      g.cols[column] ? g.cols[column][1] : 12, g.rows[row] ? g.rows[row][1] : 12];
    return { container: W[c].n, row, column, box };
  }
  // The widget drawn under a page point, and the innermost container with a grid holding it.
  function widgetAt(event) {
    const e = document.elementFromPoint(event.clientX, event.clientY);
    const drawn = e && e.closest('[data-i],[data-tab]');
    if (!drawn) return -1;
    return Number(drawn.dataset.i ?? drawn.dataset.tab);
  }
  function gridAt(i) {
    for (let j = i; j >= 0; j = W[j].p) if (W[j].g >= 0 && W[j].c !== 13) return j;
    return -1;
  }
  const pointIn = (event) => {
    const r = page.getBoundingClientRect();
    return [event.clientX - r.left, event.clientY - r.top];
  };

  // The drawing's own: what a press, a drag and a drop on it do.
  function listen() {
    // One press at a time: a click selects (or drops the armed kind), a drag
    // moves the widget, a drag of the handle spans it.
    page.addEventListener('mousedown', (event) => {
      if (event.button !== 0) return;
      const spanning = event.target === handle;
      const i = spanning ? selected : widgetAt(event);
      if (i < 0) return;
      press = { i, spanning, x: event.clientX, y: event.clientY, dragging: false };
      if (spanning || W[i].movable) event.preventDefault();
    });
    page.addEventListener('mousemove', (event) => {
      if (!press) return;
      if (!press.dragging && Math.abs(event.clientX - press.x) + Math.abs(event.clientY - press.y) < 5) return;
      if (!press.spanning && !W[press.i].movable) return;
      press.dragging = true;
      const [x, y] = pointIn(event);
      const cell = cellOf(W[press.i].p, x, y);
      target.hidden = !cell;
      if (cell) place(target, cell.box);
    });
    // A kind dragged from the studio's palette, dropped on the drawing.
    page.addEventListener('dragover', (event) => event.preventDefault());
    page.addEventListener('drop', (event) => {
      event.preventDefault();
      const kind = Number(event.dataTransfer.getData('text/x-kivdb-kind'));
      const [x, y] = pointIn(event);
      const cell = cellOf(gridAt(widgetAt(event)), x, y);
      if (kind && cell) post({ type: 'drop', container: cell.container, row: cell.row, column: cell.column, kind });
    });
  }

  // Takes the facts of this document's drawing (at load, and after a newer
  // drawing has replaced it): the markers go on the drawing.
  function setup() {
    S = JSON.parse(document.getElementById('kivdb-studio').textContent);
    W = S.widgets;
    page = document.getElementById('page');
    index = new Map(W.map((w, i) => [w.n, i]));
    outline = marker({ outline: '2px solid #2f6fde', outlineOffset: '1px' });
    target = marker({ background: 'rgba(47,111,222,.18)', outline: '2px dashed #2f6fde' });
    handle = marker({ width: '9px', height: '9px', background: '#2f6fde', border: '1px solid #fff', cursor: 'se-resize',
      pointerEvents: 'auto' });
    listen();
  }

  // A newer drawing of the same document (without the font, which this page
  // has): its drawing and its facts replace these, and the preview's own
  // script runs again on it. An older one is never drawn over a newer.
  function update(html) {
    const next = new DOMParser().parseFromString(html, 'text/html');
    const facts = next.getElementById('kivdb-studio');
    const drawing = next.getElementById('page');
    const own = next.querySelector('script:not([type]):not([id])');
    if (!facts || !drawing || !own || JSON.parse(facts.textContent).version <= S.version) return;
    // A press on the drawing replaced is dropped with it.
    press = null;
    page.replaceWith(document.adoptNode(drawing));
    for (const id of ['kivdb-layout', 'kivdb-studio']) document.getElementById(id).textContent = next.getElementById(id).textContent;
    const again = document.createElement('script');
    again.textContent = own.textContent;
    document.body.append(again);
    again.remove();
    setup();
    drawSelection();
    post({ type: 'ready' });
  }

  let press = null;
  window.addEventListener('mouseup', (event) => {
    const p = press;
    press = null;
    target.hidden = true;
    if (!p) return;
    const [x, y] = pointIn(event);
    if (p.dragging) {
      const cell = cellOf(W[p.i].p, x, y);
      if (cell) post({ type: p.spanning ? 'span' : 'move', name: W[p.i].n, row: cell.row, column: cell.column });
      return;
    }
    if (armed !== null) {
      const cell = cellOf(gridAt(p.i), x, y);
      if (cell) post({ type: 'drop', container: cell.container, row: cell.row, column: cell.column, kind: armed });
      return;
    }
    post({ type: 'select', name: W[p.i].n });
  });

  // The studio says what is selected and which kind is armed, or sends a newer drawing.
  window.addEventListener('message', (event) => {
    if (event.source !== window.parent || !event.data || event.data.kivdb !== 'studio') return;
    if (typeof event.data.update === 'string') return update(event.data.update);
    selectedName = event.data.selected;
    armed = typeof event.data.armed === 'number' ? event.data.armed : null;
    page.style.cursor = armed !== null ? 'copy' : '';
    drawSelection();
  });
  setup();
  post({ type: 'ready' });
})();
