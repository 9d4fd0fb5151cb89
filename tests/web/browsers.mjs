// The machine's browsers, started for tests through puppeteer-core: Debian's chromium through
// CDP, firefox-esr through WebDriver BiDi. Neither is ever downloaded; neither reaches a network.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const BrowserPaths = {
  chromium: process.env.BRINDLEX_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.BRINDLEX_FIREFOX || '/usr/bin/firefox-esr',
};

// Starts `name` headless with a profile of its own, removed again by close().
export async function launchBrowser(name) {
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
    async close() {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
