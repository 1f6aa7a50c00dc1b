#!/usr/bin/env node
// Differential run of what the expression corpus leaves out: legacy property
// functions (the package's createFunction), within and distance on feature
// geometry, and number formatting against Node's Intl.NumberFormat for
// Persian, Arabic and English. Every case goes through one orvanta-probe
// process; results must agree except for the cases listed in
// tests/fixtures/style/functions_departures.json, each with its reason and
// the value we give instead (the one our rules give): a departure that gives
// another value fails the run, and so does a listed case that now agrees.
// Usage: node style_functions_oracle.js <probe> [--list]   (--list prints the
// differing cases that have no departure entry in the list's form, with the
// value we give)
'use strict';
const fs = require('fs');
const path = require('path');
const spec = require('@maplibre/maplibre-gl-style-spec');
const { runProbe, runOracle } = require('./probe_process.js');
const { sameValue } = require('./style_cases.js');

console.warn = () => {};
const fixtures = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'style');

// ---- legacy property functions ------------------------------------------

const PROPERTIES = [
  ['fill', 'paint', 'fill-opacity'],
  ['line', 'paint', 'line-width'],
  ['circle', 'paint', 'circle-radius'],
  ['fill', 'paint', 'fill-color'],
  ['line', 'paint', 'line-color'],
  ['symbol', 'layout', 'text-size'],
  ['symbol', 'paint', 'text-halo-width'],
];
const COLOR_STOPS = [[0, '#ff0000'], [5, 'rgba(0, 0, 255, 0.5)'], [12, 'hsl(120, 50%, 50%)']];
const NUMBER_STOPS = [[0, 1], [5, 4], [12, 20]];

function functionsFor(isColor) {
  const stops = isColor ? COLOR_STOPS : NUMBER_STOPS;
  const other = isColor ? '#00ff00' : 7;
  const out = [
    { stops },
    { base: 1.5, stops },
    { base: 0.5, stops },
    { type: 'interval', stops },
    { type: 'exponential', stops: [stops[0]] },
    { property: 'n', stops },
    { property: 'n', base: 2, stops, default: other },
    { property: 'n', type: 'interval', stops },
    { property: 'n', type: 'interval', stops, default: other },
    { property: 's', type: 'categorical', stops: [['a', stops[0][1]], ['b', stops[1][1]]], default: other },
    { property: 'n', type: 'categorical', stops: [[0, stops[0][1]], [5, stops[1][1]]] },
    { property: 'b', type: 'categorical', stops: [[true, stops[0][1]], [false, stops[1][1]]] },
    { property: 'n', type: 'identity' },
    { property: 'c', type: 'identity', default: other },
    { property: 'missing', type: 'identity', default: other },
    { property: 'n', stops: [[{ zoom: 0, value: 0 }, stops[0][1]], [{ zoom: 0, value: 10 }, stops[1][1]],
      [{ zoom: 10, value: 0 }, stops[1][1]], [{ zoom: 10, value: 10 }, stops[2][1]]] },
    { property: 'n', type: 'interval', stops: [[{ zoom: 2, value: 1 }, stops[0][1]], [{ zoom: 8, value: 5 }, stops[2][1]]] },
  ];
  if (isColor) {
    out.push({ stops, colorSpace: 'lab' }, { stops, colorSpace: 'hcl' }, { property: 'n', stops, colorSpace: 'lab' });
  }
  return out;
}

const FEATURES = [
  { n: 3, s: 'a', b: true, c: '#123456' },
  { n: 7.5, s: 'b', b: false, c: 'blue' },
  { n: -4, s: 'z', c: 12 },
  { n: 100, b: 'yes' },
  { s: 'a' },
  { n: '6' },
];
const ZOOMS = [0, 2.5, 5, 9.75, 12, 18];

function functionCases() {
  const cases = [];
  for (const [layerType, section, key] of PROPERTIES) {
    const propertySpec = spec.latest[`${section}_${layerType}`][key];
    const isColor = propertySpec.type === 'color';
    functionsFor(isColor).forEach((fn, fi) => {
      const zoomOnly = fn.property === undefined;
      const features = zoomOnly ? [0] : FEATURES.map((_, i) => i);
      for (const feature of features) {
        for (const zoom of ZOOMS) {
          cases.push({ kind: 'function', layerType, key, fn, fi, feature, zoom, propertySpec });
        }
      }
    });
  }
  return cases;
}

function encodeColor(c) {
  return c instanceof spec.Color ? c.rgb : c;
}

function functionReference(c) {
  let value;
  try {
    const compiled = spec.createFunction(c.fn, c.propertySpec);
    value = compiled.evaluate({ zoom: c.zoom }, { properties: FEATURES[c.feature], type: 1 });
  } catch (e) {
    value = undefined;
  }
  if (value === undefined || value === null) {
    value = c.propertySpec.type === 'color' ? spec.Color.parse(c.propertySpec.default) : c.propertySpec.default;
  }
  if (typeof value === 'number' && !Number.isFinite(value)) value = c.propertySpec.default;
  return { value: encodeColor(value) };
}

