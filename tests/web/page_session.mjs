// One page of the calculator in a browser, as a test sees it: the grid read back from the DOM
// (rows of 80 characters, the cursor), keys pressed, and every page error, console error and
// request beyond the page's own file collected, so that any of them fails the test.
import { pathToFileURL } from 'node:url';

export const Width = 80;
export const Height = 25;

// `expected` (a screen of page_screens.json) in full: 25 rows of 80 cells.
export function paddedRows(rows) {
  const padded = rows.map((row) => row.padEnd(Width, ' '));
  while (padded.length < Height) padded.push(' '.repeat(Width));
  return padded;
}

// What the page shows, read in the page: each row's text and where the cursor element stands.
export function readGrid() {
  const rows = [...document.querySelectorAll('#screen > span')];
  let cursor = null;
  rows.forEach((row, index) => {
    const mark = row.querySelector('.cursor');
    if (!mark) return;
    let column = 1;
    for (const node of row.childNodes) {
      if (node === mark) break;
      column += node.textContent.length;
    }
    cursor = { row: index + 1, column };
  });
  return { rows: rows.map((row) => row.textContent), cursor,
    ended: !document.getElementById('ended').hidden };
}

// What a screen reader is given, read in the page: the live region's lines, the error report
// region's, and the entry field's name and value; which element has the focus.
export function readSpoken() {
  const input = document.getElementById('input');
  const lines = (id) => [...document.querySelectorAll(`#${id} p`)].map((line) => line.textContent);
  return { log: lines('log'), alert: lines('alert'), label: input.getAttribute('aria-label'),
    value: input.value, focused: document.activeElement?.id || document.activeElement?.textContent || '' };
}

// Polls `read` until it gives the same value twice in a row and `test` holds for it, or
// `seconds` pass; returns the last value read.
export async function settled(read, test = () => true, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  let last = JSON.stringify(await read());
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    const value = await read();
    const text = JSON.stringify(value);
    if ((text === last && test(value)) || Date.now() > deadline) return value;
    last = text;
  }
}

// The differences between what is shown and `expected`, one line each; empty when they agree.
export function mismatch(shown, expected) {
  const lines = [];
  const rows = paddedRows(expected.rows);
  for (let r = 0; r < Height; ++r) {
    if (shown.rows[r] !== rows[r]) {
      lines.push(`row ${r + 1}: shows ${JSON.stringify(shown.rows[r])}`);
      lines.push(`${' '.repeat(String(r + 1).length + 5)}wants ${JSON.stringify(rows[r])}`);
    }
  }
  if (shown.rows.length !== Height) lines.push(`${shown.rows.length} rows, not ${Height}`);
  const cursor = shown.cursor;
  if (expected.cursorVisible !== (cursor !== null)) {
    lines.push(`the cursor is ${cursor ? 'shown' : 'hidden'}, not ${cursor ? 'hidden' : 'shown'}`);
  } else if (cursor && (cursor.row !== expected.cursorRow ||
                        cursor.column !== expected.cursorColumn)) {
    lines.push(`the cursor stands at row ${cursor.row}, column ${cursor.column}, not row ` +
               `${expected.cursorRow}, column ${expected.cursorColumn}`);
  }
  return lines;
}

// Waits until `session` shows `expected`; the differences when it does not within `seconds`. A
// page that is being loaded again has no grid to read for a moment.
export async function awaitScreen(session, expected, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  let lines = [];
  for (;;) {
    try {
      lines = mismatch(await session.grid(), expected);
    } catch (error) {
      lines = [`no grid to read: ${error.message}`];
    }
    if (lines.length === 0 || Date.now() > deadline) break;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return lines;
}

// A message of the page as a line of a report: the wasm inside the page makes some very long.
function shortened(text) {
  return text.length > 300 ? `${text.slice(0, 300)}...` : text;
}

export class PageSession {
  constructor(page, pageUrl) {
    this.page = page;
    this.pageUrl = pageUrl;
    this.errors = [];
  }

  // Opens the page file in a new tab of `browser`; returns once it has loaded or, when `early`,
  // as soon as its document is there.
  static async open(browser, pagePath, { early = false, browserName, url } = {}) {
    const page = await browser.newPage();
    const session = new PageSession(page, url ?? pathToFileURL(pagePath).href);
    session.browserName = browserName;
    page.on('pageerror', (error) => session.errors.push(`page error: ${shortened(String(error.message ?? error))}`));
    page.on('console', (message) => {
      if (message.type() === 'error') session.errors.push(`console error: ${shortened(message.text())}`);
    });
    page.on('request', (request) => {
      const url = request.url();
      if (url !== session.pageUrl && !url.startsWith('data:')) {
        session.errors.push(`request beyond the page: ${shortened(url)}`);
      }
    });
    page.on('requestfailed', (request) => {
      session.errors.push(`failed request: ${shortened(request.url())}`);
    });
    await page.goto(session.pageUrl, { waitUntil: early ? 'domcontentloaded' : 'load' });
    return session;
  }

  grid() {
    return this.page.evaluate(readGrid);
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  // The focused element's role and name as the browser gives them to a screen reader: from
  // Chromium's accessibility tree; Firefox's through WebDriver BiDi has none, so there the
  // element's own role and label stand in.
  async focusedAccessible() {
    if (this.browserName === 'chromium') {
      const cdp = await this.page.createCDPSession();
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      await cdp.detach();
      // The document counts as focused too: the node in focus is the last.
      const focused = nodes.filter((node) => !node.ignored &&
        node.properties?.some((p) => p.name === 'focused' && p.value.value === true)).pop();
      return focused ? { role: focused.role?.value, name: focused.name?.value?.trim() } : null;
    }
    return this.page.evaluate(() => {
      const element = document.activeElement;
      const role = element.getAttribute('role') ?? (element.tagName === 'TEXTAREA' ? 'textbox' : element.tagName.toLowerCase());
      return { role, name: (element.getAttribute('aria-label') ?? '').trim() };
    });
  }

  awaitScreen(expected, seconds) {
    return awaitScreen(this, expected, seconds);
  }

  async ended() {
    return (await this.grid()).ended;
  }

  async screenshotGrid(path) {
    const grid = await this.page.$('#screen');
    await grid.screenshot({ path });
  }

  // Types text key by key (a keydown with its character, as a keyboard does).
  async type(text) {
    for (const key of text) await this.page.keyboard.press(key === '\r' ? 'Enter' : key);
  }

  async press(key, ...modifiers) {
    for (const modifier of modifiers) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of modifiers.reverse()) await this.page.keyboard.up(modifier);
  }

  // Text that arrives as an input event without a keydown, as from an input method.
  async insertText(text) {
    // Firefox's driver takes one character at a time.
    if (this.browserName === 'firefox') {
      for (const character of text) await this.page.keyboard.sendCharacter(character);
    } else {
      await this.page.keyboard.sendCharacter(text);
    }
  }

  async close() {
    await this.page.close().catch(() => {});
  }
}
