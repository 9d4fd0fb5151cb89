// The calculator's page end to end in a real browser, opened from file://: every case in a
// fresh page, cell for cell against the screens the other end-to-end tests expect, and any page
// error, console error or request beyond the page fails the case. Between them the cases reach
// every place where the program suspends: the entry, the answer wait, the break and the fault.
//   node page_test.mjs <chromium|firefox|webkit> <page.html> <page_screens.json> <artefact folder>
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './browsers.mjs';
import { readSpoken, settled } from './page_session.mjs';
import { pdfText } from './pdf_text.mjs';

const [browserName, pagePath, screensPath, artefacts] = process.argv.slice(2);
const screens = JSON.parse(readFileSync(screensPath, 'utf8'));

// Stops the case with what the page shows when it does not show `name`.
async function expectScreen(session, name, seconds) {
  const lines = await session.awaitScreen(screens[name], seconds);
  if (lines.length > 0) throw new Error(`not the screen "${name}":\n  ${lines.join('\n  ')}`);
}

async function expectEnded(session, name) {
  await expectScreen(session, name);
  if (!(await session.ended())) throw new Error('the page does not say that the program ended');
}

async function expectRunning(session) {
  if (await session.ended()) throw new Error('the page says that the program ended');
}

// A case that a browser or its driver cannot run says so by throwing this.
class Skip extends Error {}

// `screen` with `typed` added to the entry at its cursor (an entry on one row).
function withEntry(screen, typed) {
  const rows = [...screen.rows];
  const row = screen.cursorRow - 1;
  rows[row] = rows[row].slice(0, screen.cursorColumn - 1) + typed;
  return { ...screen, rows, cursorColumn: screen.cursorColumn + typed.length };
}

async function expectShown(session, expected, what) {
  const lines = await session.awaitScreen(expected);
  if (lines.length > 0) throw new Error(`not the screen ${what}:\n  ${lines.join('\n  ')}`);
}

// The rows of a screen as the live region gives them: without trailing blanks, blank rows left
// out; `from` and `to` 1-based, inclusive.
function spokenRows(name, from, to) {
  return screens[name].rows.slice(from - 1, to).map((row) => row.trimEnd()).filter(Boolean);
}
const EndedLine = 'The program has ended.';

// Waits until the live region's lines end with `lines` (the error report region's are `alert`)
// and stay so; every line it has held must be a whole row of the program's (from `allowed`), so
// that no typed echo and no half line is ever said.
async function expectSpoken(session, lines, { alert = [], allowed } = {}) {
  const endsWith = (log, tail) => tail.every((line, i) => log[log.length - tail.length + i] === line);
  const spoken = await settled(() => session.evaluate(readSpoken),
    (value) => endsWith(value.log, lines) && JSON.stringify(value.alert) === JSON.stringify(alert));
  if (!endsWith(spoken.log, lines)) {
    throw new Error(`the live region ends ${JSON.stringify(spoken.log.slice(-lines.length))}, not ${JSON.stringify(lines)}`);
  }
  if (JSON.stringify(spoken.alert) !== JSON.stringify(alert)) {
    throw new Error(`the error report region holds ${JSON.stringify(spoken.alert)}, not ${JSON.stringify(alert)}`);
  }
  const stray = allowed ? spoken.log.filter((line) => !allowed.has(line)) : [];
  if (stray.length > 0) throw new Error(`the live region holds lines the program never wrote whole: ${JSON.stringify(stray)}`);
  return spoken;
}

async function expectFocusedTextbox(session, name) {
  const focused = await settled(() => session.focusedAccessible(),
    (value) => value?.name === name);
  if (focused?.role !== 'textbox' || focused?.name !== name) {
    throw new Error(`the focus is on ${JSON.stringify(focused)}, not a textbox named ${JSON.stringify(name)}`);
  }
}

// Every row of every screen the program can show in these cases, whole: what the live region
// may say.
const programRows = new Set([EndedLine,
  ...Object.values(screens).flatMap((screen) => screen.rows.map((row) => row.trimEnd()))]);

