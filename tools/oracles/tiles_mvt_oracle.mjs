// Live comparison: every vector tile fixture decoded by orvanta-probe
// ("mvt.decode") against the reference reader under our documented rules.
// Usage: node tiles_mvt_oracle.mjs <probe>
import fs from 'node:fs';
import path from 'node:path';
import { runProbe, sameJson } from './tiles_probe.mjs';
import { referenceDecode, probeToComparable } from './tiles_mvt_reference.mjs';

const probe = process.argv[2];
const dir = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/mvt');
const files = fs.readdirSync(dir).filter((f) => f.endsWith('.mvt')).sort();
const answers = runProbe(probe, files.map((f) => ({ op: 'mvt.decode', path: path.join(dir, f) })));

let failures = 0;
files.forEach((file, i) => {
  const answer = answers[i];
  if (!answer.ok) {
    console.error(`${file}: probe failed: ${answer.error}`);
    failures++;
    return;
  }
  const ours = probeToComparable(answer.result);
  const theirs = referenceDecode(fs.readFileSync(path.join(dir, file)));
  if (!sameJson(ours, theirs)) {
    failures++;
    console.error(`${file}: differs from the reference`);
    ours.layers.forEach((layer, li) => {
      const ref = theirs.layers[li];
      if (!ref || !sameJson(layer, ref)) {
        const fi = layer.features.findIndex((f, k) => !sameJson(f, ref?.features[k]));
        console.error(`  layer ${layer.name}, first differing feature ${fi}`);
        console.error(`  ours:   ${JSON.stringify(layer.features[fi] ?? layer).slice(0, 400)}`);
        console.error(`  theirs: ${String(JSON.stringify(ref?.features[fi] ?? ref)).slice(0, 400)}`);
      }
    });
  } else {
    const features = ours.layers.reduce((n, l) => n + l.features.length, 0);
    console.log(`${file}: ${ours.layers.length} layers, ${features} features identical`);
  }
});
process.exit(failures ? 1 : 0);
