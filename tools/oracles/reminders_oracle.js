// Live comparison of personal event planning with independent references:
//   plan, byDate, next  rrule for the Gregorian rule shapes whose meaning
//                       agrees with RFC 5545 (daily, monthly on a day with
//                       "skip", yearly), events read in UTC;
//   esfand              jalaali-js for the start on 30 Esfand, which repeats
//                       from the month's last day in common years.
//
//   node reminders_oracle.js <orvanta-probe> [plan|byDate|next|esfand ...]
'use strict';
const { Report, pad, isoOfUtc, utcDay, addDays, same, seeded } = require('./calendar_oracle_util.js');
const { ProbeSession, runOracle } = require('./probe_process.js');
const { randomRule } = require('./calendar_oracle.js');

const DAY = 86400000;
const HORIZON = 30;

// rrule's form of a rule.
function rruleOf(rule) {
  const { RRule } = require('rrule');
  const freq = { daily: RRule.DAILY, monthlyByDay: RRule.MONTHLY, yearly: RRule.YEARLY }[rule.frequency];
  const s = rule.start;
  const options = { freq, dtstart: utcDay(s.year, s.month, s.day), interval: rule.interval || 1, tzid: 'UTC' };
  if (rule.frequency === 'monthlyByDay') options.bymonthday = [s.day];
  if (rule.frequency === 'yearly') { options.bymonth = [s.month]; options.bymonthday = [s.day]; }
  if (rule.count != null) options.count = rule.count;
  if (rule.until) options.until = utcDay(rule.until.year, rule.until.month, rule.until.day);
  return new RRule(options);
}

// rrule's occurrence days of a rule from `from` up to `to` (inclusive).
function ruleDays(rule, from, to) {
  if (to < from) return [];
  return rruleOf(rule).between(from, to, true);
}

// The first `n` occurrence days on or after `from`.
function firstDays(rule, from, n) {
  const r = rruleOf(rule);
  const out = [];
  let d = r.after(from, true);
  while (d && out.length < n) {
    out.push(d);
    d = r.after(d, false);
  }
  return out;
}

const isoInstant = (ms) => new Date(ms).toISOString();

function randomEvent(random, id) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const rule = randomRule(random);
  if (rule.frequency === 'daily') rule.missingDayPolicy = 'skip';
  const time = random() < 0.3 ? null : `${pad(Math.floor(random() * 24))}:${pad(pick([0, 15, 30, 59]))}`;
  const alerts = [];
  const alertCount = pick([0, 1, 1, 2, 3]);
  for (let i = 0; i < alertCount; i++) {
    alerts.push({ daysBefore: pick([0, 0, 1, 2, 7, 30]), time: `${pad(Math.floor(random() * 24))}:${pad(pick([0, 45]))}` });
  }
  const excludedDates = [];
  return {
    id, title: `Event ${id}`, notes: '', rule, time,
    alerts: random() < 0.2 ? undefined : alerts,
    timeZoneId: 'UTC', colorIndex: 0, isEnabled: random() < 0.9, excludedDates,
    createdAt: '2020-01-01T00:00:00.000Z', updatedAt: '2020-01-01T00:00:00.000Z',
  };
}

const effectiveAlerts = (event) => event.alerts !== undefined ? event.alerts : [{ daysBefore: 0, time: event.time || '08:00' }];
const minutesOf = (time) => Number(time.slice(0, 2)) * 60 + Number(time.slice(3, 5));

// The planned alerts of the enabled events, as the stored rules say.
function expectedPlan(events, now) {
  const today = Math.floor(now / DAY) * DAY;
  const last = today + HORIZON * DAY;
  const all = [];
  for (const event of events) {
    if (!event.isEnabled) continue;
    const excluded = new Set(event.excludedDates);
    const mine = [];
    const seen = new Set();
    for (const alert of effectiveAlerts(event)) {
      const key = `${alert.daysBefore}@${alert.time}`;
      if (seen.has(key)) continue;
      seen.add(key);
      const from = new Date(today + alert.daysBefore * DAY);
      const to = new Date(last + alert.daysBefore * DAY);
      for (const occurrence of ruleDays(event.rule, from, to).slice(0, 200)) {
        const iso = isoOfUtc(occurrence);
        if (excluded.has(iso)) continue;
        const at = occurrence.getTime() - alert.daysBefore * DAY + minutesOf(alert.time) * 60000;
        if (at > now) mine.push({ event: event.id, occurrence: iso, at });
      }
    }
    mine.sort((a, b) => a.at - b.at || (a.occurrence < b.occurrence ? -1 : a.occurrence > b.occurrence ? 1 : 0));
    all.push(...mine.slice(0, 48));
  }
  all.sort((a, b) => a.at - b.at || (a.event < b.event ? -1 : a.event > b.event ? 1 : 0));
  return all.slice(0, 48).map((p, i) => ({ id: 100000 + i, event: p.event, occurrence: p.occurrence, at: isoInstant(p.at) }));
}

function randomNow(random) {
  return Date.UTC(1995 + Math.floor(random() * 50), Math.floor(random() * 12), 1 + Math.floor(random() * 28),
                  Math.floor(random() * 24), Math.floor(random() * 60));
}

