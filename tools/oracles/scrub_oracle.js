// Compares the scrubber of orvanta-probe ("scrub") with the same four patterns
// run by the JavaScript RegExp engine, over generated texts: Unicode spaces
// and look-alikes, DSN-like URLs, coordinates, credentials, file references and
// long texts whose cut falls on or beside a surrogate pair.
// Usage: node scrub_oracle.js <probe path> [cases]
'use strict';
const { runProbe } = require('./probe_process.js');

const probe = process.argv[2];
const caseCount = Number(process.argv[3] || 20000);
if (!probe) {
  console.error('usage: node scrub_oracle.js <probe path> [cases]');
  process.exit(2);
}

const DSN = /https:\/\/[0-9a-fA-F]{8,}@\S+/g;
const COORD = /([?&](?:lat|lon|latitude|longitude)=)[-+]?\d+(?:\.\d+)?/gi;
const SECRET = /((?:token|password)\s*[=:]\s*|authorization\s*:\s*(?:bearer\s+)?|bearer\s+)\S+/gi;
const FILE = /file:\S+/gi;
const LIMIT = 500;

const isHigh = (u) => u >= 0xd800 && u <= 0xdbff;
const isLow = (u) => u >= 0xdc00 && u <= 0xdfff;

function reference(text) {
  let t = text
    .replace(DSN, '[dsn]')
    .replace(COORD, '$1[redacted]')
    .replace(SECRET, '$1[redacted]')
    .replace(FILE, 'file:[redacted]');
  if (t.length > LIMIT) {
    // The cut never separates the two halves of a surrogate pair.
    let cut = LIMIT;
    if (isHigh(t.charCodeAt(cut - 1)) && isLow(t.charCodeAt(cut))) cut -= 1;
    t = t.slice(0, cut) + '\u2026';
  }
  return t;
}

// Small deterministic generator so that a failure can be reproduced.
let seed = 0x5eed1234;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let r = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
  return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const int = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));

// Everything ECMAScript counts as white space, and characters that only look
// like it (NEL, Mongolian vowel separator, zero-width space and joiners).
const SPACES = ['\t', '\n', '\v', '\f', '\r', ' ', '\u00a0', '\u1680', '\u2000', '\u2001', '\u2002', '\u2003',
  '\u2004', '\u2005', '\u2006', '\u2007', '\u2008', '\u2009', '\u200a', '\u2028', '\u2029', '\u202f', '\u205f',
  '\u3000', '\ufeff'];
const NOT_SPACES = ['\u0085', '\u180e', '\u200b', '\u200c', '\u200d', '\u2060', '\u00ad'];
const ASTRAL = ['\u{1F600}', '\u{1F54C}', '\u{10348}', '\u{1D11E}', '\u{20BB7}'];
const WORDS = ['token', 'password', 'authorization', 'bearer', 'lat', 'lon', 'latitude', 'longitude', 'file',
  'https', 'http', 'weather', 'fetch', 'failed', 'اوقات', 'شرعی', 'می\u200cشود', 'tokens', 'passwd',
  'to\u212aen', 'pa\u017f\u017fword', 'f\u0131le', 'BEARER', 'Authorization'];
const PUNCT = [':', '=', '?', '&', '@', '/', '//', '-', '+', '.', ',', '"', "'", '\\', '#', '%20'];

const randomCase = (w) => [...w].map((c) => (random() < 0.3 ? c.toUpperCase() : c)).join('');
const hex = (n) => Array.from({ length: n }, () => pick('0123456789abcdefABCDEF')).join('');
const digits = (n) => Array.from({ length: n }, () => pick('0123456789')).join('');
const space = () => pick(SPACES);
const spaces = () => Array.from({ length: int(0, 3) }, space).join('');

const FRAGMENTS = [
  () => randomCase(pick(WORDS)),
  () => pick(PUNCT),
  space,
  () => pick(NOT_SPACES),
  () => pick(ASTRAL),
  () => digits(int(1, 6)),
  () => `https://${hex(int(5, 12))}@${pick(['o1.example', '', ' ', 'h/1', '\u{1F600}x'])}`,
  () => `${pick(['https', 'HTTPS', 'http'])}://${hex(int(7, 40))}${pick(['@', ':x@', ''])}host.example/42`,
  () => `${pick(['?', '&', '', '#'])}${randomCase(pick(['lat', 'lon', 'latitude', 'longitude', 'lng', 'la']))}` +
    `=${pick(['', '-', '+', '--'])}${pick(['', digits(int(1, 3))])}${pick(['', '.', '.' + digits(int(1, 4)), '.x'])}`,
  () => `${randomCase(pick(['token', 'password']))}${spaces()}${pick(['=', ':', '==', ''])}${spaces()}${pick(['', 'abc', 's3cr3t', '\u{1F600}'])}`,
  () => `${randomCase('authorization')}${spaces()}${pick([':', ''])}${spaces()}` +
    `${pick(['', randomCase('bearer'), randomCase('bearer') + spaces(), randomCase('bearerX')])}${pick(['', 'ey.J0', ' '])}`,
  () => `${randomCase('bearer')}${spaces()}${pick(['', 'abc.def'])}`,
  () => `${randomCase('file:')}${pick(['', 'C:\\Users\\me\\adhan.mp3', '///tmp/x', ' '])}`,
];

function generate() {
  const parts = [];
  const n = int(1, 14);
  for (let i = 0; i < n; i++) parts.push(pick(FRAGMENTS)());
  return parts.join('');
}

// Texts around the 500-unit cut, with a surrogate pair just before, on or
// just after the cut, and secrets that only reach the limit before scrubbing.
function aroundCut() {
  const cases = [];
  const filler = (n) => 'x'.repeat(n);
  for (let len = 496; len <= 503; len++) {
    cases.push(filler(len));
    for (const a of ASTRAL.slice(0, 2)) {
      for (let at = len - 4; at <= len; at++) cases.push(filler(at) + a + filler(Math.max(0, len - at - 2)));
    }
  }
  cases.push('token=' + 'y'.repeat(600));
  cases.push(filler(495) + ' token=' + 'z'.repeat(20));
  cases.push('\u{1F600}'.repeat(260));
  cases.push('a' + '\u{1F600}'.repeat(260));
  return cases;
}

const texts = [...aroundCut()];
while (texts.length < caseCount) {
  let t = generate();
  if (random() < 0.05) while (t.length < 480) t += generate();
  texts.push(t);
}

const answers = runProbe(probe, texts.map((text) => ({ op: 'scrub', text })));

let failures = 0;
for (let i = 0; i < texts.length; i++) {
  const expected = reference(texts[i]);
  const got = answers[i];
  if (!got.ok || got.result !== expected) {
    if (failures < 10) {
      console.error(`case ${i}: ${JSON.stringify(texts[i])}\n  expected ${JSON.stringify(expected)}\n  got      ${JSON.stringify(got)}`);
    }
    failures++;
  }
}
console.log(`scrub: ${texts.length} texts, ${failures} differences`);
process.exit(failures === 0 ? 0 : 1);
