// The browser build in a phone's viewport, played by touch: the first lesson, a battle to
// victory, a merge, saves that survive reloads, and an offline start from the service worker.
// Run by scripts/web-test.sh after ./scripts/web.sh --build-only.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  analytics, launch, phone, root, serve, state, touchDrag, touchTap, waitForFrames, waitUntil,
} from './browser.mjs';

// Where things are on a 390x844 phone screen (CSS pixels), as the game lays them out there.
const at = {
  buy: { x: 195, y: 748 },
  field: { x: 195, y: 420 },
  settings: { x: 350, y: 72 },
  next: { x: 195, y: 558 },
  // The player's board: two rows of three cells.
  cell: (row, column) => ({ x: [124, 195, 266][column] + (row === 1 ? [-8, 0, 8][column] : 0),
    y: [532, 613][row] }),
};

const shots = process.env.RAGMERGE_WEB_SHOTS || path.join(root, 'build', 'web-shots');
mkdirSync(shots, { recursive: true });
const shoot = (page, name) => page.screenshot({ path: path.join(shots, 'web-' + name + '.png') });

let server, browser, context, page;
const problems = [];

before(async () => {
  server = await serve();
  browser = await launch();
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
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

test('the buy lesson: a touch tap buys the first fighter', async () => {
  const before = await state(page);
  await touchTap(page, at.buy);
  const after = await waitUntil(page, async () => {
    const s = await state(page);
    return s.buys > before.buys ? s : null;
  }, 'a purchase');
  assert.equal(after.buys, before.buys + 1);
  assert.match(after.party, /_1,/, 'a fighter of the first kind stands on the board');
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
  // The result screen pays the reward; NEXT closes it and the level counts as completed.
  const won = await waitUntil(page, async () => {
    const s = await state(page);
    return s.money > moneyBeforeBattle ? s : null;
  }, 'money from the battle', 240000);
  await waitForFrames(page, 60);
  await shoot(page, 'victory');
  assert.ok(won.money > moneyBeforeBattle, `money ${won.money} after, ${moneyBeforeBattle} before`);
  await touchTap(page, at.next);
  await waitUntil(page, async () => (await events('level_completed')) > 0, 'victory', 120000);
  assert.equal((await state(page)).level, 2);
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
  const merged = await waitUntil(page, async () => {
    const now = await state(page);
    return /_2,/.test(now.party) ? now : null;
  }, 'a merge', 30000);
  assert.match(merged.party, /_2,/);
  await waitForFrames(page, 10);
  await shoot(page, 'merge');
});

test('the settings open from the gear button', async () => {
  await touchTap(page, at.settings);
  await waitForFrames(page, 20);
  await shoot(page, 'settings');
  await touchTap(page, at.settings);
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
  assert.equal(loaded.party, saved.party);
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
