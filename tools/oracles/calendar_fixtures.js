#!/usr/bin/env node
// Regenerates the reference tables under tests/fixtures/calendar that the C++
// tests read (so that they need no Node):
//   solar_hijri_years.tsv   jalaali-js: first day and leap flag of every solar
//                           year -61..3177
//   tabular_hijri_days.tsv  Intl islamic-civil: the first day of every 7th
//                           lunar year and the day before it, and every month
//                           start (with the day before) of a few windows
//   rrule_cases.json        rrule: Gregorian rules with their expected days
// Usage: node calendar_fixtures.js
'use strict';
const fs = require('fs');
const path = require('path');
const jalaali = require('jalaali-js');
const { pad, isoOfUtc, utcDay, addDays, seeded } = require('./calendar_oracle_util.js');
const { tabularOf, tabularMonthStart, rruleDays } = require('./calendar_oracle_refs.js');
const { randomRule } = require('./calendar_oracle.js');

const out = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'calendar');
fs.mkdirSync(out, { recursive: true });

function solarYears() {
  const lines = ['# solar year\tfirst day (Gregorian)\tleap'];
  for (let jy = -61; jy <= 3177; jy++) {
    const g = jalaali.toGregorian(jy, 1, 1);
    lines.push(`${jy}\t${pad(g.gy, 4)}-${pad(g.gm)}-${pad(g.gd)}\t${jalaali.isLeapJalaaliYear(jy) ? 1 : 0}`);
  }
  return lines.join('\n') + '\n';
}

function tabularDays() {
  const rows = new Map();
  const addStart = (year, month) => {
    const start = tabularMonthStart(year, month);
    for (const day of [addDays(start, -1), start]) {
      const t = tabularOf(day);
      if (t.year >= 1 && t.year <= 9664) rows.set(isoOfUtc(day), `${isoOfUtc(day)}\t${t.year}\t${t.month}\t${t.day}`);
    }
  };
  for (let year = 1; year <= 9664; year += 7) addStart(year, 1);
  for (const [from, to] of [[1, 3], [1438, 1450], [9662, 9664]]) {
    for (let year = from; year <= to; year++) for (let month = 1; month <= 12; month++) addStart(year, month);
  }
  const lines = ['# ISO day\tlunar year\tmonth\tday (tabular, civil epoch)', ...[...rows.values()].sort()];
  return lines.join('\n') + '\n';
}

function rruleCases() {
  const random = seeded(7);
  const cases = [];
  while (cases.length < 40) {
    const rule = randomRule(random);
    const from = addDays(utcDay(rule.start.year, rule.start.month, rule.start.day), Math.floor(random() * 800) - 100);
    const to = addDays(from, 2000);
    const limit = 8;
    const days = rruleDays(rule, from, to, limit);
    cases.push({ rule, from: isoOfUtc(from), to: isoOfUtc(to), limit, days });
  }
  return JSON.stringify(cases, null, 0).replace(/\},\{"rule"/g, '},\n{"rule"') + '\n';
}

fs.writeFileSync(path.join(out, 'solar_hijri_years.tsv'), solarYears());
fs.writeFileSync(path.join(out, 'tabular_hijri_days.tsv'), tabularDays());
fs.writeFileSync(path.join(out, 'rrule_cases.json'), rruleCases());
console.log('written to', out);
