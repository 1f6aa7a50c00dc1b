// Live comparison of the clipping probe ops with the lineclip package:
// "clip.ring" against its Sutherland-Hodgman polygon clipper (same side
// order; each side checked for degeneration through a rectangle open on the
// later sides), and the geometry of "clip.polyline" runs against its
// polyline clipper, with start distances measured along the input here.
// Usage: node render_clip_oracle.mjs <probe>
import { clipPolygon, clipPolyline } from 'lineclip';
import { runProbe, seededRandom } from './tiles_probe.mjs';

const probe = process.argv[2];
const random = seededRandom(0x5eed25);
const f32 = Math.fround;
const kTolerance = 1e-3;

function randomRect() {
  const left = f32(random() * 300 - 100);
  const top = f32(random() * 300 - 100);
  return [left, top, f32(left + 50 + random() * 900), f32(top + 50 + random() * 900)];
}

// A wandering line or a star-shaped ring, so that many pieces cross the
// rectangle's sides.
function randomLine(n) {
  const points = [];
  let x = random() * 1200 - 200;
  let y = random() * 1200 - 200;
  for (let i = 0; i < n; i++) {
    points.push(f32(x), f32(y));
    x += (random() - 0.5) * 600;
    y += (random() - 0.5) * 600;
  }
  return points;
}

function randomRing(n) {
  const cx = random() * 1000, cy = random() * 1000;
  const points = [];
  for (let i = 0; i < n; i++) {
    const a = (2 * Math.PI * i) / n;
    const r = 50 + random() * 700;
    points.push(f32(cx + Math.cos(a) * r), f32(cy + Math.sin(a) * r));
  }
  return points;
}

const pairs = (flat) => { const out = []; for (let i = 0; i + 1 < flat.length; i += 2) out.push([flat[i], flat[i + 1]]); return out; };
const flat = (points) => points.flat();
const bbox = (rect) => [rect[0], rect[1], rect[2], rect[3]];
const inside = (p, r) => p[0] >= r[0] && p[0] <= r[2] && p[1] >= r[1] && p[1] <= r[3];
const close = (a, b) => Math.abs(a - b) <= kTolerance * Math.max(1, Math.abs(a) / 1000);

function sameNumbers(ours, theirs) {
  return ours.length === theirs.length && ours.every((v, i) => close(v, theirs[i]));
}

// lineclip keeps repeated points and can leave one-point pieces; runs never
// hold either.
function normalizedParts(parts) {
  return parts.map((part) => part.filter((p, i) => i === 0 || p[0] !== part[i - 1][0] || p[1] !== part[i - 1][1]))
    .filter((part) => part.length >= 2);
}

function startDistances(points, parts) {
  const cumulative = [0];
  for (let i = 0; i + 1 < points.length; i++) {
    cumulative.push(cumulative[i] + Math.hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1]));
  }
  const onSegment = (p, i) => {
    const [a, b] = [points[i], points[i + 1]];
    const len = cumulative[i + 1] - cumulative[i];
    if (len === 0) return false;
    const t = ((p[0] - a[0]) * (b[0] - a[0]) + (p[1] - a[1]) * (b[1] - a[1])) / (len * len);
    const d = Math.hypot(a[0] + (b[0] - a[0]) * t - p[0], a[1] + (b[1] - a[1]) * t - p[1]);
    return t >= -1e-6 && t <= 1 + 1e-6 && d < 1e-2;
  };
  let cursor = 0;
  return parts.map((part) => {
    while (cursor < points.length - 1 && !onSegment(part[0], cursor)) cursor++;
    const start = cumulative[cursor] + Math.hypot(part[0][0] - points[cursor][0], part[0][1] - points[cursor][1]);
    const last = part[part.length - 1];
    while (cursor < points.length - 1 && !onSegment(last, cursor)) cursor++;
    // A run ends where the line leaves the rectangle; the next one begins
    // on a later segment (a segment cannot leave and come back).
    cursor++;
    return { start, total: cumulative[cumulative.length - 1] };
  });
}

