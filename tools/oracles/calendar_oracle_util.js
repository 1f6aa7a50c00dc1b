// Small helpers of the calendar oracle scripts.
'use strict';
const { spawn } = require('child_process');
const readline = require('readline');

const pad = (n, w = 2) => String(n).padStart(w, '0');
const isoOfUtc = (d) => `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
const utcDay = (y, m, d) => { const t = new Date(Date.UTC(2000, 0, 1)); t.setUTCFullYear(y, m - 1, d); return t; };
const addDays = (date, n) => new Date(date.getTime() + n * 86400000);
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// A deterministic pseudo-random sequence, so that every run checks the
// same cases.
function seeded(seed) {
  let s = seed >>> 0;
  return () => { s = (Math.imul(s, 1664525) + 1013904223) >>> 0; return s / 4294967296; };
}

// One orvanta-probe process; requests go in chunks, answers come back in order.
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
  constructor(name) { this.name = name; this.checked = 0; this.failed = 0; this.examples = []; }
  expect(ok, what) {
    this.checked++;
    if (ok) return;
    this.failed++;
    if (this.examples.length < 20) this.examples.push(typeof what === 'function' ? what() : what);
  }
  print() {
    console.log(`${this.name}: ${this.checked} checks, ${this.failed} failures`);
    for (const e of this.examples) console.log('  ' + e);
    return this.failed === 0;
  }
}

module.exports = { Probe, Report, pad, isoOfUtc, utcDay, addDays, same, seeded };
