// Editing on the drawn dialog itself, in headless Chromium: select by a
// click on a drawn widget, drag it to another cell (and onto a taken one,
// refused with the reason; a tab opened then has its own status), drag its
// handle to span, drop the armed kind in a free cell; then, with a second
// tab editing fast, the drawing on show only ever moves to newer versions
// and ends on the latest.
//
//   node browser_drawing_test.mjs KIVDB EXAMPLES [SCREENSHOT_DIR]
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, helpers as helpersOf, testArguments, withStudio, workCopy } from './browser_harness.mjs';

const { kivdb, examples, screenshots } = testArguments('browser_drawing_test.mjs');
// Three buttons: A and B on the first row, C at the end of the second.
const block = (name, grid) => `KivDlgPushButton ${name}\n{\n  FATHER = Pad;\n  GRID = { ${grid}, 1, 1, 0 };\n}\n\n`;
const pad = 'KivDlgDialog Pad\n{\n  STYLE = KivDlgWndModal;\n}\n\n' + block('A', '0, 0') + block('B', '0, 1') + block('C', '1, 2');
const { work, remove } = workCopy(examples, (dir) => writeFileSync(join(dir, 'Pad.KivDlg'), pad));

await withStudio(kivdb, ['--path', work, join(work, 'Pad.KivDlg')], async ({ page, browser, fence, helpers }) => {
  const { waitText, click, drawn, setField } = helpers;
  const cell = (node, row, column) => `#grid td[data-node="${node}"][data-row="${row}"][data-column="${column}"]`;
  // The centre of a drawn widget, in the studio page's coordinates, on the drawing of the page's version.
  const centre = async (name) => {
    const frame = await drawn();
    const inner = await frame.$eval(`[data-node="${name}"]`, (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
    const outer = await page.$eval('#preview iframe[data-shown]', (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y]; });
    return [outer[0] + inner[0], outer[1] + inner[1]];
  };
  const drag = async ([x0, y0], [x1, y1]) => {
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 4 });
    await page.mouse.move(x1, y1, { steps: 4 });
    await page.mouse.up();
  };
  await page.waitForSelector(cell('C', 1, 2));

  // A click on the drawn C selects it; the drawing outlines it.
  await page.mouse.click(...(await centre('C')));
  await page.waitForSelector('#tree li[data-node="C"][aria-selected="true"]');

  // A dragged to the free cell of row 1, column 0 (A's column, C's row).
  let [a, c] = [await centre('A'), await centre('C')];
  await drag(a, [a[0], c[1]]);
  await page.waitForSelector(cell('A', 1, 0));

  // Onto C's cell: refused, and the status says why.
  [a, c] = [await centre('A'), await centre('C')];
  await drag(a, c);
  await waitText('#status.error', 'holds C');
  await page.waitForSelector(cell('A', 1, 0));
  // A tab opened now starts with its own status: nothing said yet, and on
  // its Undo button the document's next undo.
  const fresh = await fence(await browser.newPage());
  await fresh.goto(page.url());
  await fresh.waitForSelector('#tree li[data-node="C"]');
  const own = await fresh.evaluate(() => [document.getElementById('status').textContent, document.getElementById('undo').title]);
  check(own[0] === '' && own[1] === 'Undo: move A to row 1, column 0 (Ctrl+Z)', `the new tab's status and undo: ${own}`);
  await fresh.close();
  await page.bringToFront();
  // The same move typed in the property panel: refused, the field shows the node as it is.
  await page.mouse.click(...(await centre('A')));
  await page.waitForSelector('#panel input[name="column"]');
  await page.$eval('#status', (e) => { e.textContent = ''; });
  await setField('#panel input[name="column"]', '2');
  await waitText('#status.error', 'holds C');
  await page.waitForFunction(() => document.querySelector('#panel input[name="column"]').value === '0', { timeout: 5000 });

  // A's handle dragged to row 1, column 1: A spans two columns.
  await page.mouse.click(...a);
  await page.waitForSelector('#tree li[data-node="A"][aria-selected="true"]');
  const frame = await drawn();
  const corner = await frame.$eval(`[data-node="A"]`, (e) => { const r = e.getBoundingClientRect(); return [r.right - 2, r.bottom - 2]; });
  const offset = await page.$eval('#preview iframe[data-shown]', (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y]; });
  const b = await centre('B');
  await drag([offset[0] + corner[0], offset[1] + corner[1]], [b[0], c[1]]);
  await page.waitForFunction(() => document.querySelector('#grid td[data-node="A"]').colSpan === 2, { timeout: 5000 });

  // A push button armed and dropped on the free cell of row 0, column 2 (C's column, B's row).
  await click('#palette li[data-kind="101"]');
  [c] = [await centre('C')];
  await page.mouse.click(c[0], (await centre('B'))[1]);
  await page.waitForSelector(cell('PushButton1', 0, 2));
  check(await page.$eval('#palette li[data-kind="101"]', (e) => !e.classList.contains('armed')), 'the kind is dropped once');
  if (screenshots) {
    await page.waitForSelector('#tree li[data-node="PushButton1"][aria-selected="true"]');
    await drawn();
    await page.mouse.move(600, 880);
    await page.screenshot({ path: join(screenshots, 'studio-drawing.png') });
  }

  // A second tab retitles C ten times without waiting; this tab's drawing
  // never goes back and ends on the last title.
  await page.evaluate(() => {
    window.shownVersions = [];
    new MutationObserver(() => {
      const f = document.querySelector('#preview iframe[data-shown]');
      if (f) window.shownVersions.push(Number(f.dataset.version));
    }).observe(document.getElementById('preview'), { subtree: true, attributes: true, attributeFilter: ['data-version', 'data-shown'] });
  });
  const other = await fence(await browser.newPage());
  await other.goto(page.url());
  await helpersOf(other).waitText('#title', 'Pad');
  const last = await other.evaluate(async () => {
    const doc = location.hash.slice(1);
    const sent = [];
    for (let i = 1; i <= 10; ++i)
      sent.push(fetch(`/api/doc/${doc}/apply`, { method: 'POST', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ lang: '', ops: [{ op: 'set', node: 'C', key: 'title', value: `Title ${i}` }] }) }).then((r) => r.json()));
    const answers = await Promise.all(sent);
    return Math.max(...answers.map((x) => x.version));
  });
  await page.bringToFront();
  const started = Date.now();
  const final = await drawn(last);
  const lag = Date.now() - started;
  const versions = await page.evaluate(() => window.shownVersions);
  check(versions.every((v, i) => i === 0 || v >= versions[i - 1]), `the drawing went back: ${versions}`);
  const title = await final.$eval('[data-node="C"]', (e) => e.textContent);
  const expected = await page.evaluate(async () => (await (await fetch(`/api/doc/${location.hash.slice(1)}?lang=`)).json())
    .nodes.find((n) => n.name === 'C').props.title);
  check(title.includes(expected), `the drawing shows "${title}", the document "${expected}"`);
  console.log(`browser drawing test: the latest of 10 edits from another tab drawn ${lag} ms after the last answer`);
  await other.close();
});
remove();
console.log('browser drawing test: passed');
