// Style expression cases for the differential run against the npm style-spec
// package: hand-picked cases plus a seeded generator of well-typed
// expressions and legacy filters over every operator of the value, lookup,
// decision, conversion, list, text, colour and math families.
'use strict';
const spec = require('@maplibre/maplibre-gl-style-spec');

function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Feature contexts the cases are evaluated with.
const FEATURES = [
  { properties: { n: 3, f: 2.5, s: 'abc', b: true, c: '#ff0000', arr: [1, 2, 3], sarr: ['a', 'b'], z: 0, neg: -7, u: 'Ünï😀' },
    geometryType: 'Point', id: 5 },
  { properties: { n: -1.5, f: 0.1, s: 'Hello', b: false, c: 'blue', arr: [], sarr: [], z: 0, neg: -0.5, u: 'straße' },
    geometryType: 'LineString', id: 'way/7' },
  { properties: { n: 10, f: 1e-7, s: '12.5', b: true, c: 'transparent', arr: [2.5, 2.5], sarr: ['x', 'y', 'x'], neg: -100, u: 'İx' },
    geometryType: 'Polygon', id: null },
];

function generator(seed) {
  const rnd = seeded(seed);
  const pick = (xs) => xs[Math.floor(rnd() * xs.length)];
  const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));

  const numLits = [0, 1, -1, 2, 3, 2.5, -7, 10, 0.1, 0.5, 100, 255, 1e-7, 123.456, 1e21, -0.25];
  const strLits = ['a', 'abc', '', 'Hello', 'ß', 'x😀y', '1', '2.5', 'null', 'b', 'a,b,c', ' 7 ', 'ÉCOLE'];
  const colorLits = ['#ff0000', '#00f', 'red', 'white', 'transparent', '#123456', 'rgb(10, 20, 30)', 'teal'];

  function num(d) {
    if (d <= 0 || rnd() < 0.3) {
      return pick([() => pick(numLits), () => ['get', pick(['n', 'f', 'neg', 'z'])], () => ['get', 'n', ['literal', { n: pick(numLits) }]],
        () => ['length', str(d - 1)], () => [pick(['e', 'pi', 'ln2'])], () => ['heatmap-density'], () => ['line-progress']])();
    }
    const r = rnd();
    if (r < 0.35) {
      const op = pick(['+', '*', '-', '/', '%', 'min', 'max']);
      if (op === '+' || op === '*' || op === 'min' || op === 'max') {
        const args = []; const k = int(1, 3);
        for (let i = 0; i < k; i++) args.push(num(d - 1));
        return [op, ...args];
      }
      return [op, num(d - 1), num(d - 1)];
    }
    if (r < 0.5) return [pick(['abs', 'ceil', 'floor', 'round', 'sqrt', 'sin', 'cos', 'tan', 'asin', 'acos', 'atan', 'ln', 'log2', 'log10', '-']), num(d - 1)];
    if (r < 0.55) return ['^', pick([2, 0.5, 3, -1]), pick([2, 3, 0.5, -2, 10])];
    if (r < 0.62) return ['to-number', pick([() => pick(['1', '2.5', ' 7 ', '-3e2', '1e-7']), () => bool(d - 1), () => num(d - 1), () => ['get', 's']])()];
    if (r < 0.68) return ['number', pick([() => ['get', pick(['n', 's', 'b'])], () => num(d - 1)])(), num(d - 1)];
    if (r < 0.74) return ['case', bool(d - 1), num(d - 1), num(d - 1)];
    if (r < 0.8) return ['match', ['get', pick(['n', 's'])], pick([1, 5, 10]), num(d - 1), pick([[-1, 2], [3, 4]]), num(d - 1), num(d - 1)];
    if (r < 0.84) return ['coalesce', ['get', pick(['missing', 'n', 'f'])], num(d - 1)];
    if (r < 0.88) return ['index-of', pick([() => str(d - 1), () => pick(['b', 'a', ''])])(), pick([() => str(d - 1), () => ['literal', ['a', 'b', 'b']]])(), ...(rnd() < 0.5 ? [pick([-1, 0, 1, 2, -10])] : [])];
    if (r < 0.92) return ['at', pick([0, 1, 2]), pick([['literal', [1.5, 2, 3]], ['array', 'number', ['get', 'arr']]])];
    if (r < 0.96) return ['let', 'v', num(d - 1), ['+', ['var', 'v'], ['var', 'v']]];
    return ['to-number', ['get', 's'], 0];
  }

  function str(d) {
    if (d <= 0 || rnd() < 0.3) {
      return pick([() => pick(strLits), () => ['get', pick(['s', 'u'])], () => ['geometry-type'], () => ['string', ['get', 's'], 'fallback']])();
    }
    const r = rnd();
    if (r < 0.2) return ['concat', ...Array.from({ length: int(0, 3) }, () => pick([() => str(d - 1), () => num(d - 1), () => bool(d - 1), () => null])())];
    if (r < 0.3) return ['to-string', pick([() => num(d - 1), () => bool(d - 1), () => ['literal', [1, 'a', null, [true]]], () => ['literal', { k: [1.5] }], () => null])()];
    if (r < 0.4) return [pick(['upcase', 'downcase']), str(d - 1)];
    if (r < 0.55) return ['slice', str(d - 1), pick([0, 1, -2, 3, 10, -10]), ...(rnd() < 0.5 ? [pick([1, 2, -1, 100])] : [])];
    if (r < 0.65) return ['case', bool(d - 1), str(d - 1), str(d - 1)];
    if (r < 0.72) return ['match', ['get', 's'], pick(['abc', ['', '12.5']]), str(d - 1), str(d - 1)];
    if (r < 0.78) return ['typeof', pick([() => num(d - 1), () => str(d - 1), () => bool(d - 1), () => ['literal', pick([[1, 'a'], [], [[1], [2]], ['a', 'b'], { a: 1 }])], () => ['get', pick(['arr', 'sarr', 'missing'])], () => color(d - 1)])()];
    if (r < 0.84) return ['coalesce', ['get', pick(['missing', 's'])], str(d - 1)];
    if (r < 0.9) return ['let', 'w', str(d - 1), ['concat', ['var', 'w'], '|', ['var', 'w']]];
    return ['concat', str(d - 1), '-'];
  }

  function bool(d) {
    if (d <= 0 || rnd() < 0.25) {
      return pick([() => pick([true, false]), () => ['get', 'b'], () => ['has', pick(['n', 's', 'missing'])], () => ['has', 'a', ['literal', { a: null }]],
        () => ['is-supported-script', pick(['abc', 'ქართ'])], () => ['boolean', ['get', pick(['b', 'n'])], false]])();
    }
    const r = rnd();
    if (r < 0.3) {
      const t = pick(['num', 'str']);
      const op = pick(['==', '!=', '<', '<=', '>', '>=']);
      return t === 'num' ? [op, num(d - 1), num(d - 1)] : [op, str(d - 1), str(d - 1)];
    }
    if (r < 0.38) return ['!', bool(d - 1)];
    if (r < 0.5) return [pick(['all', 'any']), ...Array.from({ length: int(0, 3) }, () => bool(d - 1))];
    if (r < 0.62) return ['in', pick([() => num(d - 1), () => str(d - 1)])(), pick([() => str(d - 1), () => ['literal', pick([[1, 2.5, 3], ['a', 'abc', '']])], () => ['get', pick(['arr', 'sarr'])]])()];
    if (r < 0.7) return ['to-boolean', pick([() => num(d - 1), () => str(d - 1), () => null, () => ['literal', []]])()];
    if (r < 0.78) return ['case', bool(d - 1), bool(d - 1), bool(d - 1)];
    if (r < 0.86) return ['==', ['get', pick(['n', 's', 'b', 'missing'])], pick([3, 'abc', true, null, 2.5])];
    if (r < 0.93) return ['==', ['geometry-type'], pick(['Point', 'LineString', 'Polygon'])];
    return ['match', ['get', 'n'], [3, 10], true, false];
  }

  function color(d) {
    const r = rnd();
    if (d <= 0 || r < 0.3) return ['to-color', pick([() => pick(colorLits), () => ['get', 'c']])()];
    if (r < 0.5) return ['rgb', int(0, 255), int(0, 255), int(0, 255)];
    if (r < 0.6) return ['rgba', int(0, 255), int(0, 255), int(0, 255), pick([1, 1, 0])];
    if (r < 0.75) return ['rgb', ['get', 'n'], ['*', ['get', 'n'], 20], 7];
    if (r < 0.85) return ['to-color', pick(['nope', '#gg0000']), pick(colorLits)];
    return ['case', bool(d - 1), color(d - 1), color(d - 1)];
  }

  function any(d) {
    const r = rnd();
    if (r < 0.14) return num(d);
    if (r < 0.26) return str(d);
    if (r < 0.36) return bool(d);
    if (r < 0.44) return color(d);
    if (r < 0.5) return ['to-rgba', color(d - 1)];
    if (r < 0.56) return ['slice', ['literal', [1, 'a', true, 2.5]], pick([0, 1, -2, 1.9]), ...(rnd() < 0.5 ? [pick([2, -1, 10])] : [])];
    if (r < 0.62) return ['array', pick(['number', 'string']), pick([() => ['get', pick(['arr', 'sarr'])], () => ['literal', [1, 2]]])()];
    if (r < 0.66) return ['array', 'number', 2, ['get', 'arr']];
    if (r < 0.7) return ['get', pick(['n', 's', 'b', 'arr', 'missing', 'u'])];
    if (r < 0.73) return ['properties'];
    if (r < 0.76) return ['id'];
    if (r < 0.79) return ['object', ['literal', { a: [1, 2], b: 'x' }]];
    if (r < 0.82) return ['literal', pick([[1, 2.5, 'x'], { k: 'v', n: [1] }, 'text', 42])];
    if (r < 0.85) return ['global-state', pick(['mode', 'missing'])];
    if (r < 0.88) return ['feature-state', 'hover'];
    if (r < 0.91) return ['coalesce', ['get', 'missing'], ['get', pick(['n', 's', 'arr'])]];
    if (r < 0.94) return ['to-string', ['get', pick(['arr', 'sarr', 'n', 'b'])]];
    if (r < 0.955) return ['downcase', ['get', 'u']];
    if (r < 0.97) return ['format', str(d - 1), { 'font-scale': 1.2 }, str(d - 1)];
    return ['let', 'a', any(d - 1), ['let', 'b', 2, ['var', 'a']]];
  }

  // Legacy filters as styles write them: geometry types compared with type
  // names, ordering on numbers and texts, null only in the hand-picked cases.
  function legacyFilter(d) {
    const keys = ['n', 's', 'b', 'missing', '$id', 'f'];
    const vals = [3, 3.0, 'abc', true, 5, 2.5, '12.5', -1.5, 'way/7', 0];
    const types = ['Point', 'LineString', 'Polygon'];
    const r = rnd();
    if (d > 0 && r < 0.2) return [pick(['all', 'any', 'none']), ...Array.from({ length: int(0, 3) }, () => legacyFilter(d - 1))];
    if (r < 0.3) return [pick(['==', '!=']), pick(keys), pick(vals)];
    if (r < 0.45) return [pick(['<', '<=', '>', '>=']), pick(['n', 's', 'missing', '$id', 'f']), pick([3, 'abc', 2.5, '12.5', -1.5, 'b', 0])];
    if (r < 0.55) return [pick(['==', '!=']), '$type', pick(types)];
    if (r < 0.62) return [pick(['in', '!in']), '$type', ...Array.from({ length: int(1, 2) }, () => pick(types))];
    if (r < 0.8) return [pick(['in', '!in']), pick(keys), ...Array.from({ length: int(1, 3) }, () => pick(vals))];
    return [pick(['has', '!has']), pick([...keys, '$type'])];
  }

  return { num, str, bool, color, any, legacyFilter, pick, rnd };
}

