// The machine's browsers, started for tests: Debian's chromium through CDP and firefox-esr
// through WebDriver BiDi (both by puppeteer-core), WebKitGTK's MiniBrowser through its WebDriver
// under a display of Xvfb's own. None is ever downloaded; none reaches a network.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { PageSession } from './page_session.mjs';
import { WebDriverSession } from './webdriver_session.mjs';

export const BrowserPaths = {
  chromium: process.env.BRINDLEX_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.BRINDLEX_FIREFOX || '/usr/bin/firefox-esr',
  webkit: process.env.BRINDLEX_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
};

// Starts `name` headless with a profile of its own, removed again by close(); newSession(page)
// opens the page file in a fresh context, once it has loaded or, with { early: true }, as soon
// as the document is there (WebDriver always waits for the load).
export async function launchBrowser(name) {
  if (name === 'webkit') return launchWebKit();
  const profile = mkdtempSync(join(tmpdir(), `brindlex-${name}-`));
  let browser;
  if (name === 'chromium') {
    const args = ['--headless=new', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: BrowserPaths.chromium, headless: true,
      args, userDataDir: profile });
  } else if (name === 'firefox') {
    browser = await puppeteer.launch({ browser: 'firefox', executablePath: BrowserPaths.firefox,
      headless: true, userDataDir: profile,
      extraPrefsFirefox: { 'network.proxy.type': 0, 'app.update.enabled': false } });
  } else {
    throw new Error(`no browser called ${name}`);
  }
  return {
    browser,
    version: () => browser.version(),
    async newSession(pagePath, options) {
      const context = await browser.createBrowserContext();
      const session = await PageSession.open(context, pagePath, { ...options, browserName: name });
      const closePage = session.close.bind(session);
      session.close = async () => {
        await closePage();
        await context.close().catch(() => {});
      };
      return session;
    },
    async close() {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Xvfb on a display it picks for itself (-displayfd), WebKitWebDriver on a free port.
async function launchWebKit() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdout.once('data', (data) => resolve(`:${String(data).trim()}`));
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  const port = await freePort();
  const driver = spawn(BrowserPaths.webkit, [`--port=${port}`],
    { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
  const base = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      await fetch(`${base}/status`);
      break;
    } catch (error) {
      if (tries > 100) throw new Error(`WebKitWebDriver did not start: ${error.message}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  let version = 'WebKitGTK';
  return {
    version: () => version,
    async newSession(pagePath) {
      const session = await WebDriverSession.start(base);
      version = session.version ?? version;
      return session.open(pagePath);
    },
    async close() {
      driver.kill();
      xvfb.kill();
    },
  };
}
