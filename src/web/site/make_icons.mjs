// Draws the site's two icons from the program's own screen: the page, opened in Chromium,
// waits at the first question; the icon is the square of the grid around the question mark and
// the cursor, light grey on black, as the page shows it. Run by hand when the grid's look
// changes (the icons are kept in the sources, so that a build needs no browser):
//   node src/web/site/make_icons.mjs build-web/brindlex-calc-<version>-web.html
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../../../tests/web/browsers.mjs';

const [pagePath] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const browser = await launchBrowser('chromium');
try {
  const session = await browser.newSession(pagePath);
  const page = session.page;
  await page.waitForFunction(() => document.querySelector('#screen .cursor'));
  // Eight cells by four rows (a cell is twice as high as it is wide): "th ? _" on row 4.
  const clip = await page.evaluate(() => {
    const grid = document.getElementById('screen').getBoundingClientRect();
    const cell = { width: grid.width / 80, height: grid.height / 25 };
    const side = Math.round(8 * cell.width);
    return { x: Math.round(grid.x + 19 * cell.width), y: Math.round(grid.y + 2 * cell.height),
      width: side, height: side };
  });
  for (const size of [192, 512]) {
    await page.screenshot({ path: join(here, `icon-${size}.png`),
      clip: { ...clip, scale: size / clip.width } });
  }
  await session.close();
} finally {
  await browser.close();
}
