// Compares the map feature's fingerprints and cache file names with Node's
// crypto, and its projection and visible tiles with @mapbox/sphericalmercator
// (exact tile sets, integer and fractional zooms), through orvanta-probe,
// over generated cases.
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

// The reference's own projection, unrounded at every zoom: it rounds to whole
// pixels at integer zooms, so those are asked of a copy whose tiles are
// 2^-0.5 as large, at the zoom 0.5 higher (the same world size).
function exactPx(ll, zoom) {
  if (!Number.isInteger(zoom)) return merc.px(ll, zoom);
  return new SphericalMercator({ size: 256 * 2 ** (zoom - 0.5) }).px(ll, 0.5);
}
function llAt(px, zoom) {
  if (!Number.isInteger(zoom)) return merc.ll(px, zoom);
  return new SphericalMercator({ size: 256 * 2 ** (zoom - 0.5) }).ll(px, 0.5);
}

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
  // Integer and fractional zooms alike.
  const zoom = i % 2 === 0 ? Math.floor(random() * 19) : random() * 19;
  cases.push({ request: { op: 'mapProject', lat, lng, zoom }, expected: exactPx([lng, lat], zoom), near: 1e-6 });

  // A viewport at a display zoom (integer or fractional) and the tiles of a
  // tile zoom that cover it, as the reference's tile range gives them for
  // the viewport's corners.
  const displayZoom = i % 2 === 0 ? 3 + Math.floor(random() * 10) : 3 + random() * 10;
  const tileZoom = Math.floor(displayZoom) + (i % 3 === 0 ? 1 : 0);
  const width = 100 + Math.floor(random() * 900), height = 100 + Math.floor(random() * 700);
  const centre = [lng, Math.max(-60, Math.min(60, lat))];
  const scale = 2 ** (displayZoom - tileZoom);  // screen pixels per tile-zoom pixel
  const [cx, cy] = exactPx(centre, tileZoom);
  const left = cx - width / 2 / scale, right = cx + width / 2 / scale;
  const top = cy - height / 2 / scale, bottom = cy + height / 2 / scale;
  // The reference counts whole pixels (its right and bottom edges are
  // exclusive): an edge within two pixels of a tile border is ambiguous
  // between the two and is left out.
  const nearBorder = (v) => Math.abs(v - Math.round(v / 256) * 256) < 2;
  if ([left, right, top, bottom].some(nearBorder)) continue;
  const sw = llAt([left, bottom], tileZoom), ne = llAt([right, top], tileZoom);
  if (sw[0] < -180 || ne[0] > 180) continue;
  const range = merc.xyz([sw[0], sw[1], ne[0], ne[1]], tileZoom);
  const tiles = [];
  for (let x = range.minX; x <= range.maxX; ++x) for (let y = range.minY; y <= range.maxY; ++y) tiles.push([tileZoom, x, y]);
  tiles.sort((a, b) => a[1] - b[1] || a[2] - b[2]);
  cases.push({ request: { op: 'mapVisibleTiles', lat: centre[1], lng: centre[0], zoom: displayZoom, width, height, tileZoom },
    expected: tiles });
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
    ok = Math.abs(answer.result[0] - c.expected[0]) <= c.near &&
         Math.abs(answer.result[1] - c.expected[1]) <= c.near;
  } else if (ok) {
    ok = JSON.stringify(answer.result) === JSON.stringify(c.expected);
  }
  if (!ok && failed++ < 10) console.error('mismatch', JSON.stringify(c.request), JSON.stringify(answer), JSON.stringify(c.expected));
});
const passed = answers.length - failed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
