// Live comparison of glyph ranges: Open Sans ranges made by three encoders
// (tiny-sdf written with pbf, fontnik, and the two combined by
// glyph-pbf-composite, first stack winning) are decoded by orvanta-probe
// ("glyph.decode") and by pbf, and must agree glyph for glyph; a body holding
// both stacks decodes as the composite does. Packing ("glyph.pack") must put
// every bitmap unchanged at its place, apart from the others, in an image no
// larger than 2048 x 2048; range URLs ("glyph.url") must encode font stacks
// as encodeURIComponent does, commas kept.
// Usage: node label_glyph_oracle.mjs <probe>
import { createRequire } from 'node:module';
import { runProbe, seededRandom } from './tiles_probe.mjs';
import { encodeRange, fontBytes, openSansAvailable, openSansGlyphs, openSansRange, readRange } from './label_glyph_ranges.mjs';

const require = createRequire(import.meta.url);
const fontnik = require('fontnik');
const composite = require('@mapbox/glyph-pbf-composite');

const probe = process.argv[2];
if (!openSansAvailable) {
  console.error('fonts-open-sans is not installed (scripts/setup installs it)');
  process.exit(1);
}

const fontnikRange = (start) =>
  new Promise((resolve, reject) =>
    fontnik.range({ font: fontBytes(), start, end: start + 255 }, (error, data) => (error ? reject(error) : resolve(Buffer.from(data)))));

function comparable(glyph) {
  return {
    id: glyph.id, width: glyph.width, height: glyph.height, left: glyph.left, top: glyph.top, advance: glyph.advance,
    bitmap: glyph.bitmap ? Buffer.from(glyph.bitmap).toString('base64') : null,
  };
}

// First glyph of each code point, as the decoder keeps them.
function firstOfEach(glyphs) {
  const seen = new Set();
  return glyphs.filter((g) => !seen.has(g.id) && seen.add(g.id));
}

const bodies = [];
for (const start of [0, 256]) {
  bodies.push({ name: `tiny-sdf ${start}`, start, body: openSansRange(start) });
  bodies.push({ name: `fontnik ${start}`, start, body: await fontnikRange(start) });
}
// Second stack: a narrower face for half the code points, to see who wins.
const half = openSansGlyphs(0).filter((g) => g.id % 2 === 0).map((g) => ({ ...g, advance: g.advance + 1 }));
const second = encodeRange('Second', 0, half);
bodies.push({ name: 'composite', start: 0, body: composite.combine([second, openSansRange(0)]), both: Buffer.concat([second, openSansRange(0)]) });

const requests = [];
for (const b of bodies) {
  requests.push({ op: 'glyph.decode', base64: b.body.toString('base64') });
  requests.push({ op: 'glyph.pack', base64: b.body.toString('base64'), start: b.start, alpha: true });
  if (b.both) requests.push({ op: 'glyph.decode', base64: b.both.toString('base64') });
}
const random = seededRandom(43);
const pieces = ['Open Sans', 'Regular', ',', ' ', 'Noto', 'Arial Unicode MS', '&', '?', '#', '/', '%', '+', "'", '(', ')',
  '!', '*', '~', 'Vazirmatn', 'وزیر', 'ß', '東京', '😀', '-', '_', '.'];
const stacks = [];
for (let i = 0; i < 200; i++) {
  let s = '';
  const n = 1 + Math.floor(random() * 5);
  for (let k = 0; k < n; k++) s += pieces[Math.floor(random() * pieces.length)];
  stacks.push(s);
  requests.push({ op: 'glyph.url', template: 'https://g.example/{fontstack}/{range}.pbf?x={range}', fontStack: s, start: 256 * (i % 5) });
}
const answers = runProbe(probe, requests);

let failures = 0;
const fail = (message) => {
  failures++;
  console.error(message);
};
let next = 0;
for (const b of bodies) {
  const decoded = answers[next++];
  const packed = answers[next++];
  const expected = firstOfEach(readRange(b.body)).map(comparable);
  if (!decoded.ok) {
    fail(`${b.name}: decode failed: ${decoded.error}`);
  } else {
    const ours = decoded.result.glyphs.map(({ hasBitmap, ...g }) => g);
    if (JSON.stringify(ours) !== JSON.stringify(expected)) {
      const i = ours.findIndex((g, k) => JSON.stringify(g) !== JSON.stringify(expected[k]));
      fail(`${b.name}: glyph ${i} differs: ours ${JSON.stringify(ours[i]).slice(0, 200)} theirs ${JSON.stringify(expected[i]).slice(0, 200)}`);
    } else {
      console.log(`${b.name}: ${ours.length} glyphs identical`);
    }
  }
  if (b.both) {
    const both = answers[next++];
    const byId = (list) => JSON.stringify([...list].sort((x, y) => x.id - y.id));
    const ours = both.ok ? both.result.glyphs.map(({ hasBitmap, ...g }) => g) : [];
    if (!both.ok || byId(ours) !== byId(expected)) fail(`${b.name}: a body of both stacks does not decode as the composite`);
    else console.log(`${b.name}: both stacks in one body decode as the composite (${ours.length} glyphs)`);
  }
  if (!packed.ok) {
    fail(`${b.name}: pack failed: ${packed.error}`);
    continue;
  }
  const { width, height } = packed.result;
  const alpha = Buffer.from(packed.result.alpha, 'base64');
  if (width > 2048 || height > 2048 || alpha.length !== width * height) fail(`${b.name}: image ${width} x ${height}`);
  const bitmaps = new Map(firstOfEach(readRange(b.body)).map((g) => [g.id, g]));
  const covered = new Uint8Array(width * height);
  let checked = 0;
  for (const place of packed.result.glyphs) {
    if (!place.hasBitmap) continue;
    const g = bitmaps.get(place.id);
    const w = g.width + 6;
    for (let r = 0; r < g.height + 6; r++) {
      for (let c = 0; c < w; c++) {
        const at = (place.y + r) * width + place.x + c;
        if (covered[at]) fail(`${b.name}: glyph ${place.id} overlaps another at ${place.x + c}, ${place.y + r}`);
        covered[at] = 1;
        if (alpha[at] !== g.bitmap[r * w + c]) {
          fail(`${b.name}: glyph ${place.id} pixel ${c}, ${r} differs`);
          r = g.height + 6;
          break;
        }
      }
    }
    checked++;
  }
  console.log(`${b.name}: ${checked} bitmaps in a ${width} x ${height} image`);
}
stacks.forEach((s, i) => {
  const answer = answers[next++];
  const start = 256 * (i % 5);
  const range = `${start}-${start + 255}`;
  const expected = `https://g.example/${encodeURIComponent(s).replaceAll('%2C', ',')}/${range}.pbf?x=${range}`;
  if (!answer.ok || answer.result !== expected) fail(`glyph.url ${JSON.stringify(s)}: ${JSON.stringify(answer)} vs ${expected}`);
});
console.log(`${stacks.length} range URLs compared`);
if (failures) {
  console.error(`${failures} differences`);
  process.exit(1);
}