// Hand-picked cases: the edge cases that matter, and every point where this
// system decides differently from the npm package (see departures.json).
const EDGE_EXPRESSIONS = [
  ['to-string', ['rgb', 255, 0, 0]],
  ['to-string', ['to-color', ['literal', [255, 0, 0, 0.5]]]],
  ['rgba', 255, 0, 0, 0.5],
  ['to-rgba', 'rgba(255,0,0,0.5)'],
  ['to-rgba', 'hsl(120, 50%, 50%)'],
  ['to-color', ['literal', [127.5, 0, 0]]],
  ['rgb', 300, 0, 0],
  ['to-color', '#ff000000'],
  ['log10', 1000],
  ['log2', 8],
  ['round', -2.5],
  ['let', 'a', 1, 'b', ['var', 'a'], ['var', 'b']],
  ['let', 'a', 1, ['let', 'a', 2, ['var', 'a']]],
  ['elevation'],
  ['accumulated'],
  ['length', 'a😀b'],
  ['index-of', 'b', 'a😀b'],
  ['slice', 'a😀bc', 1, 2],
  ['upcase', 'ქართ abc'],
  ['to-number', ''],
  ['to-number', '0x10'],
  ['to-number', 'x'],
  ['to-number', null, 5],
  ['resolved-locale', ['collator', {}]],
  ['==', 1, '1'],
  ['<', 1, '1'],
  ['at', 1.5, ['literal', [1, 2]]],
  ['match', 2.0, 2, 'two', 'other'],
  ['match', '2', 2, 'two', 'other'],
  ['match', 1, [1, 2], 'small', 1, 'one', 'none'],
  ['case', ['get', 'missing'], 1, 2],
  ['coalesce', null, ['!', 1], 5],
  ['all', true, 1],
  ['any', true, 1],
  ['in', 1, ['literal', [1.0, 2]]],
  ['in', 'x', ['get', 'missing']],
  ['index-of', 'b', ['literal', ['a', 'b', 'b']], -1],
  ['index-of', 'b', 'abc', -1],
  ['slice', ['literal', [1, 2, 3]], 1.9],
  ['typeof', ['literal', [[1], [2]]]],
  ['number', '1', 2],
  ['array', 'number', 3, ['literal', [1, 2]]],
  ['array', 'any', ['get', 'arr']],
  ['concat', 'a', 1.0, null, true],
  ['concat'],
  ['format', 'a', { 'font-scale': 1.2 }, ['image', 'x'], 'b'],
  ['split', 'a,b,', ','],
  ['join', ['literal', ['a', 'b']], '-'],
  ['semiliteral', [1, ['get', 'n']]],
  ['-', 5, 2, 1],
  ['+'],
  ['min'],
  ['%', -7, 3],
  ['/', 1, 0],
  ['+', 1, '2'],
  ['feature-state', 1],
  ['get', 'a', 'text'],
  ['!', ['get', 'missing']],
  ['+', ['zoom'], 1],
  ['to-string', 1e-7],
  ['to-string', ['+', 0.1, 0.2]],
  ['to-string', 1e21],
  ['to-boolean', ['literal', []]],
  ['to-color', 'hsl(120deg 100% 50%)'],
  ['to-color', 'rgb(255 0 0 / 50%)'],
  ['to-color', 'RGB(100%,0%,0%)'],
  ['to-color', '#F00F'],
  ['downcase', 'ΑΣ'],
  ['upcase', 'straße'],
  ['global-state', 'mode'],
  ['image', ''],
  ['case', false, ['to-number', 'x'], 1],
  ['image', 'x'],
  ['==', ['get', 's'], ['get', 'n']],
  ['rgb', 1, 2],
  ['slice', 'hello', -3],
  ['in', ['literal', [1]], ['literal', [1]]],
  ['split', 'ab', ''],
];

