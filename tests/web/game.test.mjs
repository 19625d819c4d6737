// The browser build in a phone's viewport, played by touch: the first lesson, a battle to
// victory, a merge, saves that survive reloads, and an offline start from the service worker.
// Run by scripts/web-test.sh after ./scripts/web.sh --build-only.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  analytics, buildDir, launch, phone, root, serve, state, touchDrag, touchTap, waitForFrames,
  waitUntil,
} from './browser.mjs';

// Where things are on a 390x844 phone screen (CSS pixels), as the game lays them out there.
const at = {
  buy: { x: 195, y: 748 },
  field: { x: 195, y: 420 },
  settings: { x: 350, y: 72 },
  next: { x: 195, y: 558 },
  done: { x: 195, y: 563 },
  // The player's board on the second level (where the merge lesson is): two rows of three
  // cells, aimed at a fighter's body.
  cell: (row, column) => ({ x: [124, 195, 266][column], y: [474, 546][row] }),
};

const shots = process.env.RAGMERGE_WEB_SHOTS || path.join(root, 'build', 'web-shots');
mkdirSync(shots, { recursive: true });
const shoot = (page, name) => page.screenshot({ path: path.join(shots, 'web-' + name + '.png') });

let server, browser, context, page, served;
const problems = [];

before(async () => {
  // A copy of the build, so that a test can stand in a new build.
  served = mkdtempSync(path.join(os.tmpdir(), 'ragmerge-web-'));
  cpSync(buildDir, served, { recursive: true, filter: (f) => !f.endsWith('.gz') });
  server = await serve({ dir: served });
  browser = await launch();
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  if (served) rmSync(served, { recursive: true, force: true });
});

const events = async (name) => (await analytics(page)).filter((e) => e.event === name).length;

test('the page loads and draws the game with no console error', async () => {
  await page.goto(server.url);
  await waitForFrames(page, 20);
  const s = await state(page);
  assert.ok(s.firstFrameMs > 0, 'a first frame was drawn');
  // The canvas is the phone's screen at the device pixel ratio.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().height };
  });
  assert.equal(canvas.width, 390 * 3);
  assert.equal(canvas.height, 844 * 3);
  await shoot(page, 'lesson');
  assert.deepEqual(problems, []);
});

test('the canvas follows a rotation to landscape and back', async () => {
  const size = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  await page.setViewportSize({ width: 844, height: 390 });
  await waitForFrames(page, 3);
  assert.deepEqual(await size(), [844 * 3, 390 * 3]);
  await page.setViewportSize(phone.viewport);
  await waitForFrames(page, 3);
  assert.deepEqual(await size(), [390 * 3, 844 * 3]);
});

test('the buy lesson: a touch tap buys the first fighter', async () => {
  const before = await state(page);
  await touchTap(page, at.buy);
  const after = await waitUntil(page, async () => {
    const s = await state(page);
    return s.buys > before.buys ? s : null;
  }, 'a purchase');
  assert.equal(after.buys, before.buys + 1);
  assert.match(after.party, /_1,/, 'a fighter of the first kind stands on the board');
  // The browser keeps sound suspended until the first touch; the game's sound runs after it.
  assert.equal(await page.evaluate(() => Module.ragmergeAudioState()), 'running');
});

test('a second tab says the game is open elsewhere and does not start', async () => {
  const second = await context.newPage();
  try {
    await second.goto(server.url);
    await second.waitForFunction(() => /already open in another tab/.test(
      document.getElementById('status').textContent), null, { timeout: 20000 });
    await second.waitForTimeout(1000);
    assert.equal(await second.evaluate(() => window.ragmerge.frames), 0);
  } finally {
    await second.close();
  }
});

let moneyBeforeBattle;
test('a tap on the field starts the battle, which the player wins, with money earned', async () => {
  moneyBeforeBattle = (await state(page)).money;
  const started = await events('level_started');
  await waitForFrames(page, 10);
  await touchTap(page, at.field);
  await waitUntil(page, async () => (await events('level_started')) > started, 'the battle');
  await waitForFrames(page, 25);
  await shoot(page, 'battle');
  await waitUntil(page, async () => (await state(page)).won > 0, 'the victory', 240000);
  await waitForFrames(page, 60);  // the result screen's entrance
  await shoot(page, 'victory');
  // NEXT credits the reward and completes the level.
  await touchTap(page, at.next);
  await waitUntil(page, async () => (await events('level_completed')) > 0, 'NEXT', 120000);
  const s = await state(page);
  assert.equal(s.level, 1, 'one level completed');
  assert.ok(s.money > moneyBeforeBattle, `money ${s.money} after the win, ${moneyBeforeBattle} before`);
  assert.deepEqual(problems, []);
});

