// Live comparison of the "earcut" probe op with the reference triangulation.
// Cases where we knowingly differ are listed with their reasons in
// tests/fixtures/tiles/earcut/departures.json; any other difference fails.
// Usage: node tiles_earcut_oracle.mjs <probe>
import fs from 'node:fs';
import path from 'node:path';
import earcut from 'earcut';
import { runProbe, sameJson } from './tiles_probe.mjs';
import { earcutCases } from './tiles_earcut_cases.mjs';

const probe = process.argv[2];
const departuresPath = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/earcut/departures.json');
const departures = new Map(JSON.parse(fs.readFileSync(departuresPath, 'utf8')).map((d) => [d.name, d]));

// Total area covered by a triangle list.
function coveredArea(c, triangles) {
  const d = c.dimensions;
  const x = (i) => c.vertices[i * d];
  const y = (i) => c.vertices[i * d + 1];
  let sum = 0;
  for (let t = 0; t + 2 < triangles.length; t += 3) {
    const [a, b, e] = [triangles[t], triangles[t + 1], triangles[t + 2]];
    sum += Math.abs((x(b) - x(a)) * (y(e) - y(a)) - (x(e) - x(a)) * (y(b) - y(a))) / 2;
  }
  return sum;
}
const cases = earcutCases();
const answers = runProbe(probe, cases.map((c) => ({ op: 'earcut', vertices: c.vertices, holes: c.holes,
  dimensions: c.dimensions })));

let failures = 0;
let same = 0;
cases.forEach((c, i) => {
  let expected;
  try {
    expected = earcut(c.vertices, c.holes.length ? c.holes : undefined, c.dimensions);
  } catch (e) {
    expected = `reference threw: ${e.message}`;
  }
  const answer = answers[i];
  if (!answer.ok) {
    failures++;
    console.error(`${c.name}: probe failed: ${answer.error}`);
  } else if (sameJson(answer.result.triangles, expected)) {
    same++;
    if (departures.has(c.name)) console.error(`${c.name}: listed as a departure but now identical; update the list`);
  } else if (departures.has(c.name)) {
    // A listed departure must still cover the same area where the ring does
    // not cross itself.
    const d = departures.get(c.name);
    if (d.sameArea && Array.isArray(expected)) {
      const ours = coveredArea(c, answer.result.triangles);
      const theirs = coveredArea(c, expected);
      if (Math.abs(ours - theirs) > 1e-9 * Math.max(1, theirs)) {
        failures++;
        console.error(`${c.name}: listed departure covers ${ours} instead of ${theirs}`);
        return;
      }
    }
    console.log(`${c.name}: differs as listed`);
  } else {
    failures++;
    console.error(`${c.name}: differs\n  ours:   ${JSON.stringify(answer.result.triangles).slice(0, 300)}\n` +
      `  theirs: ${JSON.stringify(expected).slice(0, 300)}`);
  }
});
console.log(`${same} of ${cases.length} cases identical`);
process.exit(failures ? 1 : 0);
