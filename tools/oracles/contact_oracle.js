// Contact form checks against the form's own regular expressions run by
// Node's RegExp: mobile normalisation and the mobile, subject and message
// checks over generated texts of digits in three scripts, separators,
// Unicode spaces, control characters and lengths around the limits.
// Usage: node contact_oracle.js <orvanta-probe>
'use strict';
const { Report, seeded } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const normalize = (text) => text.replace(/[\s()\-]/g, '')
  .replace(/[\u06F0-\u06F9]/g, (d) => String(d.charCodeAt(0) - 0x06F0))
  .replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x0660));
const mobileValid = (text) => { const t = text.trim(); return t === '' || /^\+?[0-9]{7,15}$/.test(normalize(t)); };
const subjectValid = (text) => { const t = text.trim(); return t.length >= 1 && t.length <= 120 && !/[\x00-\x1F\x7F-\x9F]/.test(t); };
const messageValid = (text) => { const t = text.trim(); return t.length >= 1 && t.length <= 3000; };

const pieces = ['0', '5', '9', '۰', '۹', '۵', '٠', '٩', '٣', '+', '(', ')', '-', ' ', '\t', '\n', '\u00A0', '\u2003',
  '\u3000', '\uFEFF', '\u2028', '\u202F', '\u0085', '\u200B', 'a', 'ب', '\u0000', '\u001F', '\u007F', '\u009F', '.', '😀'];

function text(random, maxPieces) {
  let s = '';
  const n = Math.floor(random() * maxPieces);
  for (let i = 0; i < n; i++) s += pieces[Math.floor(random() * pieces.length)];
  return s;
}

async function main() {
  const probe = new ProbeSession(process.argv[2]);
  const random = seeded(24);
  const cases = [];
  for (let i = 0; i < 4000; i++) cases.push({ mobile: text(random, 22), subject: text(random, 8), message: text(random, 8) });
  // Lengths around the limits, padded with spaces that trimming removes.
  for (const n of [0, 1, 119, 120, 121, 2999, 3000, 3001]) {
    cases.push({ mobile: '+98' + '9'.repeat(Math.max(0, n % 20)), subject: ' ' + 'س'.repeat(n) + '\u3000',
      message: '\n' + 'm'.repeat(n) + ' ' });
  }
  const normalized = await probe.run(cases.map((c) => ({ op: 'contact.normalizeMobile', text: c.mobile })));
  const validated = await probe.run(cases.map((c) => ({ op: 'contact.validate', ...c })));
  await probe.close();
  const report = new Report('contact form');
  cases.forEach((c, i) => {
    const show = JSON.stringify(c).slice(0, 200);
    report.expect(normalized[i].ok && normalized[i].result === normalize(c.mobile),
      () => `normalize ${show}: ${JSON.stringify(normalized[i])}`);
    const want = { mobile: mobileValid(c.mobile), subject: subjectValid(c.subject), message: messageValid(c.message) };
    report.expect(validated[i].ok && JSON.stringify(validated[i].result) === JSON.stringify(want),
      () => `validate ${show}: ${JSON.stringify(validated[i])}, want ${JSON.stringify(want)}`);
  });
  return report.print();
}

runOracle(main);
