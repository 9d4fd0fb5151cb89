// The page's web site in Chromium, served over http from the loopback: Chromium finds nothing
// that keeps it from being installed (its manifest, icons and service worker), and with the
// server gone the page loads again from the service worker's cache and runs the dialogue.
//   node site_test.mjs <site folder> <page_screens.json>
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { launchBrowser } from './browsers.mjs';
import { awaitScreen, readGrid } from './page_session.mjs';

const [siteFolder, screensPath] = process.argv.slice(2);
const screens = JSON.parse(readFileSync(screensPath, 'utf8'));
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };

const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(siteFolder, path === '/' ? 'index.html' : path);
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': Types[extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

const failures = [];
const browser = await launchBrowser('chromium');
try {
  const page = await browser.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  await page.goto(url, { waitUntil: 'load' });
  // The service worker installed, holding the site, and in control of the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  if (!controlled) failures.push('no service worker controls the page');
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length > 0) failures.push(`installability errors: ${JSON.stringify(installabilityErrors)}`);
  const { url: manifestUrl, errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  if (!manifestUrl || manifestErrors.length > 0) failures.push(`the manifest: ${manifestUrl} ${JSON.stringify(manifestErrors)}`);
  console.log(`installable: ${installabilityErrors.length === 0}, manifest ${manifestUrl}`);

  // Offline: the server stops; the page loads from the cache and runs a whole entry.
  await new Promise((resolve) => server.close(resolve));
  server.closeAllConnections?.();
  await page.reload({ waitUntil: 'load' });
  const session = { grid: () => page.evaluate(readGrid) };
  let lines = await awaitScreen(session, screens.widthPrompt);
  if (lines.length > 0) failures.push(`offline, no first question:\n  ${lines.join('\n  ')}`);
  for (const key of ['6', '4', '0', 'Enter']) await page.keyboard.press(key);
  lines = await awaitScreen(session, screens.heightPrompt640);
  if (lines.length > 0) failures.push(`offline, no second question:\n  ${lines.join('\n  ')}`);
  console.log(`offline reload: ${lines.length === 0 ? 'the dialogue runs' : 'failed'}`);
  failures.push(...errors);
  console.log(`chromium ${await browser.version()}: ${url}`);
} finally {
  await browser.close();
  server.close();
}
for (const failure of failures) console.log(`FAILED ${failure}`);
console.log(failures.length === 0 ? 'the site passed' : `${failures.length} failure(s)`);
process.exit(failures.length === 0 ? 0 : 1);
