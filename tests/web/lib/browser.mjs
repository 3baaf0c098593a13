// Starts Debian's Chromium headless, with WebGL 2 through SwiftShader, and no network.
import { mkdtemp, rm } from 'node:fs/promises';
import { accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

// The browser: CHROMIUM if set, else the first chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium found on PATH; set CHROMIUM to the browser');
}

// puppeteer adds --headless=new itself (headless: true).
const ARGS = [
  // WebGL 2 without a GPU: ANGLE on SwiftShader. (--disable-gpu would take WebGL away.)
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  // The machine has no network: keep Chromium from trying it.
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--no-default-browser-check',
  // A hidden page must keep its animation frames and timers running.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
  // Sound may start without a click.
  '--autoplay-policy=no-user-gesture-required',
];

/** Launches the browser with a fresh profile; close() also removes the profile. */
export async function launchBrowser({ extraArgs = [] } = {}) {
  const userDataDir = await mkdtemp(join(tmpdir(), 'twang-chromium-'));
  const args = [...ARGS, `--user-data-dir=${userDataDir}`, ...extraArgs];
  // Chromium's sandbox cannot start as root; a normal user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(userDataDir, { recursive: true, force: true });
  };
  return browser;
}