function functionRequest(c) {
  return { op: 'property.eval', layerType: c.layerType, key: c.key, value: c.fn, zoom: c.zoom,
    properties: FEATURES[c.feature], geometryType: 'Point', id: null };
}

function functionKey(c) {
  return `function ${c.key} #${c.fi} feature ${c.feature} zoom ${c.zoom}`;
}

// ---- within and distance --------------------------------------------------

const EXTENT = 8192;
const TILE = { z: 3, x: 4, y: 2 };

// Tile units of a longitude and latitude in TILE.
function toTile([lng, lat]) {
  const scale = EXTENT * 2 ** TILE.z;
  const x = ((lng + 180) / 360) * scale - TILE.x * EXTENT;
  const y = ((180 - (180 / Math.PI) * Math.log(Math.tan(Math.PI / 4 + (lat * Math.PI) / 360))) / 360) * scale -
    TILE.y * EXTENT;
  return [Math.round(x), Math.round(y)];
}

const SQUARE = { type: 'Polygon', coordinates: [[[5, 45], [15, 45], [15, 52], [5, 52], [5, 45]]] };
const HOLED = { type: 'Polygon', coordinates: [[[0, 41], [20, 41], [20, 55], [0, 55], [0, 41]],
  [[8, 46], [12, 46], [12, 50], [8, 50], [8, 46]]] };
const MULTI = { type: 'MultiPolygon', coordinates: [SQUARE.coordinates, [[[16, 42], [19, 42], [19, 44], [16, 44], [16, 42]]]] };
const LINE = { type: 'LineString', coordinates: [[2, 43], [18, 53]] };
const POINTS = { type: 'MultiPoint', coordinates: [[10, 48], [1, 54]] };
const COLLECTION = { type: 'FeatureCollection', features: [{ type: 'Feature', properties: {}, geometry: SQUARE },
  { type: 'Feature', properties: {}, geometry: LINE }] };

const GEOMETRIES = [
  { type: 'Point', parts: [[[10, 48]]] },
  { type: 'Point', parts: [[[10, 48]], [[3, 44]]] },
  { type: 'Point', parts: [[[17, 43]]] },
  { type: 'LineString', parts: [[[6, 46], [14, 51]]] },
  { type: 'LineString', parts: [[[6, 46], [16, 51]]] },
  { type: 'LineString', parts: [[[9, 45.5], [9, 51.5]]] },
  { type: 'Polygon', parts: [[[7, 47], [9, 47], [9, 49], [7, 49], [7, 47]]] },
  { type: 'Polygon', parts: [[[1, 42], [3, 42], [3, 44], [1, 44], [1, 42]]] },
];

function geometryCases() {
  const cases = [];
  const shapes = { SQUARE, HOLED, MULTI, LINE, POINTS, COLLECTION };
  for (const op of ['within', 'distance']) {
    for (const [name, shape] of Object.entries(shapes)) {
      if (op === 'within' && !['SQUARE', 'HOLED', 'MULTI'].includes(name)) continue;
      GEOMETRIES.forEach((g, gi) => cases.push({ kind: op, name, json: [op, shape], gi }));
    }
  }
  return cases;
}

function geometryReference(c) {
  const g = GEOMETRIES[c.gi];
  const parsed = spec.createExpression(c.json, 'x');
  if (parsed.result !== 'success') return { error: 'compile' };
  const feature = { type: { Point: 1, LineString: 2, Polygon: 3 }[g.type], properties: {},
    geometry: g.parts.map((part) => part.map((p) => { const [x, y] = toTile(p); return { x, y }; })) };
  const value = parsed.value.evaluate({ zoom: 0 }, feature, {}, TILE);
  return { value: typeof value === 'number' && !Number.isFinite(value) ? { $number: String(value) } : value };
}

function geometryRequest(c) {
  const g = GEOMETRIES[c.gi];
  return { op: 'expr.eval', expression: c.json, zoom: 0, properties: {}, geometryType: g.type, id: null,
    tile: { ...TILE, extent: EXTENT }, geometry: g.parts.map((part) => part.flatMap(toTile)) };
}

function geometryKey(c) {
  return `${c.kind} ${c.name} geometry ${c.gi}`;
}

// Distances agree to a millimetre per kilometre: both sides use the same
// local-plane approximation but round tile positions apart.
function sameGeometry(reference, ours) {
  if (typeof reference.value === 'number' && typeof ours.value === 'number') {
    return Math.abs(reference.value - ours.value) <= 1e-6 * Math.max(1, Math.abs(reference.value));
  }
  return sameValue(reference.value, ours.value);
}

// ---- number formatting ----------------------------------------------------

