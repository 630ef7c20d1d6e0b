// Every example's preview in headless Chromium: the page loads with no
// console error and no request off the page; every widget shown stands at
// the box the geometry computed, to the pixel; clicking a tab shows its
// page, clicking a menu opens it; a screenshot matches the reference PNG
// within a small perceptual tolerance.
//
// Environment: KIVDB (the kivdb program), KIVDB_SOURCE (the source tree).
// KIVDB_UPDATE_REFERENCES=1 rewrites the reference PNGs instead of
// comparing. Run through ctest (test "preview.browser").
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
let puppeteer, PNG, pixelmatch;
try {
  puppeteer = (await import('puppeteer-core')).default;
  PNG = (await import('pngjs')).PNG;
  pixelmatch = (await import('pixelmatch')).default;
} catch (error) {
  console.error(`preview.browser: the npm modules are missing (${error.message.split('\n')[0]}).\n` +
    `Install them with: cd ${here} && npm ci   (or ./setup tests)`);
  process.exit(1);
}

const kivdb = process.env.KIVDB;
const source = process.env.KIVDB_SOURCE ?? path.resolve(here, '../..');
const chromium = process.env.KIVDB_CHROMIUM || '/usr/bin/chromium';
const references = path.join(here, 'references');
const update = process.env.KIVDB_UPDATE_REFERENCES === '1';
// Perceptual tolerance: pixelmatch's colour threshold, anti-aliased pixels
// ignored, and at most this share of the pixels different.
const kThreshold = 0.1;
const kMaxDifferentShare = 0.002;

assert.ok(kivdb && fs.existsSync(kivdb), 'KIVDB must name the kivdb program');
assert.ok(fs.existsSync(chromium), `Chromium is needed at ${chromium} (Debian: apt-get install chromium)`);

// Each example in English, and in French where it has a translation.
const examples = fs.readdirSync(path.join(source, 'examples'))
  .filter((f) => f.endsWith('.KivDlg')).sort()
  .flatMap((f) => {
    const name = f.replace(/\.KivDlg$/, '');
    const runs = [{ id: name, file: path.join(source, 'examples', f), args: [] }];
    if (fs.existsSync(path.join(source, 'examples', 'fr', name + '.KivMsg'))) {
      runs.push({ id: name + '.fr', file: path.join(source, 'examples', f), args: ['--path', path.join(source, 'examples', 'fr')] });
      // And mirrored, with the pseudo-locale's longer texts.
      runs.push({ id: name + '.rtl', file: path.join(source, 'examples', f), args: ['--pseudo=rtl'] });
    }
    return runs;
  });

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kivdb-browser-'));
let browser;

before(async () => {
  const args = [
    '--font-render-hinting=none', '--force-device-scale-factor=1', '--hide-scrollbars', '--disable-gpu',
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps', '--disable-sync',
    '--disable-extensions', '--no-first-run', '--no-default-browser-check',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  ];
  // Chromium refuses its sandbox as root; elsewhere it keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: path.join(work, 'profile') });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Opens a page with every request off the page itself aborted and counted.
async function open(url, layoutSize) {
  const page = await browser.newPage();
  const problems = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const u = request.url();
    if (u === url || u.startsWith('data:')) return request.continue();
    problems.push(`request off the page: ${u}`);
    return request.abort();
  });
  page.on('console', (message) => { if (message.type() === 'error') problems.push(`console error: ${message.text()}`); });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.setViewport({ width: layoutSize.width, height: layoutSize.height, deviceScaleFactor: 1 });
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => document.fonts.ready);
  return { page, problems };
}

// Widgets shown whose box is not the geometry's, and how many were shown.
function checkBoxes(page) {
  return page.evaluate(() => {
    const L = JSON.parse(document.getElementById('kivdb-layout').textContent);
    const wrong = [];
    let shown = 0;
    for (const e of document.querySelectorAll('#page [data-i]')) {
      if (e.classList.contains('hidden')) continue;
      const w = L.widgets[+e.dataset.i];
      const r = e.getBoundingClientRect();
      shown++;
      const got = [r.left, r.top, r.width, r.height];
      if (got.some((v, k) => v !== w.b[k])) wrong.push(`${w.n}: [${got}] instead of [${w.b}]`);
    }
    return { wrong, shown };
  });
}

function pngSize(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height };
}

