// The page's figures, printed (never a pass or a fail): its size and gzipped size; how long a
// browser takes from navigation to the first prompt against the same browser loading an empty
// page; the main thread's time while the program waits in the entry and at the question
// (Chromium's task metrics, beside an empty page's); key echo, from a keydown to the grid that
// shows its character; in Chromium, the first prompt in a fresh tab against an empty page's load
// there, and the memory of the tab's renderer with the page at the first prompt against an empty
// page's (the proportional set size of the browser's renderer processes, each in a browser of
// its own), beside the same page without its program (its last script, emscripten's, left out).
// Given more than one page, it measures them in turns, so that a busy machine weighs on each
// alike.
//   node page_bench.mjs <page.html> [<other page.html> ...] [chromium|firefox ...]
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../../tests/web/browsers.mjs';

const pagePaths = process.argv.slice(2).filter((argument) => argument.endsWith('.html'));
const browserNames = process.argv.slice(2).filter((argument) => !argument.endsWith('.html'));
const scratch = mkdtempSync(join(tmpdir(), 'brindlex-page-bench-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
// Each page, and the same page without its program: everything up to its last script.
const pages = pagePaths.map((path, index) => {
  const html = readFileSync(path, 'utf8');
  const shellPath = join(scratch, `shell-${index}.html`);
  writeFileSync(shellPath, `${html.slice(0, html.lastIndexOf('<script'))}</body></html>\n`);
  return { path, url: pathToFileURL(path).href, shellUrl: pathToFileURL(shellPath).href };
});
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
// which the grid first shows the width prompt and the start of the frame that draws it, and for each key, when it went down and when the
// grid changed after it (and the frame after that).
function watchGrid() {
  window.benchFirstPrompt = null;
  window.benchPromptFrame = null;
  window.benchEchoes = [];
  let pending = null;
  document.addEventListener('keydown', (event) => { pending = { down: event.timeStamp }; }, true);
  new MutationObserver(() => {
    const grid = document.getElementById('screen');
    if (!grid) return;
    if (window.benchFirstPrompt === null && grid.textContent.includes('Original image width ?')) {
      window.benchFirstPrompt = performance.now();
      requestAnimationFrame(() => { window.benchPromptFrame = performance.now(); });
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

async function navigationTimes(browser, pageUrl) {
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

// When a page was first painted with text in it, from navigation start.
async function firstPaint(page) {
  const isPainted = () => performance.getEntriesByType('paint').some((e) => e.name === 'first-contentful-paint');
  await untilTrue(page, isPainted);
  return page.evaluate(() => performance.getEntriesByType('paint')
    .find((e) => e.name === 'first-contentful-paint').startTime);
}

// Each load in a tab of its own, opened for it: the page's first prompt (in its document) and its
// frame, its first paint, and the empty page's load, from navigation start.
async function freshTabTimes(browser) {
  const prompt = pages.map(() => []);
  const painted = pages.map(() => []);
  const framed = pages.map(() => []);
  const empty = [];
  const script = [];
  const wasm = [];
  const text = [];
  for (let i = 0; i < Loads; ++i) {
    const textPage = await browser.newPage();
    await textPage.goto(pathToFileURL(textPath).href, { waitUntil: 'load' });
    text.push(await firstPaint(textPage));
    await textPage.close();
    for (const [path, times] of [[scriptPath, script], [wasmPath, wasm]]) {
      const other = await browser.newPage();
      await other.goto(pathToFileURL(path).href, { waitUntil: 'load' });
      await untilTrue(other, () => window.benchDone !== undefined);
      times.push(await other.evaluate(() => window.benchDone));
      await other.close();
    }
    for (const [index, { url }] of pages.entries()) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(watchGrid);
      await page.goto(url, { waitUntil: 'load' });
      await untilTrue(page, () => window.benchFirstPrompt !== null);
      prompt[index].push(await page.evaluate(() => window.benchFirstPrompt));
      painted[index].push(await firstPaint(page));
      await untilTrue(page, () => window.benchPromptFrame !== null);
      framed[index].push(await page.evaluate(() => window.benchPromptFrame));
      await page.close();
    }
    const page = await browser.newPage();
    await page.goto(emptyUrl, { waitUntil: 'load' });
    empty.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await page.close();
  }
  return { prompt: prompt.map(median), painted: painted.map(median), framed: framed.map(median), empty: median(empty), script: median(script), wasm: median(wasm),
    text: median(text) };
}

// The memory (KiB) of every renderer process under the browser's: its proportional set size, and
// of that its private dirty memory, what the renderer itself wrote (its heaps, the WebAssembly
// memory, compiled code, its drawing). The rest is mostly the browser's own code and data files
// as mapped and read, shared by every process that reads them: a page that reaches a part of the
// browser no other process has used (its WebAssembly compilers, say) pays for that part's pages
// in full, a second tab of it shares them.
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
  const total = { pss: 0, dirty: 0 };
  const visit = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        if (readFileSync(`/proc/${child}/cmdline`, 'utf8').includes('--type=renderer')) {
          const rollup = readFileSync(`/proc/${child}/smaps_rollup`, 'utf8');
          total.pss += Number(rollup.match(/^Pss:\s+(\d+)/m)[1]);
          total.dirty += Number(rollup.match(/^Private_Dirty:\s+(\d+)/m)[1]);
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
// Beside it, the page's JavaScript heap in use (Chromium's JSHeapUsedSize) and its DOM nodes.
async function tabMemory(url, ready) {
  const { browser, close } = await launchBrowser('chromium');
  try {
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    if (ready) await untilTrue(page, ready);
    await sleep(2000);
    const wasm = await page.evaluate(() => (typeof wasmMemory === 'undefined' ? 0 : wasmMemory.buffer.byteLength));
    const metrics = await page.metrics();
    const { pss, dirty } = rendererMemory(browser.process().pid);
    return { kib: pss, dirty, wasm, heap: metrics.JSHeapUsedSize / 1024,
      nodes: metrics.Nodes };
  } finally {
    await close();
  }
}

const MemoryBrowsers = 7;

async function memoryCosts() {
  const runs = { page: pages.map(() => []), shell: pages.map(() => []), empty: [], wasm: [], text: [] };
  const wasm = [];
  for (let i = 0; i < MemoryBrowsers; ++i) {
    for (const [index, { url, shellUrl }] of pages.entries()) {
      const page = await tabMemory(url, () => document.getElementById('screen').textContent.includes('width ?'));
      wasm[index] = page.wasm;
      runs.page[index].push(page);
      runs.shell[index].push(await tabMemory(shellUrl));
    }
    runs.empty.push(await tabMemory(emptyUrl));
    runs.wasm.push(await tabMemory(pathToFileURL(wasmPath).href, () => window.benchDone !== undefined));
    runs.text.push(await tabMemory(pathToFileURL(textPath).href));
  }
  const medians = (list) => ({ kib: median(list.map((run) => run.kib)), dirty: median(list.map((run) => run.dirty)),
    heap: median(list.map((run) => run.heap)),
    nodes: median(list.map((run) => run.nodes)) });
  return { page: runs.page.map(medians), shell: runs.shell.map(medians), empty: medians(runs.empty),
    smallest: medians(runs.wasm), text: medians(runs.text), wasm };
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

async function idleCosts(browser, pageUrl) {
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

async function keyEcho(browser, pageUrl) {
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

const mib = (kib) => `${kib >= 0 ? '+' : ''}${(kib / 1024).toFixed(1)} MiB`;
const overEmpty = (memory, empty) => `${mib(memory.kib - empty.kib)} (private dirty ` +
  `${mib(memory.dirty - empty.dirty)}, JavaScript heap ` +
  `${mib(memory.heap - empty.heap)}, ${memory.nodes - empty.nodes} more DOM nodes)`;

for (const { path } of pages) {
  const page = readFileSync(path);
  console.log(`page: ${path}`);
  console.log(`  size ${page.length} bytes, gzip -9 ${gzipSync(page, { level: 9 }).length} bytes`);
}
for (const name of browserNames.length > 0 ? browserNames : ['chromium', 'firefox']) {
  const { browser, close } = await launchBrowser(name);
  try {
    console.log(`${name} (${await browser.version()}):`);
    for (const { path, url } of pages) {
      const navigation = await navigationTimes(browser, url);
      console.log(`  ${path}: navigation to the first prompt ${ms(navigation.prompt)}, to an empty page's ` +
                  `load ${ms(navigation.empty)}: ratio ${(navigation.prompt / navigation.empty).toFixed(2)}` +
                  ` (medians of ${Loads})`);
    }
    if (name === 'chromium') {
      const fresh = await freshTabTimes(browser);
      console.log(`  in a fresh tab (medians of ${Loads}): an empty page's load ${ms(fresh.empty)}; ` +
                  `a page's first line of script runs at ${ms(fresh.script)}, the smallest WebAssembly ` +
                  `module has started at ${ms(fresh.wasm)}, a page of 25 rows of text is first painted ` +
                  `at ${ms(fresh.text)}`);
      for (const [index, { path }] of pages.entries()) {
        console.log(`    ${path}: the first prompt ${ms(fresh.prompt[index])}: ratio ` +
                    `${(fresh.prompt[index] / fresh.empty).toFixed(2)}; its frame begins at ` +
                    `${ms(fresh.framed[index])}; the page first painted (any text) at ${ms(fresh.painted[index])}`);
      }
      const memory = await memoryCosts();
      console.log(`  renderers' memory (PSS, medians of ${MemoryBrowsers} browsers with one tab each): with an ` +
                  `empty page ${(memory.empty.kib / 1024).toFixed(1)} MiB (private dirty ` +
                  `${(memory.empty.dirty / 1024).toFixed(1)} MiB, JavaScript heap ` +
                  `${(memory.empty.heap / 1024).toFixed(1)} MiB, ${memory.empty.nodes} DOM nodes); over it, ` +
                  `the smallest WebAssembly module ${overEmpty(memory.smallest, memory.empty)}, 25 rows of ` +
                  `text in the monospace font ${overEmpty(memory.text, memory.empty)}`);
      for (const [index, { path }] of pages.entries()) {
        console.log(`    ${path}: at the first prompt ${overEmpty(memory.page[index], memory.empty)}, ` +
                    `without its program ${overEmpty(memory.shell[index], memory.empty)}; the WebAssembly ` +
                    `memory ${(memory.wasm[index] / 1048576).toFixed(2)} MiB`);
      }
      for (const { path, url } of pages) {
        const idle = await idleCosts(browser, url);
        console.log(`  ${path}: main-thread time while waiting (per second, over ${IdleSeconds} s): entry ` +
                    `${ms(idle.entry)}, question ${ms(idle.question)}, an empty page ${ms(idle.blank)}`);
      }
    }
    for (const { path, url } of pages) {
      const echo = await keyEcho(browser, url);
      console.log(`  ${path}: key echo (median of ${EchoKeys}): grid changed ${ms(echo.shown)} after the ` +
                  `keydown, next frame ${ms(echo.frame)}`);
    }
  } finally {
    await close();
  }
}