// Events starting near `now`, so that most plans have something in them.
function eventsNear(random, now, count) {
  const events = [];
  for (let i = 0; i < count; i++) {
    const event = randomEvent(random, `e${Math.floor(random() * 1000)}-${i}`);
    const start = new Date(now - Math.floor(random() * 400) * DAY);
    const shape = event.rule.start.day;
    const y = start.getUTCFullYear();
    const m = start.getUTCMonth() + 1;
    // A start day that exists in its month: a missing one is corrected here
    // and skipped by RFC 5545, which is a different rule.
    const length = new Date(Date.UTC(y, m, 0)).getUTCDate();
    event.rule.start = { calendar: 'gregorian', year: y, month: m, day: shape <= length ? shape : 28 };
    if (event.rule.until) {
      const u = new Date(now + Math.floor(random() * 90 - 30) * DAY);
      if (u < utcDay(event.rule.start.year, event.rule.start.month, event.rule.start.day)) event.rule.until = null;
      else event.rule.until = { calendar: 'gregorian', year: u.getUTCFullYear(), month: u.getUTCMonth() + 1, day: u.getUTCDate() };
    }
    if (random() < 0.3) {
      const ex = new Date(now + Math.floor(random() * 20) * DAY);
      event.excludedDates.push(isoOfUtc(ex));
    }
    events.push(event);
  }
  return events;
}

async function check(probe, name, requests, expected) {
  const report = new Report(name);
  const answers = await probe.run(requests);
  answers.forEach((answer, i) => {
    report.expect(answer.ok && same(answer.result, expected[i]),
      () => `${JSON.stringify(requests[i]).slice(0, 400)}\n    got ${JSON.stringify(answer).slice(0, 400)}\n    want ${JSON.stringify(expected[i]).slice(0, 400)}`);
  });
  return report.print();
}

async function plan(probe) {
  const random = seeded(20251216);
  const requests = [];
  const expected = [];
  for (let i = 0; i < 300; i++) {
    const now = randomNow(random);
    const events = eventsNear(random, now, 1 + Math.floor(random() * 6));
    requests.push({ op: 'reminders.plan', events, deviceZone: 'UTC', now: isoInstant(now) });
    expected.push(expectedPlan(events, now));
  }
  return check(probe, 'reminders.plan vs rrule', requests, expected);
}

async function byDate(probe) {
  const random = seeded(20251217);
  const requests = [];
  const expected = [];
  for (let i = 0; i < 300; i++) {
    const now = randomNow(random);
    const events = eventsNear(random, now, 1 + Math.floor(random() * 5));
    const from = new Date(Math.floor(now / DAY) * DAY);
    const to = addDays(from, Math.floor(random() * 60));
    const days = {};
    for (const event of events) {
      const excluded = new Set(event.excludedDates);
      for (const d of ruleDays(event.rule, from, to)) {
        const iso = isoOfUtc(d);
        if (excluded.has(iso)) continue;
        (days[iso] = days[iso] || []).push(event.id);
      }
    }
    const sorted = {};
    for (const key of Object.keys(days).sort()) sorted[key] = days[key];
    requests.push({ op: 'reminders.byDate', events, from: isoOfUtc(from), to: isoOfUtc(to) });
    expected.push(sorted);
  }
  return check(probe, 'reminders.byDate vs rrule', requests, expected);
}

async function next(probe) {
  const random = seeded(20251218);
  const requests = [];
  const expected = [];
  for (let i = 0; i < 400; i++) {
    const now = randomNow(random);
    const [event] = eventsNear(random, now, 1);
    const today = new Date(Math.floor(now / DAY) * DAY);
    // At most one excluded day and one occurrence earlier today: three suffice.
    const candidates = firstDays(event.rule, today, 3);
    const excluded = new Set(event.excludedDates);
    const found = candidates.find((d) => !excluded.has(isoOfUtc(d)) &&
      (event.time === null || d.getTime() + minutesOf(event.time) * 60000 > now));
    const s = found ? { calendar: 'gregorian', year: found.getUTCFullYear(), month: found.getUTCMonth() + 1, day: found.getUTCDate() } : null;
    requests.push({ op: 'reminders.next', event, deviceZone: 'UTC', now: isoInstant(now) });
    expected.push(s ? { date: s, iso: isoOfUtc(found), estimated: false } : null);
  }
  return check(probe, 'reminders.next vs rrule', requests, expected);
}

// A yearly event on 30 Esfand repeats from the last day of Esfand of its
// start year: the 30th in leap years, the 29th otherwise.
async function esfand(probe) {
  const jalaali = require('jalaali-js');
  const requests = [];
  const expected = [];
  for (let year = 1370; year <= 1430; year++) {
    const lastDay = jalaali.jalaaliMonthLength(year, 12);
    const first = jalaali.toGregorian(year, 12, 1);
    const end = jalaali.toGregorian(year + 1, 1, 15);
    const expectedDay = jalaali.toGregorian(year, 12, lastDay);
    const event = {
      id: `esfand-${year}`, title: 'Esfand', rule: { frequency: 'yearly', start: { calendar: 'persian', year, month: 12, day: 30 } },
      createdAt: '2020-01-01T00:00:00.000Z', updatedAt: '2020-01-01T00:00:00.000Z',
    };
    requests.push({ op: 'reminders.byDate', events: [event], from: `${first.gy}-${pad(first.gm)}-${pad(first.gd)}`, to: `${end.gy}-${pad(end.gm)}-${pad(end.gd)}` });
    expected.push({ [`${expectedDay.gy}-${pad(expectedDay.gm)}-${pad(expectedDay.gd)}`]: [event.id] });
  }
  return check(probe, 'reminders 30 Esfand vs jalaali-js', requests, expected);
}

async function main() {
  const [probePath, ...parts] = process.argv.slice(2);
  const checks = { plan, byDate, next, esfand };
  const selected = parts.length ? parts : Object.keys(checks);
  for (const part of selected) {
    if (!checks[part]) throw new Error(`unknown check ${part}`);
  }
  const probe = new ProbeSession(probePath);
  let ok = true;
  for (const part of selected) ok = (await checks[part](probe)) && ok;
  await probe.close();
  return ok;
}

runOracle(main);
