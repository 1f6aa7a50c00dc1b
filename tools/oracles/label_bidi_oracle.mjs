// Live comparison on a generated corpus of label lines: the direction
// label.bidi answers against the paragraph level bidi-js finds, but for
// lines whose first strong character is no letter and no directional mark
// (the Arabic question mark and semicolon, flags: strong to the
// bidirectional algorithm, skipped here until a letter decides); the
// grapheme clusters it walks against
// Intl.Segmenter; and the isolation it answers is the line wrapped in
// U+2067 … U+2069 exactly when the line reads right to left and needs it.
// Usage: node label_bidi_oracle.mjs <probe>
import bidiFactory from 'bidi-js';
import { runProbe, seededRandom, sameJson } from './tiles_probe.mjs';

const bidi = bidiFactory();
const strong = ['L', 'R', 'AL'];
// The first character the bidirectional algorithm counts as strong.
function firstStrong(line) {
  for (const c of line) {
    if (strong.includes(bidi.getBidiCharTypeName(c))) return c;
  }
  return undefined;
}
function decidesHere(c) {
  return c === undefined || /\p{L}/u.test(c) || ['\u200E', '\u200F', '\u061C'].includes(c);
}
// bidi-js reads code units, and takes a surrogate for a strong left-to-right
// character: every supplementary character goes in as a character of its
// own class from the Basic Multilingual Plane.
const standIns = { L: 'a', R: '\u05D0', AL: '\u0627', EN: '1', AN: '\u0660', NSM: '\u0301', BN: '\u200B' };
function forBidiJs(line) {
  let out = '';
  for (const c of line) out += c.length > 1 ? standIns[bidi.getBidiCharTypeName(c)] ?? '!' : c;
  return out;
}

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
let directions = 0;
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
  if (decidesHere(firstStrong(line))) {
    directions++;
    const level = bidi.getEmbeddingLevels(forBidiJs(line)).paragraphs[0]?.level ?? 0;
    if (rightToLeft !== (level === 1)) {
      console.error(`${JSON.stringify(line)}: right to left ${rightToLeft}, bidi-js paragraph level ${level}`);
      failures++;
    }
  }
  const wrapped = rightToLeft && needsIsolate ? `\u2067${line}\u2069` : line;
  if (isolated !== wrapped || (!rightToLeft && needsIsolate)) {
    console.error(`${JSON.stringify(line)}: isolation ${JSON.stringify(answer.result)}`);
    failures++;
  }
});
console.log(`${lines.length} label lines (${directions} directions compared), ${failures} differing`);
if (directions < lines.length / 2) {
  console.error('too few directions compared');
  failures++;
}
process.exit(failures ? 1 : 0);
