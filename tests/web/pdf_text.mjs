// The text of a PDF that Chromium prints, enough for a test to look for a line in it: every
// Flate stream inflated, each font's ToUnicode map read, and the strings shown by Tj and TJ in
// the content streams mapped through the map of the font in use. Not a general PDF reader.
import { inflateSync } from 'node:zlib';

function objects(pdf) {
  const found = new Map();
  const text = pdf.toString('latin1');
  const pattern = /(\d+) 0 obj([\s\S]*?)endobj/g;
  for (let match; (match = pattern.exec(text));) {
    const body = match[2];
    let stream = null;
    const start = body.indexOf('stream');
    if (start >= 0) {
      const from = match.index + match[0].indexOf('stream') + 'stream'.length;
      const begin = text[from] === '\r' ? from + 2 : from + 1;
      const end = text.indexOf('endstream', begin);
      const raw = pdf.subarray(begin, end);
      try {
        stream = /FlateDecode/.test(body.slice(0, start)) ? inflateSync(raw).toString('latin1') : raw.toString('latin1');
      } catch {
        stream = null;
      }
    }
    found.set(match[1], { dictionary: start >= 0 ? body.slice(0, start) : body, stream });
  }
  return found;
}

// A ToUnicode CMap: glyph code (hex) to text.
function unicodeMap(cmap) {
  const map = new Map();
  const utf16 = (hex) => String.fromCharCode(...hex.match(/.{4}/g).map((unit) => parseInt(unit, 16)));
  for (const [, body] of cmap.matchAll(/beginbfchar([\s\S]*?)endbfchar/g)) {
    for (const [, code, text] of body.matchAll(/<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>/g)) map.set(code.toLowerCase(), utf16(text));
  }
  for (const [, body] of cmap.matchAll(/beginbfrange([\s\S]*?)endbfrange/g)) {
    for (const [, low, high, text] of body.matchAll(/<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>\s*<([0-9a-fA-F]+)>/g)) {
      const width = low.length;
      for (let code = parseInt(low, 16), i = 0; code <= parseInt(high, 16); ++code, ++i) {
        const first = parseInt(text, 16) + i;
        map.set(code.toString(16).padStart(width, '0'), String.fromCharCode(first));
      }
    }
  }
  return map;
}

// The lines of text the PDF shows, in the order drawn (one per Tj/TJ run).
export function pdfText(pdf) {
  const all = objects(pdf);
  const fonts = new Map();  // resource name to the font's map
  for (const { dictionary } of all.values()) {
    for (const [, name, id] of dictionary.matchAll(/\/(F\d+|f\d+|[A-Za-z]+\d*)\s+(\d+) 0 R/g)) {
      const font = all.get(id);
      const toUnicode = font?.dictionary.match(/\/ToUnicode\s+(\d+) 0 R/);
      const cmap = toUnicode && all.get(toUnicode[1])?.stream;
      if (cmap) fonts.set(name, unicodeMap(cmap));
    }
  }
  const lines = [];
  for (const { stream } of all.values()) {
    if (!stream || !/\bTf\b/.test(stream)) continue;
    let font = null;
    for (const [, name, run] of stream.matchAll(/\/(\S+)\s+[\d.]+\s+Tf|(\[[^\]]*\]\s*TJ|<[0-9a-fA-F]*>\s*Tj)/g)) {
      if (name) {
        font = fonts.get(name) ?? null;
        continue;
      }
      if (!font) continue;
      let line = '';
      for (const [, hex] of run.matchAll(/<([0-9a-fA-F]*)>/g)) {
        const width = [...font.keys()][0]?.length ?? 4;
        for (let at = 0; at < hex.length; at += width) line += font.get(hex.slice(at, at + width).toLowerCase()) ?? '';
      }
      lines.push(line);
    }
  }
  return lines;
}
