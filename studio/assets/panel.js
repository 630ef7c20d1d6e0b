// The property panel of the selected node: its name, its place in the
// parent's grid, the kind's style names as check boxes, and every setting
// the server lists for its kind (texts in the current language).
import { isLayoutChild } from './draw.js';

const JUSTIFICATION = [['Left', 2], ['Right', 4], ['Top', 8], ['Bottom', 16], ['Constant width', 32], ['Constant height', 64]];
const DEFAULT_BUTTONS = ['', 'KivDlgWndOK', 'KivDlgWndCANCEL', 'KivDlgWndHELP', 'KivDlgWndAPPLY', 'KivDlgWndPREVIEW', 'KivDlgWndCLOSE'];
const LONG_TEXTS = new Set(['custom_code', 'long_help', 'help']);
// The texts in the order designers reach for them; any other after these.
const TEXT_ORDER = ['title', 'mnemonic', 'accelerator', 'short_help', 'help', 'long_help', 'ok_title', 'apply_title',
  'cancel_title', 'help_title'];
const textRank = ([key]) => (TEXT_ORDER.includes(key) ? TEXT_ORDER.indexOf(key) : TEXT_ORDER.length);
const LABELS = {
  title: 'Title', mnemonic: 'Mnemonic', accelerator: 'Accelerator', help: 'Help', short_help: 'Short help',
  long_help: 'Long help', ok_title: 'OK title', apply_title: 'Apply title', cancel_title: 'Cancel title',
  help_title: 'Help title', width: 'Width', height: 'Height', text_width: 'Text width', text_height: 'Text height',
  checked: 'Checked',
};

function element(tag, attributes = {}, text) {
  const e = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text !== undefined) e.textContent = text;
  return e;
}

function field(label, input) {
  // Kept across drawings, so the keyboard stays in the panel.
  if (input.name) input.dataset.focus = `panel:${input.name}`;
  const row = element('label');
  row.append(element('span', {}, label), input);
  return row;
}

function checks(legend, items, onChange) {
  const set = element('fieldset', { class: 'checks' });
  set.append(element('legend', {}, legend));
  // `constant`: the toolkit constant's name, shown beside the words.
  for (const [label, checked, name, constant] of items) {
    const box = element('input', { type: 'checkbox', name });
    box.dataset.focus = `panel:${legend}:${name}`;
    box.checked = checked;
    box.addEventListener('change', () => onChange());
    const row = element('label');
    row.append(box, document.createTextNode(label));
    if (constant) row.append(element('span', { class: 'constant' }, constant));
    set.append(row);
  }
  return set;
}

function checkedNames(set) { return [...set.querySelectorAll('input:checked')].map((b) => b.name); }

// apply(ops) sends one user action; lang is the current language code.
export function drawPanel(form, node, parent, session, lang, apply) {
  form.replaceChildren();
  if (!node) return;
  const textKeys = new Set(session.properties.filter((p) => p.text).map((p) => p.key));
  const set = (key, value) => apply([{ op: 'set', node: node.name, key, value }]);

  const name = element('input', { type: 'text', name: 'name', value: node.name });
  name.addEventListener('change', () => apply([{ op: 'rename', node: node.name, name: name.value }]));
  form.append(field('Name', name), field('Kind', element('span', {}, node.class)));

  // What designers change most comes first: the name, the texts, the place, the styles, then the rest.
  const entries = Object.entries(node.props).filter(([key]) => key !== 'style' && key !== 'justification');
  const texts = entries.filter(([key]) => textKeys.has(key)).sort((a, b) => textRank(a) - textRank(b));
  const others = entries.filter(([key]) => !textKeys.has(key));
  for (const [key, value] of texts) form.append(valueField(key, value, textKeys, lang, set));

  if (parent && parent.grid && isLayoutChild(node)) {
    const [row, column, columnSpan, rowSpan, justification] = node.layout;
    const numbers = {};
    const place = element('fieldset');
    place.append(element('legend', {}, 'Place in the grid'));
    for (const [label, key, value, min] of [['Row', 'row', row, 0], ['Column', 'column', column, 0],
      ['Column span', 'column_span', Math.max(columnSpan, 1), 1], ['Row span', 'row_span', Math.max(rowSpan, 1), 1]]) {
      const input = element('input', { type: 'number', name: key, min, value });
      input.addEventListener('change', () => {
        const op = { op: 'place', node: node.name };
        for (const [k, i] of Object.entries(numbers)) op[k] = Number(i.value);
        apply([op]);
      });
      numbers[key] = input;
      place.append(field(label, input));
    }
    form.append(place);
    const justify = checks('Justification', JUSTIFICATION.map(([label, bit]) => [label, (justification & bit) !== 0, String(bit)]), () =>
      set('justification', checkedNames(justify).reduce((bits, b) => bits | Number(b), 0)));
    form.append(justify);
  }

  if (node.style_names.length) {
    const kind = session.kinds.find((k) => k.code === node.kind);
    const words = new Map((kind ? kind.styles : []).map((s) => [s.name, s.words]));
    const style = checks('Style', node.style_names.map((s) => [words.get(s) || s, node.props.style.includes(s), s, s]),
      () => set('style', checkedNames(style)));
    form.append(style);
  }

  for (const [key, value] of others) form.append(valueField(key, value, textKeys, lang, set));
}

