// Small helpers of the calendar oracle scripts.
'use strict';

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

module.exports = { Report, pad, isoOfUtc, utcDay, addDays, same, seeded };
