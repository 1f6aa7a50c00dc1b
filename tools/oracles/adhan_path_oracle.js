// Path data of the adhan screen's patterns against svgpath: generated M/L/H/V/C/Z
// data (absolute and relative, implicit repeats, packed numbers, exponents) must
// give the same absolute points as svgpath's absolute segments; data cut short
// must be the format error where svgpath misses a parameter; a number after Z
// must make the path invalid where svgpath refuses it.
// Usage: node adhan_path_oracle.js <orvanta-probe> [cases]
'use strict';
const svgpath = require('svgpath');
const { Report, seeded } = require('./calendar_oracle_util');
const { ProbeSession, runOracle } = require('./probe_process');

const kFormatError = 'Vector path data ended before its parameters.';
const kArity = { M: 2, L: 2, H: 1, V: 1, C: 6, Z: 0 };

function makeNumber(random) {
  const magnitude = random() < 0.2 ? random() * 1000 : random() * 50;
  const value = random() < 0.35 ? -magnitude : magnitude;
  switch (Math.floor(random() * 5)) {
    case 0: return String(Math.round(value));
    case 1: return value.toFixed(3);
    case 2: return (value / 100).toExponential(2);                       // e.g. 1.23e-1
    case 3: return value.toFixed(2).replace(/^(-?)0\./, '$1.');           // .5 and -.5
    default: return value.toFixed(1).toUpperCase();
  }
}

// The written tokens of one piece of path data, each with its separator.
function makePath(random) {
  const parts = [];
  const push = (text) => {
    const previous = parts.length ? parts[parts.length - 1] : '';
    const packed = random() < 0.3 && /[0-9]$/.test(previous) && /^-/.test(text);
    // Commas only between numbers: the path grammar allows none next to a command letter.
    const betweenNumbers = /[0-9.]$/.test(previous) && /^[-.0-9]/.test(text);
    const separator = parts.length === 0 ? '' : packed ? '' : betweenNumbers && random() < 0.3 ? ','
      : random() < 0.2 ? '  ' : random() < 0.15 && !betweenNumbers ? '' : ' ';
    parts.push(separator + text);
  };
  const segments = 1 + Math.floor(random() * 8);
  for (let s = 0; s < segments; s++) {
    let letter = s === 0 ? 'M' : 'MLHVCZ'[Math.floor(random() * 6)];
    if (random() < 0.5) letter = letter.toLowerCase();
    push(letter);
    const repeats = letter.toUpperCase() === 'Z' ? 0 : 1 + (random() < 0.3 ? Math.floor(random() * 3) : 0);
    for (let r = 0; r < repeats; r++) {
      for (let k = 0; k < kArity[letter.toUpperCase()]; k++) push(makeNumber(random));
    }
  }
  return parts;
}

// svgpath's absolute segments as absolute points: H and V become lines.
function referenceCommands(data) {
  const path = svgpath(data);
  if (path.err) return { error: path.err };
  const commands = [];
  let x = 0, y = 0, startX = 0, startY = 0;
  for (const s of path.abs().segments) {
    switch (s[0]) {
      case 'M': x = startX = s[1]; y = startY = s[2]; commands.push(['M', x, y]); break;
      case 'L': x = s[1]; y = s[2]; commands.push(['L', x, y]); break;
      case 'H': x = s[1]; commands.push(['L', x, y]); break;
      case 'V': y = s[1]; commands.push(['L', x, y]); break;
      case 'C': x = s[5]; y = s[6]; commands.push(['C', ...s.slice(1)]); break;
      case 'Z': x = startX; y = startY; commands.push(['Z']); break;
      default: throw new Error(`unexpected segment ${s[0]}`);
    }
  }
  return { commands };
}

function sameCommands(a, b) {
  if (a.length !== b.length) return false;
  return a.every((c, i) => c.length === b[i].length && c[0] === b[i][0] &&
    c.slice(1).every((v, k) => Math.abs(v - b[i][k + 1]) <= 1e-9 * Math.max(1, Math.abs(v))));
}

async function main() {
  const count = Number(process.argv[3] || 20000);
  const random = seeded(0x5eed);
  const cases = [];
  for (let i = 0; i < count; i++) {
    const parts = makePath(random);
    const data = parts.join('');
    cases.push({ kind: 'whole', data });
    // Without its last number: usually a missing parameter, a whole repeat for H and V.
    if (/[0-9]$/.test(data)) cases.push({ kind: 'cut', data: parts.slice(0, -1).join('') });
    if (i % 10 === 0) cases.push({ kind: 'afterZ', data: data + ' Z 5' });
  }
  const probe = new ProbeSession(process.argv[2]);
  const answers = await probe.run(cases.map((c) => ({ op: 'adhan.pathData', data: c.data })));
  await probe.close();

  const report = new Report('adhan.pathData');
  cases.forEach((c, i) => {
    const answer = answers[i];
    const reference = referenceCommands(c.data);
    const show = () => `${c.kind} ${JSON.stringify(c.data)}: ours ${JSON.stringify(answer)}, svgpath ${JSON.stringify(reference)}`;
    if (reference.error) {
      if (/missed param/.test(reference.error)) return report.expect(!answer.ok && answer.error === kFormatError, show);
      if (/bad command/.test(reference.error)) {
        return report.expect(!answer.ok && answer.error === 'invalid path data', show);
      }
      return report.expect(false, show);
    }
    report.expect(answer.ok && sameCommands(answer.result.commands, reference.commands), show);
  });
  const kinds = (k) => cases.filter((c) => c.kind === k).length;
  console.log(`cases: ${kinds('whole')} whole, ${kinds('cut')} cut short, ${kinds('afterZ')} with a number after Z`);
  return report.print();
}

runOracle(main);
