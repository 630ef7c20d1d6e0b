// The dialog drawn from the document's tree. Until the preview's renderer
// is served, each container is drawn as a plain grid of its children at
// the cells their GRID gives, and each control by a simple look per kind.

const NON_LAYOUT = new Set([21, 22, 31, 33]);

export function isLayoutChild(node) { return !NON_LAYOUT.has(node.kind); }

// Links the flat list into a tree: children in file order.
export function linkNodes(nodes) {
  nodes.forEach((node, index) => { node.index = index; node.children = []; node.owner = nodes; });
  nodes.forEach((node) => { if (node.parent >= 0) nodes[node.parent].children.push(node); });
  return nodes;
}

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

const titleOf = (node) => (node.props.title || '') || node.name;

// How each kind of control looks: a class and a text.
const LOOKS = {
  101: (n) => ['control button', titleOf(n)],
  102: (n) => ['', `${n.props.checked ? '◉' : '○'} ${titleOf(n)}`],
  103: (n) => ['', `${n.props.checked ? '☑' : '☐'} ${titleOf(n)}`],
  104: (n) => ['control', `☰ ${n.name}`],
  105: (n) => ['control', `▤ ${n.name}`],
  106: (n) => ['control', `${n.name} ▾`],
  107: (n) => ['control', `${n.name}`],
  108: (n) => ['control', `${n.name} ⇕`],
  109: () => ['', '──●──────'],
  110: () => ['control', '◂ ▭ ▸'],
  111: (n) => ['control', `⟨${n.name}⟩`],
  112: (n) => ['control', `⟨${n.name}⟩`],
  121: () => ['', '────────'],
  122: (n) => ['', titleOf(n)],
  123: () => ['control', '▮▮▮▮▯▯▯'],
};

function drawControl(node) {
  const look = LOOKS[node.kind] || ((n) => ['', `${n.class} ${n.name}`]);
  const [className, text] = look(node);
  const e = element('div', `widget ${className}`, text);
  return e;
}

function placeIn(cell, node) {
  const [row, column, columnSpan, rowSpan] = node.layout;
  if (row >= 0 && column >= 0 && columnSpan > 0 && rowSpan > 0) {
    cell.style.gridRow = `${row + 1} / span ${rowSpan}`;
    cell.style.gridColumn = `${column + 1} / span ${columnSpan}`;
  }
}

// The page of a tab container on show: the one holding the selection, else the first.
function shownPage(node, selected, byName) {
  const pages = node.children.filter((c) => c.kind === 14);
  for (let n = byName(selected); n; n = n.parent >= 0 ? n.owner[n.parent] : null)
    if (pages.includes(n)) return n;
  return pages[0] || null;
}

function drawContainer(node, draw, context) {
  const outer = element('div', node.kind === 15 ? 'frame' : '');
  if (node.kind === 15 && node.props.title !== undefined) outer.append(element('div', 'legend', node.props.title || node.name));
  if (node.kind === 13) {
    const tabs = element('div', 'tabs');
    const shown = shownPage(node, context.selected, context.byName);
    for (const page of node.children.filter((c) => c.kind === 14)) {
      const tab = element('span', page === shown ? 'active' : '', titleOf(page));
      tab.dataset.page = page.name;
      tab.addEventListener('click', (event) => { event.stopPropagation(); context.onSelect(page.name); });
      tabs.append(tab);
    }
    outer.append(tabs);
  }
  const box = element('div', 'box');
  const [columns, rows] = node.grid;
  if (node.kind !== 13) {
    box.style.gridTemplateColumns = `repeat(${Math.max(columns, 1)}, auto)`;
    box.style.gridTemplateRows = `repeat(${Math.max(rows, 1)}, auto)`;
  }
  for (const child of node.children) {
    if (!isLayoutChild(child)) continue;
    if (node.kind === 13 && child !== shownPage(node, context.selected, context.byName)) continue;
    const drawn = draw(child);
    if (node.kind !== 13) placeIn(drawn, child);
    box.append(drawn);
  }
  outer.append(box);
  for (const child of node.children)
    if (!isLayoutChild(child)) outer.append(element('div', 'nonlayout', `${child.class} ${child.name}`));
  return outer;
}

// The sibling the arrow key leads to from `node` in the schematic: in a
// grid, the nearest one in that direction (first along it, then across);
// elsewhere the previous or next in order.
const ARROWS = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
function neighbour(node, key) {
  const parent = node.parent >= 0 ? node.owner[node.parent] : null;
  if (!parent) return null;
  const [dr, dc] = ARROWS[key];
  const siblings = parent.children.filter((c) => c !== node && isLayoutChild(c));
  if (!parent.grid || parent.kind === 13) {
    const at = parent.children.indexOf(node) + (dr + dc);
    return parent.children[at] || null;
  }
  const [row, column] = node.layout;
  let best = null, score = Infinity;
  for (const s of siblings) {
    const along = dr ? (s.layout[0] - row) * dr : (s.layout[1] - column) * dc;
    const across = dr ? Math.abs(s.layout[1] - column) : Math.abs(s.layout[0] - row);
    if (along <= 0) continue;
    if (along * 1000 + across < score) { score = along * 1000 + across; best = s; }
  }
  return best;
}

