// Judges a differential run against its departure list: every differing case
// must be listed with its reason, and a listed case that now agrees (or no
// longer exists) fails the run too, so the list never outlives its reasons.
// rows: [{ key, same, reference, ours }]; departures: [{ reason, cases: [key] }].
'use strict';

function judgeDepartures(label, rows, departures) {
  const listed = new Map();
  for (const d of departures) for (const k of d.cases) listed.set(k, d.reason);
  const seen = new Set();
  let agreed = 0;
  let failed = false;
  for (const row of rows) {
    seen.add(row.key);
    if (row.same) {
      agreed++;
      if (listed.has(row.key)) {
        failed = true;
        console.log(`STALE (now agrees) ${row.key}`);
      }
    } else if (!listed.has(row.key)) {
      failed = true;
      console.log(`UNLISTED ${row.key}\n  reference ${JSON.stringify(row.reference)}\n  ours      ${JSON.stringify(row.ours)}`);
    }
  }
  for (const k of listed.keys()) {
    if (!seen.has(k)) {
      failed = true;
      console.log(`STALE (no such case) ${k}`);
    }
  }
  console.log(`${label}: ${rows.length} cases, ${agreed} agree, ${rows.length - agreed} differ (${listed.size} listed departures)`);
  return !failed;
}

// Numbers within `tolerance` of each other (absolute), element by element
// through arrays; nulls only equal nulls.
function closeTo(a, b, tolerance) {
  if (typeof a === 'number' && typeof b === 'number') return a === b || Math.abs(a - b) <= tolerance;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((x, i) => closeTo(x, b[i], tolerance));
  return a === b;
}

module.exports = { judgeDepartures, closeTo };
