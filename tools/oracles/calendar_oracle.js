#!/usr/bin/env node
// Live comparison of the calendar core, through one orvanta-probe process,
// with independent references:
//   solar       jalaali-js over the solar years 1..3177: both ends of every
//               month and a day inside it, both ways; leap years; month
//               lengths
//   tabular     Intl's islamic-civil calendar: a dense sample of lunar years
//               1..9664 where the converter extrapolates the tabular calendar
//   recurrence  rrule for the Gregorian rule shapes whose meaning agrees with
//               RFC 5545 (daily with interval, monthly on a day with skipped
//               months, yearly, count and until)
// Usage: node calendar_oracle.js <probe> [solar|tabular|recurrence ...]
'use strict';
const { ProbeSession, runOracle } = require('./probe_process.js');
const { Report, pad, isoOfUtc, utcDay, addDays, same, seeded } = require('./calendar_oracle_util.js');
const { tabularOf, tabularMonthStart, rruleDays } = require('./calendar_oracle_refs.js');

// The errors the calendar core raises, as the probe reports them: the
// argument at fault, then what is wrong with it. Any other error (the probe
// refusing a request, another kind of failure) does not count as the
// expected one.
const ERRORS = {
  invalidDate: /^date: Invalid date /,
  hijriYearOutside: /^year: Year is outside the supported range of hijri \(got -?\d+\)$/,
};

async function compare(probe, report, requests, expected) {
  const answers = await probe.run(requests);
  answers.forEach((answer, i) => {
    const want = expected[i];
    if (want instanceof RegExp) {
      report.expect(!answer.ok && want.test(answer.error),
        () => `${JSON.stringify(requests[i])}: expected an error matching ${want}, got ${JSON.stringify(answer)}`);
    } else {
      report.expect(answer.ok && same(answer.result, want),
        () => `${JSON.stringify(requests[i])}: got ${JSON.stringify(answer)} want ${JSON.stringify(want)}`);
    }
  });
}

async function solar(probe) {
  const jalaali = require('jalaali-js');
  const report = new Report('solar hijri vs jalaali-js');
  const requests = [];
  const expected = [];
  const ask = (request, want) => { requests.push(request); expected.push(want); };
  for (let jy = 1; jy <= 3177; jy++) {
    for (let jm = 1; jm <= 12; jm++) {
      const length = jalaali.jalaaliMonthLength(jy, jm);
      ask({ op: 'calendar.monthLength', system: 'persian', year: jy, month: jm }, { days: length, estimated: false });
      for (const jd of new Set([1, 2 + ((jy * 7 + jm * 5) % (length - 2)), length])) {
        const g = jalaali.toGregorian(jy, jm, jd);
        const iso = `${pad(g.gy, 4)}-${pad(g.gm)}-${pad(g.gd)}`;
        const back = jalaali.toJalaali(g.gy, g.gm, g.gd);
        ask({ op: 'calendar.fromIso', system: 'persian', iso }, { year: back.jy, month: back.jm, day: back.jd, estimated: false });
        ask({ op: 'calendar.toIso', system: 'persian', year: jy, month: jm, day: jd }, { iso, estimated: false });
      }
    }
    // Day 30 of the last month exists only in leap years.
    const leap = jalaali.isLeapJalaaliYear(jy);
    const g = jalaali.toGregorian(jy, 12, 29);
    const next = isoOfUtc(addDays(utcDay(g.gy, g.gm, g.gd), 1));
    ask({ op: 'calendar.toIso', system: 'persian', year: jy, month: 12, day: 30 }, leap ? { iso: next, estimated: false } : ERRORS.invalidDate);
  }
  await compare(probe, report, requests, expected);
  return report.print();
}

// Before the official table the converter moves the tabular calendar onto
// the first official start (1440/1 began one day before its tabular start);
// from 1447/1 on, where the last official start equals the tabular one, it
// is the tabular calendar itself. Either way the day is estimated.
const FIRST_OFFICIAL = utcDay(2018, 9, 11);
const FIRST_EXTRAPOLATED_AFTER = utcDay(2025, 7, 27);  // 1447/2/1

