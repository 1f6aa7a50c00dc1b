// iCalendar export against ical.js: each exported document parses back to
// the same summary, description and start and end, with and without
// VALUE=DATE; every physical line holds at most 75 octets and is valid UTF-8
// on its own (no code point split by folding).
// Usage: node home_ics_oracle.js <orvanta-probe>
'use strict';
const ICAL = require('ical.js');
const { Report, seeded } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

// Pieces that stress escaping and folding: ASCII specials, line breaks of
// every kind, Persian and Arabic letters (2 octets), CJK (3) and emoji with
// surrogate pairs in UTF-16 (4).
const pieces = ['a', 'b', ' ', ',', ';', '\\', ':', '"', '\n', '\r\n', '\r', 'سلام', 'ی', 'ه\u200cها', 'عید',
  '漢', '字', '😀', '🕌', '\u{1F1EE}\u{1F1F7}', 'n', '\\n', 'x'.repeat(40), 'ب'.repeat(37)];

function randomText(random, maxPieces) {
  const count = Math.floor(random() * maxPieces);
  let text = '';
  for (let i = 0; i < count; i++) text += pieces[Math.floor(random() * pieces.length)];
  return text;
}

const pad = (n, w = 2) => String(n).padStart(w, '0');
const dateValue = (d) => `${d.getUTCFullYear()}${pad(d.getUTCMonth() + 1)}${pad(d.getUTCDate())}`;
const dateTimeValue = (d) => `${dateValue(d)}T${pad(d.getUTCHours())}${pad(d.getUTCMinutes())}${pad(d.getUTCSeconds())}Z`;
const isoOf = (d) => d.toISOString().replace('.000Z', 'Z');

function makeCases() {
  const random = seeded(20250321);
  const cases = [
    // 08:30 in Tehran (UTC+3:30) on 2025-03-21.
    { uid: 'occasion-1', title: 'Nowruz', description: '', start: '2025-03-21T05:00:00Z', allDay: false },
    { uid: 'occasion-2', title: 'a,b;c\\d\n', description: 'x', start: '2024-12-31', allDay: true },
    { uid: 'occasion-3', title: 'ب'.repeat(60), description: 'ی'.repeat(200), start: '2025-01-01', allDay: true },
  ];
  for (let i = 0; i < 400; i++) {
    const ms = Date.UTC(1990, 0, 1) + Math.floor(random() * 60 * 365.25) * 86400000;
    const allDay = random() < 0.5;
    const start = allDay ? new Date(ms) : new Date(ms + Math.floor(random() * 86400) * 1000);
    cases.push({
      uid: `reminder-${i}${randomText(random, 3)}`,
      title: randomText(random, 30),
      description: random() < 0.2 ? '' : randomText(random, 60),
      start: allDay ? isoOf(start).slice(0, 10) : isoOf(start),
      allDay,
    });
  }
  return cases;
}

// The text ical.js gives back: line breaks of every kind arrive as LF.
const unescaped = (text) => text.replace(/\r\n|\r/g, '\n');

function checkLines(report, label, text) {
  const bytes = Buffer.from(text, 'utf8');
  report.expect(text.endsWith('\r\n'), () => `${label}: no final CR LF`);
  const decoder = new TextDecoder('utf-8', { fatal: true });
  let start = 0;
  for (let i = 0; i + 1 < bytes.length; i++) {
    if (bytes[i] !== 0x0d || bytes[i + 1] !== 0x0a) continue;
    const line = bytes.subarray(start, i);
    report.expect(line.length <= 75, () => `${label}: a line of ${line.length} octets`);
    let valid = true;
    try { decoder.decode(line); } catch (e) { valid = false; }
    report.expect(valid, () => `${label}: a line splits a code point`);
    start = i + 2;
  }
}

async function main() {
  const probe = new ProbeSession(process.argv[2]);
  const now = '2026-12-17T07:05:09Z';
  const cases = makeCases();
  const answers = await probe.run(cases.map((c) => ({ op: 'ics.export', ...c, now })));
  await probe.close();
  const report = new Report('ics.export against ical.js');
  cases.forEach((c, i) => {
    const label = `case ${i} (${JSON.stringify(c.title).slice(0, 40)})`;
    const answer = answers[i];
    if (!answer.ok) return report.expect(false, `${label}: ${answer.error}`);
    const text = answer.result.text;
    checkLines(report, label, text);
    let event;
    try {
      const calendar = new ICAL.Component(ICAL.parse(text));
      report.expect(calendar.getFirstPropertyValue('prodid') === '-//Orvanta//Calendar//EN', `${label}: PRODID`);
      event = calendar.getFirstSubcomponent('vevent');
    } catch (e) {
      return report.expect(false, `${label}: ical.js rejects it: ${e.message}`);
    }
    report.expect(event.getFirstPropertyValue('summary') === unescaped(c.title),
      () => `${label}: summary ${JSON.stringify(event.getFirstPropertyValue('summary'))}`);
    const description = event.getFirstPropertyValue('description');
    report.expect(c.description === '' ? description === null : description === unescaped(c.description),
      () => `${label}: description ${JSON.stringify(description)}`);
    report.expect(event.getFirstPropertyValue('uid') === `${unescaped(c.uid)}@orvanta`,
      () => `${label}: uid ${JSON.stringify(event.getFirstPropertyValue('uid'))}`);
    report.expect(event.getFirstPropertyValue('dtstamp').toString() === '2026-12-17T07:05:09Z', () => `${label}: stamp`);
    const start = new Date(c.allDay ? c.start + 'T00:00:00Z' : c.start);
    const end = new Date(start.getTime() + (c.allDay ? 86400000 : 3600000));
    const dtstart = event.getFirstPropertyValue('dtstart');
    const dtend = event.getFirstPropertyValue('dtend');
    report.expect(dtstart.isDate === c.allDay && dtend.isDate === c.allDay, () => `${label}: VALUE=DATE`);
    const written = (t) => (t.isDate ? dateValue(new Date(Date.UTC(t.year, t.month - 1, t.day)))
      : `${dateValue(new Date(Date.UTC(t.year, t.month - 1, t.day)))}T${pad(t.hour)}${pad(t.minute)}${pad(t.second)}Z`);
    const want = (d) => (c.allDay ? dateValue(d) : dateTimeValue(d));
    report.expect(written(dtstart) === want(start) && written(dtend) === want(end),
      () => `${label}: ${written(dtstart)}–${written(dtend)}, want ${want(start)}–${want(end)}`);
    report.expect(c.allDay || dtstart.zone === ICAL.Timezone.utcTimezone, () => `${label}: start not UTC`);
  });
  return report.print();
}

runOracle(main);