for (const example of examples) {
  test(example.id, async () => {
    const html = path.join(work, example.id + '.html');
    execFileSync(kivdb, ['preview', example.file, ...example.args, '-o', html], { stdio: ['ignore', 'ignore', 'pipe'] });
    const url = pathToFileURL(html).href;
    const m = /<div id="page"(?: dir="rtl")? style="width:(\d+)px;height:(\d+)px">/.exec(fs.readFileSync(html, 'utf8'));
    assert.ok(m, 'the page has no #page box');
    const size = { width: +m[1], height: +m[2] };
    const { page, problems } = await open(url, size);
    try {
      // Boxes as loaded.
      let boxes = await checkBoxes(page);
      assert.ok(boxes.shown > 0, 'no widget shown');
      assert.deepEqual(boxes.wrong, [], 'widgets off their boxes');

      // The screenshot, before any click changes the page.
      const shot = Buffer.from(await page.screenshot({ clip: { x: 0, y: 0, ...size } }));
      const reference = path.join(references, example.id + '.png');
      if (update || !fs.existsSync(reference)) {
        fs.mkdirSync(references, { recursive: true });
        fs.writeFileSync(reference, shot);
        if (!update) assert.fail(`no reference ${reference}: written now, check it and commit it`);
      } else {
        const want = PNG.sync.read(fs.readFileSync(reference));
        const got = PNG.sync.read(shot);
        assert.deepEqual({ width: got.width, height: got.height }, pngSize(reference),
          `screenshot size differs from ${reference}`);
        const different = pixelmatch(got.data, want.data, null, got.width, got.height,
          { threshold: kThreshold, includeAA: false });
        const share = different / (got.width * got.height);
        if (share > kMaxDifferentShare) {
          fs.writeFileSync(path.join(work, '..', `kivdb-${example.id}.actual.png`), shot);
          assert.fail(`${different} pixels differ from ${reference} (${(share * 100).toFixed(2)}%; the screenshot is ` +
            `${path.join(os.tmpdir(), `kivdb-${example.id}.actual.png`)})`);
        }
      }

      // Hovering a widget names it, its kind and its catalog key; hovering a
      // grid guide explains the line.
      const first = await page.$eval('#page [data-i]:not(.hidden)', (e) => +e.dataset.i);
      const layout = await page.evaluate(() => JSON.parse(document.getElementById('kivdb-layout').textContent));
      const target = layout.widgets.findIndex((w, i) => i > first && w.c > 100);
      if (target > 0) {
        const handle = await page.$(`[data-i="${target}"]:not(.hidden)`);
        if (handle) {
          await handle.hover();
          const tip = await page.$eval('#tip', (e) => (e.hidden ? '' : e.textContent));
          assert.match(tip, new RegExp(`^${layout.widgets[target].n}\n${layout.widgets[target].k}\nkeys? \\S+`), 'hover text');
        }
      }
      const guide = await page.$('.gl:not(.hidden)');
      if (guide) {
        await guide.hover();
        const tip = await page.$eval('#tip', (e) => (e.hidden ? '' : e.textContent));
        assert.match(tip, /^(Column|Row) \d+ of \S+: \d+ px\nminimum \d+, natural \d+, \+\d+ toward natural, \+\d+ of the extra space/);
      }

      // Each tab shows its page, with every widget still at its box.
      const tabs = await page.$$eval('[data-tab]', (es) => es.map((e) => +e.dataset.tab));
      for (const tab of tabs) {
        const handle = await page.$(`[data-tab="${tab}"]:not(.hidden)`);
        if (!handle) continue;
        await handle.click();
        const shownPage = await page.$eval(`[data-i="${tab}"]`, (e) => !e.classList.contains('hidden'));
        assert.ok(shownPage, `clicking tab ${tab} did not show its page`);
        boxes = await checkBoxes(page);
        assert.deepEqual(boxes.wrong, [], `widgets off their boxes on page ${tab}`);
      }

      // Each menu of the bar opens on click, its items at their boxes.
      const menus = await page.evaluate(() => {
        const L = JSON.parse(document.getElementById('kivdb-layout').textContent);
        return L.widgets.map((w, i) => ({ w, i })).filter(({ w }) => w.c === 32 && w.m < 0).map(({ i }) => i);
      });
      for (const menu of menus) {
        await page.click(`[data-i="${menu}"]`);
        const opened = await page.$eval(`[data-popup="${menu}"]`, (e) => !e.classList.contains('hidden'));
        assert.ok(opened, `clicking menu ${menu} did not open it`);
        boxes = await checkBoxes(page);
        assert.deepEqual(boxes.wrong, [], `widgets off their boxes with menu ${menu} open`);
        await page.mouse.click(1, size.height - 1);
      }
      assert.deepEqual(problems, [], 'the page loaded with problems');
    } finally {
      await page.close();
    }
  });
}
