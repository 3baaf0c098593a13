// What the browser test and the web bench share on top of the harness: running a body with the
// page's last words added to any failure, finding a control on the page, and putting a real
// finger where the game's level bot says a finger should be.
import { openGame } from './harness.mjs';

/** Opens the page, runs `body(game)`, and always closes; a failure carries what the page said. */
export async function withGame(options, body) {
  const game = await openGame(options);
  try {
    return await body(game);
  } catch (error) {
    error.message += `\npage said:\n${game.report()}`;
    throw error;
  } finally {
    await game.close();
  }
}

/** Where the control at a scene path shows its centre, in CSS pixels, or null. */
export const controlPoint = (game, path) => game.evaluate(
  (p) => JSON.parse(Module.UTF8ToString(Module.ccall('twang_control_point', 'number', ['string'], [p]))), path);

/** Waits for the game to run at least one more frame, so the last touch has been seen. */
export const nextFrame = (game) => game.evaluate(() => new Promise((done) => {
  const start = Module._twang_frame();
  const check = () => (Module._twang_frame() > start ? done() : requestAnimationFrame(check));
  requestAnimationFrame(check);
}));

/**
 * The level bot's finger, through Chromium's touch input: asks the game where the finger goes
 * this frame and touches there, frame after frame, until `done(state)` holds or `seconds` pass,
 * then lifts the finger. `onMove(n)` follows the n-th touch move. Returns the number of moves.
 */
export async function followBot(game, { done = () => false, seconds = 150, onMove = async () => {} } = {}) {
  const deadline = Date.now() + seconds * 1000;
  let down = false, moves = 0;
  for (;;) {
    const state = await game.evaluate(() => window.twangState());
    if (done(state) || Date.now() > deadline) break;
    const finger = await game.evaluate(() => JSON.parse(Module.UTF8ToString(Module._twang_bot_finger())));
    const type = !finger ? null : finger.kind === 'down' ? 'touchStart' : finger.kind === 'up' ? 'touchEnd' : down ? 'touchMove' : null;
    if (type) {
      const touchPoints = type === 'touchEnd' ? [] : [{ x: finger.x, y: finger.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
      await game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
      down = type !== 'touchEnd';
      if (type === 'touchMove') await onMove(++moves);
    }
    await nextFrame(game);
  }
  if (down) await game.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return moves;
}
