// The calculator's page in WebKit (Debian's WebKitGTK WebDriver, MiniBrowser under Xvfb), as a
// test sees it, through classic WebDriver: the same calls as PageSession. WebDriver reports no
// console messages, so the page's errors are caught by handlers that the session installs in the
// page once it has loaded, and read back when the case ends.
import { writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { awaitScreen, readGrid } from './page_session.mjs';

// WebDriver's codes of the keys the cases press.
const Keys = {
  Enter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', ArrowLeft: '\uE012',
  ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Insert: '\uE016',
  Delete: '\uE017', Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
  F1: '\uE031', F2: '\uE032', F3: '\uE033', F4: '\uE034', F5: '\uE035', F6: '\uE036',
  F11: '\uE03B', F12: '\uE03C', Pause: '\uE00B', Tab: '\uE004', Shift: '\uE008',
  Control: '\uE009', Alt: '\uE00A',
};
const keyValue = (key) => Keys[key] ?? key;

// Installed in the page: every uncaught error and rejection, and every console.error.
function catchErrors() {
  window.pageErrors = [];
  window.addEventListener('error', (event) => window.pageErrors.push(`page error: ${event.message}`));
  window.addEventListener('unhandledrejection',
    (event) => window.pageErrors.push(`page error: ${event.reason}`));
  const consoleError = console.error;
  console.error = (...args) => { window.pageErrors.push(`console error: ${args.join(' ')}`); consoleError(...args); };
}

export class WebDriverSession {
  constructor(base, id) {
    this.base = `${base}/session/${id}`;
    this.errors = [];
  }

  static async start(base) {
    const reply = await call(`${base}/session`, 'POST', { capabilities: { alwaysMatch: {} } });
    const session = new WebDriverSession(base, reply.sessionId);
    const { browserName, browserVersion } = reply.capabilities;
    session.version = `${browserName} ${browserVersion}`;
    return session;
  }

  send(path, method = 'POST', body = {}) {
    return call(`${this.base}${path}`, method, body);
  }

  run(fn, ...args) {
    return this.send('/execute/sync', 'POST', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  async open(pagePath) {
    // Room for the whole grid and the lines below it in the screenshot.
    await this.send('/window/rect', 'POST', { width: 1000, height: 720 });
    await this.send('/url', 'POST', { url: pathToFileURL(pagePath).href });
    await this.run(catchErrors);
    return this;
  }

  async collectErrors() {
    try {
      this.errors.push(...(await this.run(() => window.pageErrors ?? [])));
    } catch (error) {
      this.errors.push(`no page to read errors from: ${error.message}`);
    }
  }

  grid() { return this.run(readGrid); }
  evaluate(fn, ...args) { return this.run(fn, ...args); }

  // The focused element's role and name as WebKit computes them for assistive technology.
  async focusedAccessible() {
    const element = await this.send('/element/active', 'GET');
    const id = Object.values(element)[0];
    const role = await this.send(`/element/${id}/computedrole`, 'GET');
    const name = await this.send(`/element/${id}/computedlabel`, 'GET');
    return { role, name: name.trim() };
  }
  awaitScreen(expected, seconds) { return awaitScreen(this, expected, seconds); }
  async ended() { return (await this.grid()).ended; }

  // The window's screenshot: WebKitGTK's screenshot of the grid element leaves most of its rows
  // out (the window's shows them all).
  async screenshotGrid(path) {
    const png = await this.send('/screenshot', 'GET');
    writeFileSync(path, Buffer.from(png, 'base64'));
  }

  async keys(actions) {
    await this.send('/actions', 'POST', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async type(text) {
    for (const key of text) {
      const value = keyValue(key === '\r' ? 'Enter' : key);
      await this.keys([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
    }
  }

  async press(key, ...modifiers) {
    const down = modifiers.map((m) => ({ type: 'keyDown', value: keyValue(m) }));
    const up = modifiers.reverse().map((m) => ({ type: 'keyUp', value: keyValue(m) }));
    const value = keyValue(key);
    await this.keys([...down, { type: 'keyDown', value }, { type: 'keyUp', value }, ...up]);
  }

  // WebDriver has no text without a keydown: the characters are typed as keys.
  insertText(text) { return this.type(text); }

  async close() {
    await this.collectErrors();
    await this.send('', 'DELETE').catch(() => {});
  }
}

async function call(url, method, body) {
  const response = await fetch(url, {
    method, headers: { 'Content-Type': 'application/json' },
    body: method === 'GET' ? undefined : JSON.stringify(body) });
  const reply = await response.json();
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(reply.value).slice(0, 300)}`);
  return reply.value;
}