function expectedRuns(c) {
  const points = pairs(c.points);
  const line = c.closed ? [...points, points[0]] : points;
  const parts = normalizedParts(clipPolyline(line, bbox(c.rect)));
  const starts = startDistances(line, parts);
  const runs = parts.map((part, i) => ({ points: flat(part), start: starts[i].start, closed: false }));
  if (c.closed && runs.length > 0 && inside(points[0], c.rect)) {
    const last = parts[parts.length - 1];
    const endsAtStart = last[last.length - 1][0] === points[0][0] && last[last.length - 1][1] === points[0][1];
    if (endsAtStart && runs.length === 1) {
      runs[0].closed = true;
    } else if (endsAtStart) {
      const joined = runs.pop();
      runs[0] = { points: [...joined.points, ...runs[0].points.slice(2)], start: joined.start - starts[0].total,
        closed: false };
    }
  }
  return runs;
}

function expectedRing(c) {
  const r = c.rect;
  const stages = [[r[0], -Infinity, Infinity, Infinity], [r[0], -Infinity, r[2], Infinity],
    [r[0], r[1], r[2], Infinity], [r[0], r[1], r[2], r[3]]];
  let result = null;
  for (const stage of stages) {
    result = clipPolygon(pairs(c.ring), stage);
    if (result.length < 3) return null;
  }
  return flat(result);
}

const lineCases = [];
const ringCases = [];
for (let i = 0; i < 3000; i++) {
  const closed = i % 3 === 0;
  lineCases.push({ points: closed ? randomRing(3 + Math.floor(random() * 30)) : randomLine(2 + Math.floor(random() * 40)),
    rect: randomRect(), closed });
  ringCases.push({ ring: randomRing(3 + Math.floor(random() * 40)), rect: randomRect() });
}
// A few rings far from the rectangle and wholly around or inside it.
ringCases.push({ ring: [2000, 2000, 2100, 2000, 2100, 2100], rect: [0, 0, 100, 100] });
ringCases.push({ ring: [-50, -50, 150, -50, 150, 150, -50, 150], rect: [0, 0, 100, 100] });
ringCases.push({ ring: [10, 10, 20, 10, 20, 20], rect: [0, 0, 100, 100] });

const answers = runProbe(probe, [
  ...lineCases.map((c) => ({ op: 'clip.polyline', points: c.points, rect: c.rect, closed: c.closed })),
  ...ringCases.map((c) => ({ op: 'clip.ring', ring: c.ring, rect: c.rect })),
]);

let failures = 0;
let runCount = 0;
const report = (what, i, ours, theirs) => {
  if (++failures <= 10) {
    console.error(`${what} ${i} differs\n  ours:   ${JSON.stringify(ours).slice(0, 400)}\n  theirs: ${JSON.stringify(theirs).slice(0, 400)}`);
  }
};
lineCases.forEach((c, i) => {
  const answer = answers[i];
  if (!answer.ok) { report('polyline', i, answer.error, ''); return; }
  const expected = expectedRuns(c);
  const ours = answer.result;
  runCount += expected.length;
  const same = ours.runs.length === expected.length && expected.every((e, k) => sameNumbers(ours.runs[k], e.points) &&
    Math.abs(ours.startDistances[k] - e.start) <= 1e-2 + 1e-6 * Math.abs(e.start) && ours.closed[k] === e.closed);
  if (!same) report('polyline', i, ours, expected);
});
ringCases.forEach((c, i) => {
  const answer = answers[lineCases.length + i];
  if (!answer.ok) { report('ring', i, answer.error, ''); return; }
  const expected = expectedRing(c);
  const ours = answer.result.ring;
  const same = expected === null ? ours === null : ours !== null && sameNumbers(ours, expected);
  if (!same) report('ring', i, ours, expected);
});
const total = lineCases.length + ringCases.length;
console.log(`${total - failures} of ${total} clipping cases agree (${runCount} polyline runs)`);
process.exit(failures ? 1 : 0);
