// Live comparison of the prayer-time engine (through orvanta-probe) with two
// independent npm implementations.
//   node prayer_times_oracle.js <probe> [--write-fixture <file>]
// praytime, configured like each method (angle-based high-latitude rule,
// two-sevenths Asr, three refinement passes, no rounding): every time within
// 1 second, over every day of a year at a grid of places with |latitude| <= 48.
// Midnight is defined differently there (the sun's lower transit, or half way
// to a fajr computed for the next day from a rough start), so ours is checked
// against its own definition applied exactly to praytime's sunset and sunrise
// or fajr: half way from sunset to the same day's sunrise (or fajr) a day on.
// adhan (a different, higher-precision solar model): a looser check of the
// angle-based times.
'use strict';
const { runProbe, runOracle } = require('./probe_process.js');
const fs = require('fs');
const { PrayTime } = require('praytime');
const adhan = require('adhan');

const probePath = process.argv[2];
const fixtureIndex = process.argv.indexOf('--write-fixture');
const fixturePath = fixtureIndex > 0 ? process.argv[fixtureIndex + 1] : null;

const TIMES = ['fajr', 'sunrise', 'dhuhr', 'asr', 'sunset', 'maghrib', 'isha', 'midnight'];
const METHODS = {
  tehran: { pray: 'Tehran', maghribAngle: 4.5, fajr: 17.7, isha: 14, midnightTo: 'fajr' },
  leva: { pray: 'Jafari', maghribAngle: 4, fajr: 16, isha: 14, midnightTo: 'fajr' },
  mwl: { pray: 'MWL', fajr: 18, isha: 17 },
  isna: { pray: 'ISNA', fajr: 15, isha: 15 },
  egypt: { pray: 'Egypt', fajr: 19.5, isha: 17.5 },
  karachi: { pray: 'Karachi', fajr: 18, isha: 18 },
  ummAlQura: { pray: 'Makkah', fajr: 18.5, ishaMinutes: 90 },
};
const YEAR = 2025;
const PLACES = [];
for (const lat of [-48, -33.9, -6.2, 0, 21.4, 35.6944, 41.0, 48]) {
  for (const lon of [-122.4, 51.4215, 139.7]) PLACES.push([lat, lon]);
}
const TOLERANCE_MS = 1_000;
const ADHAN_TOLERANCE_MS = 60_000;

function days() {
  const out = [];
  for (let t = Date.UTC(YEAR, 0, 1); t < Date.UTC(YEAR + 1, 0, 1); t += 864e5) {
    const d = new Date(t);
    out.push([d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate()]);
  }
  return out;
}

function iso(y, m, d) {
  return `${y}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
}

function praytimeFor(id, lat, lon) {
  const m = METHODS[id];
  const p = new PrayTime(m.pray);
  const settings = { highLats: 'AngleBased', asr: 2 / 7, iterations: 3, rounding: 'none', format: 'x' };
  if (m.maghribAngle === undefined) settings.maghrib = '0 min';
  p.adjust(settings).location([lat, lon]).utcOffset(0);
  return p;
}

function adhanParams(id) {
  const m = METHODS[id];
  const params = new adhan.CalculationParameters(null, m.fajr, m.isha ?? 0, m.ishaMinutes ?? 0, m.maghribAngle ?? 0);
  params.highLatitudeRule = adhan.HighLatitudeRule.TwilightAngle;
  params.rounding = adhan.Rounding.None;
  return params;
}

function parseMs(text) {
  // Keeps microseconds as a fraction of a millisecond.
  const micros = Number(text.slice(20, 26));
  return Date.parse(text.slice(0, 19) + 'Z') + micros / 1000;
}

async function main() {
  const dayList = days();
  const cases = [];
  for (const id of Object.keys(METHODS)) {
    for (const [lat, lon] of PLACES) {
      for (const [y, m, d] of dayList) cases.push({ id, lat, lon, y, m, d });
    }
  }
  const answers = runProbe(probePath, cases.map((c) => ({
    op: 'prayer.compute', date: iso(c.y, c.m, c.d), lat: c.lat, lon: c.lon, method: c.id, asr: 'shadowTwoSevenths',
  })));

  const worst = {};
  const adhanWorst = {};
  let failures = 0;
  const fixture = [];
  const tools = {};
  for (let i = 0; i < cases.length; i++) {
    const c = cases[i];
    const a = answers[i];
    if (!a.ok) throw new Error(`probe failed: ${a.error}`);
    const key = `${c.id}|${c.lat}|${c.lon}`;
    if (!tools[key]) tools[key] = { pray: praytimeFor(c.id, c.lat, c.lon), params: adhanParams(c.id) };
    const expected = tools[key].pray.times([c.y, c.m, c.d]);
    const midnightUtc = Date.UTC(c.y, c.m - 1, c.d);
    const row = [];
    const reference = (t) => Number(expected[t.charAt(0).toUpperCase() + t.slice(1)] ?? expected[t]);
    const midnightEnd = METHODS[c.id].midnightTo === 'fajr' ? reference('fajr') : reference('sunrise');
    for (const t of TIMES) {
      const ours = a.result[t] === null ? NaN : parseMs(a.result[t]);
      const theirs = t === 'midnight' ? (reference('sunset') + midnightEnd + 864e5) / 2 : reference(t);
      row.push(Number.isNaN(theirs) ? null : theirs - midnightUtc);
      const diff = Math.abs(ours - theirs);
      if (!(diff <= TOLERANCE_MS) && !(Number.isNaN(ours) && Number.isNaN(theirs))) {
        if (failures++ < 20) console.error(`praytime ${key} ${iso(c.y, c.m, c.d)} ${t}: ours ${a.result[t]} theirs ${new Date(theirs).toISOString()}`);
      }
      if (!Number.isNaN(diff)) worst[t] = Math.max(worst[t] ?? 0, diff);
    }
    if (fixturePath && c.d === 1 && (c.m % 2 === 1) && c.lon !== -122.4) fixture.push([c.id, c.lat, c.lon, iso(c.y, c.m, c.d), row]);

    const at = new adhan.PrayerTimes(new adhan.Coordinates(c.lat, c.lon), new Date(c.y, c.m - 1, c.d), tools[key].params);
    for (const t of ['fajr', 'sunrise', 'dhuhr', 'maghrib', 'isha']) {
      const ours = parseMs(a.result[t]);
      const diff = Math.abs(ours - at[t].getTime());
      adhanWorst[t] = Math.max(adhanWorst[t] ?? 0, diff);
      if (!(diff <= ADHAN_TOLERANCE_MS) && failures++ < 20) {
        console.error(`adhan ${key} ${iso(c.y, c.m, c.d)} ${t}: ours ${a.result[t]} theirs ${at[t].toISOString()}`);
      }
    }
  }
  const seconds = (o) => Object.fromEntries(Object.entries(o).map(([k, v]) => [k, Math.round(v / 100) / 10]));
  console.log(`${cases.length} days compared; largest difference in seconds`);
  console.log('  praytime:', JSON.stringify(seconds(worst)));
  console.log('  adhan:   ', JSON.stringify(seconds(adhanWorst)));
  if (fixturePath) {
    const lines = fixture.map((f) => JSON.stringify(f));
    fs.writeFileSync(fixturePath, '[\n' + lines.join(',\n') + '\n]\n');
    console.log(`wrote ${fixture.length} rows to ${fixturePath}`);
  }
  if (failures) console.error(`${failures} differences beyond tolerance`);
  return failures === 0;
}

runOracle(main);