// Keys and who owns them: the program (the page keeps the key from the browser) or the browser.
const keyOwners = [
  ['5', [], 'program'], ['a', [], 'program'], ['Backspace', [], 'program'],
  ['ArrowLeft', [], 'program'], ['Escape', [], 'program'], ['ArrowUp', [], 'program'],
  ['ArrowDown', [], 'program'], ['ArrowRight', [], 'program'], ['Home', [], 'program'],
  ['End', [], 'program'], ['Insert', [], 'program'], ['Delete', [], 'program'],
  ['PageUp', [], 'program'], ['PageDown', [], 'program'], ['F1', [], 'program'],
  ['F2', [], 'program'], ['F3', [], 'program'], ['F4', [], 'program'],
  ['c', ['Control'], 'program'],
  ['Tab', [], 'browser'], ['Tab', ['Shift'], 'browser'], ['F5', [], 'browser'],
  ['r', ['Control'], 'browser'], ['F6', [], 'browser'], ['F11', [], 'browser'],
  ['F12', [], 'browser'], ['f', ['Control'], 'browser'], ['g', ['Control'], 'browser'],
  ['p', ['Control'], 'browser'], ['l', ['Control'], 'browser'], ['s', ['Control'], 'browser'],
  ['ArrowLeft', ['Alt'], 'browser'], ['ArrowRight', ['Alt'], 'browser'],
  ['=', ['Control'], 'browser'], ['-', ['Control'], 'browser'], ['0', ['Control'], 'browser'],
  ['I', ['Control', 'Shift'], 'browser'], ['v', ['Control'], 'browser'],
  ['Insert', ['Shift'], 'browser'], ['Insert', ['Control'], 'browser'],
];

// Installed in the page: for each keydown, whether the page kept it from the browser (seen on
// the window, after the page's own handler).
function watchKeys() {
  window.keyOwners = [];
  window.addEventListener('keydown', (event) => {
    window.keyOwners.push({ key: event.key, prevented: event.defaultPrevented });
  });
}

// Fires a paste as the browser does for Ctrl+V or the menu's Paste, with `text` on it.
function firePaste(text) {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const init = { clipboardData: data, bubbles: true, cancelable: true };
  let event = new ClipboardEvent('paste', init);
  // Firefox gives a page's own paste event an empty clipboard, except by its older fields.
  if (event.clipboardData?.getData('text/plain') !== text) {
    event = new ClipboardEvent('paste', { ...init, dataType: 'text/plain', data: text });
  }
  document.getElementById('input').dispatchEvent(event);
}

// Selects rows `from`..`to` (1-based) of the grid whole, trailing blanks included.
function selectRows(from, to) {
  const rows = document.querySelectorAll('#screen > span');
  const range = document.createRange();
  range.setStartBefore(rows[from - 1]);
  range.setEndAfter(rows[to - 1]);
  window.getSelection().removeAllRanges();
  window.getSelection().addRange(range);
  window.copied = null;
  window.addEventListener('copy', (event) => { window.copied = event.clipboardData.getData('text/plain'); }, { once: true });
}

// `count` keydowns of `key` (with its keyCode) and then one of "5", all in one task.
function keyBurst(key, keyCode, count) {
  const fire = (k, code) => {
    const event = new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true });
    Object.defineProperty(event, 'keyCode', { get: () => code });
    document.getElementById('input').dispatchEvent(event);
  };
  for (let i = 0; i < count; ++i) fire(key, keyCode);
  fire('5', 53);
}

