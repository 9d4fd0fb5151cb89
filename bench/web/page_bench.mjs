// The page's figures, printed (never a pass or a fail): its size and gzipped size; how long a
// browser takes from navigation to the first prompt against the same browser loading an empty
// page; the main thread's time while the program waits in the entry and at the question
// (Chromium's task metrics, beside an empty page's); key echo, from a keydown to the grid that
// shows its character; in Chromium, the first prompt in a fresh tab against an empty page's load
// there, and the memory of the tab's renderer with the page at the first prompt against an empty
// page's (the proportional set size of the browser's renderer processes, each in a browser of
// its own).
//   node page_bench.mjs <page.html> [chromium|firefox ...]
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../../tests/web/browsers.mjs';

const [pagePath, ...browserNames] = process.argv.slice(2);
const pageUrl = pathToFileURL(pagePath).href;
const scratch = mkdtempSync(join(tmpdir(), 'brindlex-page-bench-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const emptyPath = join(scratch, 'empty.html');
writeFileSync(emptyPath, '<!doctype html><html><head><meta charset="utf-8"><title>empty</title></head><body></body></html>\n');
const emptyUrl = pathToFileURL(emptyPath).href;
// Two more empty pages, to tell what a fresh tab's first prompt pays for: one that runs a line of
// script, one that also compiles and starts the smallest WebAssembly module.
const scriptPath = join(scratch, 'script.html');
writeFileSync(scriptPath, '<!doctype html><html><head><meta charset="utf-8"><title>script</title></head><body><script>window.benchDone = performance.now();</script></body></html>\n');
const wasmPath = join(scratch, 'wasm.html');
writeFileSync(wasmPath, '<!doctype html><html><head><meta charset="utf-8"><title>wasm</title></head><body><script>' +
  'WebAssembly.instantiate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])).then(() => { window.benchDone = performance.now(); });' +
  '</script></body></html>\n');
// And one that shows 25 rows of 80 characters in the monospace font, as text without script.
const textPath = join(scratch, 'text.html');
writeFileSync(textPath, '<!doctype html><html><head><meta charset="utf-8"><title>text</title></head><body><pre>' +
  `${'an imperfect Brindlex calculator by Mivad'.padEnd(80)}\n`.repeat(25) + '</pre></body></html>\n');

const Loads = 15;
const IdleSeconds = 5;
const EchoKeys = 40;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(1)} ms`;
const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Installed in every document before its own scripts: the moment (from navigation start) at
// which the grid first shows the width prompt, and for each key, when it went down and when the
// grid changed after it (and the frame after that).
function watchGrid() {
  window.benchFirstPrompt = null;
  window.benchEchoes = [];
  let pending = null;
  document.addEventListener('keydown', (event) => { pending = { down: event.timeStamp }; }, true);
  new MutationObserver(() => {
    const grid = document.getElementById('screen');
    if (!grid) return;
    if (window.benchFirstPrompt === null && grid.textContent.includes('Original image width ?')) {
      window.benchFirstPrompt = performance.now();
    }
    if (pending) {
      const echo = pending;
      pending = null;
      echo.shown = performance.now();
      window.benchEchoes.push(echo);
      requestAnimationFrame(() => { echo.frame = performance.now(); });
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

async function untilTrue(page, test, ...args) {
  for (let tries = 0; tries < 1000; ++tries) {
    if (await page.evaluate(test, ...args)) return;
    await sleep(10);
  }
  throw new Error('the page never got there');
}

async function navigationTimes(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchGrid);
  const prompt = [];
  const empty = [];
  for (let i = 0; i < Loads; ++i) {
    await page.goto(pageUrl, { waitUntil: 'load' });
    await untilTrue(page, () => window.benchFirstPrompt !== null);
    prompt.push(await page.evaluate(() => window.benchFirstPrompt));
    await page.goto(emptyUrl, { waitUntil: 'load' });
    empty.push(await page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      return navigation.loadEventEnd;
    }));
  }
  await page.close();
  return { prompt: median(prompt), empty: median(empty) };
}

// Each load in a tab of its own, opened for it: the page's first prompt and the empty page's
// load, from navigation start.
async function freshTabTimes(browser) {
  const prompt = [];
  const empty = [];
  const script = [];
  const wasm = [];
  const text = [];
  for (let i = 0; i < Loads; ++i) {
    const textPage = await browser.newPage();
    await textPage.goto(pathToFileURL(textPath).href, { waitUntil: 'load' });
    await untilTrue(textPage, () => performance.getEntriesByType('paint').some((e) => e.name === 'first-contentful-paint'));
    text.push(await textPage.evaluate(() => performance.getEntriesByType('paint')
      .find((e) => e.name === 'first-contentful-paint').startTime));
    await textPage.close();
    for (const [path, times] of [[scriptPath, script], [wasmPath, wasm]]) {
      const other = await browser.newPage();
      await other.goto(pathToFileURL(path).href, { waitUntil: 'load' });
      await untilTrue(other, () => window.benchDone !== undefined);
      times.push(await other.evaluate(() => window.benchDone));
      await other.close();
    }
    let page = await browser.newPage();
    await page.evaluateOnNewDocument(watchGrid);
    await page.goto(pageUrl, { waitUntil: 'load' });
    await untilTrue(page, () => window.benchFirstPrompt !== null);
    prompt.push(await page.evaluate(() => window.benchFirstPrompt));
    await page.close();
    page = await browser.newPage();
    await page.goto(emptyUrl, { waitUntil: 'load' });
    empty.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await page.close();
  }
  return { prompt: median(prompt), empty: median(empty), script: median(script), wasm: median(wasm),
    text: median(text) };
}

// The proportional set size (KiB) of every renderer process under the browser's.
function rendererMemory(browserPid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const visit = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        if (readFileSync(`/proc/${child}/cmdline`, 'utf8').includes('--type=renderer')) {
          total += Number(readFileSync(`/proc/${child}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+)/m)[1]);
        }
      } catch {
        // gone meanwhile
      }
      visit(child);
    }
  };
  visit(browserPid);
  return total;
}

