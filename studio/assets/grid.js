// The grid of one container with its cells visible: a button to insert a
// column (row) before each column (row) and after the last, each child in
// the cells it spans, free cells where a kind from the palette or a child
// dragged from its cell can be dropped.
import { isLayoutChild } from './draw.js';

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A "+" that inserts a column (row) before line `at`, with the line's number.
function insertCell(line, at, count, onClick) {
  const th = element('th');
  const insert = element('button', 'insert', '+');
  insert.type = 'button';
  insert.title = `Insert a ${line} before ${line} ${at}`;
  insert.dataset[line === 'column' ? 'insertColumn' : 'insertRow'] = at;
  insert.addEventListener('click', () => onClick(at));
  th.append(insert, document.createTextNode(at < count ? ` ${at}` : ''));
  return th;
}

// handlers: insertColumn(at), insertRow(at), select(name), drop(row, column, data) with data null
// (a click), {kind} from the palette, {node} moved, or {span} of a child stretched to the cell,
// move(name, row, column, focus) for a child moved by the keyboard.
//
// The keyboard: one cell takes the focus (the selection's, else the first);
// the arrow keys move it, Alt with an arrow moves the child in it by a cell,
// Enter acts as a click (select the child, or add the armed kind).
export function drawGrid(host, container, selected, armedKind, handlers) {
  host.replaceChildren();
  const [columns, rows] = container.grid;
  if (rows * columns > 20000) {
    host.append(element('p', 'hint', `${columns} columns × ${rows} rows: too many cells to show`));
    return;
  }
  const owner = Array.from({ length: rows }, () => new Array(columns).fill(null));
  for (const child of container.children) {
    if (!isLayoutChild(child)) continue;
    const [row, column, columnSpan, rowSpan] = child.layout;
    if (row < 0 || column < 0 || columnSpan <= 0 || rowSpan <= 0) continue;
    for (let r = row; r < Math.min(rows, row + rowSpan); ++r)
      for (let c = column; c < Math.min(columns, column + columnSpan); ++c) owner[r][c] = owner[r][c] || child;
  }
  const accepts = armedKind !== null && container.accepts.includes(armedKind);
  const table = element('table');
  table.setAttribute('role', 'grid');
  table.setAttribute('aria-label', `The grid of ${container.name}`);
  const cells = Array.from({ length: rows }, () => new Array(columns).fill(null));
  const head = element('tr');
  head.append(element('th'));
  for (let c = 0; c <= columns; ++c) head.append(insertCell('column', c, columns, handlers.insertColumn));
  table.append(head);
  const drawn = new Set();
  for (let r = 0; r <= rows; ++r) {
    const tr = element('tr');
    tr.setAttribute('role', 'row');
    tr.append(insertCell('row', r, rows, handlers.insertRow));
    if (r < rows) {
      for (let c = 0; c < columns; ++c) {
        const child = owner[r][c];
        // Covered by the row or column span of a child drawn already.
        if (child && drawn.has(child)) continue;
        const td = element('td');
        td.setAttribute('role', 'gridcell');
        td.tabIndex = -1;
        td.dataset.row = r;
        td.dataset.column = c;
        td.dataset.focus = `grid:${container.name}:${r},${c}`;
        if (child && !drawn.has(child)) {
          drawn.add(child);
          const [, , columnSpan, rowSpan] = child.layout;
          td.colSpan = Math.min(columnSpan, columns - c);
          td.rowSpan = Math.min(rowSpan, rows - r);
          td.className = `taken${child.name === selected ? ' selected' : ''}`;
          td.textContent = child.name;
          td.dataset.node = child.name;
          td.draggable = true;
          td.addEventListener('dragstart', (e) => e.dataTransfer.setData('text/x-kivdb-node', child.name));
          td.addEventListener('click', () => handlers.select(child.name));
          // The corner handle drags the span: dropped on a cell, the child reaches it.
          const corner = element('span', 'span-handle', '◢');
          corner.title = 'Drag to a cell to span up to it';
          corner.draggable = true;
          corner.dataset.spanOf = child.name;
          corner.addEventListener('dragstart', (e) => {
            e.stopPropagation();
            e.dataTransfer.setData('text/x-kivdb-span', child.name);
          });
          td.append(corner);
          td.addEventListener('dragover', (e) => e.preventDefault());
          td.addEventListener('drop', (e) => {
            e.preventDefault();
            handlers.drop(r, c, { span: e.dataTransfer.getData('text/x-kivdb-span') || null });
          });
        } else {
          td.className = `free${accepts ? ' allowed' : ''}`;
          td.addEventListener('click', () => handlers.drop(r, c, null));
          td.addEventListener('dragover', (e) => e.preventDefault());
          td.addEventListener('drop', (e) => {
            e.preventDefault();
            handlers.drop(r, c, {
              kind: Number(e.dataTransfer.getData('text/x-kivdb-kind')) || null,
              node: e.dataTransfer.getData('text/x-kivdb-node') || null,
              span: e.dataTransfer.getData('text/x-kivdb-span') || null,
            });
          });
        }
        for (let rr = r; rr < r + td.rowSpan; ++rr) for (let cc = c; cc < c + td.colSpan; ++cc) cells[rr][cc] = td;
        tr.append(td);
      }
    }
    table.append(tr);
  }
  host.append(table);
  const focused = table.querySelector('td.taken.selected') || table.querySelector('td');
  if (focused) focused.tabIndex = 0;
  const steps = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
  table.addEventListener('keydown', (event) => {
    const td = event.target.closest('td');
    if (!td || event.target !== td) return;
    const r = Number(td.dataset.row), c = Number(td.dataset.column);
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      td.click();
      return;
    }
    const step = steps[event.key];
    if (!step) return;
    event.preventDefault();
    const [dr, dc] = step;
    if (event.altKey) {
      if (td.dataset.node) handlers.move(td.dataset.node, r + dr, c + dc, `grid:${container.name}:${r + dr},${c + dc}`);
      return;
    }
    // Past a span: from its far edge going right or down.
    const nr = dr > 0 ? r + td.rowSpan : r + dr, nc = dc > 0 ? c + td.colSpan : c + dc;
    const next = nr >= 0 && nr < rows && nc >= 0 && nc < columns ? cells[nr][nc] : null;
    if (next) {
      td.tabIndex = -1;
      next.tabIndex = 0;
      next.focus();
    }
  });
}