// Interpolation, steps, colour spaces and number formatting (evaluated at
// zoom 0, so their inputs read feature properties).
const WAVE2_EXPRESSIONS = [
  ['interpolate', ['linear'], ['get', 'n'], 0, 0, 10, 100],
  ['interpolate', ['linear'], ['get', 'f'], 0, 0, 1, 10, 5, 20],
  ['interpolate', ['exponential', 2], ['get', 'n'], 0, 0, 10, 100],
  ['interpolate', ['exponential', 0.5], ['get', 'f'], 0, 0, 10, 100],
  ['interpolate', ['cubic-bezier', 0.42, 0, 0.58, 1], ['get', 'n'], 0, 0, 10, 100],
  ['interpolate', ['cubic-bezier', 0, 0, 0.5, 2], ['get', 'f'], 0, 0, 5, 100],
  ['interpolate', ['linear'], ['get', 'f'], 0, 'red', 5, 'blue'],
  ['interpolate', ['linear'], ['get', 'f'], 0, 'rgba(255,0,0,1)', 5, 'rgba(0,0,255,0)'],
  ['interpolate-lab', ['linear'], ['get', 'f'], 0, 'red', 5, 'blue'],
  ['interpolate-lab', ['linear'], ['get', 'n'], 0, 'black', 10, 'white'],
  ['interpolate-hcl', ['linear'], ['get', 'f'], 0, 'white', 5, 'red'],
  ['interpolate-hcl', ['linear'], ['get', 'f'], 0, 'red', 5, 'blue'],
  ['interpolate-hcl', ['linear'], ['get', 'n'], 0, '#ff0080', 10, '#ff8000'],
  ['interpolate', ['linear'], ['get', 'n'], 0, ['literal', [0, 10]], 10, ['literal', [10, 20]]],
  ['interpolate', ['linear'], ['get', 's'], 0, 0, 10, 100],
  ['interpolate', ['linear'], ['get', 'n'], 3, 7],
  ['step', ['get', 'n'], 'base', 3, 'three', 10, 'ten'],
  ['step', ['get', 'f'], 0, 0.1, 1, 2.5, 2],
  ['step', ['get', 's'], 0, 1, 1],
  ['number-format', ['get', 'n'], { locale: 'en' }],
  ['number-format', 1234.5678, { locale: 'en' }],
  ['number-format', 1234.5678, { locale: 'en', 'max-fraction-digits': 1 }],
  ['number-format', 1.5, { locale: 'en', 'min-fraction-digits': 3 }],
  ['number-format', 1234.5678, { locale: 'fa', 'max-fraction-digits': 2 }],
  ['number-format', 1234.5, { locale: 'ar' }],
  ['number-format', 1.25, { locale: 'en', currency: 'USD' }],
  ['number-format', 1.25, { locale: 'fa', currency: 'IRR' }],
  ['number-format', ['get', 's'], { locale: 'en' }],
];