// The field of one setting, by the type of its value.
function valueField(key, value, textKeys, lang, set) {
  const label = (LABELS[key] || key.replace(/_/g, ' ')) + (textKeys.has(key) ? ` (${lang || 'default'})` : '');
  if (key === 'default_button') {
    const select = element('select', { name: key });
    for (const b of DEFAULT_BUTTONS) select.append(element('option', { value: b }, b.replace(/^KivDlgWnd/, '') || 'none'));
    select.value = value;
    select.addEventListener('change', () => set(key, select.value));
    return field('Default button', select);
  }
  if (typeof value === 'boolean') {
    const box = element('input', { type: 'checkbox', name: key });
    box.checked = value;
    box.addEventListener('change', () => set(key, box.checked));
    return field(label, box);
  }
  if (Array.isArray(value)) {
    const flags = checks(key === 'column_flags' ? 'Columns that grow' : 'Rows that grow',
      value.map((f, i) => [String(i), f === 1, String(i)]), () => {
        const chosen = new Set(checkedNames(flags).map(Number));
        set(key, value.map((_, i) => (chosen.has(i) ? 1 : 0)));
      });
    return flags;
  }
  if (typeof value === 'number') {
    const real = key.startsWith('real_');
    const input = element('input', { type: 'number', name: key, value, step: real ? 'any' : '1' });
    if (!real) input.min = 0;
    input.addEventListener('change', () => set(key, real ? Number(input.value) : Math.trunc(Number(input.value))));
    return field(label, input);
  }
  const input = LONG_TEXTS.has(key) ? element('textarea', { name: key, rows: 3 }) : element('input', { type: 'text', name: key });
  input.value = value ?? '';
  input.addEventListener('change', () => set(key, input.value));
  return field(label, input);
}

// How many single-letter edits turn one name into the other.
function distance(a, b) {
  let row = [...Array(b.length + 1).keys()];
  for (let i = 1; i <= a.length; ++i) {
    const next = [i];
    for (let j = 1; j <= b.length; ++j)
      next[j] = Math.min(row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1].toLowerCase() === b[j - 1].toLowerCase() ? 0 : 1));
    row = next;
  }
  return row[b.length];
}

// An orphaned block (its FATHER names no node): the containers that may
// hold it, the one nearest its FATHER's spelling first chosen, to re-parent
// it under; or delete it with the blocks beneath it.
export function drawOrphanPanel(form, orphan, nodes, apply) {
  form.replaceChildren();
  const block = orphan.nodes[0];
  form.append(field('Name', element('span', {}, block.name)), field('Kind', element('span', {}, block.class)));
  form.append(element('p', { class: 'orphan-note' },
    `Its FATHER ${orphan.father} names no node, so the dialog leaves it out. Saving is refused until it is re-parented or deleted.`));
  const parents = nodes.filter((n) => n.accepts && n.accepts.includes(block.kind))
    .sort((a, b) => distance(a.name, orphan.father) - distance(b.name, orphan.father));
  const choice = element('select', { name: 'parent' });
  for (const parent of parents) choice.append(element('option', { value: parent.name }, `${parent.name} (${parent.class.replace(/^KivDlg/, '')})`));
  form.append(field('New parent', choice));
  const adopt = element('button', { type: 'button', name: 'adopt' }, 'Re-parent');
  adopt.dataset.focus = 'panel:adopt';
  adopt.disabled = !parents.length;
  adopt.addEventListener('click', () => apply([{ op: 'adopt', node: block.name, parent: choice.value }]));
  const remove = element('button', { type: 'button', name: 'delete' }, orphan.nodes.length > 1
    ? `Delete it and the ${orphan.nodes.length - 1} block(s) beneath it` : 'Delete it');
  remove.dataset.focus = 'panel:delete';
  remove.addEventListener('click', () => apply([{ op: 'remove', node: block.name }]));
  const buttons = element('div', { class: 'orphan-actions' });
  buttons.append(adopt, remove);
  form.append(buttons);
}
