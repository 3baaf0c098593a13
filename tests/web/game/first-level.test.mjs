// The game in a phone's browser, played by touch: headless Chromium on a 390 x 844 screen at
// three device pixels per CSS pixel loads the page, presses PLAY with a finger, cuts every band
// of the first level with real touch drags, sees the level won, reloads the page and finds the
// level count and the coins kept; Escape is the back key and a hidden page pauses.
//
// The test reads the game through the page's state (the same dump the desktop runner writes) and
// acts only through Chromium's touch and keyboard input. The finger's path comes from the game's
// level bot, asked one frame at a time where a finger should be; the browser puts it there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { controlPoint, followBot, withGame } from '../lib/game.mjs';

const site = process.env.TWANG_WEB_SITE;
const shots = process.env.TWANG_WEB_SHOTS || join(site, '..', 'shots');
const state = (game) => game.evaluate(() => window.twangState());

test('the first level is won by touch in a phone browser and the progress survives a reload',
     { timeout: 240_000 }, () => withGame({ site }, async (game) => {
  const first = await game.waitFor('window.twangState?.()?.interactive && window.twangState()');
  assert.equal(first.scene, 'Gameplay');
  assert.equal(first.template, 'Levels/Level1');
  assert.equal(first.gameState, 'Menu');
  await game.screenshot(join(shots, 'phone-menu.png'));

  // PLAY, pressed by a finger where the page shows it.
  const play = await controlPoint(game, 'Canvas/MainMenuScreen/Start');
  assert.ok(play, 'PLAY is shown on top');
  await game.tap(play.x, play.y, { holdMs: 80 });
  await game.waitFor('window.twangState().gameState === "Game"', { timeoutMs: 10_000 });

  // Every band, cut by touch drags along the bot's path (a picture on the way).
  const moves = await followBot(game, {
    done: (s) => s.gameState === 'Win' || s.gameState === 'Lose',
    onMove: (n) => n === 40 && game.screenshot(join(shots, 'phone-cutting.png')),
  });
  const won = await state(game);
  assert.equal(won.gameState, 'Win', 'the level is won by touch');
  assert.ok(moves > 0, 'the bands were cut by touch moves');
  const levels = won.prefs.VlevelCount;
  const coins = won.prefs.Coins;
  assert.equal(levels, 1, 'one level won');
  assert.ok(coins > 0, `the win paid coins (${coins})`);
  await game.screenshot(join(shots, 'phone-won.png'));

  // The win is in the browser's store within a few frames: a reload (as a closed and reopened
  // tab) finds it.
  await game.waitFor('window.twangSaved()', { timeoutMs: 5_000 });
  await game.reload();
  const back = await game.waitFor('window.twangState?.()?.interactive && window.twangState()');
  assert.equal(back.prefs.VlevelCount, levels, 'the level count is kept');
  assert.equal(back.prefs.Coins, coins, 'the coins are kept');
  assert.equal(back.coins, String(coins), 'and shown');
  assert.notEqual(back.template, 'Levels/Level1', 'the next level is played');

  // The browser's Escape is the back key: it asks whether to quit, and again closes the question.
  await game.page.keyboard.press('Escape');
  await game.waitFor('window.twangState().screens.includes("quitScreen")', { timeoutMs: 5_000 });
  await game.page.keyboard.press('Escape');
  await game.waitFor('!window.twangState().screens.includes("quitScreen")', { timeoutMs: 5_000 });

  // A hidden page pauses the game as a phone's background does, and a shown one resumes it.
  const setHidden = (hidden) => game.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await game.waitFor('window.twangState().paused === true', { timeoutMs: 5_000 });
  await setHidden(false);
  await game.waitFor('window.twangState().paused === false', { timeoutMs: 5_000 });
  assert.deepEqual(game.errors, []);
}));
