// Prints the microseconds praytime needs for one year of days at one place,
// configured like the engine's "tehran" method; used by bench/prayer.
'use strict';
const { PrayTime } = require('praytime');

const p = new PrayTime('Tehran');
p.adjust({ highLats: 'AngleBased', asr: 2 / 7, iterations: 3, rounding: 'none', format: 'x' })
  .location([35.6944, 51.4215]).utcOffset(0);

function year() {
  let sink = 0;
  for (let t = Date.UTC(2025, 0, 1); t < Date.UTC(2026, 0, 1); t += 864e5) {
    const d = new Date(t);
    sink += p.times([d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate()]).fajr;
  }
  return sink;
}

for (let i = 0; i < 20; i++) year();
const rounds = 100;
const start = process.hrtime.bigint();
let sink = 0;
for (let i = 0; i < rounds; i++) sink += year();
const micros = Number(process.hrtime.bigint() - start) / 1000 / rounds;
if (Number.isNaN(sink)) process.exit(1);
console.log(micros.toFixed(1));
