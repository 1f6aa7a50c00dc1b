// Differential run of the style engine's CIE Lab and HCL colour maths against
// d3-color: sRGB to Lab (and its hue and chroma), Lab back to sRGB, blends in
// Lab and HCL, and the interpolate-lab / interpolate-hcl operators on hex
// colours. All through one orvanta-probe process. Both sides use the same
// D50 formulas in double precision, so they agree to rounding: the tolerance
// is 1e-11 on Lab's 0..100 scale and 1e-12 on 0..1 channels.
// Departures: tests/fixtures/style/color_departures.json (each with its reason;
// a listed case that agrees again fails the run).
// Usage: node style_color_oracle.mjs <probe>
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { lab, hcl, rgb } from 'd3-color';

const require = createRequire(import.meta.url);
const { runProbe, runOracle } = require('./probe_process.js');
const { judgeDepartures, closeTo } = require('./style_departures.js');

const fixtures = path.resolve(import.meta.dirname, '../../tests/fixtures/style');
const LAB_TOLERANCE = 1e-11;
const CHANNEL_TOLERANCE = 1e-12;

function seeded(seed) {
  let t = seed >>> 0;
  return () => {
    t = (t + 0x6d2b79f5) >>> 0;
    let x = Math.imul(t ^ (t >>> 15), t | 1);
    x ^= x + Math.imul(x ^ (x >>> 7), x | 61);
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}
const rnd = seeded(19);

// Straight 0..1 channels: the corners of the cube, greys, channels on both
// sides of the sRGB linear segment (0.04045) and of Lab's cube-root knee,
// and pseudo-random colours.
const COLORS = [
  [0, 0, 0, 1], [1, 1, 1, 1], [1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1], [1, 1, 0, 1], [0, 1, 1, 1], [1, 0, 1, 0.5],
  [0.5, 0.5, 0.5, 1], [0.2, 0.2, 0.2, 0], [0.04, 0.04, 0.04, 1], [0.03, 0.05, 0.02, 1], [0.004, 0.001, 0.002, 1],
  [0.0404, 0.0405, 0.04046, 1], [0.999, 0.001, 0.5, 0.25],
];
for (let i = 0; i < 60; i++) COLORS.push([rnd(), rnd(), rnd(), Math.round(rnd() * 100) / 100]);

// Lab points: inside and outside the sRGB gamut (the result is clamped), on
// both sides of the inverse knee (L = 8).
const LABS = [];
for (const l of [0, 5, 8, 8.5, 25, 50, 75, 100]) {
  for (const a of [-100, -40, 0, 40, 100]) for (const b of [-60, 0, 60]) LABS.push([l, a, b]);
}
for (let i = 0; i < 40; i++) LABS.push([rnd() * 100, rnd() * 160 - 80, rnd() * 160 - 80]);

const TS = [0, 0.25, 0.5, 0.9, 1];
const PAIRS = [];
for (let i = 0; i < COLORS.length - 1; i += 3) PAIRS.push([COLORS[i], COLORS[i + 1]]);
PAIRS.push([[1, 0, 0, 1], [0, 0, 1, 1]], [[0.5, 0.5, 0.5, 1], [1, 0, 0, 1]], [[1, 0, 0, 1], [0.5, 0.5, 0.5, 1]],
  [[0.9, 0.1, 0.2, 1], [0.2, 0.1, 0.9, 1]], [[0.2, 0.8, 0.1, 1], [0.8, 0.1, 0.6, 1]]);

const HEXES = ['#ff0000', '#0000ff', '#00ff00', '#123456', '#fedcba', '#808080', '#000000', '#ffffff', '#ffa500', '#4b0082'];

const d3rgb = ([r, g, b, a]) => rgb(r * 255, g * 255, b * 255, a);
const clamp01 = (v) => Math.min(1, Math.max(0, v));
// d3 keeps channels unclamped until it formats them; our colours are stored
// clamped to 0..1, so the reference is clamped the same way.
const toUnit = (c, alpha) => [clamp01(c.r / 255), clamp01(c.g / 255), clamp01(c.b / 255), clamp01(alpha)];
const nan0 = (v) => (Number.isNaN(v) ? 0 : v);
const mix = (x, y, t) => x + (y - x) * t;

// Blends with d3's conversions and the engine's rule: Lab components (and in
// HCL chroma and lightness) linearly, hue the short way round; an undefined
// hue (a grey) takes the other colour's. d3 leaves the chroma of black and
// white undefined too: it is 0 there (they sit on the grey axis).
function referenceMix(from, to, space, t) {
  const alpha = mix(from[3], to[3], t);
  if (space === 'lab') {
    const a = lab(d3rgb(from));
    const b = lab(d3rgb(to));
    return toUnit(lab(mix(a.l, b.l, t), mix(a.a, b.a, t), mix(a.b, b.b, t)).rgb(), alpha);
  }
  const a = hcl(d3rgb(from));
  const b = hcl(d3rgb(to));
  let h = 0;
  if (!Number.isNaN(a.h) && !Number.isNaN(b.h)) {
    let d = b.h - a.h;
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    h = a.h + d * t;
  } else if (!Number.isNaN(a.h)) {
    h = a.h;
  } else if (!Number.isNaN(b.h)) {
    h = b.h;
  }
  return toUnit(hcl(h, mix(nan0(a.c), nan0(b.c), t), mix(a.l, b.l, t)).rgb(), alpha);
}

function cases() {
  const out = [];
  COLORS.forEach((c, i) => {
    const l = lab(d3rgb(c));
    const h = hcl(d3rgb(c));
    out.push({
      key: `to_lab #${i} ${JSON.stringify(c)}`,
      request: { op: 'color.to_lab', rgba: c },
      reference: { lab: [l.l, l.a, l.b], hue: Number.isNaN(h.h) ? null : h.h, chroma: nan0(h.c) },
      ours: (r) => ({ lab: [r.l, r.a, r.b], hue: r.hue, chroma: r.chroma }),
      same: (ref, ours) => closeTo(ref.lab, ours.lab, LAB_TOLERANCE) && closeTo(ref.chroma, ours.chroma, LAB_TOLERANCE) &&
        (ref.hue === null ? ours.hue === null : ours.hue !== null && closeTo(ref.hue, ours.hue, 1e-9)),
    });
  });
  LABS.forEach(([l, a, b], i) => {
    out.push({
      key: `from_lab #${i} ${JSON.stringify([l, a, b])}`,
      request: { op: 'color.from_lab', l, a, b, alpha: 0.75 },
      reference: toUnit(lab(l, a, b).rgb(), 0.75),
      ours: (r) => r.rgba,
      same: (ref, ours) => closeTo(ref, ours, CHANNEL_TOLERANCE),
    });
  });
  for (const space of ['lab', 'hcl']) {
    PAIRS.forEach(([from, to], i) => {
      for (const t of TS) {
        out.push({
          key: `mix ${space} pair #${i} t ${t}`,
          request: { op: 'color.mix', from, to, space, t },
          reference: referenceMix(from, to, space, t),
          ours: (r) => r.rgba,
          same: (ref, ours) => closeTo(ref, ours, CHANNEL_TOLERANCE),
        });
      }
    });
    // The operators on CSS colours: hex channels are exact 8-bit fractions on
    // both sides. to-rgba answers 0..255 channels.
    for (let i = 0; i + 1 < HEXES.length; i++) {
      for (const zoom of [0.3, 0.5, 0.8]) {
        const from = rgb(HEXES[i]);
        const to = rgb(HEXES[i + 1]);
        const unit = (c) => [c.r / 255, c.g / 255, c.b / 255, c.opacity];
        const [r, g, b, a] = referenceMix(unit(from), unit(to), space, zoom);
        out.push({
          key: `interpolate-${space} ${HEXES[i]} ${HEXES[i + 1]} zoom ${zoom}`,
          request: { op: 'expr.eval', zoom, properties: {}, geometryType: 'Point', id: null,
            expression: ['to-rgba', [`interpolate-${space}`, ['linear'], ['zoom'], 0, HEXES[i], 1, HEXES[i + 1]]] },
          reference: [r * 255, g * 255, b * 255, a],
          ours: (answer) => answer.value,
          same: (ref, ours) => closeTo(ref, ours, 255 * CHANNEL_TOLERANCE),
        });
      }
    }
  }
  return out;
}

function main() {
  const all = cases();
  const answers = runProbe(process.argv[2], all.map((c) => c.request));
  const rows = all.map((c, i) => {
    const answer = answers[i];
    if (!answer.ok) throw new Error(`probe refused ${c.key}: ${answer.error}`);
    const ours = c.ours(answer.result);
    return { key: c.key, same: c.same(c.reference, ours), reference: c.reference, ours };
  });
  const departures = JSON.parse(fs.readFileSync(path.join(fixtures, 'color_departures.json'), 'utf8'));
  return judgeDepartures('style colour oracle (d3-color)', rows, departures);
}

runOracle(main);
