// The weather feature's number and date rules against ECMAScript itself:
// Number.prototype.toFixed (place cache keys and query coordinates, exact
// binary ties away from zero), Intl.NumberFormat with at most one fraction
// digit (the "0.#" of UV indexes) and UTC date arithmetic (daily dates that
// roll over, built with setUTCFullYear so that years 0..99 stay themselves).
//
//   node weather_oracle.js fixtures   writes tests/fixtures/weather/oracle_cases.json
//   node weather_oracle.js <probe>    compares orvanta-probe live
'use strict';
const fs = require('fs');
const path = require('path');
const { ProbeError, runProbe } = require('./probe_process');

let seed = 0x7e47_0001;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let r = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
  return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
}
const int = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));

function coordinates() {
  const values = [0, -0, 51.125, -51.125, 0.125, -0.125, 0.005, 1.005, 35.6944, 35.6951, 35.6901, 51.4215, 89.995,
    -89.995, 179.995, -179.995, 90, -90, 180, -180, 0.00005, -0.00005, 12.34565, 12.345650000000001, 2.675];
  for (let i = 0; i < 400; i++) values.push((random() * 360 - 180));
  // Exact binary ties at two and four decimals: multiples of 1/8 and 1/16.
  for (let i = 0; i < 200; i++) values.push(int(-1440, 1440) / 8 + (random() < 0.5 ? 1 / 16 : 0));
  return values;
}

function decimals() {
  const values = [0, 3, 3.25, 1.05, 0.15, 2.95, 9.96, 0.05, 0.25, 1.35, 11.45, 2.5, 0.04, 7.849999999999999];
  for (let i = 0; i < 300; i++) values.push(Math.round(random() * 1500) / 100);
  for (let i = 0; i < 100; i++) values.push(random() * 14);
  return values;
}

function dates() {
  const list = [[2025, 2, 30], [2024, 13, 1], [2025, 0, 15], [2025, 1, 0], [2024, 2, 29], [2023, 2, 29],
    [1, 1, 1], [99, 12, 31], [0, 1, 1], [2025, -13, 400], [1970, 1, 1], [275760, 9, 13], [-271821, 4, 20]];
  for (let i = 0; i < 300; i++) list.push([int(1800, 2200), int(-30, 40), int(-400, 400)]);
  return list;
}

function utcMidnight([y, m, d]) {
  const date = new Date(0);
  date.setUTCFullYear(y, m - 1, d);
  date.setUTCHours(0, 0, 0, 0);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

const uv = new Intl.NumberFormat('en', { maximumFractionDigits: 1, useGrouping: false });

function cases() {
  const fixed = [];
  for (const v of coordinates()) for (const digits of [2, 4, 5]) fixed.push([v, digits, v.toFixed(digits)]);
  const decimal = decimals().map((v) => [v, uv.format(v)]);
  const rolled = dates().map((date) => [...date, utcMidnight(date)]);
  return { fixed, decimal, rolled };
}

const table = cases();
if (process.argv[2] === 'fixtures') {
  const out = path.join(__dirname, '../../tests/fixtures/weather/oracle_cases.json');
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, JSON.stringify(table) + '\n');
  console.log(`wrote ${out}`);
  process.exit(0);
}

const probe = process.argv[2];
if (!probe) {
  console.error('usage: node weather_oracle.js <probe path> | fixtures');
  process.exit(2);
}
const requests = [];
const expected = [];
for (const [v, digits, text] of table.fixed) {
  if (digits !== 2) continue;
  requests.push({ op: 'weather.cacheKey', latitude: v, longitude: -v });
  expected.push(`${text},${(-v).toFixed(2)}`);
}
for (const [y, m, d, iso] of table.rolled) {
  // The text form has no sign: a negative month or day cannot be written.
  if (y < 0 || y > 9999 || m < 0 || d < 0) continue;
  requests.push({ op: 'weather.parse', receivedAt: '2025-01-01T00:00:00Z', document: {
    weather: { fetchedAtUtc: '2025-01-01T00:00:00Z', validUntilUtc: '2025-01-01T00:00:00Z',
      daily: [{ date: `${String(y).padStart(4, '0')}-${m}-${d}` }] } } });
  expected.push(iso && Math.abs(Date.parse(iso)) <= 8.64e15 && !iso.startsWith('+') && !iso.startsWith('-') ? iso : null);
}
let answers;
try {
  answers = runProbe(probe, requests);
} catch (e) {
  if (!(e instanceof ProbeError)) throw e;
  console.error(`oracle failed: ${e.message}`);
  process.exit(1);
}
let failures = 0;
answers.forEach((answer, i) => {
  let got = answer.ok ? answer.result : `error ${answer.error}`;
  if (requests[i].op === 'weather.parse') got = got && got.weather.daily.length ? got.weather.daily[0].date : null;
  if (got !== expected[i]) {
    if (failures++ < 10) console.error(`case ${JSON.stringify(requests[i])}: expected ${expected[i]}, got ${got}`);
  }
});
console.log(`${answers.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
