// The studio's page in headless Chromium, fenced off the network: load an
// example, add a push button in a new column of a frame, give it a title in
// English and in French, undo and redo, save; then the files must load,
// `kivdb check` must be clean and `git diff` must show only the edit.
//
//   node browser_test.mjs KIVDB EXAMPLES [SCREENSHOT_DIR]
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, testArguments, withStudio, workCopy } from './browser_harness.mjs';

const { kivdb, examples, screenshots } = testArguments('browser_test.mjs');
// A description whose frame has a misspelled style and whose button a misspelled FATHER.
const odd = 'KivDlgDialog Odd\n{\n  STYLE = KivDlgWndModal;\n}\n\n' +
  'KivDlgFrame Box\n{\n  FATHER = Odd;\n  STYLE = KivDlgGridLayot;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n\n' +
  'KivDlgPushButton Go\n{\n  FATHER = Bx;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n';
const { work, git, remove } = workCopy(examples, (dir) => writeFileSync(join(dir, 'Odd.KivDlg'), odd));

await withStudio(kivdb, ['--path', work, join(work, 'Settings.KivDlg')], async ({ page, origin, helpers }) => {
  const { textOf, valueOf, waitText, setField, click, press, drawn } = helpers;
  const shoot = async (name) => {
    if (!screenshots) return;
    if (!(await page.$eval('#preview', (e) => e.hidden))) await drawn();
    await page.screenshot({ path: join(screenshots, name) });
  };

  await page.waitForSelector('#tree li[data-node="Identity"]');
  check(page.url() === origin + '/#d1', `the token should leave the address bar (${page.url()})`);
  await drawn();
  await shoot('studio-loaded.png');
  // A laptop's screen holds the tree beside the palette, and the page does not scroll.
  const tree = await page.$eval('#tree', (e) => { const r = e.getBoundingClientRect(); return { top: r.top, bottom: r.bottom }; });
  check(tree.top < 500 && tree.bottom <= 900, `the tree lies at ${tree.top}..${tree.bottom} of a 900 px page`);
  check(await page.evaluate(() => document.documentElement.scrollHeight <= 900), 'the page scrolls at 1280x900');
  // The schematic draws each radio's and check box's own state (none is set in Settings).
  for (const [node, mark] of [['OpenLast', '○'], ['OpenBlank', '○'], ['ShowTips', '☐']])
    check((await textOf(`#canvas .widget[data-node="${node}"]`)).startsWith(mark), `${node} is drawn unchecked`);

  // A new column at the end of the frame Identity, a push button in it.
  await click('#tree li[data-node="Identity"]');
  await page.waitForSelector('#grid button[data-insert-column="2"]');
  check((await textOf('#grid-title')) === 'Grid of Identity', 'the grid shown is the frame\'s');
  await click('#grid button[data-insert-column="2"]');
  await page.waitForSelector('#grid button[data-insert-column="3"]');
  await click('#palette li[data-kind="101"]');
  await click('#grid td.free.allowed[data-row="0"][data-column="2"]');
  await page.waitForSelector('#tree li[data-node="PushButton1"]');
  await page.waitForSelector('#panel input[name="title"]');
  const fields = await page.$$eval('#panel [name]', (all) => all.map((e) => e.name));
  check(fields[0] === 'name' && fields[1] === 'title' && fields.indexOf('row') < fields.indexOf('KivDlgPusRepetitive'),
    `the panel's order: ${fields}`);
  await setField('#panel input[name="title"]', 'Pick');
  await waitText('#canvas .widget', 'Pick');

  // The same title in French.
  await page.select('#language', 'fr');
  await waitText('#panel label span', 'Title (fr)');
  check((await valueOf('#panel input[name="title"]')) === '', 'no French title yet');
  await setField('#panel input[name="title"]', 'Choisir');
  await waitText('#canvas .widget', 'Choisir');
  await shoot('studio-edited.png');

  // Undo and redo from the keyboard.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => ![...document.querySelectorAll('#canvas .widget')].some((e) => e.textContent.includes('Choisir')));
  await waitText('#status', 'Undo: set the title of PushButton1');
  check((await valueOf('#panel input[name="title"]')) === '', 'undo takes the French title back');
  await page.keyboard.down('Control');
  await page.keyboard.press('y');
  await page.keyboard.up('Control');
  await waitText('#canvas .widget', 'Choisir');

  await page.keyboard.down('Control');
  await page.keyboard.press('s');
  await page.keyboard.up('Control');
  await waitText('#status', 'Saved 3 file(s)');
  await page.waitForFunction(() => document.getElementById('dirty').hidden, { timeout: 5000 });

  // The start screen lists the descriptions and offers a new dialog.
  await click('#files');
  await page.waitForSelector('#file-list a[data-file]');
  await shoot('studio-start.png');
  const listed = await page.$$eval('#file-list a', (links) => links.map((a) => a.textContent));
  check(listed.includes('Settings') && listed.includes('Drawing'), `descriptions listed: ${listed}`);

  // Problems: what the checker says of the file, each at its place.
  await page.$$eval('#file-list a', (links) => links.find((a) => a.textContent === 'Odd').click());
  await page.waitForSelector('#tree li[data-node="Box"]');
  // French was chosen for Settings; Odd has no French catalogs.
  await waitText('#status', 'Odd has no catalogs in fr: showing its source language');
  check((await valueOf('#language')) === '', 'Odd is shown in its source language');
  await waitText('#problems li[data-code="unknown-style"]', 'file 9:11');
  await waitText('#problems li[data-code="unknown-father"]', 'file 15:12');
  check((await textOf('#problems li[data-code="unknown-father"]')).includes('Bx is not a block'), 'the misspelled FATHER');

  // A refused rename leaves the field as the node is.
  await click('#tree li[data-node="Box"]');
  await page.waitForSelector('#panel input[name="name"]');
  await setField('#panel input[name="name"]', 'Odd');
  await page.waitForFunction(() => document.getElementById('status').classList.contains('error'), { timeout: 5000 });
  await page.waitForFunction(() => document.querySelector('#panel input[name="name"]').value === 'Box', { timeout: 5000 });

  // A refused save lists its reasons with the problems; the page does not move.
  const headerHeight = await page.$eval('header', (e) => e.offsetHeight);
  await setField('#panel input[name="name"]', 'Group');
  await page.waitForSelector('#tree li[data-node="Group"]');
  await page.waitForFunction(() => document.querySelector('#panel input[name="name"]').value === 'Group', { timeout: 5000 });
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.down('Control');
  await page.keyboard.press('s');
  await page.keyboard.up('Control');
  await waitText('#problems li.refusal', 'block Go belongs to no tree');
  await waitText('#problems li.refusal.head', 'Not saved');
  check((await page.$eval('header', (e) => e.offsetHeight)) === headerHeight, 'the refusal moves the page down');
  await shoot('studio-problems.png');
  check(readFileSync(join(work, 'Odd.KivDlg'), 'utf8') === odd, 'a refused save leaves the file alone');

  // A whole edit by the keyboard alone: open Drawing, a column after the
  // last, a push button in it, moved down a row, titled, the title undone, saved.
  const focusedMatches = (selector) => page.evaluate((s) => Boolean(document.activeElement && document.activeElement.matches(s)), selector);
  const tabTo = async (selector) => {
    for (let i = 0; i < 80 && !(await focusedMatches(selector)); ++i) await press('Tab');
    check(await focusedMatches(selector), `Tab does not reach ${selector}`);
  };
  await page.evaluate(() => document.activeElement.blur());
  await tabTo('#files');
  await press('Enter');
  await tabTo('#file-list a[href="#' + (await page.$$eval('#file-list a', (as) => as.find((a) => a.textContent === 'Drawing').dataset.file)) + '"]');
  await press('Enter');
  await page.waitForSelector('#tree li[data-node="Footer"]');
  await tabTo('#grid button[data-insert-column="2"]');
  await press('Enter');
  await page.waitForSelector('#grid td.free[data-row="0"][data-column="2"]');
  await tabTo('#palette li');
  for (let i = 0; i < 60 && !(await focusedMatches('#palette li[data-kind="101"]')); ++i) await press('ArrowDown');
  await press('Enter');
  await page.waitForSelector('#palette li.armed[data-kind="101"]');
  await tabTo('#grid td');
  await press('ArrowRight');
  await press('ArrowRight');
  check(await focusedMatches('#grid td.free.allowed[data-row="0"][data-column="2"]'), 'the arrows reach the free cell');
  await press('Enter');
  await page.waitForSelector('#tree li[data-node="PushButton1"][aria-selected="true"]');
  await page.waitForFunction(() => document.activeElement.matches('#grid td[data-node="PushButton1"]'), { timeout: 5000 });
  await press('ArrowDown', 'Alt');
  await page.waitForSelector('#grid td[data-node="PushButton1"][data-row="1"][data-column="2"]');
  await tabTo('#panel input[name="title"]');
  await page.keyboard.type('Go');
  await press('Tab');
  await waitText('#canvas .widget', 'Go');
  await press('Escape');
  check(await focusedMatches('#tree li[data-node="PushButton1"]'), 'Escape leaves the field for the tree');
  await press('z', 'Control');
  await waitText('#status', 'Undo: set the title of PushButton1');
  await press('s', 'Control');
  await waitText('#status', 'Saved');
  await shoot('studio-keyboard.png');
  const drawing = readFileSync(join(work, 'Drawing.KivDlg'), 'utf8');
  check(drawing.includes('KivDlgPushButton PushButton1\n{\n  FATHER = Drawing;\n  GRID = { 1, 2, 1, 1, 0 };\n}'),
    'the button added and moved by the keyboard is saved');
  check(!readFileSync(join(work, 'Drawing.KivMsg'), 'utf8').includes('PushButton1'), 'the undone title is not saved');
});

