// Loads the smoke program in headless Chromium on a phone screen and checks that every web
// library did its part. Run by `bash scripts/web.sh smoke`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openGame, PHONE } from '../lib/harness.mjs';

const site = process.env.TWANG_WEB_SITE;

test('the web libraries work in headless Chromium', { timeout: 120_000 }, async () => {
  const game = await openGame({ site });
  try {
    const report = await game.waitFor('window.smokeReport?.()?.frames >= 10 && window.smokeReport()');

    assert.match(report.gl_version, /OpenGL ES 3\.0/, 'a WebGL 2 (GL ES 3.0) context');
    assert.deepEqual(report.drawable, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor],
                     'the drawable has the device pixels of the phone screen');
    // 0.2, 0.6, 0.4 in bytes, within rounding.
    report.clear_pixel.slice(0, 3).forEach((v, i) => assert.ok(Math.abs(v - [51, 153, 102][i]) <= 1, `clear pixel ${report.clear_pixel}`));

    assert.equal(report.bullet_real_size, 4, 'Bullet in single precision');
    assert.ok(Math.abs(report.bullet_ball_y - 0.5) < 0.05, `the ball rests on the plane (y=${report.bullet_ball_y})`);

    assert.equal(report.sqlite_threadsafe, 0);
    assert.equal(report.sqlite_read_back, 42);
    assert.equal(report.sqlite_error, undefined);

    assert.equal(report.mixer_open, true, report.mixer_error);
    assert.ok(report.mixer_wav_bytes > 0, 'a WAV clip decodes');
    assert.ok(report.mixer_play_channel >= 0, 'and plays on a channel');

    assert.deepEqual(report.stb_png_size, [8, 4]);
    assert.equal(report.exceptions, true);

    // Real touch events reach the canvas where the finger was.
    await game.drag([[100, 400], [300, 420]], { durationMs: 150, steps: 5 });
    const touches = await game.evaluate(() => window.smokeTouches);
    assert.equal(touches[0].type, 'touchstart');
    assert.deepEqual([touches[0].x, touches[0].y], [100, 400]);
    assert.equal(touches.at(-1).type, 'touchend');
    assert.equal(touches.filter((t) => t.type === 'touchmove').length, 5);

    const shot = await game.screenshot(join(site, '..', 'smoke.png'));
    console.log(`report: ${JSON.stringify(report)}\nscreenshot: ${shot}`);

    // A reload starts the program afresh.
    await game.reload();
    const again = await game.waitFor('window.smokeReport?.()?.ready && window.smokeReport()');
    assert.match(again.gl_version, /OpenGL ES 3\.0/);
    assert.deepEqual(game.errors, []);
  } catch (error) {
    error.message += `\npage said:\n${game.report()}`;
    throw error;
  } finally {
    await game.close();
  }
});
