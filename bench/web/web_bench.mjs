// The web build's figures, printed (never asserted): the bundle's size as downloaded (gzip), the
// time from the page's start to the first frame a drag plays the level (median of fresh page
// loads, each with an empty browser store), and frames per second while the level bot cuts
// Level16 by touch (reached through the level select, as a player does). Headless Chromium with
// SwiftShader here: a phone's GPU draws far faster than this software renderer.
//
//   bash scripts/web.sh bench          (RUNS=5 by default, CUT_SECONDS=10)
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { openGame, PHONE } from '../../tests/web/lib/harness.mjs';
import { controlPoint, followBot, withGame } from '../../tests/web/lib/game.mjs';

const site = process.env.TWANG_WEB_SITE;
const runs = Number(process.env.RUNS || 5);
const cutSeconds = Number(process.env.CUT_SECONDS || 10);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// The bundle.
let raw = 0, zipped = 0;
const parts = [];
for (const f of ['index.html', 'twang.css', 'twang-page.js', 'twang.js', 'twang.wasm', 'twang.data']) {
  const bytes = readFileSync(join(site, f));
  const z = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  zipped += z;
  parts.push(`${f} ${mb(bytes.length)} (${mb(z)} gzip)`);
}
console.log(`bundle: ${mb(raw)}, ${mb(zipped)} gzip -9: ${parts.join(', ')}`);

// Page start to the first interactive frame, measured in the page (performance.now() counts
// from the navigation's start).
const firstInteractive = () => new Promise((done) => {
  const look = () => {
    if (window.Module?.calledRun && Module._twang_interactive()) return done(performance.now());
    requestAnimationFrame(look);
  };
  look();
});
const starts = [];
for (let i = 0; i < runs; i++) {
  const game = await openGame({ site });
  try {
    starts.push(await game.evaluate(firstInteractive));
  } finally {
    await game.close();
  }
}
console.log(`page start to first interactive frame: median ${median(starts).toFixed(0)} ms of ${runs} fresh loads ` +
            `(${starts.map((t) => t.toFixed(0)).join(', ')})`);

// Level16 by touch: settings, the level select, its entry, PLAY; then the bot's finger. On the
// phone's screen (3 device pixels per CSS pixel: 1170 x 2532 to fill, which a software renderer
// pays for pixel by pixel) and on the same screen at 1 device pixel per CSS pixel.
async function cutLevel16(viewport) {
  await withGame({ site, viewport }, async (game) => {
    await game.evaluate(firstInteractive);
    const press = async (path, until) => {
      const deadline = Date.now() + 30_000;
      while (!(await game.evaluate(until))) {
        if (Date.now() > deadline) throw new Error(`pressing ${path} did not lead on`);
        const at = await controlPoint(game, path);
        if (at) await game.tap(at.x, at.y, { holdMs: 60 });
        await new Promise((ok) => setTimeout(ok, 300));
      }
    };
    await press('Canvas/MainMenuScreen/Settings', () => window.twangState().screens.includes('SettingsScreen'));
    await press('Canvas/SettingsScreen/Card/Levels', () => window.twangState().screens.includes('LevelScreen'));
    await press('Canvas/LevelScreen/Card/Level17', () => window.twangState().template === 'Levels/Level16' && window.Module._twang_interactive());
    await press('Canvas/MainMenuScreen/Start', () => window.twangState().gameState === 'Game');
    const f0 = await game.evaluate(() => Module._twang_frame());
    const p0 = await game.evaluate(() => performance.now());
    await followBot(game, { seconds: cutSeconds });
    const f1 = await game.evaluate(() => Module._twang_frame());
    const p1 = await game.evaluate(() => performance.now());
    const s = await game.evaluate(() => window.twangState());
    const fps = (f1 - f0) / ((p1 - p0) / 1000);
    console.log(`cutting Level16 by touch, ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x: ` +
                `${fps.toFixed(1)} frames per second over ${((p1 - p0) / 1000).toFixed(1)} s (${s.gameState})`);
  });
}
await cutLevel16(PHONE);
await cutLevel16({ ...PHONE, deviceScaleFactor: 1 });
