// The studio's page in headless Chromium, fenced off the network: load an
// example, add a push button in a new column of a frame, give it a title in
// English and in French, undo and redo, save; then the files must load,
// `kivdb check` must be clean and `git diff` must show only the edit.
//
//   node browser_test.mjs KIVDB EXAMPLES [SCREENSHOT_DIR]
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [kivdb, examples, screenshots] = process.argv.slice(2);
if (!kivdb || !examples) {
  console.error('usage: node browser_test.mjs KIVDB EXAMPLES [SCREENSHOT_DIR]');
  process.exit(2);
}
if (!existsSync(join(here, 'node_modules', 'puppeteer-core'))) {
  console.error(`browser test: ${join(here, 'node_modules')} is missing: run ./setup tests (or: cd tests/studio && npm ci)`);
  process.exit(1);
}
const { default: puppeteer } = await import('puppeteer-core');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const work = mkdtempSync(join(tmpdir(), 'kivdb-studio-browser-'));
cpSync(examples, work, { recursive: true });
const git = (...args) => execFileSync('git', ['-C', work, ...args], { encoding: 'utf8' });
git('init', '-q');
git('-c', 'user.name=test', '-c', 'user.email=test@example.invalid', 'add', '.');
git('-c', 'user.name=test', '-c', 'user.email=test@example.invalid', 'commit', '-qm', 'examples');

const server = spawn(kivdb, ['studio', '--path', work, join(work, 'Settings.KivDlg')], { stdio: ['ignore', 'pipe', 'inherit'] });
let browser;
let failures = 0;
try {
  const address = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/open (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32})/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`kivdb studio exited with ${code}`)));
    setTimeout(() => reject(new Error('kivdb studio printed no address')), 10000);
  });
  const origin = new URL(address).origin;

  const args = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--font-render-hinting=none',
    '--window-size=1280,800', '--no-first-run', '--disable-background-networking', '--disable-component-update'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args,
    defaultViewport: { width: 1280, height: 800, deviceScaleFactor: 1 } });
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith(origin + '/') || request.url().startsWith('data:')) return request.continue();
    failures += 1;
    console.error(`request outside the page's origin: ${request.url()}`);
    return request.abort();
  });
  page.on('pageerror', (error) => { failures += 1; console.error(`page error: ${error.message}`); });

  const textOf = (selector) => page.$eval(selector, (e) => e.textContent);
  const valueOf = (selector) => page.$eval(selector, (e) => e.value);
  const waitText = (selector, text) => page.waitForFunction(
    (s, t) => [...document.querySelectorAll(s)].some((e) => e.textContent.includes(t)), { timeout: 5000 }, selector, text);
  const setField = async (selector, text) => {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.type(text);
    await page.keyboard.press('Tab');
  };
  // Clicked inside the page, so a redraw between finding and clicking cannot detach it.
  const click = async (selector) => {
    await page.waitForSelector(selector);
    await page.$eval(selector, (e) => e.click());
  };
  // The preview's frame of the version on show, drawn.
  const previewDrawn = async () => {
    const source = await page.$eval('#preview', (e) => e.getAttribute('src'));
    const frame = await page.waitForFrame((f) => f.url().endsWith(source), { timeout: 10000 });
    await frame.waitForFunction(() => document.readyState === 'complete' && document.body.childElementCount > 0, { timeout: 10000 });
  };
  const shoot = async (name) => {
    if (!screenshots) return;
    if (!(await page.$eval('#preview', (e) => e.hidden))) await previewDrawn();
    await page.screenshot({ path: join(screenshots, name) });
  };

  await page.goto(address);
  await page.waitForSelector('#tree li[data-node="Identity"]');
  check(page.url() === origin + '/#d1', `the token should leave the address bar (${page.url()})`);
  await page.waitForFunction(() => document.getElementById('preview').getAttribute('src'));
  await shoot('studio-loaded.png');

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
  check(failures === 0, `${failures} request(s) or error(s) outside the page`);
} finally {
  if (browser) await browser.close();
  server.kill('SIGTERM');
}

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
rmSync(work, { recursive: true, force: true });
console.log('browser test: passed');
