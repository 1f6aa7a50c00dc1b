#!/usr/bin/env node
// Differential run of style expressions and filters: every case goes through
// one orvanta-probe process and through the npm style-spec package; results
// must agree except for the cases listed in
// tests/fixtures/style/departures.json, each with the rule that makes this
// system answer differently. A listed case that now agrees fails the run too,
// so the list stays exact.
// Usage: node style_oracle.js <probe> [--write]   (--write refreshes the
// fixture table tests/fixtures/style/expression_cases.json and prints the
// differing cases that still need a departure entry)
'use strict';
const fs = require('fs');
const path = require('path');
const { runProbe, runOracle } = require('./probe_process.js');
const { buildCases, key, departureKey, referenceOutcome, sameOutcome, probeRequest, FEATURES, GLOBALS, OPERATORS,
  operatorsUsed } = require('./style_cases.js');

// The package reports filter problems on the console; the verdicts are ours.
console.warn = () => {};

const fixtures = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'style');
const CASE_COUNT = 2500;

function main() {
  const probe = process.argv[2];
  const write = process.argv.includes('--write');
  const cases = buildCases(CASE_COUNT);
  const answers = runProbe(probe, cases.map(probeRequest));
  const departures = JSON.parse(fs.readFileSync(path.join(fixtures, 'departures.json'), 'utf8'));
  const listed = new Map();
  for (const d of departures) for (const c of d.cases) listed.set(c, d.reason);

  const table = [];
  const unlisted = [];
  const used = new Set();
  const agreeingListed = new Set();
  let agreed = 0;
  cases.forEach((c, i) => {
    const answer = answers[i];
    if (!answer.ok) throw new Error(`probe refused ${key(c)}: ${answer.error}`);
    const ours = answer.result;
    const reference = referenceOutcome(c);
    const dk = departureKey(c);
    const same = sameOutcome(reference, ours);
    if (same) {
      agreed++;
      if (listed.has(dk)) agreeingListed.add(dk);
    } else if (listed.has(dk)) {
      used.add(dk);
    } else {
      unlisted.push({ case: key(c), reference, ours });
    }
    table.push({ kind: c.kind, json: c.json, feature: c.feature,
      expected: same && !('error' in ours) ? reference : ours, ...(same ? {} : { departure: true }) });
  });
  // A listed departure must differ for at least one feature it runs with, so
  // that the list stays exact.
  const agreeing = [...agreeingListed].filter((k) => !used.has(k));
  const missing = [...listed.keys()].filter((k) => !used.has(k) && !agreeingListed.has(k));

  if (write) {
    fs.writeFileSync(path.join(fixtures, 'expression_cases.json'),
      `{"features": ${JSON.stringify(FEATURES)},\n"globals": ${JSON.stringify(GLOBALS)},\n"cases": [\n` +
      table.map((t) => JSON.stringify(t)).join(',\n') + '\n]}\n');
  }
  const exercised = new Set();
  cases.forEach((c) => operatorsUsed(c.json, exercised));
  const uncovered = OPERATORS.filter((op) => !exercised.has(op));
  console.log(`style oracle: ${cases.length} cases, ${agreed} agree, ${cases.length - agreed} differ ` +
    `(${listed.size} listed departures)`);
  let failed = uncovered.length > 0;
  if (failed) console.log(`operators without a case: ${uncovered.join(', ')}`);
  for (const u of unlisted) {
    failed = true;
    console.log(`UNLISTED ${u.case}\n  reference ${JSON.stringify(u.reference)}\n  ours      ${JSON.stringify(u.ours)}`);
  }
  for (const k of agreeing) {
    failed = true;
    console.log(`STALE (now agrees) ${k}`);
  }
  for (const k of missing) {
    failed = true;
    console.log(`STALE (no such case) ${k}`);
  }
  process.exit(failed ? 1 : 0);
}

runOracle(main);
