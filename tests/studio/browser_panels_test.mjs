// The designer's panels in headless Chromium: checked buttons drawn so in
// the schematic, style names in words beside the constants, the tree's
// nodes closed and opened (by the keyboard and the twisty), the
// schematic's arrow keys, and a file changed on disk by another
// program noticed as it happens, with its diff, kept and then reloaded; and
// orphaned blocks (a FATHER naming no node) in the tree, one re-parented
// under the container its FATHER was meant to name, one deleted, and saved.
//
//   node browser_panels_test.mjs KIVDB EXAMPLES [SCREENSHOT_DIR]
import { appendFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, testArguments, withStudio, workCopy } from './browser_harness.mjs';

const { kivdb, examples, screenshots } = testArguments('browser_panels_test.mjs');
const block = (kind, name, father, grid) => `${kind} ${name}\n{\n  FATHER = ${father};\n  GRID = { ${grid}, 1, 1, 0 };\n}\n\n`;
const form = 'KivDlgDialog Form\n{\n  STYLE = KivDlgWndModal|KivDlgWndBtnOKCancel;\n}\n\n' + block('KivDlgFrame', 'Group', 'Form', '0, 0') +
  block('KivDlgPushButton', 'One', 'Group', '0, 0') + block('KivDlgPushButton', 'Two', 'Group', '0, 1') +
  // Set in the file: drawn so in the schematic.
  'KivDlgCheckButton Tick\n{\n  FATHER = Form;\n  STATE = KivDlgCheck;\n  GRID = { 2, 0, 1, 1, 0 };\n}\n\n' +
  'KivDlgRadioButton Pick\n{\n  FATHER = Form;\n  STATE = KivDlgCheck;\n  GRID = { 2, 1, 1, 1, 0 };\n}\n\n';
// Go's FATHER misspells Box; Gone's names nothing like a node.
const lost = 'KivDlgDialog Lost\n{\n  STYLE = KivDlgWndModal;\n}\n\n' + block('KivDlgFrame', 'Box', 'Lost', '0, 0') +
  block('KivDlgPushButton', 'Go', 'Bx', '0, 0') + block('KivDlgLabel', 'Gone', 'Nowhere', '0, 1');
const { work, remove } = workCopy(examples, (dir) => {
  writeFileSync(join(dir, 'Form.KivDlg'), form);
  writeFileSync(join(dir, 'Lost.KivDlg'), lost);
});
const file = join(work, 'Form.KivDlg');