const VALUES = [0, -0, 1, -42.5, 1234.5678, 1e21, 123456789.987, 0.000001, 1e-7, 0.5, 2.5, -1234.5];
const OPTIONS = [
  {},
  { maxFractionDigits: 0 },
  { maxFractionDigits: 2 },
  { minFractionDigits: 2, maxFractionDigits: 4 },
  { minFractionDigits: 3 },
  { currency: 'USD' },
  { currency: 'IRR' },
  { currency: 'EUR', maxFractionDigits: 0 },
];

function numberCases() {
  const cases = [];
  for (const locale of ['fa', 'ar', 'en']) {
    OPTIONS.forEach((options, oi) => {
      for (const value of VALUES) cases.push({ kind: 'number', locale, options, oi, value });
    });
  }
  return cases;
}

function numberReference(c) {
  const o = c.options;
  const options = { style: o.currency ? 'currency' : 'decimal' };
  if (o.currency) options.currency = o.currency;
  if (o.minFractionDigits !== undefined) options.minimumFractionDigits = o.minFractionDigits;
  if (o.maxFractionDigits !== undefined) {
    options.maximumFractionDigits = o.maxFractionDigits;
    if (options.minimumFractionDigits === undefined && o.currency) options.minimumFractionDigits = Math.min(o.maxFractionDigits, 2);
  }
  try {
    return { value: new Intl.NumberFormat(c.locale, options).format(c.value) };
  } catch (e) {
    return { error: String(e.message) };
  }
}

function numberRequest(c) {
  return { op: 'format.number', value: c.value, locale: c.locale, ...c.options };
}

function numberKey(c) {
  return `number ${c.locale} options ${JSON.stringify(c.options)} value ${Object.is(c.value, -0) ? '-0' : c.value}`;
}

// ---- the run --------------------------------------------------------------

function main() {
  const probe = process.argv[2];
  const list = process.argv.includes('--list');
  const groups = [
    { cases: functionCases(), reference: functionReference, request: functionRequest, key: functionKey,
      ours: (a) => a, same: (r, o) => sameValue(r.value, o.value) },
    { cases: geometryCases(), reference: geometryReference, request: geometryRequest, key: geometryKey,
      ours: (a) => a, same: sameGeometry },
    { cases: numberCases(), reference: numberReference, request: numberRequest, key: numberKey,
      ours: (a) => ({ value: a.text }), same: (r, o) => r.value === o.value },
  ];
  const all = groups.flatMap((g) => g.cases.map((c) => ({ c, g })));
  const answers = runProbe(probe, all.map(({ c, g }) => g.request(c)));
  const departures = JSON.parse(fs.readFileSync(path.join(fixtures, 'functions_departures.json'), 'utf8'));
  // key → the value we give for it
  const listed = new Map();
  for (const d of departures) for (const [k, value] of Object.entries(d.cases)) listed.set(k, value);

  const unlisted = [];
  const used = new Set();
  let agreed = 0;
  all.forEach(({ c, g }, i) => {
    const answer = answers[i];
    const k = g.key(c);
    if (!answer.ok) throw new Error(`probe refused ${k}: ${answer.error}`);
    const reference = g.reference(c);
    const ours = g.ours(answer.result);
    if (g.same(reference, ours)) {
      agreed++;
      if (listed.has(k)) {
        unlisted.push({ k, stale: true });
      }
    } else if (listed.has(k)) {
      used.add(k);
      const pinned = listed.get(k);
      if (JSON.stringify(pinned) !== JSON.stringify(ours.value)) unlisted.push({ k, moved: true, pinned, ours });
    } else {
      unlisted.push({ k, reference, ours });
    }
  });
  const missing = [...listed.keys()].filter((k) => !used.has(k) && !unlisted.some((u) => u.k === k));
  console.log(`style functions oracle: ${all.length} cases, ${agreed} agree, ${all.length - agreed} differ ` +
    `(${listed.size} listed departures)`);
  let failed = false;
  for (const u of unlisted) {
    failed = true;
    if (u.stale) console.log(`STALE (now agrees) ${u.k}`);
    else if (u.moved) console.log(`MOVED ${u.k}\n  listed ${JSON.stringify(u.pinned)}\n  ours   ${JSON.stringify(u.ours.value)}`);
    else console.log(`UNLISTED ${u.k}\n  reference ${JSON.stringify(u.reference)}\n  ours      ${JSON.stringify(u.ours)}`);
  }
  for (const k of missing) {
    failed = true;
    console.log(`STALE (no such case) ${k}`);
  }
  if (list) {
    const entries = Object.fromEntries(unlisted.filter((u) => !u.stale && !u.moved).map((u) => [u.k, u.ours.value]));
    console.log(JSON.stringify(entries, null, 1));
  }
  process.exit(failed ? 1 : 0);
}

runOracle(main);