// The renderers' memory with one tab at `url`, in a browser of its own, once it has settled.
async function tabMemory(url, ready) {
  const { browser, close } = await launchBrowser('chromium');
  try {
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    if (ready) await untilTrue(page, ready);
    await sleep(2000);
    const wasm = await page.evaluate(() => (typeof wasmMemory === 'undefined' ? 0 : wasmMemory.buffer.byteLength));
    return { kib: rendererMemory(browser.process().pid), wasm };
  } finally {
    await close();
  }
}

async function memoryCosts() {
  const runs = { page: [], empty: [], wasm: [], text: [] };
  let wasm = 0;
  for (let i = 0; i < 5; ++i) {
    const page = await tabMemory(pageUrl, () => document.getElementById('screen').textContent.includes('width ?'));
    wasm = page.wasm;
    runs.page.push(page.kib);
    runs.empty.push((await tabMemory(emptyUrl)).kib);
    runs.wasm.push((await tabMemory(pathToFileURL(wasmPath).href, () => window.benchDone !== undefined)).kib);
    runs.text.push((await tabMemory(pathToFileURL(textPath).href)).kib);
  }
  return { page: median(runs.page), empty: median(runs.empty), smallest: median(runs.wasm),
    text: median(runs.text), wasm };
}

// Main-thread time (Chromium's TaskDuration) per second over IdleSeconds, on a page as it stands,
// once what its last step started has settled.
async function taskTimePerSecond(page) {
  await sleep(1000);
  const before = (await page.metrics()).TaskDuration;
  await sleep(IdleSeconds * 1000);
  const after = (await page.metrics()).TaskDuration;
  return ((after - before) * 1000) / IdleSeconds;
}

