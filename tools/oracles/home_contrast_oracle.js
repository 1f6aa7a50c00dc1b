// Black or white text on a coloured background against the WCAG 2.x
// relative luminance of wcag-contrast: over a sweep of colours the probe's
// luminance agrees, the choice flips at 0.179, and away from that point it is
// the text colour with the higher contrast ratio.
// Usage: node home_contrast_oracle.js <orvanta-probe>
'use strict';
const contrast = require('wcag-contrast');
const { Report } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const BLACK = 0xff000000;
const WHITE = 0xffffffff;

async function main() {
  const colours = [];
  for (let r = 0; r < 256; r += 15) {
    for (let g = 0; g < 256; g += 15) {
      for (let b = 0; b < 256; b += 15) colours.push([r, g, b]);
    }
  }
  // The house colours the cards put text on.
  colours.push([0x33, 0xa6, 0xa4], [0x1b, 0x5e, 0x20], [0xff, 0xff, 0xff], [0, 0, 0], [0x76, 0x76, 0x76]);
  const probe = new ProbeSession(process.argv[2]);
  const answers = await probe.run(colours.map(([r, g, b]) => ({ op: 'color.textOn', argb: (0xff000000 + (r << 16) + (g << 8) + b) >>> 0 })));
  await probe.close();
  const report = new Report('color.textOn against wcag-contrast');
  colours.forEach((rgb, i) => {
    const label = `rgb(${rgb.join(',')})`;
    const answer = answers[i];
    if (!answer.ok) return report.expect(false, `${label}: ${answer.error}`);
    const { luminance, text } = answer.result;
    const withBlack = contrast.rgb(rgb, [0, 0, 0]);
    const withWhite = contrast.rgb(rgb, [255, 255, 255]);
    // The luminance back from the ratio with black: (L + 0.05) / 0.05.
    const reference = withBlack * 0.05 - 0.05;
    report.expect(Math.abs(luminance - reference) < 1e-9, () => `${label}: luminance ${luminance}, want ${reference}`);
    report.expect(text === (reference > 0.179 ? BLACK : WHITE), () => `${label}: text ${text.toString(16)}`);
    if (Math.abs(reference - 0.179) > 0.001) {
      report.expect(text === (withBlack > withWhite ? BLACK : WHITE), () => `${label}: not the higher contrast`);
    }
  });
  return report.print();
}

runOracle(main);
