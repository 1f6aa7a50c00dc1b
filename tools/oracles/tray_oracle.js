// Tray content in the solar hijri mode against jalaali-js: for every day of
// two years (a leap year among them) and each language, the icon's number is
// the solar hijri day and the tooltip names that day, month and year.
// Usage: node tray_oracle.js <orvanta-probe>
'use strict';
const jalaali = require('jalaali-js');
const { Report, isoOfUtc, utcDay, addDays } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const persianDigits = (n) => String(n).replace(/[0-9]/g, (d) => '۰۱۲۳۴۵۶۷۸۹'[d]);
const monthNames = {
  fa: ['فروردین', 'اردیبهشت', 'خرداد', 'تیر', 'مرداد', 'شهریور', 'مهر', 'آبان', 'آذر', 'دی', 'بهمن', 'اسفند'],
  en: ['Farvardin', 'Ordibehesht', 'Khordad', 'Tir', 'Mordad', 'Shahrivar', 'Mehr', 'Aban', 'Azar', 'Dey', 'Bahman',
    'Esfand'],
  ar: ['فروردين', 'أرديبهشت', 'خرداد', 'تير', 'مرداد', 'شهريور', 'مهر', 'آبان', 'آذر', 'دي', 'بهمن', 'إسفند'],
};
const productName = { fa: 'اورانتا', ar: 'اورانتا', en: 'Orvanta' };

async function main() {
  const probe = new ProbeSession(process.argv[2]);
  const cases = [];
  for (let day = utcDay(2024, 3, 1); day < utcDay(2026, 3, 25); day = addDays(day, 1)) {
    for (const language of ['fa', 'ar', 'en']) cases.push({ day, language });
  }
  const answers = await probe.run(cases.map((c) => ({ op: 'tray.content', mode: 'persian', language: c.language,
    iso: isoOfUtc(c.day) })));
  await probe.close();
  const report = new Report('tray.content (solar hijri)');
  cases.forEach((c, i) => {
    const answer = answers[i];
    const iso = isoOfUtc(c.day);
    if (!answer.ok) return report.expect(false, `${iso} ${c.language}: ${answer.error}`);
    const { jy, jm, jd } = jalaali.toJalaali(c.day.getUTCFullYear(), c.day.getUTCMonth() + 1, c.day.getUTCDate());
    const r = answer.result;
    const tokens = r.tooltip.split(/[\s,]+/);
    report.expect(r.number === persianDigits(jd), () => `${iso} ${c.language}: number ${r.number}, want ${jd}`);
    report.expect(r.tooltip.startsWith(productName[c.language] + ' · '), () => `${iso}: tooltip ${r.tooltip}`);
    report.expect(tokens.includes(persianDigits(jd)) && tokens.includes(persianDigits(jy)) &&
      r.tooltip.includes(' ' + monthNames[c.language][jm - 1] + ' '),
    () => `${iso} ${c.language}: tooltip ${r.tooltip}, want ${jy}/${jm}/${jd}`);
    report.expect(r.rtl === (c.language !== 'en'), () => `${iso} ${c.language}: rtl ${r.rtl}`);
  });
  return report.print();
}

runOracle(main);
