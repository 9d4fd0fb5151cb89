// The calculator's page end to end in a real browser, opened from file://: every case in a
// fresh page, cell for cell against the screens the other end-to-end tests expect, and any page
// error, console error or request beyond the page fails the case. Between them the cases reach
// every place where the program suspends: the entry, the answer wait, the break and the fault.
//   node page_test.mjs <chromium|firefox|webkit> <page.html> <page_screens.json> <artefact folder>
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from './browsers.mjs';

const [browserName, pagePath, screensPath, artefacts] = process.argv.slice(2);
const screens = JSON.parse(readFileSync(screensPath, 'utf8'));

// Stops the case with what the page shows when it does not show `name`.
async function expectScreen(session, name) {
  const lines = await session.awaitScreen(screens[name]);
  if (lines.length > 0) throw new Error(`not the screen "${name}":\n  ${lines.join('\n  ')}`);
}

async function expectEnded(session, name) {
  await expectScreen(session, name);
  if (!(await session.ended())) throw new Error('the page does not say that the program ended');
}

async function expectRunning(session) {
  if (await session.ended()) throw new Error('the page says that the program ended');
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
};

// A case's page errors surface when the program is resumed after its last step, or a moment
// later: the case waits that moment before it counts them.
const SettleMilliseconds = 300;

async function runCase(browser, name) {
  const session = await browser.newSession(pagePath, { early: name === 'typeAheadWhileLoading' });
  let failure = null;
  try {
    await cases[name](session);
  } catch (error) {
    failure = error.message;
  }
  await new Promise((resolve) => setTimeout(resolve, SettleMilliseconds));
  await session.close();
  const errors = session.errors.length > 0 ? session.errors.join('\n  ') : null;
  return [failure, errors].filter(Boolean).join('\n  ');
}

const browser = await launchBrowser(browserName);
let failed = 0;
try {
  for (const name of Object.keys(cases)) {
    const failure = await runCase(browser, name);
    console.log(`${failure ? 'FAILED' : 'ok    '} ${name}${failure ? `\n  ${failure}` : ''}`);
    if (failure) ++failed;
  }
  console.log(`${browserName} ${await browser.version()}: ${pagePath}`);
} finally {
  await browser.close();
}
console.log(failed === 0 ? 'every case passed' : `${failed} case(s) failed`);
process.exit(failed === 0 ? 0 : 1);
