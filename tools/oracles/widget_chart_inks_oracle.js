// The inks of the widget forecast chart against the WCAG 2.x relative
// luminance of wcag-contrast: over a sweep of foreground colours (and the
// palettes' own two) the probe's luminance agrees, and the light inks are
// chosen exactly when that luminance is at least 0.5.
// Usage: node widget_chart_inks_oracle.js <orvanta-probe>
'use strict';
const contrast = require('wcag-contrast');
const { Report } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const LIGHT = { temperature: 0xffffcf68, rainLabel: 0xff9ad8ff };
const DARK = { temperature: 0xff996400, rainLabel: 0xff006c9e };

async function main() {
  const colours = [];
  for (let r = 0; r < 256; r += 17) {
    for (let g = 0; g < 256; g += 17) {
      for (let b = 0; b < 256; b += 17) colours.push([r, g, b]);
    }
  }
  // White on the four dark palettes, the sand palette's dark brown.
  colours.push([0xff, 0xff, 0xff], [0x39, 0x2b, 0x1a]);
  const requests = [];
  for (const [r, g, b] of colours) {
    const argb = (0xff000000 + (r << 16) + (g << 8) + b) >>> 0;
    requests.push({ op: 'widgets.chartInks', argb, daily: requests.length % 2 === 0 });
  }
  const probe = new ProbeSession(process.argv[2]);
  const answers = await probe.run(requests);
  await probe.close();
  const report = new Report('widgets.chartInks against wcag-contrast');
  colours.forEach((rgb, i) => {
    const label = `rgb(${rgb.join(',')})`;
    const answer = answers[i];
    if (!answer.ok) return report.expect(false, `${label}: ${answer.error}`);
    const { luminance, temperature, rainLabel } = answer.result;
    // The luminance back from the ratio with black: (L + 0.05) / 0.05.
    const reference = contrast.rgb(rgb, [0, 0, 0]) * 0.05 - 0.05;
    report.expect(Math.abs(luminance - reference) < 1e-9, () => `${label}: luminance ${luminance}, want ${reference}`);
    const want = reference >= 0.5 ? LIGHT : DARK;
    report.expect(temperature === want.temperature && rainLabel === want.rainLabel,
      () => `${label}: inks ${temperature.toString(16)} ${rainLabel.toString(16)} for luminance ${reference}`);
  });
  return report.print();
}

runOracle(main);
