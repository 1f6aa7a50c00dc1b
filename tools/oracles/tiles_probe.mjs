// Runs every request through one orvanta-probe process and returns the
// answers in order.
import probeProcess from './probe_process.js';

// The shared runner: fails on any early exit, non-zero exit or missing answer.
export const { runProbe } = probeProcess;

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
