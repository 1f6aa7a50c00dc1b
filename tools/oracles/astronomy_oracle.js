// Checks orvanta-probe's astronomy against an independent transcription of
// the published methods (astronomy_reference.js) and against the npm package
// astronomia: equinoxes of the years 1..3000 to the second, Moon-in-Scorpio
// boundaries of the solar years 1380..1450 to the millisecond (±1 ms for
// libm rounding), and astronomia's equinox JDE within 1 s. Against
// astronomia's full lunar theory (Meeus chapter 47) the twelve-term theory
// the calendar uses is off by up to about 8 minutes of time (some 4 arc
// minutes) with a bias of about −4 minutes; crossings are checked within 10
// minutes and the largest difference is printed.
// Usage: node astronomy_oracle.js <probe>
'use strict';
const { solstice, moonposition } = require('astronomia');
const ref = require('./astronomy_reference');
const { Report } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const parseMs = (text) => Date.parse(text);

async function equinoxes(probe) {
  const report = new Report('equinox');
  const years = [0, 3001];
  for (let y = 1; y <= 3000; y++) years.push(y);
  const answers = await probe.run(years.map((year) => ({ op: 'astro.equinox', year })));
  years.forEach((year, i) => {
    const a = answers[i];
    const expected = ref.marchEquinoxUnixSeconds(year);
    if (expected === null) {
      report.expect(a.ok && a.result === null, () => `${year}: expected none, got ${JSON.stringify(a)}`);
      return;
    }
    const got = a.ok && a.result ? parseMs(a.result.instant) / 1000 : NaN;
    report.expect(got === expected, () => `${year}: probe ${a.result && a.result.instant}, reference ${new Date(expected * 1000).toISOString()}`);
    if (year !== 1000 && a.ok && a.result) {
      const diff = Math.abs(a.result.jde - solstice.march(year)) * 86400;
      report.expect(diff <= 1, () => `${year}: JDE differs from astronomia by ${diff.toFixed(2)} s`);
    }
  });
  return report.print();
}

function referencePeriods(fromMs, toMs) {
  const margin = 5 * 86400000;
  const enters = ref.crossings(ref.moonLongitude, fromMs - margin, toMs + margin, 210).map((t) => ({ t, entering: true }));
  const leaves = ref.crossings(ref.moonLongitude, fromMs - margin, toMs + margin, 240).map((t) => ({ t, entering: false }));
  const all = enters.concat(leaves).sort((x, y) => x.t - y.t);
  const periods = [];
  let pending = null;
  for (const b of all) {
    if (b.entering) { pending = b; continue; }
    if (pending && pending.t < toMs && b.t > fromMs) periods.push([pending.t, b.t]);
    pending = null;
  }
  return periods;
}

// Minutes between an instant and the crossing of `target` by astronomia's
// lunar longitude (Meeus chapter 47, in dynamical time) near it.
function astronomiaOffsetMinutes(ms, target) {
  const jd = ms / 86400000 + 2440587.5;
  const year = new Date(ms).getUTCFullYear() + 0.5;
  const jde = jd + ref.deltaT(year) / 86400;
  const lon = (t) => (moonposition.position(t).lon * 180) / Math.PI;
  let diff = ((target - lon(jde) + 540) % 360) - 180;
  const rate = ((((lon(jde + 1 / 24) - lon(jde - 1 / 24)) + 540) % 360) - 180) * 12;  // degrees per day
  return (diff / rate) * 1440;
}

async function scorpio(probe) {
  const report = new Report('moon in scorpio');
  const astro = new Report('moon in scorpio vs astronomia');
  const requests = [];
  const windows = [];
  for (let year = 1380; year <= 1450; year++) {
    const from = Date.UTC(year + 621, 2, 15);
    const to = Date.UTC(year + 622, 2, 25);
    windows.push([from, to]);
    requests.push({ op: 'astro.scorpio', from: new Date(from).toISOString(), to: new Date(to).toISOString() });
  }
  const answers = await probe.run(requests, 10);
  let largest = 0;
  answers.forEach((a, i) => {
    const [from, to] = windows[i];
    const expected = referencePeriods(from, to);
    if (!a.ok) { report.expect(false, `${1380 + i}: ${a.error}`); return; }
    report.expect(a.result.length === expected.length, () => `${1380 + i}: ${a.result.length} periods, reference ${expected.length}`);
    a.result.forEach((p, k) => {
      if (!expected[k]) return;
      const enter = parseMs(p.enter.instant);
      const leave = parseMs(p.leave.instant);
      report.expect(Math.abs(enter - expected[k][0]) <= 1 && Math.abs(leave - expected[k][1]) <= 1,
        () => `${1380 + i} #${k}: ${p.enter.instant}/${p.leave.instant} vs ${new Date(expected[k][0]).toISOString()}/${new Date(expected[k][1]).toISOString()}`);
      const e = astronomiaOffsetMinutes(enter, 210);
      const l = astronomiaOffsetMinutes(leave, 240);
      largest = Math.max(largest, Math.abs(e), Math.abs(l));
      astro.expect(Math.abs(e) <= 10 && Math.abs(l) <= 10, () => `${p.enter.instant}: ${e.toFixed(1)} min, ${p.leave.instant}: ${l.toFixed(1)} min`);
    });
  });
  const a = report.print();
  const b = astro.print();
  console.log(`largest difference from astronomia: ${largest.toFixed(1)} min`);
  return a && b;
}

runOracle(async () => {
  const probe = new ProbeSession(process.argv[2]);
  const ok = (await equinoxes(probe)) & (await scorpio(probe));
  await probe.close();
  return ok === 1;
});
