// The studio's page: a view of one document kept on the server. Every edit
// is an operation sent to the server; the page draws whatever state the
// server answers, newest version last, and follows edits made elsewhere.
import { api, ApiError } from './api.js';
import { drawDialog, drawTree, linkNodes } from './draw.js';
import { drawGrid } from './grid.js';
import { drawOrphanPanel, drawPanel } from './panel.js';
import { previewDrawing } from './drawing.js';

const $ = (id) => document.getElementById(id);
// focus: the data-focus key of the element to focus after the next drawing.
const view = { session: null, doc: null, lang: '', state: null, nodes: [], orphans: [], selected: null, armed: null, refusal: null, focus: null,
  disk: { asked: 0, kept: null, keep: false }, collapsed: new Set() };

function status(text, error = false) {
  $('status').textContent = text;
  $('status').title = text;
  $('status').classList.toggle('error', error);
}

function byName(name) { return view.nodes.find((n) => n.name === name) || null; }

// The orphaned block holding the node of that name (the block itself or one beneath it), or null.
function orphanOf(name) { return view.orphans.find((o) => o.nodes.some((n) => n.name === name)) || null; }

// The container whose grid is shown: the selection, or the selection's parent.
function gridContainer() {
  const node = byName(view.selected);
  if (!node) return view.nodes[0] || null;
  if (node.grid && node.kind !== 13) return node;
  return node.parent >= 0 ? view.nodes[node.parent] : null;
}

// Where the palette's kinds would go: the selected container, or the selection's container.
function paletteTarget() {
  const node = byName(view.selected);
  if (!node) return view.nodes[0] || null;
  if (node.accepts) return node;
  return node.parent >= 0 ? view.nodes[node.parent] : null;
}

// Every drawing replaces the elements: the focus goes back to the element
// of the same key (or to the one asked for), so the keyboard keeps its place.
function render() {
  const active = document.activeElement;
  const wanted = view.focus || (active && active.dataset ? active.dataset.focus : null);
  view.focus = null;
  draw();
  if (!wanted) return;
  const again = document.querySelector(`[data-focus="${CSS.escape(wanted)}"]`);
  if (again) again.focus();
}

// Moves the selection without acting on it, the focus following.
function moveTo(name, focus) {
  view.selected = name;
  view.focus = focus;
  render();
}

function draw() {
  const state = view.state;
  const root = view.nodes[0];
  $('title').textContent = `${state.name} — kivdb studio`;
  document.title = `${state.name} — kivdb studio`;
  document.body.dataset.version = String(state.version);
  $('dirty').hidden = !state.dirty;
  $('undo').disabled = !state.can_undo;
  $('redo').disabled = !state.can_redo;
  $('undo').title = state.can_undo ? `Undo: ${state.undo} (Ctrl+Z)` : 'Nothing to undo';
  $('redo').title = state.can_redo ? `Redo: ${state.redo} (Ctrl+Y)` : 'Nothing to redo';
  const language = $('language');
  language.replaceChildren(...state.languages.map((code) => {
    const option = document.createElement('option');
    option.value = code;
    option.textContent = code || 'default';
    return option;
  }));
  language.value = view.lang;
  // With a kind armed, a click on a node that may hold it adds it there (no place in a grid).
  const select = (name) => {
    const target = byName(name);
    if (view.armed !== null && target && target.accepts && target.accepts.includes(view.armed)) {
      const kind = view.armed;
      const child = freshName(kind);
      view.armed = null;
      view.selected = child;
      act([{ op: 'add', parent: target.name, kind, name: child }]);
      return;
    }
    view.selected = name;
    render();
  };
  // The selection is always in view in the tree: its ancestors open.
  for (let n = byName(view.selected); n && n.parent >= 0; n = view.nodes[n.parent]) view.collapsed.delete(view.nodes[n.parent].name);
  drawPreview();
  drawDialog($('canvas'), root, view.selected, select, { moveTo, step: moveInGrid });
  drawTree($('tree'), root, view.selected, select, moveTo, view.collapsed, toggle, view.orphans);
  const container = gridContainer();
  $('grid-title').textContent = container ? `Grid of ${container.name}` : 'Grid';
  if (container && container.grid) {
    drawGrid($('grid'), container, view.selected, view.armed, {
      insertColumn: (at) => act([{ op: 'insert_columns', container: container.name, at }]),
      insertRow: (at) => act([{ op: 'insert_rows', container: container.name, at }]),
      select,
      drop: (row, column, data) => dropInCell(container, row, column, data),
      move: moveInGrid,
    });
  } else {
    $('grid').replaceChildren();
  }
  drawPalette(paletteTarget() || container);
  const node = byName(view.selected);
  const orphan = node ? null : orphanOf(view.selected);
  // Its panel goes with the choice: the keyboard goes on from the tree,
  // at the node re-parented, or at the dialog after a deletion.
  if (orphan) drawOrphanPanel($('panel'), orphan, view.nodes, (ops) => {
    view.focus = `tree:${ops[0].op === 'adopt' ? ops[0].node : root.name}`;
    return act(ops);
  });
  else drawPanel($('panel'), node, node && node.parent >= 0 ? view.nodes[node.parent] : null, view.session, view.lang, act);
  drawProblems(state.problems);
}

