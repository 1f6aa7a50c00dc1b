// Compares the map feature's fingerprints and cache file names with Node's
// crypto, and its projection and visible tiles with @mapbox/sphericalmercator,
// through orvanta-probe, over generated cases.
// Usage: node map_oracle.js <probe path> [cases]
'use strict';
const { ProbeError, runProbe } = require('./probe_process');
const crypto = require('crypto');
const SphericalMercator = require('@mapbox/sphericalmercator');

const probe = process.argv[2];
const caseCount = Number(process.argv[3] || 2000);
if (!probe) {
  console.error('usage: node map_oracle.js <probe path> [cases]');
  process.exit(2);
}

let seed = 0x6d61702e;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let r = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
  return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const merc = new SphericalMercator({ size: 256 });

const cases = [];
const pieces = ['a', 'ü', 'ایران', '|', 'https://m.example/t/{z}.pbf?key=x', ' ', '\u200c', '😀', '0f'];
for (let i = 0; i < caseCount; ++i) {
  let text = '';
  const n = Math.floor(random() * 8);
  for (let k = 0; k < n; ++k) text += pick(pieces);
  cases.push({ request: { op: 'mapFingerprint', text }, expected: crypto.createHash('sha256').update(text, 'utf8').digest('hex') });
  cases.push({ request: { op: 'mapCacheFileName', key: text },
    expected: crypto.createHash('sha256').update(text, 'utf8').digest('hex') + '.tile' });
  const lat = (random() * 2 - 1) * 85;
  const lng = (random() * 2 - 1) * 179.9;
  const zoom = Math.floor(random() * 19);
  cases.push({ request: { op: 'mapProject', lat, lng, zoom }, expected: merc.px([lng, lat], zoom), near: 1e-6 });
  // A viewport whose corners stay inside the world: the reference's bbox
  // covers the same tiles as the visible set.
  const width = 100 + Math.floor(random() * 900), height = 100 + Math.floor(random() * 700);
  const tileZoom = 3 + Math.floor(random() * 10);
  const [cx, cy] = merc.px([lng, Math.max(-60, Math.min(60, lat))], tileZoom);
  const sw = merc.ll([cx - width / 2, cy + height / 2], tileZoom);
  const ne = merc.ll([cx + width / 2, cy - height / 2], tileZoom);
  if (sw[0] < -180 || ne[0] > 180) continue;
  const range = merc.xyz([sw[0], sw[1], ne[0], ne[1]], tileZoom);
  const tiles = [];
  for (let x = range.minX; x <= range.maxX; ++x) for (let y = range.minY; y <= range.maxY; ++y) tiles.push([tileZoom, x, y]);
  tiles.sort((a, b) => a[1] - b[1] || a[2] - b[2]);
  const center = merc.ll([cx, cy], tileZoom);
  cases.push({ request: { op: 'mapVisibleTiles', lat: center[1], lng: center[0], zoom: tileZoom, width, height, tileZoom },
    expected: tiles, edge: true });
}

let answers;
try {
  answers = runProbe(probe, cases.map((c) => c.request));
} catch (e) {
  if (!(e instanceof ProbeError)) throw e;
  console.error(`oracle failed: ${e.message}`);
  process.exit(1);
}
let failed = 0;
answers.forEach((answer, i) => {
  const c = cases[i];
  let ok = answer.ok;
  if (ok && c.near) {
    // The reference rounds pixels to integers.
    ok = Math.abs(answer.result[0] - c.expected[0]) <= 0.5 + c.near &&
         Math.abs(answer.result[1] - c.expected[1]) <= 0.5 + c.near;
  } else if (ok && c.edge) {
    // A viewport edge that falls exactly on a tile border may count the next
    // tile on one side only; every reference tile must be there.
    const got = new Set(answer.result.map((t) => t.join('/')));
    ok = c.expected.every((t) => got.has(t.join('/'))) && answer.result.length <= c.expected.length + 2 * (c.expected.length ** 0.5 + 1);
  } else if (ok) {
    ok = JSON.stringify(answer.result) === JSON.stringify(c.expected);
  }
  if (!ok && failed++ < 10) console.error('mismatch', JSON.stringify(c.request), JSON.stringify(answer), JSON.stringify(c.expected));
});
const passed = answers.length - failed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
