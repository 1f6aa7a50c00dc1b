// The solar hijri facts of the widget snapshot's days against jalaali-js:
// over a sweep of dates from 1990 to 2045 every day entry (today, the next
// seven and the two before) must carry the day of month, the month's length,
// the year and the column of the month's first day that jalaali-js gives.
// Usage: node home_widgets_snapshot_oracle.js <orvanta-probe>
'use strict';
const jalaali = require('jalaali-js');
const { Report } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const PERSIAN_DIGITS = '۰۱۲۳۴۵۶۷۸۹';
const latinDigits = (text) => text.replace(/[۰-۹]/g, (d) => String(PERSIAN_DIGITS.indexOf(d)));
const TEHRAN = { name: 'Tehran', latitude: 35.6892, longitude: 51.389, timeZone: 'Asia/Tehran' };

async function main() {
  const starts = [];
  for (let t = Date.UTC(1990, 0, 3); t < Date.UTC(2045, 0, 1); t += 23 * 86400000) starts.push(t);
  // The days around every Nowruz of the sweep, where leap years show.
  for (let y = 1990; y < 2045; y++) starts.push(Date.UTC(y, 2, 17));
  const probe = new ProbeSession(process.argv[2]);
  const answers = await probe.run(starts.map((t) => ({
    op: 'widgets.snapshot', now: new Date(t + 12 * 3600000).toISOString(), language: 'en',
    primaryCalendar: 'persian', place: TEHRAN,
  })));
  await probe.close();
  const report = new Report('widgets.snapshot against jalaali-js');
  answers.forEach((answer, i) => {
    if (!answer.ok) return report.expect(false, `${new Date(starts[i]).toISOString()}: ${answer.error}`);
    const days = answer.result.days;
    report.expect(days.length === 10, `${i}: ${days.length} days`);
    [0, 1, 2, 3, 4, 5, 6, 7, -1, -2].forEach((offset, k) => {
      const utc = new Date(starts[i] + offset * 86400000);
      const iso = utc.toISOString().slice(0, 10);
      const day = days[k];
      const { jy, jm, jd } = jalaali.toJalaali(utc.getUTCFullYear(), utc.getUTCMonth() + 1, utc.getUTCDate());
      const first = jalaali.toGregorian(jy, jm, 1);
      const firstWeekday = new Date(Date.UTC(first.gy, first.gm - 1, first.gd)).getUTCDay();  // Sunday 0
      const column = (firstWeekday + 1) % 7;  // Saturday 0
      report.expect(day.date === iso, () => `${iso}: date ${day.date}`);
      report.expect(day.dayIndex === jd, () => `${iso}: day ${day.dayIndex}, want ${jd}`);
      report.expect(latinDigits(day.day) === String(jd), () => `${iso}: day text ${day.day}`);
      report.expect(day.monthDays.length === jalaali.jalaaliMonthLength(jy, jm),
        () => `${iso}: ${day.monthDays.length} days in ${jy}/${jm}`);
      report.expect(latinDigits(day.month).endsWith(` ${jy}`), () => `${iso}: month ${day.month}, want year ${jy}`);
      report.expect(day.monthOffset === column, () => `${iso}: offset ${day.monthOffset}, want ${column}`);
      report.expect(day.title === day.notificationDate, () => `${iso}: ${day.title} / ${day.notificationDate}`);
    });
  });
  return report.print();
}

runOracle(main);