// The preview's own drawing of this version, with the selection and the armed kind on it.
function drawPreview() {
  $('preview').hidden = !view.session.preview;
  if (!$('preview').hidden) drawing.draw(view.doc, view.lang, view.state.version, view.selected, view.armed);
}

// A child moved to another cell of its container's grid, keeping its spans
// (from the grid, the schematic or the drawing); `focus` as in render().
function moveInGrid(name, row, column, focus) {
  const node = byName(name);
  if (!node) return;
  const [, , columnSpan, rowSpan] = node.layout;
  view.focus = focus;
  act([{ op: 'place', node: name, row, column, column_span: Math.max(columnSpan, 1), row_span: Math.max(rowSpan, 1) }]);
}

// Opens or closes a node of the tree; closing one that holds the selection selects it.
function toggle(name, open) {
  if (open) view.collapsed.delete(name);
  else view.collapsed.add(name);
  for (let n = byName(view.selected); !open && n; n = n.parent >= 0 ? view.nodes[n.parent] : null)
    if (n.name === name) view.selected = name;
  view.focus = `tree:${name}`;
  render();
}

// Edits made on the drawing: the same as on the grid of the widget's container.
const drawing = previewDrawing($('preview'), {
  select: ({ name }) => { if (byName(name)) { view.selected = name; render(); } },
  move: ({ name, row, column }) => moveInGrid(name, row, column),
  span: ({ name, row, column }) => dropInCell(null, row, column, { span: name }),
  drop: ({ container, row, column, kind }) => {
    const target = byName(container);
    if (target) dropInCell(target, row, column, { kind });
  },
});

// The palette is a list box: the arrow keys move among the kinds, Enter or
// Space arms one (or drops it again).
function drawPalette(container) {
  const list = $('palette');
  list.replaceChildren();
  list.setAttribute('role', 'listbox');
  list.setAttribute('aria-label', 'Palette');
  for (const kind of view.session.kinds) {
    if (kind.group === 'window' || !kind.addable) continue;
    const item = document.createElement('li');
    item.textContent = kind.class.replace(/^KivDlg/, '');
    item.dataset.kind = kind.code;
    const allowed = container && container.accepts.includes(kind.code);
    if (!allowed) item.classList.add('refused');
    if (view.armed === kind.code) item.classList.add('armed');
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', String(view.armed === kind.code));
    item.setAttribute('aria-disabled', String(!allowed));
    item.tabIndex = -1;
    item.dataset.focus = `palette:${kind.code}`;
    item.draggable = Boolean(allowed);
    item.addEventListener('dragstart', (e) => e.dataTransfer.setData('text/x-kivdb-kind', String(kind.code)));
    item.addEventListener('click', () => {
      view.armed = view.armed === kind.code ? null : kind.code;
      render();
    });
    list.append(item);
  }
  const items = [...list.children];
  (items.find((i) => i.classList.contains('armed')) || items[0]).tabIndex = 0;
  list.onkeydown = (event) => {
    const at = items.indexOf(event.target);
    if (at < 0) return;
    const next = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 }[event.key];
    if (next !== undefined) {
      event.preventDefault();
      const target = items[Math.max(0, Math.min(items.length - 1, next))];
      event.target.tabIndex = -1;
      target.tabIndex = 0;
      target.focus();
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      event.target.click();
    }
  };
}