// Draws the tree into `canvas`; a click selects the node under it. The
// keyboard: Enter selects, the arrows move the selection to the nearest
// sibling that way, Alt with an arrow moves the node by a cell
// (keys.moveTo(name, focus), keys.step(name, row, column, focus)).
export function drawDialog(canvas, root, selected, onSelect, keys) {
  canvas.replaceChildren();
  const names = new Map(root.owner.map((n) => [n.name, n]));
  const context = { selected, onSelect, byName: (name) => names.get(name) || null };
  const draw = (node) => {
    const drawn = node.grid ? drawContainer(node, draw, context) : drawControl(node);
    drawn.dataset.node = node.name;
    drawn.dataset.focus = `canvas:${node.name}`;
    drawn.tabIndex = node.name === selected || (!selected && node === root) ? 0 : -1;
    if (node.name === selected) drawn.classList.add('selected');
    drawn.addEventListener('click', (event) => { event.stopPropagation(); onSelect(node.name); });
    drawn.addEventListener('keydown', (event) => {
      if (event.target !== drawn) return;
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        onSelect(node.name);
      } else if (ARROWS[event.key] && event.altKey && node.parent >= 0 && isLayoutChild(node)) {
        event.preventDefault();
        const [dr, dc] = ARROWS[event.key];
        keys.step(node.name, node.layout[0] + dr, node.layout[1] + dc, `canvas:${node.name}`);
      } else if (ARROWS[event.key]) {
        event.preventDefault();
        const next = neighbour(node, event.key);
        if (next) keys.moveTo(next.name, `canvas:${next.name}`);
      }
    });
    return drawn;
  };
  const window = element('div', 'window');
  window.append(element('div', 'caption', titleOf(root)));
  const body = draw(root);
  window.append(body);
  if (root.props.width) window.style.width = `${root.props.width}px`;
  canvas.append(window);
}

// The tree of nodes, indented by depth, as a tree view: a node with
// children shows them or not (its twisty, or the arrow keys). One item takes
// the focus (the selection's, else the root's): up and down move the
// selection among the items shown, right opens a closed node or goes to the
// first child, left closes an open node or goes to the parent, Home and End;
// Enter acts on the item as a click does. `collapsed`: the names of the
// closed nodes; onToggle(name, open).
// `orphans`: the orphaned blocks, each {father, nodes}, shown after the
// dialog's own nodes under a heading of their own.
export function drawTree(list, root, selected, onSelect, onMove, collapsed, onToggle, orphans = []) {
  list.replaceChildren();
  const order = [];
  const walk = (node, depth, orphan) => {
    const item = element('li');
    const open = !collapsed.has(node.name);
    item.setAttribute('role', 'treeitem');
    item.setAttribute('aria-level', String(depth + 1));
    item.setAttribute('aria-selected', String(node.name === selected));
    if (node.children.length) item.setAttribute('aria-expanded', String(open));
    item.tabIndex = -1;
    item.dataset.node = node.name;
    item.dataset.focus = `tree:${node.name}`;
    item.style.paddingLeft = `${4 + depth * 14}px`;
    const twisty = element('span', 'twisty', node.children.length ? (open ? '▾' : '▸') : '');
    twisty.setAttribute('aria-hidden', 'true');
    twisty.addEventListener('click', (event) => {
      if (!node.children.length) return;
      event.stopPropagation();
      onToggle(node.name, !open);
    });
    item.append(twisty, element('span', '', `${node.name} `), element('span', 'kind', node.class.replace(/^KivDlg/, '')));
    if (orphan && node.parent < 0) {
      item.classList.add('orphan');
      item.dataset.orphan = orphan.father;
      item.append(element('span', 'father', ` FATHER ${orphan.father}?`));
      item.title = `Its FATHER ${orphan.father} names no node: re-parent it or delete it`;
    }
    if (node.name === selected) item.classList.add('selected');
    item.addEventListener('click', () => onSelect(node.name));
    list.append(item);
    order.push([node, item]);
    if (open) node.children.forEach((child) => walk(child, depth + 1, orphan));
  };
  walk(root, 0);
  if (orphans.length) {
    const heading = element('li', 'orphans-heading', 'Orphaned blocks');
    heading.setAttribute('role', 'presentation');
    heading.title = 'Blocks whose FATHER names no node: the file holds them, the dialog does not';
    list.append(heading);
    for (const orphan of orphans) walk(orphan.nodes[0], 0, orphan);
  }
  const current = order.find(([node]) => node.name === selected) || order[0];
  current[1].tabIndex = 0;
  list.onkeydown = (event) => {
    const at = order.findIndex(([, item]) => item === event.target);
    if (at < 0) return;
    const node = order[at][0];
    const open = node.children.length && !collapsed.has(node.name);
    if (event.key === 'ArrowRight' && node.children.length && !open) {
      event.preventDefault();
      return onToggle(node.name, true);
    }
    if (event.key === 'ArrowLeft' && open) {
      event.preventDefault();
      return onToggle(node.name, false);
    }
    const targets = {
      ArrowDown: () => order[Math.min(at + 1, order.length - 1)][0],
      ArrowUp: () => order[Math.max(at - 1, 0)][0],
      Home: () => order[0][0],
      End: () => order[order.length - 1][0],
      ArrowLeft: () => (node.parent >= 0 ? node.owner[node.parent] : node),
      ArrowRight: () => node.children[0] || node,
    };
    if (targets[event.key]) {
      event.preventDefault();
      onMove(targets[event.key]().name, `tree:${targets[event.key]().name}`);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onSelect(node.name);
    }
  };
}