const EDGE_FILTERS = [
  ['==', 'x'],
  ['==', 'n', 3.0],
  ['in', 'n', 3, 'abc'],
  ['!in', 'n', 3, 'abc'],
  ['in', 'missing', null],
  ['<', 's', 'b'],
  ['<', 's', 5],
  ['==', '$type', 'Polygon'],
  ['has', '$type'],
  ['!has', '$type'],
  ['has', '$id'],
  ['all'], ['none'], ['any'],
  ['all', ['==', 'n', 3], ['>=', ['get', 'n'], 2]],
  ['any', true, ['==', ['get', 'n'], 3]],
  ['any', 'x'],
  ['get', 'n'],
  ['get', 'b'],
  [],
  ['>=', '$id', 5],
  ['==', 'missing', null],
  ['in', '$id', null, 3],
  ['<=', 'b', true],
  ['<', '$type', 'Polygon'],
  ['==', '$type', 5],
];

function buildCases(count) {
  const g = generator(20261216);
  const cases = [];
  const add = (kind, json, feature) => cases.push({ kind, json, feature });
  EDGE_EXPRESSIONS.forEach((e, i) => add('expr', e, i % FEATURES.length));
  WAVE2_EXPRESSIONS.forEach((e) => FEATURES.forEach((_, fi) => add('expr', e, fi)));
  EDGE_FILTERS.forEach((f) => FEATURES.forEach((_, fi) => add('filter', f, fi)));
  const seen = new Set(cases.map(key));
  let guard = 0;
  while (cases.length < count && guard++ < count * 20) {
    const r = g.rnd();
    const c = r < 0.85
      ? { kind: 'expr', json: g.any(3), feature: Math.floor(g.rnd() * FEATURES.length) }
      : { kind: 'filter', json: g.rnd() < 0.7 ? g.legacyFilter(2) : g.bool(2), feature: Math.floor(g.rnd() * FEATURES.length) };
    const k = key(c);
    if (seen.has(k)) continue;
    seen.add(k);
    cases.push(c);
  }
  return cases;
}