// The reasons of a refused save first, then the checker's problems, each at its place.
function drawProblems(problems) {
  const list = $('problems');
  list.replaceChildren();
  if (view.refusal) {
    const head = document.createElement('li');
    head.className = 'refusal head';
    head.textContent = view.refusal.title;
    list.append(head);
    for (const reason of view.refusal.reasons) {
      const item = document.createElement('li');
      item.className = 'refusal';
      item.textContent = reason;
      list.append(item);
    }
  }
  if (!problems.length) {
    const none = document.createElement('li');
    none.className = 'none';
    none.textContent = 'No problems';
    list.append(none);
  }
  for (const problem of problems) {
    const item = document.createElement('li');
    item.className = `problem ${problem.severity}`;
    const place = document.createElement('span');
    place.className = 'place';
    place.textContent = `${problem.in_file ? 'file ' : ''}${problem.line}:${problem.column}`;
    place.title = problem.in_file ? 'In the file as on disk' : 'In the description as it would be saved';
    item.append(place, document.createTextNode(` ${problem.severity}: ${problem.message}`));
    item.dataset.code = problem.code;
    item.tabIndex = 0;
    item.addEventListener('click', () => { if (byName(problem.node)) { view.selected = problem.node; render(); } });
    item.addEventListener('keydown', (event) => { if (event.key === 'Enter') item.click(); });
    list.append(item);
  }
}

// A name of the kind's class not yet in the tree: PushButton1, PushButton2...
function freshName(kind) {
  const base = view.session.kinds.find((k) => k.code === kind).class.replace(/^KivDlg/, '');
  for (let i = 1; ; ++i) if (!byName(`${base}${i}`)) return `${base}${i}`;
}

function dropInCell(container, row, column, data) {
  const kind = data && data.kind ? data.kind : view.armed;
  if (data && data.node) return act([{ op: 'place', node: data.node, row, column }]);
  if (data && data.span) {
    const child = byName(data.span);
    if (!child) return;
    const [top, left] = child.layout;
    if (row < top || column < left) return status('a span grows right and down from the child\'s first cell', true);
    return act([{ op: 'place', node: child.name, row: top, column: left, column_span: column - left + 1, row_span: row - top + 1 }]);
  }
  if (data && !data.kind) return;
  if (kind === null || kind === undefined) return;
  const name = freshName(kind);
  view.armed = null;
  view.selected = name;
  act([{ op: 'add', parent: container.name, kind, name, row, column }]);
}

// `redraw`: after a refused edit, the fields go back to the node as it is.
async function refresh(redraw = false) {
  // Of a version the page shows, the server sends only the nodes changed since.
  const doc = view.doc;
  const shown = view.state;
  const since = shown && shown.doc === doc && shown.lang === view.lang ? shown.version : undefined;
  let state;
  try {
    state = await api.state(doc, view.lang, since);
    if (state.changed_nodes) {
      // Answers can cross: the changes apply only to the version they were made from.
      if (view.state && view.state.doc === state.doc && view.state.lang === state.lang && view.state.version === state.since) {
        state.nodes = view.state.nodes.slice();
        for (const [index, node] of state.changed_nodes) state.nodes[index] = node;
        delete state.changed_nodes;
      } else {
        state = await api.state(doc, view.lang);
      }
    }
  } catch (error) {
    // The page opened another description meanwhile: the old one's answer (or its absence) is no news.
    if (view.doc !== doc) return;
    throw error;
  }
  if (view.doc !== doc) return;
  // Answers can cross: only a newer version replaces what is shown.
  // The same version again changes nothing: keep the page (and what is being typed) as it is.
  if (view.state && state.version < view.state.version && state.lang === view.state.lang) return;
  if (view.state && state.version === view.state.version && state.lang === view.state.lang && !redraw) return;
  view.state = state;
  view.nodes = linkNodes(state.nodes);
  view.orphans = (state.orphans || []).map((o) => ({ father: o.father, nodes: linkNodes(o.nodes) }));
  if (view.selected && !byName(view.selected) && !orphanOf(view.selected)) view.selected = null;
  render();
  checkDisk();
}

