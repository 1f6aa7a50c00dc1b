// The calendar file shared from an occasion's details sheet, read back by
// ical.js: its summary is the sheet's title, its all-day start the sheet's
// day, its uid the sheet's uid, and its description the sheet's (none for
// the Moon-in-Scorpio occasions). Covers the computed New Year occasions of
// many years (negative ids), the Moon-in-Scorpio occasions of a year, and
// feed occasions with texts that need escaping, in all three languages.
// Usage: node occasion_details_oracle.js <orvanta-probe>
'use strict';
const ICAL = require('ical.js');
const { Report, pad, isoOfUtc, utcDay, addDays } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const now = '2026-12-17T07:05:09Z';
const languages = ['fa', 'ar', 'en'];

const feed = [
  { id: 41, sortOrder: 7, calendar: 'gregorian', month: 5, day: 1, description: 'Line one\nLine two; a, b \\ c',
    title: { fa: 'روز کارگر', ar: 'عيد العمال', en: 'Labour day, workers; all' } },
  { id: 42, calendar: 'persian', month: 2, day: 11, description: '   ',
    title: { fa: 'مناسبت\u200cها', en: 'Occasions' } },
];

async function main() {
  const probe = new ProbeSession(process.argv[2]);
  const report = new Report('occasion details file against ical.js');

  // Days that hold a computed occasion: around each March equinox, and every
  // day of one solar year for the Moon's passages through Scorpio (one
  // batch: the probe sees every request at once).
  const requests = [];
  for (let year = 2001; year <= 2071; year += 5) {
    for (let d = 19; d <= 22; d++) {
      for (const language of languages) {
        requests.push({ op: 'occasions.details', day: isoOfUtc(utcDay(year, 3, d)), language, scorpio: false, now });
      }
    }
  }
  const first = utcDay(2025, 3, 21);
  for (let i = 0; i < 365; i++) {
    requests.push({ op: 'occasions.details', day: isoOfUtc(addDays(first, i)), language: languages[i % 3], scorpio: true,
                    now });
  }
  for (const language of languages) {
    requests.push({ op: 'occasions.details', day: '2025-05-01', language, scorpio: false, occasions: feed, now });
  }
  const answers = await probe.run(requests);
  await probe.close();

  let newYears = 0;
  let scorpios = 0;
  answers.forEach((answer, i) => {
    const request = requests[i];
    const label = `${request.day} ${request.language}`;
    if (!answer.ok) return report.expect(false, `${label}: ${answer.error}`);
    for (const sheet of answer.result) {
      const what = `${label} #${sheet.id}`;
      if (sheet.id < 0) newYears++;
      const scorpio = request.scorpio && sheet.id >= 1000000;
      if (scorpio) scorpios++;
      report.expect(sheet.uid === `occasion-${sheet.id}-${sheet.id === 41 ? 7 : 0}-${request.day}T00:00:00.000Z` ||
                    (sheet.id < 0 || scorpio) && sheet.uid.startsWith(`occasion-${sheet.id}-`) &&
                      sheet.uid.endsWith(`-${request.day}T00:00:00.000Z`),
                    () => `${what}: uid ${sheet.uid}`);
      report.expect(sheet.followable === (sheet.id !== 0), () => `${what}: followable`);
      let event;
      try {
        event = new ICAL.Component(ICAL.parse(sheet.ics)).getFirstSubcomponent('vevent');
      } catch (e) {
        return report.expect(false, `${what}: ical.js rejects it: ${e.message}`);
      }
      report.expect(event.getFirstPropertyValue('summary') === sheet.title,
        () => `${what}: summary ${JSON.stringify(event.getFirstPropertyValue('summary'))} ≠ ${JSON.stringify(sheet.title)}`);
      report.expect(event.getFirstPropertyValue('uid') === `${sheet.uid}@orvanta`,
        () => `${what}: uid ${event.getFirstPropertyValue('uid')}`);
      const start = event.getFirstPropertyValue('dtstart');
      report.expect(start.isDate && `${pad(start.year, 4)}-${pad(start.month)}-${pad(start.day)}` === request.day,
        () => `${what}: start ${start.toString()}`);
      const end = event.getFirstPropertyValue('dtend');
      report.expect(end.isDate && `${pad(end.year, 4)}-${pad(end.month)}-${pad(end.day)}` ===
                    isoOfUtc(addDays(new Date(request.day + 'T00:00:00Z'), 1)), () => `${what}: end ${end.toString()}`);
      const description = event.getFirstPropertyValue('description');
      if (scorpio) {
        report.expect(description === null && sheet.description === '', () => `${what}: a Moon-in-Scorpio description`);
      } else if (sheet.id === 41) {
        report.expect(description === feed[0].description && sheet.description === feed[0].description,
          () => `${what}: description ${JSON.stringify(description)}`);
      } else if (sheet.id === 42) {
        // A blank description is not shown, but the file carries it.
        report.expect(sheet.description === '' && description === '   ', () => `${what}: blank description`);
      }
      if (sheet.id === 41) {
        const want = { fa: 'روز کارگر', ar: 'عيد العمال', en: 'Labour day, workers; all' }[request.language];
        report.expect(sheet.title === want, () => `${what}: title ${sheet.title}`);
      }
    }
  });
  report.expect(newYears >= 3 * 15, () => `only ${newYears} New Year sheets`);
  report.expect(scorpios >= 20, () => `only ${scorpios} Moon-in-Scorpio sheets`);
  return report.print();
}

runOracle(main);
