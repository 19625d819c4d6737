// Figures of the browser build for bench/BASELINE.md, one run each:
//   - bytes sent on a first visit, the service worker's copy included (response bodies as
//     web/serve.py sends them: gzip where the browser asks)
//   - time from navigation to the first drawn frame, in the phone viewport
//   - game seconds per wall second of the 20 v 20 bench level, headless with the scripted
//     player, in the browser and in the native build (build/release/ragmerge) in the same run
// Usage: node bench.mjs   (after ./scripts/web.sh --build-only and the release build)
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launch, phone, root, serve } from './browser.mjs';

const seconds = Number(process.env.BENCH_SECONDS || 60);

// The content as bench/scripts/window-frame-time.sh makes it: the 20 v 20 level first in the
// main scene, and only the merge recipes of kinds that level does not have (an empty list is bad
// content), so that the scripted player starts the battle at once instead of merging the
// authored fighters away.
function benchFiles(contentDir) {
  const main = readFileSync(path.join(contentDir, 'scenes', 'main.json'), 'utf8');
  const first = '"levels/level_battle_01.json"';
  if (!main.includes(first)) throw new Error('the main scene no longer starts with ' + first);
  const recipes = JSON.parse(readFileSync(path.join(contentDir, 'data', 'recipes.json'), 'utf8'));
  const level = readFileSync(path.join(contentDir, 'levels', 'bench_battle_20v20.json'), 'utf8');
  recipes.recipes = recipes.recipes.filter((r) => !level.includes(r.need.replace(/\.json$/, '')));
  if (recipes.recipes.length === 0) throw new Error('every recipe applies to the 20 v 20 level');
  return {
    'scenes/main.json': main.replace(first, '"levels/bench_battle_20v20.json"'),
    'data/recipes.json': JSON.stringify(recipes),
  };
}

// Game seconds per wall second from level_started to the verdict's report.
function battleRate(lines) {
  const events = lines.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  const start = events.find((e) => e.event === 'level_started');
  const end = events.find((e) => e.event === 'level_completed' || e.event === 'level_failed');
  if (!start || !end) throw new Error('no whole battle in the analytics: ' + lines);
  return { game: end.game_t - start.game_t, wall: end.t - start.t,
    rate: (end.game_t - start.game_t) / (end.t - start.t) };
}

const server = await serve({ count: true });
const browser = await launch();
try {
  // First visit: a fresh profile, every byte counted as it came over the wire.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.ragmerge.firstFrameMs !== null, null,
    { timeout: 120000, polling: 50 });
  const firstFrameMs = await page.evaluate(() => window.ragmerge.firstFrameMs);
  // The service worker's copy of the build too: it checks each file (304), and downloads none.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 60000 });
  await page.waitForTimeout(2000);
  const transferred = server.sentBytes();
  await context.close();

  // The 20 v 20 level headless in the browser.
  const benchContext = await browser.newContext(phone);
  const benchPage = await benchContext.newPage();
  benchPage.on('crash', () => console.error('the page crashed'));
  await benchPage.addInitScript((files) => {
    window.ragmergeSetup = (FS) => {
      for (const [name, text] of Object.entries(files)) FS.writeFile('/content/' + name, text);
    };
  }, benchFiles(path.join(root, 'content')));
  await benchPage.goto(server.url + `?headless&autoplay&seed=1&seconds=${seconds}`);
  await benchPage.waitForFunction(() => window.ragmerge.lines.some((l) => /of game time/.test(l)),
    null, { timeout: 600000, polling: 500 });
  const browserLines = await benchPage.evaluate(() =>
    Module.FS.readFile('/save/analytics.jsonl', { encoding: 'utf8' }));
  const browserRun = battleRate(browserLines);
  await benchContext.close();

  // The same level natively, headless, in the same run.
  const work = mkdtempSync(path.join(os.tmpdir(), 'ragmerge-bench-'));
  const content = path.join(work, 'content');
  cpSync(path.join(root, 'content'), content, { recursive: true });
  for (const [name, text] of Object.entries(benchFiles(content))) {
    writeFileSync(path.join(content, name), text);
  }
  execFileSync(path.join(root, 'build', 'release', 'ragmerge'), ['--headless', '--autoplay',
    '--seed', '1', '--seconds', String(seconds), '--content', content,
    '--data-dir', path.join(work, 'data')], { stdio: 'ignore' });
  const nativeRun = battleRate(readFileSync(path.join(work, 'data', 'analytics.jsonl'), 'utf8'));
  rmSync(work, { recursive: true, force: true });

  console.log(JSON.stringify({
    firstVisitBytes: transferred,
    firstFrameMs: Math.round(firstFrameMs),
    browser: browserRun,
    native: nativeRun,
    browserToNative: browserRun.rate / nativeRun.rate,
  }, null, 2));
} finally {
  await browser.close();
  server.stop();
}
