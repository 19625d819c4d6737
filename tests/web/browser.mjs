// Debian's Chromium through playwright-core (never a browser of the library's own), a phone's
// viewport, the build served as scripts/web.sh serves it, and reads of the game's own state.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const buildDir = process.env.RAGMERGE_WEB_BUILD || path.join(root, 'build', 'web');

export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

// Starts web/serve.py on a free port; resolves to { url, stop, sentBytes }, the last counting
// the response bodies sent so far when `count` is set.
export function serve({ count = false, dir = buildDir } = {}) {
  return new Promise((resolve, reject) => {
    const env = { ...process.env, ...(count ? { RAGMERGE_SERVE_COUNT: '1' } : {}) };
    const server = spawn('python3', [path.join(root, 'web', 'serve.py'), dir, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'], env });
    let output = '';
    let sent = 0;
    let started = false;
    server.on('error', reject);
    server.on('exit', (code) => { if (!started) reject(new Error('serve.py ended: ' + output)); });
    server.stdout.on('data', (chunk) => {
      output += chunk;
      for (const m of String(chunk).matchAll(/^sent (\d+) /gm)) sent += Number(m[1]);
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (m && !started) {
        started = true;
        resolve({ url: m[1], stop: () => server.kill(), sentBytes: () => sent });
      }
    });
  });
}

export async function launch() {
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
    // WebGL 2 without a GPU: ANGLE over SwiftShader.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// The page's own record of the game (main.js) and the store the game saves into.
export const state = (page) => page.evaluate(() => ({
  frames: window.ragmerge.frames,
  firstFrameMs: window.ragmerge.firstFrameMs,
  money: Module.ragmergePrefInt('MoneyCount', -1),
  level: Module.ragmergePrefInt('CurrentLevelCount', -1),
  buys: Module.ragmergePrefInt('UnitBuyCount', 0),
  // Kept from a battle's winning verdict until the result screen is closed.
  won: Module.ragmergePrefInt('WonLevelCount', -1),
  party: Module.ragmergePrefText('PartyStruct'),
}));

export async function analytics(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.FS.readFile('/save/analytics.jsonl', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

export async function waitForFrames(page, count, timeout = 90000) {
  const start = await page.evaluate(() => (window.ragmerge ? window.ragmerge.frames : 0));
  await page.waitForFunction((n) => window.ragmerge && window.ragmerge.frames >= n,
    start + count, { timeout, polling: 100 });
}

// Game time passes with frames; a software-drawn phone screen runs at a few frames a second.
export async function waitUntil(page, predicate, what, timeout = 180000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await page.waitForTimeout(250);
  }
}

// A finger at rest long enough for the game to pick a fighter up (it waits 0.3 s of game time).
// Game time follows wall time up to a third of a second a frame, so both must pass: a fast
// browser runs many short frames, a software-drawn one a few long ones.
async function rest(page, seconds = 1.2, frames = 6) {
  const end = Date.now() + seconds * 1000;
  await waitForFrames(page, frames);
  const left = end - Date.now();
  if (left > 0) await page.waitForTimeout(left);
  await waitForFrames(page, 1);
}

// Touches go in as the phone sends them (CDP touch events), in CSS pixels.
export async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await rest(page);
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await waitForFrames(page, 1);
  }
  await waitForFrames(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

export async function touchTap(page, p) {
  await page.touchscreen.tap(p.x, p.y);
}
