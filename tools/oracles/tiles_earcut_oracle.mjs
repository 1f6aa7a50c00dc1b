// Live comparison of the "earcut" probe op with the reference triangulation
// (the pinned earcut package): every case must give exactly the same
// triangles in the same order.
// Usage: node tiles_earcut_oracle.mjs <probe>
import { runProbe, sameJson } from './tiles_probe.mjs';
import { earcutCases } from './tiles_earcut_cases.mjs';
import { referenceTriangles } from './tiles_earcut_reference.mjs';

const probe = process.argv[2];
const cases = earcutCases();
const answers = runProbe(probe, cases.map((c) => ({ op: 'earcut', vertices: c.vertices, holes: c.holes,
  dimensions: c.dimensions })));

let failures = 0;
cases.forEach((c, i) => {
  const expected = referenceTriangles(c);
  const answer = answers[i];
  if (!answer.ok) {
    failures++;
    console.error(`${c.name}: probe failed: ${answer.error}`);
  } else if (!sameJson(answer.result.triangles, expected)) {
    failures++;
    console.error(`${c.name}: differs\n  ours:   ${JSON.stringify(answer.result.triangles).slice(0, 300)}\n` +
      `  theirs: ${JSON.stringify(expected).slice(0, 300)}`);
  }
});
const hashed = cases.filter((c) => c.vertices.length / c.dimensions > 80).length;
console.log(`${cases.length - failures} of ${cases.length} cases identical (${hashed} with the hashed ear test)`);
process.exit(failures ? 1 : 0);