// The files changed on disk by another program, with what changed, and the
// choice to reload them or keep this version (the next save then writes it).
// Asking also starts the server's watch of the files, which wakes the page
// when they change.
async function checkDisk() {
  const doc = view.doc;
  const asked = ++view.disk.asked;
  let changes;
  try { ({ changes } = await api.disk(doc)); } catch (_) { return; }
  if (asked !== view.disk.asked || doc !== view.doc) return;
  const key = JSON.stringify(changes);
  if (!changes.length) view.disk.keep = false;
  $('disk').hidden = !changes.length || key === view.disk.kept;
  if ($('disk').hidden) return;
  view.disk.shown = key;
  const words = { changed: 'changed', removed: 'was removed', created: 'was created' };
  $('disk-text').textContent = `${changes.map((c) => `${c.path} ${words[c.state] || c.state}`).join('; ')} on disk since it was loaded.`;
  $('disk-diff').textContent = changes.map((c) => c.diff).join('');
}

async function act(ops) {
  let refused = false;
  try {
    await api.apply(view.doc, view.lang, ops);
    // A renamed selection stays selected.
    for (const op of ops) if (op.op === 'rename' && op.node === view.selected) view.selected = op.name;
    status('');
  } catch (e) {
    refused = true;
    status(e.message, true);
  }
  await refresh(refused);
}

// `done` words the answer: a text, or a function of the server's answer.
async function step(call, done) {
  try {
    const answer = await call(view.doc);
    status(typeof done === 'function' ? done(answer) : done);
  } catch (e) {
    status(e.message, true);
  }
  await refresh();
}

const UNDONE = (answer) => `Undo: ${answer.undone}`;
const REDONE = (answer) => `Redo: ${answer.redone}`;

async function save(keep = view.disk.keep) {
  try {
    const answer = await api.save(view.doc, keep);
    view.refusal = null;
    view.disk.keep = false;
    status(answer.saved.length ? `Saved ${answer.saved.length} file(s)` : 'Nothing to save');
  } catch (e) {
    if (e instanceof ApiError && e.status === 409 && e.body.conflicts) {
      $('conflict-text').textContent = `${e.body.conflicts.join(', ')} changed on disk since it was loaded.`;
      $('conflict').showModal();
    } else if (e instanceof ApiError && e.status === 422) {
      // The reasons go where the problems are; the status only points there.
      const [title, ...reasons] = e.message.split('\n');
      view.refusal = { title: `Not saved: ${title}`, reasons };
      status('Not saved: see Problems', true);
    } else {
      status(e.message, true);
    }
  }
  await refresh(true);
}

