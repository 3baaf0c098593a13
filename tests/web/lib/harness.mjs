// The browser test's view of the game: serve a bundle, open it on a phone-sized touch screen in
// headless Chromium, and act on it as a finger does.
//
//   const game = await openGame({ site: process.env.TWANG_WEB_SITE });
//   await game.waitFor('window.twangReady === true');
//   await game.drag([[100, 600], [300, 600]], { durationMs: 300 });
//   await game.screenshot('build/web/shots/after-cut.png');
//   await game.close();
import { mkdir } from 'node:fs/promises';
import { dirname } from 'node:path';
import { startServer } from './server.mjs';
import { launchBrowser } from './browser.mjs';

// A typical phone in portrait, in CSS pixels (the canvas gets 1170 x 2532 device pixels).
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

/**
 * Serves `site` and opens `page` in it. Resolves to the game handle below.
 * Everything the page prints and every uncaught error is kept in `console` and `errors`,
 * so a failing test can show what the page said.
 */
export async function openGame({ site, page: pagePath = 'index.html', viewport = PHONE,
                                 timeoutMs = 60_000 } = {}) {
  if (!site) throw new Error('openGame needs the site folder (TWANG_WEB_SITE)');
  const server = await startServer(site);
  let browser;
  try {
    browser = await launchBrowser();
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.setDefaultTimeout(timeoutMs);
    const cdp = await page.createCDPSession();
    const game = new Game(server, browser, page, cdp, new URL(pagePath, server.url).href);
    await game.reload();
    return game;
  } catch (error) {
    await browser?.close();
    await server.close();
    throw error;
  }
}

class Game {
  constructor(server, browser, page, cdp, url) {
    this.server = server;
    this.browser = browser;
    this.page = page;
    this.cdp = cdp;
    this.url = url;
    this.console = [];
    this.errors = [];
    page.on('console', (msg) => this.console.push(`${msg.type()}: ${msg.text()}`));
    page.on('pageerror', (error) => this.errors.push(String(error?.stack ?? error)));
    page.on('requestfailed', (req) => this.errors.push(`request failed: ${req.url()} ${req.failure()?.errorText}`));
  }

  /** (Re)loads the page, as a player's refresh does; the console and errors start afresh. */
  async reload() {
    this.console.length = 0;
    this.errors.length = 0;
    await this.page.goto(this.url, { waitUntil: 'load' });
  }

  /** Runs a function or expression in the page and returns its (serialisable) result. */
  evaluate(fnOrExpression, ...args) {
    return this.page.evaluate(fnOrExpression, ...args);
  }

  /**
   * Waits until a JS condition (expression string or function) is truthy in the page and returns
   * its value. A page error while waiting fails at once, with the page's last words.
   */
  async waitFor(condition, { timeoutMs = 60_000, pollMs = 50 } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      if (this.errors.length) throw new Error(`page error while waiting for ${condition}:\n${this.report()}`);
      const value = await this.page.evaluate(
        typeof condition === 'function' ? condition : `(() => (${condition}))()`);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${condition}:\n${this.report()}`);
      await sleep(pollMs);
    }
  }

  /**
   * Drags one finger through `points` ([x, y] in CSS pixels of the viewport), as real touch
   * events: touchStart at the first point, touchMoves along the way, touchEnd at the last.
   * `durationMs` spreads the moves over that time, `steps` moves between each pair of points.
   */
  async drag(points, { durationMs = 250, steps = 8, id = 1 } = {}) {
    if (points.length < 1) throw new Error('drag needs at least one point');
    const at = ([x, y]) => [{ x, y, id, radiusX: 4, radiusY: 4, force: 1 }];
    const path = [];
    for (let i = 1; i < points.length; i++) {
      const [x0, y0] = points[i - 1];
      const [x1, y1] = points[i];
      for (let s = 1; s <= steps; s++) path.push([x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps]);
    }
    const pause = path.length ? durationMs / path.length : 0;
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
    for (const point of path) {
      await sleep(pause);
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(point) });
    }
    if (!path.length) await sleep(durationMs);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  /** A tap: touch down and up at one point. */
  async tap(x, y, { holdMs = 50 } = {}) {
    await this.drag([[x, y]], { durationMs: holdMs });
  }

  /** Saves a PNG of the viewport (as the phone shows it) and returns its path. */
  async screenshot(path) {
    await mkdir(dirname(path), { recursive: true });
    await this.page.screenshot({ path, type: 'png' });
    return path;
  }

  /** The page's console and errors so far, for failure messages. */
  report() {
    const lines = [...this.console.slice(-40)];
    if (this.errors.length) lines.push('errors:', ...this.errors);
    return lines.join('\n');
  }

  async close() {
    await this.browser.close();
    await this.server.close();
  }
}
