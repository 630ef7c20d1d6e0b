// What every browser test of the studio shares: a copy of the examples under
// git, `kivdb studio` on it, and headless Chromium fenced off the network
// (every request outside the page's origin aborted and counted), with the
// few helpers the tests drive the page by.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The test's arguments: KIVDB EXAMPLES [SCREENSHOT_DIR].
export function testArguments(name) {
  const [kivdb, examples, screenshots] = process.argv.slice(2);
  if (!kivdb || !examples) {
    console.error(`usage: node ${name} KIVDB EXAMPLES [SCREENSHOT_DIR]`);
    process.exit(2);
  }
  if (!existsSync(join(here, 'node_modules', 'puppeteer-core'))) {
    console.error(`browser test: ${join(here, 'node_modules')} is missing: run ./setup tests (or: cd tests/studio && npm ci)`);
    process.exit(1);
  }
  return { kivdb, examples, screenshots };
}

// A copy of the examples in a fresh git repository, so a test can read `git diff`.
export function workCopy(examples, extra = () => {}) {
  const work = mkdtempSync(join(tmpdir(), 'kivdb-studio-browser-'));
  cpSync(examples, work, { recursive: true });
  extra(work);
  const git = (...args) => execFileSync('git', ['-C', work, '-c', 'user.name=test', '-c', 'user.email=test@example.invalid', ...args],
    { encoding: 'utf8' });
  git('init', '-q');
  git('add', '.');
  git('commit', '-qm', 'examples');
  return { work, git, remove: () => rmSync(work, { recursive: true, force: true }) };
}

// Runs `body(studio)` with the studio serving `args` and a page open on it;
// stops both whatever happens, and fails on any request outside the page.
export async function withStudio(kivdb, args, body) {
  const { default: puppeteer } = await import('puppeteer-core');
  const server = spawn(kivdb, ['studio', ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
  let browser;
  let launched;
  let failures = 0;
  try {
    const flags = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--font-render-hinting=none',
      '--window-size=1280,900', '--no-first-run', '--disable-background-networking', '--disable-component-update'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    // The studio and the browser start side by side.
    launched = puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags,
      defaultViewport: { width: 1280, height: 900, deviceScaleFactor: 1 } });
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
    browser = await launched;
    const origin = new URL(address).origin;
    const fence = async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url().startsWith(origin + '/') || request.url().startsWith('data:')) return request.continue();
        failures += 1;
        console.error(`request outside the page's origin: ${request.url()}`);
        return request.abort();
      });
      page.on('pageerror', (error) => { failures += 1; console.error(`page error: ${error.message}`); });
      return page;
    };
    const page = await fence(await browser.newPage());
    await page.goto(address);
    await body({ page, origin, address, browser, fence, helpers: helpers(page) });
    check(failures === 0, `${failures} request(s) or error(s) outside the page`);
  } finally {
    // A browser still starting when the studio failed is closed too.
    if (!browser && launched) browser = await launched.catch(() => null);
    if (browser) await browser.close();
    server.kill('SIGTERM');
  }
}

export function helpers(page) {
  const h = {
    textOf: (selector) => page.$eval(selector, (e) => e.textContent),
    valueOf: (selector) => page.$eval(selector, (e) => e.value),
    waitText: (selector, text, timeout = 5000) => page.waitForFunction(
      (s, t) => [...document.querySelectorAll(s)].some((e) => e.textContent.includes(t)), { timeout }, selector, text),
    setField: async (selector, text) => {
      await page.click(selector, { clickCount: 3 });
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    },
    // Clicked inside the page, so a redraw between finding and clicking cannot detach it.
    click: async (selector) => {
      await page.waitForSelector(selector);
      await page.$eval(selector, (e) => e.click());
    },
    press: async (key, modifier) => {
      if (modifier) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      if (modifier) await page.keyboard.up(modifier);
    },
    // The preview's frame on show once it draws `version` or a newer one (the page's own, by default).
    drawn: async (version) => {
      const least = version ?? await page.evaluate(() => Number(document.body.dataset.version));
      await page.waitForFunction((v) => {
        const f = document.querySelector('#preview iframe[data-shown]');
        return f && Number(f.dataset.version) >= v;
      }, { timeout: 10000 }, least);
      const handle = await page.$('#preview iframe[data-shown]');
      return handle.contentFrame();
    },
  };
  return h;
}