function key(c) {
  return `${c.kind}:${JSON.stringify(c.json)}@${c.feature}`;
}

// Departures are listed per expression or filter, whatever the feature.
function departureKey(c) {
  return `${c.kind}:${JSON.stringify(c.json)}`;
}

const GLOBALS = { mode: 'dark' };
const GEOMETRY_CODES = { Point: 1, LineString: 2, Polygon: 3 };

// The npm package's answer in the probe's encoding: {value} | {error} |
// {compileError}.
function referenceOutcome(c) {
  const f = FEATURES[c.feature];
  const feature = { type: GEOMETRY_CODES[f.geometryType], properties: f.properties, id: f.id === null ? undefined : f.id };
  if (c.kind === 'filter') {
    try {
      const filter = spec.featureFilter(c.json, 'f', GLOBALS);
      return { value: filter.filter({ zoom: 0 }, feature, undefined) === true };
    } catch (e) {
      return { compileError: String(e.message || e) };
    }
  }
  const parsed = spec.createExpression(c.json, 'x', null, GLOBALS);
  if (parsed.result !== 'success') return { compileError: parsed.value.map((x) => x.message).join('; ') };
  try {
    return { value: encode(parsed.value.evaluateWithoutErrorHandling({ zoom: 0, globalState: GLOBALS }, feature, {})) };
  } catch (e) {
    return { error: 'evalError' };
  }
}