test('two equal fighters dragged together by touch merge', async () => {
  // Buy until two of a kind stand on the board.
  await waitForFrames(page, 60);
  let s = await state(page);
  for (let i = 0; i < 6 && (s.party.match(/_1,/g) || []).length < 2; ++i) {
    await touchTap(page, at.buy);
    await waitForFrames(page, 20);
    s = await state(page);
  }
  const ones = (s.party.match(/_1,/g) || []).length;
  assert.ok(ones >= 2, 'two fighters of the first kind: ' + s.party);
  const cells = [...s.party.matchAll(/(\d+)\.[a-z]+_1,/g)].map((m) => Number(m[1]));
  const cellAt = (index) => at.cell(Math.floor(index / 3), index % 3);
  await touchDrag(page, cellAt(cells[1]), cellAt(cells[0]));
  await waitForFrames(page, 30);
  await shoot(page, 'merge');
  // The board is saved as the battle starts: the merged fighter is in it, one kind up.
  const started = await events('level_started');
  await touchTap(page, at.field);
  await waitUntil(page, async () => (await events('level_started')) > started, 'the battle');
  const fighting = await state(page);
  assert.match(fighting.party, /_2,/, 'a fighter of the second kind: ' + fighting.party);
  assert.equal((fighting.party.match(/_1,/g) || []).length, ones - 2);
});

test('the second level is won too', async () => {
  await waitUntil(page, async () => (await state(page)).won > 0, 'the victory', 300000);
  await waitForFrames(page, 60);
  await touchTap(page, at.next);
  await waitUntil(page, async () => (await state(page)).level === 2, 'NEXT', 120000);
  await waitForFrames(page, 30);
});

test('the settings open from the gear button', async () => {
  await touchTap(page, at.settings);
  await waitForFrames(page, 20);
  await shoot(page, 'settings');
  await touchTap(page, at.done);
  await waitForFrames(page, 10);
});

test('a reload keeps money and level', async () => {
  await waitForFrames(page, 5);
  const saved = await state(page);
  await page.reload();
  await waitForFrames(page, 10);
  const loaded = await state(page);
  assert.equal(loaded.money, saved.money);
  assert.equal(loaded.level, saved.level);
});

test('with the network off, a reload starts from the service worker', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 30000 });
  const saved = await state(page);
  await context.setOffline(true);
  try {
    await page.reload();
    await waitForFrames(page, 10);
    const loaded = await state(page);
    assert.equal(loaded.money, saved.money);
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(problems, []);
});

test('a new build replaces the old cache on the next visit', async () => {
  // The page reloads itself once the new build has taken over: a read may meet that reload.
  const cacheNames = () => page.evaluate(() => caches.keys()).catch(() => []);
  const [old] = await cacheNames();
  assert.match(old, /^ragmerge-/);
  // A new build is a new service worker (its cache name is the build's hash).
  const worker = path.join(served, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(old, old + 'new'));
  await page.reload();
  await waitUntil(page, async () => {
    const names = await cacheNames();
    return names.length === 1 && names[0] === old + 'new';
  }, 'the new cache alone', 60000);
  await page.waitForFunction(() => window.ragmerge && window.ragmerge.frames > 5, null,
    { timeout: 60000 });
});

test('without storage (private mode) the game plays on and says so once', async () => {
  const privateContext = await browser.newContext(phone);
  // As a browser that refuses IndexedDB behaves.
  await privateContext.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('storage is disabled', 'SecurityError'); },
    });
  });
  const privatePage = await privateContext.newPage();
  try {
    await privatePage.goto(server.url);
    await waitForFrames(privatePage, 10);
    await touchTap(privatePage, at.buy);
    await waitUntil(privatePage, async () => (await state(privatePage)).buys > 0, 'a purchase');
    await waitForFrames(privatePage, 10);
    const told = await privatePage.evaluate(() => ({
      errors: window.ragmerge.storageErrors,
      said: window.ragmerge.storageSaid,
      text: document.getElementById('message').textContent,
    }));
    assert.ok(told.errors >= 1);
    assert.equal(told.said, 1);
    assert.match(told.text, /cannot be saved.*plays on/);
  } finally {
    await privateContext.close();
  }
});