await withStudio(kivdb, ['--path', work, file], async ({ page, helpers }) => {
  const { waitText, click, press } = helpers;
  const selected = (name) => page.waitForSelector(`#tree li[data-node="${name}"][aria-selected="true"]`);
  await page.waitForSelector('#tree li[data-node="Two"]');
  for (const [node, mark] of [['Tick', '☑'], ['Pick', '◉']])
    check((await page.$eval(`#canvas .widget[data-node="${node}"]`, (e) => e.textContent)).startsWith(mark), `${node} is drawn checked`);

  // The window's styles in words, each beside its constant.
  await click('#tree li[data-node="Form"]');
  const style = await page.waitForSelector('#panel .checks label:has(input[name="KivDlgWndBtnOKCancel"])');
  check((await style.evaluate((e) => e.textContent)) === 'OK and Cancel buttonsKivDlgWndBtnOKCancel', 'the words and the constant');
  check(await style.evaluate((e) => e.querySelector('input').checked), 'the style is set');

  // The tree: left closes an open node, right opens it, right again goes to its first child.
  await click('#tree li[data-node="Group"]');
  await selected('Group');
  await page.focus('#tree li[data-node="Group"]');
  await press('ArrowLeft');
  await page.waitForSelector('#tree li[data-node="Group"][aria-expanded="false"]');
  check(!(await page.$('#tree li[data-node="One"]')), 'a closed node hides its children');
  await press('ArrowRight');
  await page.waitForSelector('#tree li[data-node="Group"][aria-expanded="true"]');
  await press('ArrowRight');
  await selected('One');
  // Closing by the twisty a node that holds the selection selects it.
  await click('#tree li[data-node="Group"] .twisty');
  await selected('Group');
  check(!(await page.$('#tree li[data-node="One"]')), 'the twisty closes the node');
  // Selected elsewhere, a hidden node's ancestors open.
  await click('#canvas [data-node="One"]');
  await selected('One');

  // The schematic: the arrows go to the nearest node that way, Alt with an arrow moves it a cell.
  await page.focus('#canvas [data-node="One"]');
  await press('ArrowRight');
  await selected('Two');
  check(await page.evaluate(() => document.activeElement.dataset.node === 'Two'), 'the focus follows the selection');
  await press('ArrowDown', 'Alt');
  await page.waitForSelector('#grid td[data-node="Two"][data-row="1"][data-column="1"]');

  // Another program changes the file: the page says so at once, with the diff.
  appendFileSync(file, block('KivDlgLabel', 'Note', 'Group', '2, 0'));
  await page.waitForSelector('#disk:not([hidden])', { timeout: 5000 });
  await waitText('#disk-diff', '+KivDlgLabel Note');
  await waitText('#disk-text', 'Form.KivDlg changed on disk');
  if (screenshots) await page.screenshot({ path: join(screenshots, 'studio-disk.png') });
  // Kept: the notice goes, and the next save writes this version over the file.
  await click('#disk-keep');
  await page.waitForSelector('#disk[hidden]');
  await page.evaluate(() => document.activeElement.blur());
  await press('s', 'Control');
  await waitText('#status', 'Saved 1 file(s)');
  const saved = readFileSync(file, 'utf8');
  check(!saved.includes('Note') && saved.includes('GRID = { 1, 1, 1, 1, 0 };'), `the kept version is saved:\n${saved}`);

  // Changed again, and reloaded: the tree is the file's.
  appendFileSync(file, block('KivDlgLabel', 'Note', 'Group', '2, 0'));
  await page.waitForSelector('#disk:not([hidden])', { timeout: 5000 });
  await click('#disk-reload');
  await page.waitForSelector('#tree li[data-node="Note"]');
  await page.waitForSelector('#disk[hidden]');

  // Orphaned blocks show in the tree, apart, each with the FATHER that names nothing.
  await click('#files');
  await page.waitForSelector('#file-list a[data-file]');
  await page.$$eval('#file-list a', (links) => links.find((a) => a.textContent === 'Lost').click());
  await page.waitForSelector('#tree li.orphan[data-node="Go"][data-orphan="Bx"]');
  await page.waitForSelector('#tree li.orphan[data-node="Gone"][data-orphan="Nowhere"]');
  // Selected, Go offers the containers that may hold it, the nearest to its FATHER first.
  await click('#tree li[data-node="Go"]');
  await page.waitForSelector('#panel select[name="parent"]');
  check((await page.$eval('#panel select[name="parent"]', (e) => e.value)) === 'Box', 'Box is offered first for Bx');
  if (screenshots) await page.screenshot({ path: join(screenshots, 'studio-orphans.png') });
  // By the keyboard: the button, then on from the node in the tree.
  await page.focus('#panel button[name="adopt"]');
  await press('Enter');
  await page.waitForSelector('#tree li[data-node="Go"]:not(.orphan)');
  await page.waitForFunction(() => document.activeElement.matches('#tree li[data-node="Go"]'), { timeout: 5000 });
  await page.waitForSelector('#grid td[data-node="Go"][data-row="0"][data-column="0"]');
  await page.evaluate(() => document.activeElement.blur());
  await press('z', 'Control');
  await waitText('#status', 'Undo: re-parent Go to Box');
  await page.waitForSelector('#tree li.orphan[data-node="Go"]');
  await press('y', 'Control');
  await page.waitForSelector('#tree li[data-node="Go"]:not(.orphan)');
  // Gone, reached by the keyboard in the tree, is deleted with Delete.
  await page.focus('#tree li[data-node="Go"]');
  await press('End');
  await selected('Gone');
  await press('Delete');
  await page.waitForFunction(() => !document.querySelector('#tree li[data-node="Gone"]'), { timeout: 5000 });
  check(!(await page.$('#tree .orphans-heading')), 'no orphan is left');
  await press('s', 'Control');
  await waitText('#status', 'Saved 1 file(s)');
  const repaired = readFileSync(join(work, 'Lost.KivDlg'), 'utf8');
  check(repaired.includes('KivDlgPushButton Go\n{\n  FATHER = Box;') && !repaired.includes('Gone'), `the choices are saved:\n${repaired}`);
});
remove();
console.log('browser panels test: passed');
