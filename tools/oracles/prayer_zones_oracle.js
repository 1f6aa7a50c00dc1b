// Live comparison of the prayer zone picker's list (probe op prayer.zones)
// with Python's zoneinfo (prayer_zones_reference.py): the same ids, Tehran
// first and the rest in code-unit order, and every zone's "UTC±HH:MM" in
// winter and in summer.
//
// Departures: zoneinfo also lists "Factory" (the placeholder of a machine
// whose zone is not set) and Debian's "localtime" link to the machine's own
// zone; neither is a place, so the picker leaves them out.
//
//   node prayer_zones_oracle.js <orvanta-probe>
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');
const { Report } = require('./calendar_oracle_util.js');
const { runProbe, runOracle } = require('./probe_process.js');

const INSTANTS = ['2025-01-15T12:00:00Z', '2025-07-15T12:00:00Z'];
const NOT_PLACES = new Set(['Factory', 'localtime']);
const FIRST = 'Asia/Tehran';

function reference() {
  const run = spawnSync('python3', [path.join(__dirname, 'prayer_zones_reference.py'), ...INSTANTS],
    { encoding: 'utf8', maxBuffer: 1 << 26 });
  if (run.error || run.status !== 0) throw new Error(`python reference failed: ${run.error || run.stderr}`);
  return JSON.parse(run.stdout);
}

runOracle(async () => {
  const [probePath] = process.argv.slice(2);
  const expected = reference();
  const answers = runProbe(probePath, INSTANTS.map((instant) => ({ op: 'prayer.zones', instant })));
  const wantIds = [FIRST, ...expected.ids.filter((id) => !NOT_PLACES.has(id) && id !== FIRST)];
  let ok = true;
  answers.forEach((answer, i) => {
    const instant = INSTANTS[i];
    const report = new Report(`prayer zones at ${instant}`);
    report.expect(answer.ok, () => `probe error: ${JSON.stringify(answer)}`);
    const zones = answer.ok ? answer.result : [];
    const ids = zones.map((z) => z.id);
    report.expect(ids.length === wantIds.length, () => `${ids.length} zones, zoneinfo has ${wantIds.length}`);
    const have = new Set(ids);
    for (const id of wantIds) report.expect(have.has(id), () => `missing ${id}`);
    const want = new Set(wantIds);
    for (const id of ids) report.expect(want.has(id), () => `extra ${id}`);
    report.expect(ids.every((id, k) => id === wantIds[k]), () => `order differs from Tehran then code-unit order`);
    for (const zone of zones) {
      const offset = expected.offsets[instant][zone.id];
      report.expect(offset === zone.offset, () => `${zone.id}: ${zone.offset}, zoneinfo ${offset}`);
    }
    ok = report.print() && ok;
  });
  return ok;
});