async function phoneCycle(session, width, height) {
  if (!session.page) throw new Skip('no viewport of a phone through WebDriver');
  const touch = session.browserName === 'chromium';
  await session.page.setViewport({ width, height, isMobile: touch, hasTouch: touch, deviceScaleFactor: 2 });
  const tap = (selector) => (touch ? session.page.tap(selector) : session.page.click(selector));
  const button = (name) => `#touch button[data-key$=",${name}"], #touch button[data-key*=",${name},"]`;
  await expectShown(session, screens.widthPrompt, '"widthPrompt"');
  const layout = await settled(() => session.evaluate(() => {
    const grid = document.getElementById('screen').getBoundingClientRect();
    const buttons = [...document.querySelectorAll('#touch button')].map((b) => {
      const box = b.getBoundingClientRect();
      return { name: b.textContent, width: box.width, height: box.height };
    });
    return { right: grid.right, viewport: document.documentElement.clientWidth,
      scrollWidth: document.documentElement.scrollWidth, buttons,
      logFont: parseFloat(getComputedStyle(document.getElementById('log')).fontSize) };
  }), (value) => value.right <= value.viewport);
  if (layout.right > layout.viewport || layout.scrollWidth > layout.viewport) {
    throw new Error(`at ${width} px the grid ends at ${layout.right}, the page at ${layout.scrollWidth}`);
  }
  if (layout.logFont < 16) throw new Error(`the live region's text is ${layout.logFont} px`);
  const entryKeyboard = await session.evaluate(() => {
    const input = document.getElementById('input');
    return `${input.inputMode} ${input.enterKeyHint}`;
  });
  if (entryKeyboard !== 'decimal next') throw new Error(`the entry's keyboard: ${entryKeyboard}`);
  const names = layout.buttons.map((b) => b.name).join(' ');
  if (names !== 'Esc Enter Left Break y n') throw new Error(`the touch keys are ${names}`);
  const small = layout.buttons.filter((b) => b.width < 44 || b.height < 44);
  if (small.length > 0) throw new Error(`touch keys under 44 by 44 px: ${JSON.stringify(small)}`);

  // Tapping the grid brings the keyboard: the entry field takes the focus.
  await session.evaluate(() => document.activeElement.blur());
  await tap('#screen');
  const focused = await session.evaluate(() => document.activeElement.id);
  if (focused !== 'input') throw new Error(`a tap on the grid focuses ${focused}`);
  // A phone keyboard commits text; Enter from the touch key, or a newline committed as text.
  await session.insertText('640');
  await tap(button('Enter'));
  await expectShown(session, screens.heightPrompt640, '"heightPrompt640"');
  await session.insertText('480\n');
  await expectShown(session, screens.result640By480, '"result640By480"');
  const result = spokenRows('result640By480', 9, 9);
  const spoken = await expectSpoken(session, spokenRows('result640By480', 7, 16));
  const readable = await session.evaluate((line) => {
    const node = [...document.querySelectorAll('#log p')].find((p) => p.textContent === line);
    const box = node.getBoundingClientRect();
    return { font: parseFloat(getComputedStyle(node).fontSize), right: box.right,
      viewport: document.documentElement.clientWidth };
  }, result[0]);
  if (readable.font < 16 || readable.right > readable.viewport) {
    throw new Error(`the result line in the live region: ${JSON.stringify(readable)} (${spoken.log.length} lines)`);
  }
  const answerKeyboard = await session.evaluate(() => document.getElementById('input').inputMode);
  if (answerKeyboard !== 'text') throw new Error(`the answer's keyboard: ${answerKeyboard}`);
  await tap(button('y'));
  await expectShown(session, screens.widthPrompt, '"widthPrompt"');
  await session.insertText('12');
  await tap(button('ArrowLeft'));
  await expectShown(session, withEntry(screens.widthPrompt, '1'), 'with the entry "1"');
  await tap(button('Escape'));
  await expectShown(session, screens.widthPrompt, '"widthPrompt"');
  return { tap, button };
}

// The contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

function colours() {
  const style = (id) => getComputedStyle(document.getElementById(id));
  return { page: getComputedStyle(document.body).backgroundColor, text: getComputedStyle(document.body).color,
    grid: style('screen').color, gridBackground: style('screen').backgroundColor,
    keys: style('keys').display, touch: style('touch').display };
}

