// Runs every request through one orvanta-probe process and returns the
// answers in order.
import { spawnSync } from 'node:child_process';

export function runProbe(probePath, requests) {
  const input = requests.map((r) => JSON.stringify(r)).join('\n') + '\n';
  const out = spawnSync(probePath, [], { input, maxBuffer: 1 << 30, encoding: 'utf8' });
  if (out.status !== 0) throw new Error(`probe exited with ${out.status}: ${out.stderr}`);
  const lines = out.stdout.split('\n').filter((l) => l.length > 0);
  if (lines.length !== requests.length) throw new Error(`expected ${requests.length} answers, got ${lines.length}`);
  return lines.map((l) => JSON.parse(l));
}

// Deterministic pseudo-random numbers for fixtures and cases.
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function sameJson(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}
