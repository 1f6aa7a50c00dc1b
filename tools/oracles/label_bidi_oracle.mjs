// Live comparison: the grapheme clusters label.bidi walks (Qt's boundary
// finder) against Intl.Segmenter, on a generated corpus of label lines; and
// the isolation it answers is the line wrapped in U+2067 … U+2069 exactly
// when the line reads right to left and needs it.
// Usage: node label_bidi_oracle.mjs <probe>
import { runProbe, seededRandom, sameJson } from './tiles_probe.mjs';

const tokens = [
  'خیابان', 'ولی‌عصر', 'سی‌وسه‌پل', 'مكة', 'المكرمة', 'بِسْمِ', 'Tower', 'Main', 'St.', '12', '۱۵', '٣٤',
  '(', ')', '-', '،', '؟', '؛', '.', 'é', 'e\u0301', '👍🏽', '👨‍👩‍👧', '🇮🇷', 'नमस्ते', 'กรุงเทพ', '北京',
  '서울', '\u200F', '\u200E', 'ـ', '\t', 'ﷺ',
];
const random = seededRandom(44);
const lines = [];
for (let i = 0; i < 600; i++) {
  const count = 1 + Math.floor(random() * 5);
  let line = '';
  for (let t = 0; t < count; t++) {
    if (t > 0 && random() < 0.75) line += ' ';
    line += tokens[Math.floor(random() * tokens.length)];
  }
  lines.push(line);
}

const segmenter = new Intl.Segmenter('und', { granularity: 'grapheme' });
const answers = runProbe(process.argv[2], lines.map((line) => ({ op: 'label.bidi', line })));
let failures = 0;
lines.forEach((line, i) => {
  const answer = answers[i];
  if (!answer.ok) {
    console.error(`${JSON.stringify(line)}: probe failed: ${answer.error}`);
    failures++;
    return;
  }
  const { rightToLeft, needsIsolate, isolated, graphemes } = answer.result;
  const expected = [...segmenter.segment(line)].map((s) => s.index);
  if (!sameJson(graphemes, expected)) {
    console.error(`${JSON.stringify(line)}: clusters ${JSON.stringify(graphemes)}, Intl.Segmenter ${JSON.stringify(expected)}`);
    failures++;
  }
  const wrapped = rightToLeft && needsIsolate ? `\u2067${line}\u2069` : line;
  if (isolated !== wrapped || (!rightToLeft && needsIsolate)) {
    console.error(`${JSON.stringify(line)}: isolation ${JSON.stringify(answer.result)}`);
    failures++;
  }
});
console.log(`${lines.length} label lines, ${failures} differing`);
process.exit(failures ? 1 : 0);