// Follows the versions other pages make, one wait at a time.
async function follow(doc) {
  while (view.doc === doc) {
    try {
      const { version } = await api.wait(doc, view.state ? view.state.version : 0);
      if (view.doc === doc && (!view.state || version > view.state.version)) await refresh();
    } catch (_) {
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

async function openDocument(doc) {
  view.doc = doc;
  view.state = null;
  view.selected = null;
  view.refusal = null;
  view.disk = { asked: view.disk.asked, kept: null, keep: false };
  view.collapsed = new Set();
  $('disk').hidden = true;
  status('');
  history.replaceState(null, '', `#${doc}`);
  $('start').hidden = true;
  $('editor').hidden = false;
  try {
    await refresh();
  } catch (e) {
    // A language this description has no catalogs for: its own texts, and a word saying so.
    if (!(e instanceof ApiError && e.status === 400 && view.lang)) throw e;
    const missing = view.lang;
    view.lang = '';
    await refresh();
    status(`${view.state.name} has no catalogs in ${missing}: showing its source language`);
  }
  follow(doc);
}

function showStart() {
  view.doc = null;
  $('title').textContent = 'kivdb studio';
  document.title = 'kivdb studio';
  $('dirty').hidden = true;
  history.replaceState(null, '', '/');
  $('editor').hidden = true;
  $('start').hidden = false;
  const list = $('file-list');
  list.replaceChildren();
  for (const file of view.session.files) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.textContent = file.name;
    link.dataset.file = file.id;
    link.href = `#${file.id}`;
    link.addEventListener('click', async (event) => {
      event.preventDefault();
      try { await openDocument((await api.open(file.id)).doc); } catch (e) { status(e.message, true); }
    });
    item.append(link, document.createTextNode(` — ${file.directory}`));
    list.append(item);
  }
  $('new-root').replaceChildren(...view.session.roots.map((root, i) => new Option(root, String(i))));
  $('new-kind').replaceChildren(...view.session.kinds.filter((k) => k.group === 'window')
    .map((k) => new Option(k.class.replace(/^KivDlg/, ''), String(k.code))));
}

function keys(event) {
  if (!view.doc) return;
  const typing = ['INPUT', 'TEXTAREA', 'SELECT'].includes(document.activeElement.tagName);
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && key === 's') {
    event.preventDefault();
    if (typing) document.activeElement.blur();
    save();
  } else if ((event.ctrlKey || event.metaKey) && !typing && ((key === 'z' && event.shiftKey) || key === 'y')) {
    event.preventDefault();
    step(api.redo, REDONE);
  } else if ((event.ctrlKey || event.metaKey) && !typing && key === 'z') {
    event.preventDefault();
    step(api.undo, UNDONE);
  } else if (!typing && (event.key === 'Delete' || event.key === 'Backspace') && view.selected) {
    event.preventDefault();
    act([{ op: 'remove', node: view.selected }]);
  } else if (event.key === 'Escape' && typing) {
    // Out of a field, back to the selection in the tree, where the shortcuts work.
    const item = document.querySelector(`[data-focus="${CSS.escape(`tree:${view.selected}`)}"]`);
    if (item) item.focus();
    else document.activeElement.blur();
  } else if (event.key === 'Escape') {
    view.armed = null;
    render();
  }
}

async function start() {
  view.session = await api.session();
  $('language').addEventListener('change', () => { view.lang = $('language').value; refresh(); });
  $('undo').addEventListener('click', () => step(api.undo, UNDONE));
  $('redo').addEventListener('click', () => step(api.redo, REDONE));
  $('remove').addEventListener('click', () => view.selected && act([{ op: 'remove', node: view.selected }]));
  $('save').addEventListener('click', () => save());
  $('files').addEventListener('click', async () => { view.session = await api.session(); showStart(); });
  $('clean').addEventListener('click', () => {
    const container = gridContainer();
    if (container) act([{ op: 'clean', container: container.name }]);
  });
  $('conflict-reload').addEventListener('click', () => { $('conflict').close(); step(api.reload, 'Reloaded from disk'); });
  $('conflict-keep').addEventListener('click', () => { $('conflict').close(); save(true); });
  $('conflict-cancel').addEventListener('click', () => $('conflict').close());
  $('disk-reload').addEventListener('click', () => step(api.reload, 'Reloaded from disk'));
  $('disk-keep').addEventListener('click', () => {
    view.disk.kept = view.disk.shown;
    view.disk.keep = true;
    $('disk').hidden = true;
    status('Kept this version: saving writes it over the files changed on disk');
  });
  $('new-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    try {
      const { doc } = await api.create(Number($('new-root').value), $('new-name').value, Number($('new-kind').value));
      await openDocument(doc);
    } catch (e) { status(e.message, true); }
  });
  document.addEventListener('keydown', keys);
  const wanted = location.hash.slice(1) || view.session.start;
  if (wanted) await openDocument(wanted);
  else showStart();
}

start().catch((e) => status(e.message, true));