const cases = {
  // The whole cycle, the keys passed over at the question, "y" and a second cycle, "n" and the
  // end, then Enter starts the page afresh.
  async wholeCycle(session) {
    await expectScreen(session, 'widthPrompt');
    await session.type('640');
    await expectScreen(session, 'width640');
    await session.type('\r');
    await expectScreen(session, 'heightPrompt640');
    await session.type('480\r');
    await expectScreen(session, 'result640By480');
    await expectRunning(session);
    mkdirSync(artefacts, { recursive: true });
    await session.screenshotGrid(join(artefacts, `result-640-by-480-${browserName}.png`));
    await session.type('x');
    await session.press('ArrowUp');
    await session.press('F1');
    await session.press('Enter');
    await expectScreen(session, 'result640By480');
    await session.type('y');
    await expectScreen(session, 'widthPrompt');
    await session.type('1920\r1080\r');
    await expectScreen(session, 'result1920By1080');
    await session.type('n');
    await expectEnded(session, 'ended1920By1080');
    await session.press('Enter');
    await expectScreen(session, 'widthPrompt');
    await expectRunning(session);
  },

  // Keys typed the moment the page is there, before the program can have started (the page may
  // still be compiling it), are taken in order: the width first, then the height.
  async typeAheadWhileLoading(session) {
    await session.type('640\r480\r');
    await expectScreen(session, 'result640By480');
  },

  // Backspace and Left erase the last character, Esc the whole entry.
  async editing(session) {
    await expectScreen(session, 'widthPrompt');
    await session.type('12345');
    await session.press('Backspace');
    await expectScreen(session, 'width1234');
    await session.press('ArrowLeft');
    await expectScreen(session, 'width123');
    await session.type('9');
    await expectScreen(session, 'width1239');
    await session.press('Escape');
    await expectScreen(session, 'widthPrompt');
    await session.type('64');
    await expectScreen(session, 'width64');
  },

  // F1, Insert and Right have no character: one blank each. Ctrl+C is an ordinary key.
  async keysWithoutCharacter(session) {
    await session.type('1');
    await session.press('F1');
    await session.type('2');
    await session.press('Insert');
    await session.press('ArrowRight');
    await expectScreen(session, 'widthWithKeysWithoutCharacter');
    await session.press('Escape');
    await session.type('7');
    await session.press('c', 'Control');
    await expectScreen(session, 'widthCtrlC');
  },

  // Characters without a keydown of their own, as an input method gives them: é has a glyph,
  // € has none and is a key without a character.
  async textWithoutKeydown(session) {
    await expectScreen(session, 'widthPrompt');
    await session.insertText('é');
    await session.insertText('€');
    await expectScreen(session, 'widthAccented');
  },

  // Ctrl+\ in the entry ends the program at once; what was typed stays.
  async breakInTheEntry(session) {
    await session.type('12');
    await expectScreen(session, 'width12');
    await session.press('\\', 'Control');
    await expectEnded(session, 'width12');
  },

  // Ctrl+Break (Ctrl with Pause) is the break too.
  async ctrlBreakInTheEntry(session) {
    await session.type('12');
    await expectScreen(session, 'width12');
    await session.press('Pause', 'Control');
    await expectEnded(session, 'width12');
  },

  // At the question the break is taken with the next key, which it swallows: even "y" ends.
  async breakAtTheQuestion(session) {
    await session.type('640\r480\r');
    await expectScreen(session, 'result640By480');
    await session.press('\\', 'Control');
    await session.type('y');
    await expectEnded(session, 'ended640By480');
  },

  async divisionByZeroReport(session) {
    await session.type('100\r0\r');
    await expectEnded(session, 'fault11');
  },

  async overflowReport(session) {
    await session.type('1E39\r480\r');
    await expectEnded(session, 'fault6');
  },

  // The live region through a whole cycle and a fault: the title and the question at the load,
  // each next question after Enter, the result's lines, the report (assertive) and the end; no
  // typed echo; the focused field named by the current question.
  async liveRegionFollowsTheDialogue(session) {
    const allowed = programRows;
    const widthQuestion = spokenRows('widthPrompt', 4, 4);
    await expectSpoken(session, [...spokenRows('widthPrompt', 1, 3), ...widthQuestion], { allowed });
    await expectFocusedTextbox(session, widthQuestion[0].trim());
    await session.type('640');
    await expectScreen(session, 'width640');
    const typing = await expectSpoken(session, widthQuestion, { allowed });
    if (typing.value !== '640') throw new Error(`the field's value is ${JSON.stringify(typing.value)}`);
    await session.type('\r');
    const heightQuestion = spokenRows('heightPrompt640', 5, 5);
    await expectSpoken(session, [...spokenRows('heightPrompt640', 4, 4), ...heightQuestion], { allowed });
    await expectFocusedTextbox(session, heightQuestion[0].trim());
    await session.type('480\r');
    await expectScreen(session, 'result640By480');
    await expectSpoken(session, spokenRows('result640By480', 5, 16), { allowed });
    await expectFocusedTextbox(session, spokenRows('result640By480', 16, 16)[0].trim());
    await session.type('y');
    await expectSpoken(session, [...spokenRows('widthPrompt', 1, 3), ...widthQuestion], { allowed });
    // The second cycle keeps the first's height (434) where the fault leaves it: the warning.
    await session.type('100\r0\r');
    await expectSpoken(session, [...spokenRows('fault11', 5, 5), ...spokenRows('result640By480', 7, 7),
      ...spokenRows('fault11', 7, 7), EndedLine], { alert: spokenRows('fault11', 8, 8), allowed });
    if (!(await session.ended())) throw new Error('the page does not say that the program ended');
  },

  // "n" and the break each end with the end's line and no report; the break leaves the entry
  // unsaid.
  async liveRegionAtTheEnds(session) {
    await session.type('1920\r1080\r');
    await expectScreen(session, 'result1920By1080');
    await session.type('n');
    await expectEnded(session, 'ended1920By1080');
    await expectSpoken(session, [...spokenRows('result1920By1080', 14, 14), EndedLine], { allowed: programRows });
    await session.press('Enter');
    await expectScreen(session, 'widthPrompt');
    await session.type('12');
    await session.press('\\', 'Control');
    await expectEnded(session, 'width12');
    await expectSpoken(session, [...spokenRows('widthPrompt', 4, 4), EndedLine], { allowed: programRows });
  },

  // An entry longer than its row wraps onto the next: neither row is said while it is typed,
  // both once Enter ends it.
  async longEntrySaidOnlyWhenEnded(session) {
    await expectScreen(session, 'widthPrompt');
    const question = spokenRows('widthPrompt', 4, 4);
    await session.evaluate(firePaste, '1'.repeat(100));
    const wrapped = screens.widthPrompt.rows[3] + '1'.repeat(100);
    await expectShown(session, { ...screens.widthPrompt, rows: [...screens.widthPrompt.rows.slice(0, 3),
      wrapped.slice(0, 80), wrapped.slice(80)], cursorRow: 5, cursorColumn: wrapped.length - 80 + 1 },
      'with 100 ones');
    const typing = await expectSpoken(session, question);
    if (typing.value !== '1'.repeat(100)) throw new Error(`the field holds ${JSON.stringify(typing.value)}`);
    await session.type('\r');
    await expectSpoken(session, [wrapped.slice(0, 80), wrapped.slice(80), ...spokenRows('heightPrompt640', 5, 5)]);
  },

  // Each key goes to its owner: the program's are kept from the browser, the browser's are not
  // and change nothing on the grid.
  async keyOwners(session) {
    await expectScreen(session, 'widthPrompt');
    // WebKitGTK's driver shows the page no keydown of Shift+Tab (tabLeavesTheField has it).
    const shown = (key, modifiers) => session.page || !(key === 'Tab' && modifiers.includes('Shift'));
    await session.evaluate(watchKeys);
    const wrong = [];
    for (const [key, modifiers, owner] of keyOwners) {
      if (owner === 'browser') continue;
      await session.evaluate(() => window.keyOwners.splice(0));
      await session.press(key, ...modifiers);
      const seen = await session.evaluate((k) => window.keyOwners.filter((e) => e.key === k).pop(), key);
      if (!seen || seen.prevented !== (owner === 'program')) wrong.push(`${[...modifiers, key].join('+')}: ${JSON.stringify(seen)}`);
    }
    await session.press('Escape');
    await expectScreen(session, 'widthPrompt');
    for (const [key, modifiers, owner] of keyOwners) {
      if (owner !== 'browser' || !shown(key, modifiers)) continue;
      await session.evaluate(() => document.getElementById('input').focus());
      await session.evaluate(() => window.keyOwners.splice(0));
      await session.press(key, ...modifiers);
      const seen = await session.evaluate((k) => window.keyOwners.filter((e) => e.key === k).pop(), key);
      if (!seen || seen.prevented) wrong.push(`${[...modifiers, key].join('+')}: ${JSON.stringify(seen)}`);
    }
    if (wrong.length > 0) throw new Error(`keys with the wrong owner:\n  ${wrong.join('\n  ')}`);
    await expectScreen(session, 'widthPrompt');
  },

  // Tab and Shift+Tab move the focus out of the entry field and back.
  async tabLeavesTheField(session) {
    await expectScreen(session, 'widthPrompt');
    await session.press('Tab');
    const next = await settled(() => session.evaluate(() => document.activeElement.id || document.activeElement.textContent));
    if (next === 'input') throw new Error('Tab leaves the focus in the entry field');
    await session.press('Tab', 'Shift');
    const back = await settled(() => session.evaluate(() => document.activeElement.id));
    if (back !== 'input') throw new Error(`Shift+Tab focuses ${back}, not the entry field`);
    await expectScreen(session, 'widthPrompt');
  },

  // A paste is typed: a line break is Enter (CR LF one), other control characters are left out.
  async pasteIsTyped(session) {
    await expectScreen(session, 'widthPrompt');
    await session.evaluate(firePaste, '6\t4\x010\r\n48');
    await expectShown(session, withEntry(screens.heightPrompt640, '48'), 'with the height "48"');
    await session.evaluate(firePaste, '0\n');
    await expectScreen(session, 'result640By480');
    // A drop is typed the same way: "y", then 1920 and 1080.
    await session.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.getElementById('screen').dispatchEvent(
        new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, 'y1920\r1080\n');
    await expectScreen(session, 'result1920By1080');
  },

  // A copy of whole rows has no trailing blanks; Ctrl+V pastes it (the headless browser's own
  // clipboard).
  async copyAndPaste(session) {
    await expectScreen(session, 'widthPrompt');
    await session.evaluate(selectRows, 2, 4);
    await session.press('c', 'Control');
    const copied = await settled(() => session.evaluate(() => window.copied), (value) => value !== null);
    const rows = screens.widthPrompt.rows.slice(1, 4).map((row) => row.trimEnd()).join('\n');
    if (copied !== rows) throw new Error(`copied ${JSON.stringify(copied)}, not ${JSON.stringify(rows)}`);
    await session.evaluate(() => { window.getSelection().removeAllRanges(); document.getElementById('input').focus(); });
    await session.evaluate(selectRows, 2, 2);
    await session.press('c', 'Control');
    await settled(() => session.evaluate(() => window.copied), (value) => value !== null);
    await session.evaluate(() => { window.getSelection().removeAllRanges(); document.getElementById('input').focus(); });
    await session.press('v', 'Control');
    await expectShown(session, withEntry(screens.widthPrompt, screens.widthPrompt.rows[1]), 'with the title pasted');
  },

  // Nothing is dropped from a flood: a paste of 100,006 characters (8,334 cycles), then "5"
  // passed over at the question; 70,000 Backspaces and "5" in one task leave "5".
  async hugePasteLosesNothing(session) {
    await expectScreen(session, 'widthPrompt');
    await session.evaluate(firePaste, '1920\r1080\ry'.repeat(8333) + '1920\r1080\r');
    await session.type('5');
    await expectScreen(session, 'result1920By1080', 60);
    const spoken = await session.evaluate(readSpoken);
    if (spoken.log.length > 20) throw new Error(`the live region keeps ${spoken.log.length} lines`);
  },
  async keyBurstLosesNothing(session) {
    await expectScreen(session, 'widthPrompt');
    await session.evaluate(keyBurst, 'Backspace', 8, 70000);
    await expectShown(session, withEntry(screens.widthPrompt, '5'), 'with the entry "5"');
  },

  // Printed, the grid is black on white with the result line in it; the key line and the touch
  // keys are left out.
  async printed(session) {
    if (session.browserName !== 'chromium') throw new Skip('page.pdf() and the print media are Chromium\'s here');
    await session.type('640\r480\r');
    await expectScreen(session, 'result640By480');
    await session.page.emulateMediaType('print');
    const print = await session.evaluate(colours);
    if (contrast(print.grid, print.gridBackground) < 7 || print.keys !== 'none' || print.touch !== 'none') {
      throw new Error(`printed: ${JSON.stringify(print)}`);
    }
    const lines = pdfText(Buffer.from(await session.page.pdf({ format: 'A4' })));
    const result = screens.result640By480.rows[8];
    if (!lines.some((line) => line.trimEnd() === result.trimEnd())) {
      throw new Error(`the printed page lacks ${JSON.stringify(result)}: ${JSON.stringify(lines.slice(0, 30))}`);
    }
    const keyLine = await session.evaluate(() => document.getElementById('keys').textContent);
    const touchKeys = lines.filter((line) => /^(Esc|Break|Left)$/.test(line.trim()) || keyLine.includes(line.trim()) && line.trim().length > 20);
    if (touchKeys.length > 0) throw new Error(`the printed page holds ${JSON.stringify(touchKeys)}`);
  },

  // The page around the grid follows the colour scheme; the grid stays light grey on black.
  async colourScheme(session) {
    if (session.browserName !== 'chromium') throw new Skip('the colour scheme is set through CDP, Chromium\'s alone');
    await expectScreen(session, 'widthPrompt');
    const seen = {};
    for (const scheme of ['light', 'dark']) {
      await session.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      seen[scheme] = await session.evaluate(colours);
    }
    const { light, dark } = seen;
    const wrong = [];
    if (contrast(light.page, 'rgb(255, 255, 255)') > 1.2 || contrast(light.page, light.text) < 7) wrong.push('light');
    if (contrast(dark.page, 'rgb(0, 0, 0)') > 1.2 || contrast(dark.page, dark.text) < 7) wrong.push('dark');
    for (const scheme of [light, dark]) {
      if (scheme.grid !== 'rgb(170, 170, 170)' || scheme.gridBackground !== 'rgb(0, 0, 0)') wrong.push('the grid');
    }
    if (wrong.length > 0) throw new Error(`colour scheme wrong for ${wrong.join(', ')}: ${JSON.stringify(seen)}`);
  },

  // A phone: the grid fits 320 px, the result is read in the live region, and a whole cycle
  // goes by touch alone (the keyboard's text, the touch keys), "n" ending it.
  async phone320ByTouch(session) {
    const { tap, button } = await phoneCycle(session, 320, 640);
    await session.insertText('1920');
    await tap(button('Enter'));
    await session.insertText('1080');
    await tap(button('Enter'));
    await expectScreen(session, 'result1920By1080');
    await tap(button('n'));
    await expectEnded(session, 'ended1920By1080');
    const again = await session.evaluate(() => {
      const box = document.getElementById('again').getBoundingClientRect();
      return { width: box.width, height: box.height };
    });
    if (again.width < 44 || again.height < 44) throw new Error(`"Start it again" is ${JSON.stringify(again)}`);
  },
  async phone390ByTouch(session) {
    const { tap, button } = await phoneCycle(session, 390, 844);
    await session.insertText('12');
    await tap(button('Cancel'));
    await expectEnded(session, 'width12');
  },
};

