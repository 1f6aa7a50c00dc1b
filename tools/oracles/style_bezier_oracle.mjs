// Differential run of cubic-bezier easing in the interpolate operator against
// @mapbox/unitbezier: for each curve and input, ["interpolate",
// ["cubic-bezier", x1, y1, x2, y2], ["zoom"], ...] through one orvanta-probe
// process, and the package's solve() on the same interval factor. Both solve
// for the curve parameter to 1e-6 in x the same way (Newton, then bisection),
// so they agree to rounding (1e-12).
// Departures: tests/fixtures/style/bezier_departures.json.
// Usage: node style_bezier_oracle.mjs <probe>
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import unitBezier from '@mapbox/unitbezier';

const require = createRequire(import.meta.url);
const { runProbe, runOracle } = require('./probe_process.js');
const { judgeDepartures, closeTo } = require('./style_departures.js');

const fixtures = path.resolve(import.meta.dirname, '../../tests/fixtures/style');
const TOLERANCE = 1e-12;

// The CSS easings, overshooting curves (y outside 0..1), curves whose slope
// vanishes so that Newton's method gives up and bisection takes over, and
// near-degenerate ones.
const CURVES = [
  [0.25, 0.1, 0.25, 1], [0.42, 0, 1, 1], [0, 0, 0.58, 1], [0.42, 0, 0.58, 1], [0, 0, 1, 1], [1, 1, 0, 0],
  [0.68, -0.55, 0.265, 1.55], [0.5, 2, 0.5, -1], [0, 1, 1, 0], [1, 0, 0, 1], [0.9, 0, 0.1, 1], [1, 0, 1, 0],
  [0, 0, 0, 0], [1, 1, 1, 1], [0.5, 0.5, 0.5, 0.5], [0.999, 0.001, 0.001, 0.999], [0.1, 0.9, 0.9, 0.1],
];
const INPUTS = [0, 1e-9, 0.001, 0.01, 0.1, 0.2, 0.25, 1 / 3, 0.4, 0.49999, 0.5, 0.50001, 0.6, 2 / 3, 0.75, 0.9, 0.99,
  0.999, 0.999999, 1];

function cases() {
  const out = [];
  CURVES.forEach((curve, ci) => {
    const solve = unitBezier(...curve);
    for (const x of INPUTS) {
      out.push({
        key: `curve #${ci} ${JSON.stringify(curve)} at ${x}`,
        request: { op: 'expr.eval', zoom: x, properties: {}, geometryType: 'Point', id: null,
          expression: ['interpolate', ['cubic-bezier', ...curve], ['zoom'], 0, 0, 1, 1] },
        reference: solve(x),
      });
    }
    // Stops elsewhere than 0 and 1: the factor is the position inside the
    // interval, and the output is blended between the stop values.
    for (const zoom of [2.5, 7, 11.75]) {
      const factor = (zoom - 2) / (12 - 2);
      out.push({
        key: `curve #${ci} ${JSON.stringify(curve)} stops 2..12 zoom ${zoom}`,
        request: { op: 'expr.eval', zoom, properties: {}, geometryType: 'Point', id: null,
          expression: ['interpolate', ['cubic-bezier', ...curve], ['zoom'], 2, 10, 12, 30] },
        reference: 10 + (30 - 10) * solve(factor),
      });
    }
  });
  return out;
}

function main() {
  const all = cases();
  const answers = runProbe(process.argv[2], all.map((c) => c.request));
  const rows = all.map((c, i) => {
    const answer = answers[i];
    if (!answer.ok) throw new Error(`probe refused ${c.key}: ${answer.error}`);
    const ours = answer.result.value;
    return { key: c.key, same: closeTo(c.reference, ours, TOLERANCE), reference: c.reference, ours };
  });
  const departures = JSON.parse(fs.readFileSync(path.join(fixtures, 'bezier_departures.json'), 'utf8'));
  return judgeDepartures('style cubic-bezier oracle (@mapbox/unitbezier)', rows, departures);
}

runOracle(main);
