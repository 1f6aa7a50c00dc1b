#!/usr/bin/env node
// Times jalaali-js on the same work as the calendar benchmark: every day of
// the Gregorian years 1900..2100 to solar hijri and back. Prints
// {"toJalaaliNs": …, "toGregorianNs": …} (nanoseconds per conversion).
'use strict';
const jalaali = require('jalaali-js');

const days = [];
for (let t = Date.UTC(1900, 0, 1); t <= Date.UTC(2100, 11, 31); t += 86400000) {
  const d = new Date(t);
  days.push([d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate()]);
}
const solar = days.map(([y, m, d]) => { const j = jalaali.toJalaali(y, m, d); return [j.jy, j.jm, j.jd]; });

function time(fn, list) {
  let sink = 0;
  for (let warm = 0; warm < 3; warm++) for (const x of list) sink += fn(x);
  let rounds = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  do {
    for (const x of list) sink += fn(x);
    rounds++;
    elapsed = process.hrtime.bigint() - start;
  } while (elapsed < 1000000000n);
  if (sink === 42) console.error('');
  return Number(elapsed) / (rounds * list.length);
}

const toJalaaliNs = time(([y, m, d]) => jalaali.toJalaali(y, m, d).jd, days);
const toGregorianNs = time(([y, m, d]) => jalaali.toGregorian(y, m, d).gd, solar);
console.log(JSON.stringify({ toJalaaliNs, toGregorianNs, days: days.length }));
