#!/usr/bin/env node
// Evaluation throughput of the reference package on the style expression
// table (the same corpus the C++ benchmark runs). Prints one line:
//   evaluations_per_second <n> evaluations_per_cpu_second <n> ...
// The first is per second of wall time; the second per second of the
// process's CPU time (every thread of it: the compiler and the collector
// too), the measure to set beside the C++ benchmark's CPU-time rate on a
// machine whose cores are shared.
// Usage: node style_bench.js <expression_cases.json> [seconds]
'use strict';
const fs = require('fs');
const spec = require('@maplibre/maplibre-gl-style-spec');

const table = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const seconds = Number(process.argv[3] || 2);
const codes = { Point: 1, LineString: 2, Polygon: 3 };
const features = table.features.map((f) => ({ type: codes[f.geometryType], properties: f.properties, id: f.id === null ? undefined : f.id }));
const compiled = [];
for (const c of table.cases) {
  if (c.kind !== 'expr' || c.departure) continue;
  const parsed = spec.createExpression(c.json, 'x', null, table.globals);
  if (parsed.result !== 'success') continue;
  compiled.push({ expression: parsed.value, feature: features[c.feature] });
}
const globals = { zoom: 0, globalState: table.globals };
let sink = 0;
function pass() {
  for (const { expression, feature } of compiled) {
    try {
      if (expression.evaluateWithoutErrorHandling(globals, feature, {}) != null) sink++;
    } catch (e) {
      sink--;
    }
  }
}
for (let i = 0; i < 20; i++) pass();  // warm up the JIT
let evaluations = 0;
const cpuStart = process.cpuUsage();
const start = process.hrtime.bigint();
let elapsed = 0;
while (elapsed < seconds) {
  pass();
  evaluations += compiled.length;
  elapsed = Number(process.hrtime.bigint() - start) / 1e9;
}
const cpu = process.cpuUsage(cpuStart);
const cpuSeconds = (cpu.user + cpu.system) / 1e6;
console.log(`evaluations_per_second ${Math.round(evaluations / elapsed)} evaluations_per_cpu_second ` +
  `${Math.round(evaluations / cpuSeconds)} expressions ${compiled.length} sink ${sink}`);
