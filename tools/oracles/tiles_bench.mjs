// Throughput of the reference packages on the tile benchmarks' inputs (the
// same ones the C++ benchmark runs). Prints two lines:
//   mvt_decodes_per_second <n> cpu <n per CPU second> features <f> points <points seen in all runs>
//   earcut_per_second <n> cpu <n per CPU second> triangles <t>
// The rate per CPU second (the process's, its collector's threads included)
// is the one to compare with Google Benchmark's CPU-time counters on a
// loaded machine.
// Usage: node tiles_bench.mjs <dense.mvt> <polygon.json> [seconds]
import fs from 'node:fs';
import { PbfReader as Pbf } from 'pbf';
import { VectorTile } from '@mapbox/vector-tile';
import earcut from 'earcut';

const tileBytes = new Uint8Array(fs.readFileSync(process.argv[2]));
const polygon = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));
const seconds = Number(process.argv[4] || 2);

function rate(pass) {
  for (let i = 0; i < 5; i++) pass(); // warm up the JIT
  let runs = 0;
  const start = process.hrtime.bigint();
  const cpuStart = process.cpuUsage();
  let elapsed = 0;
  while (elapsed < seconds) {
    pass();
    runs++;
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  }
  const cpu = process.cpuUsage(cpuStart);
  const cpuSeconds = (cpu.user + cpu.system) / 1e6;
  return `${(runs / elapsed).toFixed(2)} cpu ${(runs / cpuSeconds).toFixed(2)}`;
}

// Every feature with its properties and geometry, as a renderer needs them.
let features = 0;
let points = 0;
const decode = () => {
  const tile = new VectorTile(new Pbf(tileBytes));
  features = 0;
  for (const name of Object.keys(tile.layers)) {
    const layer = tile.layers[name];
    for (let i = 0; i < layer.length; i++) {
      const feature = layer.feature(i);
      // Using the geometry keeps the engine from skipping its creation.
      for (const part of feature.loadGeometry()) points += part.length;
      features++;
    }
  }
};
const decodeRate = rate(decode);
console.log(`mvt_decodes_per_second ${decodeRate} features ${features} points ${points}`);

let triangles = 0;
const cut = () => {
  triangles = earcut(polygon.vertices, polygon.holes).length / 3;
};
console.log(`earcut_per_second ${rate(cut)} triangles ${triangles}`);
