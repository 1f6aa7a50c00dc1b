// Live comparison of the work-shift rota with independent references:
//   forDate  the day rule against Python's datetime (work_shift_reference.py)
//            over ten years either side of random starts, for every preset,
//            some legacy ids and some custom cycles, with the switch on and
//            off;
//   esfand   jalaali-js month lengths of Esfand, the month where the
//            start-date wheel's day clamp matters most.
//
//   node work_shift_oracle.js <orvanta-probe> [forDate|esfand ...]
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');
const { Report, pad, seeded } = require('./calendar_oracle_util.js');
const { ProbeSession, runOracle } = require('./probe_process.js');

const PRESETS = [
  'd1r3', 'd1r2', 'd1r1', 'd1e1n1r2', 'd1n1r2', 'd1n1r1', 'd2r2n2r2', 'd2r2', 'd2r1e2r1n2r3', 'd2r1e2r1n2r1',
  'd2r1n2r3', 'd2r1', 'd2e2r2', 'd2e2n2r4', 'd2e2n2r2', 'd2n2r4', 'd2n2r2', 'd2e2r1n2r1', 'd3r3n3r3', 'd3r3',
  'd3r2e3r1', 'd3r1e3r1n3r1', 'd3e3r3', 'd3e3n3r3', 'd4r4', 'd4r3', 'd4r2', 'd4n4r4', 'd4r1e4r1n4r2', 'd4r1e4r1',
  'd4e4n4r4', 'd5r2e5r2', 'd5r2', 'd6r1e6r1', 'd7r7', 'd7n7r7', 'd12r4', 'd22r8', 'd14r14', 'e3d3n3r3', 'n1r1',
  'n2r2', 'n3r2d3r2e3r2', 'n4r1e4r1d4r2',
];
// Ids of earlier versions and the pattern text of their cycle.
const LEGACY = { day_rest_rest: 'd1r2', evening_rest_rest: 'e1r2', night_rest_rest: 'n1r2', day_rest: 'd1r1',
  night_rest: 'n1r1', day_evening_night_rest_rest: 'd1e1n1r2', day_night_rest_rest: 'd1n1r2' };
const KINDS = ['day', 'evening', 'night', 'rest'];
const DAY = 86400000;
const SPAN = 3653;  // ten years either way

const isoOf = (ms) => {
  const d = new Date(ms);
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
};
const dayMs = (y, m, d) => { const t = new Date(Date.UTC(2000, 0, 1)); t.setUTCFullYear(y, m - 1, d); return t.getTime(); };

function reference(cases) {
  const run = spawnSync('python3', [path.join(__dirname, 'work_shift_reference.py')],
    { input: JSON.stringify(cases), encoding: 'utf8', maxBuffer: 1 << 28 });
  if (run.error || run.status !== 0) throw new Error(`python reference failed: ${run.error || run.stderr}`);
  return JSON.parse(run.stdout);
}

function rotaCases(random) {
  const rotas = PRESETS.map((id) => ({ presetId: id, spec: id }));
  for (const [id, spec] of Object.entries(LEGACY)) rotas.push({ presetId: id, spec });
  for (let i = 0; i < 12; i++) {
    const n = 1 + Math.floor(random() * (i < 10 ? 12 : 60));
    rotas.push({ presetId: 'custom', cycle: Array.from({ length: n }, () => KINDS[Math.floor(random() * 4)]) });
  }
  const cases = [];
  for (const rota of rotas) {
    for (let s = 0; s < 3; s++) {
      // Starts from year 30 to 9970, so that ten years either way stay in range.
      const start = dayMs(30, 1, 1) + Math.floor(random() * (dayMs(9970, 1, 1) - dayMs(30, 1, 1)) / DAY) * DAY;
      const enabled = random() < 0.8;
      const stored = JSON.stringify({ enabled, startDateIso: isoOf(start), presetId: rota.presetId,
        customPattern: rota.cycle || ['day'] });
      const offsets = [0, -1, 1, SPAN, -SPAN];
      for (let k = 0; k < 120; k++) offsets.push(Math.floor(random() * (2 * SPAN + 1)) - SPAN);
      for (const offset of offsets) {
        const honorEnabled = random() < 0.5;
        cases.push({ stored, enabled, honorEnabled, start: isoOf(start), spec: rota.spec || null,
          cycle: rota.cycle || null, date: isoOf(start + offset * DAY) });
      }
    }
  }
  return cases;
}

async function forDate(probe, report) {
  const cases = rotaCases(seeded(17));
  const expected = reference(cases);
  const answers = await probe.run(cases.map((c) =>
    ({ op: 'workShift.forDate', settings: c.stored, date: c.date, honorEnabled: c.honorEnabled })));
  answers.forEach((answer, i) => {
    const c = cases[i];
    const want = c.honorEnabled && !c.enabled ? null : expected[i];
    report.expect(answer.ok && answer.result === want,
      () => `${c.stored} on ${c.date} (honorEnabled ${c.honorEnabled}): ${JSON.stringify(answer)}, expected ${want}`);
  });
}

async function esfand(probe, report) {
  const jalaali = require('jalaali-js');
  const years = [];
  for (let y = 1; y <= 3177; y++) years.push(y);
  const answers = await probe.run(years.map((year) => ({ op: 'calendar.monthLength', system: 'persian', year, month: 12 })));
  answers.forEach((answer, i) => {
    const year = years[i];
    // jalaali-js covers the years -61..3177.
    const want = jalaali.jalaaliMonthLength(year, 12);
    report.expect(answer.ok && answer.result.days === want,
      () => `Esfand ${year}: ${JSON.stringify(answer)}, expected ${want}`);
  });
}

const CHECKS = { forDate, esfand };

runOracle(async () => {
  const [probePath, ...names] = process.argv.slice(2);
  const probe = new ProbeSession(probePath);
  let ok = true;
  for (const name of names.length ? names : Object.keys(CHECKS)) {
    const report = new Report(`work shifts ${name}`);
    await CHECKS[name](probe, report);
    ok = report.print() && ok;
  }
  await probe.close();
  return ok;
});