async function idleCosts(browser) {
  const empty = await browser.newPage();
  await empty.goto(emptyUrl, { waitUntil: 'load' });
  const page = await browser.newPage();
  await page.goto(pageUrl, { waitUntil: 'load' });
  await untilTrue(page, () => document.getElementById('screen').textContent.includes('width ?'));
  await page.bringToFront();
  const entry = await taskTimePerSecond(page);
  await page.keyboard.type('640');
  await page.keyboard.press('Enter');
  await page.keyboard.type('480');
  await page.keyboard.press('Enter');
  await untilTrue(page, () => document.getElementById('screen').textContent.includes('Start again'));
  const question = await taskTimePerSecond(page);
  await empty.bringToFront();
  const blank = await taskTimePerSecond(empty);
  await page.close();
  await empty.close();
  return { entry, question, blank };
}

async function keyEcho(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchGrid);
  await page.goto(pageUrl, { waitUntil: 'load' });
  await page.bringToFront();
  await untilTrue(page, () => window.benchFirstPrompt !== null);
  for (let i = 0; i < EchoKeys; ++i) {
    // Typed and erased again, so that the entry never grows.
    await page.keyboard.press(i % 2 === 0 ? '7' : 'Backspace');
    await untilTrue(page, (count) => window.benchEchoes.length > count, i);
  }
  await sleep(100);
  const echoes = await page.evaluate(() => window.benchEchoes);
  await page.close();
  return { shown: median(echoes.map((e) => e.shown - e.down)),
    frame: median(echoes.filter((e) => e.frame !== undefined).map((e) => e.frame - e.down)) };
}

const page = readFileSync(pagePath);
console.log(`page: ${pagePath}`);
console.log(`  size ${page.length} bytes, gzip -9 ${gzipSync(page, { level: 9 }).length} bytes`);
for (const name of browserNames.length > 0 ? browserNames : ['chromium', 'firefox']) {
  const { browser, close } = await launchBrowser(name);
  try {
    console.log(`${name} (${await browser.version()}):`);
    const navigation = await navigationTimes(browser);
    console.log(`  navigation to the first prompt ${ms(navigation.prompt)}, to an empty page's ` +
                `load ${ms(navigation.empty)}: ratio ${(navigation.prompt / navigation.empty).toFixed(2)}` +
                ` (medians of ${Loads})`);
    if (name === 'chromium') {
      const fresh = await freshTabTimes(browser);
      console.log(`  in a fresh tab: the first prompt ${ms(fresh.prompt)}, an empty page's load ` +
                  `${ms(fresh.empty)}: ratio ${(fresh.prompt / fresh.empty).toFixed(2)} (medians of ${Loads}); ` +
                  `a page's first line of script runs at ${ms(fresh.script)}, the smallest WebAssembly ` +
                  `module has started at ${ms(fresh.wasm)}, a page of 25 rows of text is first painted ` +
                  `at ${ms(fresh.text)}`);
      const memory = await memoryCosts();
      console.log(`  renderers' memory (PSS, medians of 5 browsers): with the page ` +
                  `${(memory.page / 1024).toFixed(1)} MiB, with an empty page ${(memory.empty / 1024).toFixed(1)} MiB: ` +
                  `+${((memory.page - memory.empty) / 1024).toFixed(1)} MiB; the WebAssembly memory ` +
                  `${(memory.wasm / 1048576).toFixed(2)} MiB; with the smallest WebAssembly module ` +
                  `+${((memory.smallest - memory.empty) / 1024).toFixed(1)} MiB, with 25 rows of text ` +
                  `in the monospace font +${((memory.text - memory.empty) / 1024).toFixed(1)} MiB`);
      const idle = await idleCosts(browser);
      console.log(`  main-thread time while waiting (per second, over ${IdleSeconds} s): entry ` +
                  `${ms(idle.entry)}, question ${ms(idle.question)}, an empty page ${ms(idle.blank)}`);
    }
    const echo = await keyEcho(browser);
    console.log(`  key echo (median of ${EchoKeys}): grid changed ${ms(echo.shown)} after the ` +
                `keydown, next frame ${ms(echo.frame)}`);
  } finally {
    await close();
  }
}
