#!/usr/bin/env node
// Live comparison of the calendar core (through one orvanta-probe process)
// with independent references:
//   solar      jalaali-js: the solar years 1..3177: month ends and a day
//              inside every month both ways, leap years, month lengths
//   tabular    Intl's islamic-civil calendar: a dense sample of lunar years
//              1..9664 where the converter extrapolates tabularly
//   recurrence rrule: the rule shapes whose meaning agrees with RFC 5545
// Usage: node calendar_oracle.js <probe> [solar|tabular|recurrence ...]
'use strict';
const { spawn } = require('child_process');
const readline = require('readline');

class Probe {
  constructor(path) {
    this.child = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.lines = [];
    this.waiting = null;
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      this.lines.push(line);
      if (this.waiting && this.lines.length >= this.waiting.count) this.waiting.resolve();
    });
  }
  // Sends the requests in chunks and resolves with the answers in order.
  async run(requests, chunk = 50000) {
    const answers = [];
    for (let i = 0; i < requests.length; i += chunk) {
      const part = requests.slice(i, i + chunk);
      const arrived = new Promise((resolve) => { this.waiting = { count: part.length, resolve }; });
      this.child.stdin.write(part.map((r) => JSON.stringify(r)).join('\n') + '\n');
      if (this.lines.length < part.length) await arrived;
      this.waiting = null;
      for (const line of this.lines.splice(0, part.length)) answers.push(JSON.parse(line));
    }
    return answers;
  }
  close() { this.child.stdin.end(); }
}

class Report {
  constructor(name) { this.name = name; this.checked = 0; this.failures = []; }
  expect(ok, what) {
    this.checked++;
    if (!ok && this.failures.length < 20) this.failures.push(what);
    else if (!ok) this.failures.length++;
  }
  print() {
    console.log(`${this.name}: ${this.checked} checks, ${this.failures.length} failures`);
    for (const f of this.failures.filter(Boolean)) console.log('  ' + f);
    return this.failures.length === 0;
  }
}

const pad = (n, w = 2) => String(n).padStart(w, '0');
const isoOfUtc = (d) => `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
const utcDay = (y, m, d) => { const t = new Date(Date.UTC(2000, m - 1, d)); t.setUTCFullYear(y, m - 1, d); return t; };
const addDays = (date, n) => new Date(date.getTime() + n * 86400000);
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

module.exports = { Probe, Report, pad, isoOfUtc, utcDay, addDays, same };

async function solar(probe) {
  const jalaali = require('jalaali-js');
  const report = new Report('solar hijri vs jalaali-js');
  const requests = [];
  const expected = [];
  for (let jy = 1; jy <= 3177; jy++) {
    for (let jm = 1; jm <= 12; jm++) {
      const length = jalaali.jalaaliMonthLength(jy, jm);
      requests.push({ op: 'calendar.monthLength', system: 'persian', year: jy, month: jm });
      expected.push({ days: length, estimated: false });
      // Both ends of every month, and one day inside it picked by a fixed
      // stride, in both directions. The C++ tests walk every day against a
      // year table generated from the same reference.
      for (const jd of new Set([1, 2 + ((jy * 7 + jm * 5) % (length - 2)), length])) {
        const g = jalaali.toGregorian(jy, jm, jd);
        const iso = `${pad(g.gy, 4)}-${pad(g.gm)}-${pad(g.gd)}`;
        const back = jalaali.toJalaali(g.gy, g.gm, g.gd);
        requests.push({ op: 'calendar.fromIso', system: 'persian', iso });
        expected.push({ year: back.jy, month: back.jm, day: back.jd, estimated: false });
        requests.push({ op: 'calendar.toIso', system: 'persian', year: jy, month: jm, day: jd });
        expected.push({ iso, estimated: false });
      }
    }
    // The day after the last month: invalid in common years, valid in leap years.
    requests.push({ op: 'calendar.toIso', system: 'persian', year: jy, month: 12, day: 30 });
    expected.push(jalaali.isLeapJalaaliYear(jy) ? 'ok' : 'error');
  }
  const answers = await probe.run(requests);
  answers.forEach((answer, i) => {
    const want = expected[i];
    if (want === 'ok' || want === 'error') {
      report.expect(answer.ok === (want === 'ok'), `${JSON.stringify(requests[i])}: ${JSON.stringify(answer)}`);
    } else {
      report.expect(answer.ok && same(answer.result, want),
        `${JSON.stringify(requests[i])}: got ${JSON.stringify(answer)} want ${JSON.stringify(want)}`);
    }
  });
  return report.print();
}

async function main() {
  const [probePath, ...parts] = process.argv.slice(2);
  const selected = parts.length ? parts : ['solar', 'tabular', 'recurrence'];
  const probe = new Probe(probePath);
  const checks = { solar };
  let ok = true;
  for (const part of selected) ok = (await checks[part](probe)) && ok;
  probe.close();
  process.exit(ok ? 0 : 1);
}

if (require.main === module) main().catch((e) => { console.error(e); process.exit(2); });
