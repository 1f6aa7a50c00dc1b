// Reference answers shared by the calendar fixture generator and the live
// comparison: Intl's islamic-civil calendar and rrule.
'use strict';
const { pad, utcDay, addDays, isoOfUtc } = require('./calendar_oracle_util.js');

const islamicCivil = new Intl.DateTimeFormat('en-u-ca-islamic-civil', {
  year: 'numeric', month: 'numeric', day: 'numeric', timeZone: 'UTC',
});

// The tabular lunar date of a UTC day, as Intl gives it.
function tabularOf(date) {
  const out = {};
  for (const p of islamicCivil.formatToParts(date)) {
    if (p.type === 'year' || p.type === 'month' || p.type === 'day') out[p.type] = Number(p.value);
  }
  return { year: out.year, month: out.month, day: out.day };
}

// Day 1 of a tabular month, found by stepping from a mean-month estimate
// with Intl itself.
function tabularMonthStart(year, month) {
  const meanDays = ((year - 1) * 12 + (month - 1)) * 29.530588;
  let date = addDays(utcDay(622, 7, 19), Math.round(meanDays));
  for (let guard = 0; guard < 60; guard++) {
    const t = tabularOf(date);
    const diff = (t.year * 12 + t.month) - (year * 12 + month);
    if (diff === 0 && t.day === 1) return date;
    if (diff === 0) date = addDays(date, 1 - t.day);
    else date = addDays(date, diff > 0 ? -Math.max(1, t.day) : 31 - t.day);
  }
  throw new Error(`no start for ${year}/${month}`);
}

// rrule's days for a Gregorian rule in our stored form.
function rruleDays(rule, from, to, limit) {
  const { RRule } = require('rrule');
  const freq = { daily: RRule.DAILY, weekly: RRule.WEEKLY, monthlyByDay: RRule.MONTHLY, yearly: RRule.YEARLY }[rule.frequency];
  const s = rule.start;
  const options = { freq, dtstart: new Date(Date.UTC(s.year, s.month - 1, s.day)), interval: rule.interval || 1, tzid: 'UTC' };
  if (rule.frequency === 'monthlyByDay') options.bymonthday = [s.day];
  if (rule.frequency === 'yearly') { options.bymonth = [s.month]; options.bymonthday = [s.day]; }
  if (rule.count != null) options.count = rule.count;
  if (rule.until) options.until = new Date(Date.UTC(rule.until.year, rule.until.month - 1, rule.until.day));
  const days = new RRule(options).between(from, to, true).map(isoOfUtc);
  return days.slice(0, limit);
}

module.exports = { tabularOf, tabularMonthStart, rruleDays };