// A case's page errors surface when the program is resumed after its last step, or a moment
// later: the case waits that moment before it counts them.
const SettleMilliseconds = 300;

async function runCase(browser, name) {
  const session = await browser.newSession(pagePath, { early: name === 'typeAheadWhileLoading' });
  let failure = null;
  let skipped = null;
  try {
    await cases[name](session);
  } catch (error) {
    if (error instanceof Skip) skipped = error.message;
    else failure = error.message;
  }
  if (skipped) {
    await session.close();
    return { skipped };
  }
  await new Promise((resolve) => setTimeout(resolve, SettleMilliseconds));
  await session.close();
  const errors = session.errors.length > 0 ? session.errors.join('\n  ') : null;
  return { failure: [failure, errors].filter(Boolean).join('\n  ') };
}

const browser = await launchBrowser(browserName);
let failed = 0;
try {
  // BRINDLEX_PAGE_CASES (names, comma-separated) runs only those.
  const only = process.env.BRINDLEX_PAGE_CASES?.split(',');
  for (const name of Object.keys(cases).filter((n) => !only || only.includes(n))) {
    const { failure, skipped } = await runCase(browser, name);
    if (skipped) {
      console.log(`skip   ${name}: ${skipped}`);
      continue;
    }
    console.log(`${failure ? 'FAILED' : 'ok    '} ${name}${failure ? `\n  ${failure}` : ''}`);
    if (failure) ++failed;
  }
  console.log(`${browserName} ${await browser.version()}: ${pagePath}`);
} finally {
  await browser.close();
}
console.log(failed === 0 ? 'every case passed' : `${failed} case(s) failed`);
process.exit(failed === 0 ? 0 : 1);