// The files on disk.
execFileSync(kivdb, ['check', join(work, 'Settings.KivDlg')], { stdio: 'inherit' });
const shown = execFileSync(kivdb, ['show', '--path', join(work, 'fr'), join(work, 'Settings.KivDlg')], { encoding: 'utf8' });
check(shown.includes('PushButton1') && shown.includes('Choisir'), 'the French texts load with the description');
const diff = git('diff', '-U0', '--', 'Settings.KivDlg').split('\n').filter((l) => /^[-+](?![-+]{2} )/.test(l));
const expected = ['+KivDlgPushButton PushButton1', '+{', '+  FATHER = Identity;', '+  GRID = { 0, 2, 1, 1, 0 };', '+}', '+'];
check(JSON.stringify(diff) === JSON.stringify(expected), `git diff of the description:\n${diff.join('\n')}`);
const english = git('diff', '-U0', '--', 'Settings.KivMsg').split('\n').filter((l) => /^[-+](?![-+]{2} )/.test(l));
check(JSON.stringify(english) === JSON.stringify(['+Pages.General.Identity.PushButton1.Title = "Pick";']), `English catalog: ${english}`);
check(readFileSync(join(work, 'fr', 'Settings.KivMsg'), 'utf8').includes('Pages.General.Identity.PushButton1.Title = "Choisir";'),
  'French catalog');
remove();
console.log('browser test: passed');