function encode(v) {
  if (v === undefined || v === null) return null;
  if (typeof v === 'number') return Number.isFinite(v) ? v : { $number: String(v) };
  if (typeof v === 'string' || typeof v === 'boolean') return v;
  if (Array.isArray(v)) return v.map(encode);
  if (v instanceof spec.Color) return v.rgb;
  const name = v.constructor && v.constructor.name;
  if (name === 'Formatted' || name === 'ResolvedImage') return v.toString();
  if (name === 'Collator') return { $collator: true };
  const out = {};
  for (const k of Object.keys(v)) out[k] = encode(v[k]);
  return out;
}

function sameValue(a, b) {
  if (typeof a === 'number' && typeof b === 'number') {
    if (a === b) return true;
    return Math.abs(a - b) <= 1e-13 * Math.max(Math.abs(a), Math.abs(b));
  }
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((x, i) => sameValue(x, b[i]));
  if (a && b && typeof a === 'object' && typeof b === 'object' && !Array.isArray(a) && !Array.isArray(b)) {
    const ka = Object.keys(a);
    const kb = Object.keys(b);
    return ka.length === kb.length && ka.every((k, i) => k === kb[i] && sameValue(a[k], b[k]));
  }
  return a === b;
}

// The package evaluates constant subexpressions while parsing, so some
// evaluation errors surface as parse errors there.
const FOLDED_ERROR = /^(\[\d+\]: )*(Could not convert|Expected value to be of type|Array index|Invalid rgba value|Input is not a number|Index out of bounds)/;

function sameOutcome(reference, ours) {
  if ('compileError' in reference) return 'error' in ours && FOLDED_ERROR.test(reference.compileError);
  if ('error' in reference || 'error' in ours) return 'error' in reference && 'error' in ours;
  return sameValue(reference.value, ours.value);
}

function probeRequest(c) {
  const f = FEATURES[c.feature];
  const context = { zoom: 0, properties: f.properties, geometryType: f.geometryType, id: f.id, featureState: {}, globals: GLOBALS };
  return c.kind === 'filter' ? { op: 'filter.eval', filter: c.json, ...context } : { op: 'expr.eval', expression: c.json, ...context };
}

// Every operator the differential run must exercise.
const OPERATORS = ['literal', 'get', 'has', 'properties', 'id', 'geometry-type', 'zoom', 'global-state', 'let', 'var', '!',
  '==', '!=', '<', '<=', '>', '>=', 'all', 'any', 'case', 'match', 'coalesce', 'feature-state', 'heatmap-density',
  'line-progress', 'accumulated', 'elevation', 'in', 'index-of', 'at', 'slice', 'length', 'to-string', 'to-number',
  'to-boolean', 'to-color', 'typeof', 'string', 'number', 'boolean', 'object', 'array', 'semiliteral', 'image', 'format',
  'concat', 'join', 'split', 'upcase', 'downcase', 'is-supported-script', 'resolved-locale', 'collator', 'rgb', 'rgba',
  'to-rgba', '+', '*', '-', '/', '%', '^', 'abs', 'ceil', 'floor', 'round', 'sqrt', 'ln', 'log2', 'log10', 'sin', 'cos',
  'tan', 'asin', 'acos', 'atan', 'min', 'max', 'e', 'pi', 'ln2', 'interpolate', 'interpolate-lab', 'interpolate-hcl',
  'step', 'number-format'];

function operatorsUsed(json, out = new Set()) {
  if (Array.isArray(json)) {
    if (typeof json[0] === 'string') out.add(json[0]);
    json.forEach((x) => operatorsUsed(x, out));
  }
  return out;
}

module.exports = { OPERATORS, operatorsUsed, buildCases, key, departureKey, referenceOutcome, sameOutcome, sameValue, probeRequest, FEATURES, GLOBALS, generator };