async function tabular(probe) {
  const report = new Report('lunar hijri outside the table vs Intl islamic-civil');
  const requests = [];
  const expected = [];
  const ask = (request, want) => { requests.push(request); expected.push(want); };
  const first = utcDay(622, 7, 18);
  const last = utcDay(9998, 9, 13 + 29);  // the last day of 9664/12
  const stride = 89;  // prime: walks through every day position of months and cycles
  for (let day = first; day <= last; day = addDays(day, stride)) {
    let reference;
    if (day < FIRST_OFFICIAL) reference = tabularOf(addDays(day, 1));
    else if (day >= FIRST_EXTRAPOLATED_AFTER) reference = tabularOf(day);
    else continue;
    const iso = isoOfUtc(day);
    ask({ op: 'calendar.fromIso', system: 'hijri', iso }, { ...reference, estimated: true });
    ask({ op: 'calendar.toIso', system: 'hijri', ...reference }, { iso, estimated: true });
  }
  // Lengths of every month of a few years at both ends and after the table.
  for (const year of [1, 2, 3, 1448, 1449, 1450, 5000, 9662, 9663, 9664]) {
    for (let month = 1; month <= 12; month++) {
      const start = tabularMonthStart(year, month);
      const next = month === 12 ? tabularMonthStart(year + 1, 1)
        : tabularMonthStart(year, month + 1);
      ask({ op: 'calendar.monthLength', system: 'hijri', year, month },
        { days: Math.round((next - start) / 86400000), estimated: true });
    }
  }
  ask({ op: 'calendar.fromIso', system: 'hijri', iso: isoOfUtc(addDays(first, -1)) }, ERRORS.hijriYearOutside);
  ask({ op: 'calendar.fromIso', system: 'hijri', iso: isoOfUtc(addDays(last, 1)) }, ERRORS.hijriYearOutside);
  ask({ op: 'calendar.monthLength', system: 'hijri', year: 9665, month: 1 }, ERRORS.hijriYearOutside);
  await compare(probe, report, requests, expected);
  return report.print();
}

// Random Gregorian rules of the shapes whose meaning agrees with RFC 5545.
function randomRule(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const frequency = pick(['daily', 'monthlyByDay', 'yearly']);
  const year = 1990 + Math.floor(random() * 60);
  const month = 1 + Math.floor(random() * 12);
  const day = frequency === 'daily' ? 1 + Math.floor(random() * 28) : pick([1, 15, 28, 29, 30, 31, 29, 31]);
  const lastDay = new Date(Date.UTC(year, month, 0)).getUTCDate();
  const rule = {
    frequency,
    start: { calendar: 'gregorian', year, month, day: Math.min(day, lastDay) },
    interval: pick([1, 1, 2, 3, 7, 12, 13]),
    missingDayPolicy: 'skip',
    until: null,
    count: null,
  };
  if (frequency === 'daily') delete rule.missingDayPolicy;
  const ending = pick(['none', 'count', 'until', 'both']);
  if (ending === 'count' || ending === 'both') rule.count = 1 + Math.floor(random() * 40);
  if (ending === 'until' || ending === 'both') {
    const u = addDays(utcDay(year, month, rule.start.day), Math.floor(random() * 4000));
    rule.until = { calendar: 'gregorian', year: u.getUTCFullYear(), month: u.getUTCMonth() + 1, day: u.getUTCDate() };
  }
  return rule;
}

async function recurrence(probe) {
  const report = new Report('recurrence vs rrule');
  const random = seeded(20241216);
  const requests = [];
  const expected = [];
  for (let i = 0; i < 400; i++) {
    const rule = randomRule(random);
    const from = addDays(utcDay(rule.start.year, rule.start.month, rule.start.day), Math.floor(random() * 3000) - 200);
    const to = addDays(from, Math.floor(random() * 6000));
    const limit = 1 + Math.floor(random() * 30);
    requests.push({ op: 'recurrence.expand', rule, from: isoOfUtc(from), to: isoOfUtc(to), limit });
    expected.push(rruleDays(rule, from, to, limit));
  }
  await compare(probe, report, requests, expected);
  return report.print();
}

module.exports = { randomRule };

async function main() {
  const [probePath, ...parts] = process.argv.slice(2);
  const checks = { solar, tabular, recurrence };
  const selected = parts.length ? parts : Object.keys(checks);
  const unknown = selected.filter((part) => !checks[part]);
  if (unknown.length) throw new Error(`unknown check ${unknown.join(', ')}`);
  const probe = new ProbeSession(probePath);
  let ok = true;
  for (const part of selected) ok = (await checks[part](probe)) && ok;
  await probe.close();
  return ok;
}

if (require.main === module) runOracle(main);
