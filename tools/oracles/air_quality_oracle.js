// The air-quality cores against independent references:
//   aqi.band       the committed table of the US EPA AQI category breakpoints
//                  (tests/fixtures/weather/aqi_epa_breakpoints.json);
//   aqi.weeks      weeks from Saturday to Friday by Date.getUTCDay, their
//                  first and last day in the solar hijri calendar by jalaali-js,
//                  averages weighted by readings;
//   forecast.color the temperature colour stops;
//   airmap.camera  the stand-in station map against @mapbox/sphericalmercator:
//                  bounds fitted in a 36-pixel inset up to zoom 13.5 (zoom
//                  4 … 18), one point at zoom 11.3, none over Iran at 4.5, and
//                  every marker where Web Mercator puts it.
//
//   node air_quality_oracle.js <probe>
'use strict';
const fs = require('fs');
const path = require('path');
const jalaali = require('jalaali-js');
const SphericalMercator = require('@mapbox/sphericalmercator');
const { runProbe, runOracle } = require('./probe_process');

const mercator = new SphericalMercator({ size: 256 });
const HALF = 20037508.342789244;
// World pixels at a zoom from the projected metres (exact at any zoom).
function world([lat, lon], zoom) {
  const [x, y] = mercator.forward([lon, lat]);
  const size = 256 * Math.pow(2, zoom);
  return [(x + HALF) / (2 * HALF) * size, (HALF - y) / (2 * HALF) * size];
}

function referenceCamera(points, width, height) {
  const distinct = [];
  for (const p of points) if (!distinct.some((q) => q[0] === p[0] && q[1] === p[1])) distinct.push(p);
  let center = [32.4279, 53.688];
  let zoom = 4.5;
  if (distinct.length === 1) { center = distinct[0]; zoom = 11.3; }
  if (distinct.length >= 2) {
    const lats = distinct.map((p) => p[0]);
    const lons = distinct.map((p) => p[1]);
    const sw = world([Math.min(...lats), Math.min(...lons)], 0);
    const ne = world([Math.max(...lats), Math.max(...lons)], 0);
    const spanX = Math.max(Math.abs(ne[0] - sw[0]), 1e-9);
    const spanY = Math.max(Math.abs(sw[1] - ne[1]), 1e-9);
    zoom = Math.min(13.5, Math.max(4, Math.log2(Math.min((width - 72) / spanX, (height - 72) / spanY))));
    const [lon, lat] = mercator.inverse([((sw[0] + ne[0]) / 2 / 256) * 2 * HALF - HALF,
      HALF - ((sw[1] + ne[1]) / 2 / 256) * 2 * HALF]);
    center = [lat, lon];
  }
  const c = world(center, zoom);
  const markers = points.map((p) => { const q = world(p, zoom); return [q[0] - c[0] + width / 2, q[1] - c[1] + height / 2]; });
  return { center, zoom, markers };
}

function cameraCases() {
  const cases = [[[], 400, 300], [[[35.7, 51.4]], 400, 300], [[[35.7, 51.4], [35.7, 51.4]], 400, 300],
    [[[35.795, 51.484], [35.586, 51.436], [35.672, 51.298]], 560, 420], [[[35.7, 51.4], [35.70001, 51.40001]], 300, 300],
    [[[25.3, 44.1], [39.7, 63.3]], 599, 500]];
  for (let n = 0; n < 200; n++) {
    const count = int(2, 8);
    const points = [];
    const lat0 = 26 + random() * 12;
    const lon0 = 45 + random() * 15;
    const spread = Math.pow(10, -3 + random() * 3.5);
    for (let i = 0; i < count; i++) points.push([lat0 + (random() - 0.5) * spread, lon0 + (random() - 0.5) * spread]);
    cases.push([points, int(200, 1200), int(150, 900)]);
  }
  return cases;
}

const close = (a, b, tolerance) => Math.abs(a - b) <= tolerance;

let seed = 0x41a1_0017;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let r = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
  return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
}
const int = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));

const epa = JSON.parse(fs.readFileSync(path.join(__dirname, '../../tests/fixtures/weather/aqi_epa_breakpoints.json')));

function epaBand(index) {
  if (index < epa.categories[0].low) return epa.categories[0].band;
  for (const c of epa.categories) if (index >= c.low && index <= c.high) return c.band;
  return epa.categories[epa.categories.length - 1].band;
}

const isoOf = (date) => date.toISOString().slice(0, 10);
const DAY_MS = 86400000;

function jalaaliOf(date) {
  const j = jalaali.toJalaali(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
  return [j.jy, j.jm, j.jd];
}

// The reference weeks: a day belongs to the week of the Saturday on or
// before it (getUTCDay: Sunday 0 … Saturday 6).
function referenceWeeks(days) {
  const sums = new Map();
  for (const d of days) {
    if (!/^\d{4}-\d{2}-\d{2}$/.test(d.period)) continue;
    const date = new Date(`${d.period}T00:00:00Z`);
    if (Number.isNaN(date.getTime()) || isoOf(date) !== d.period) continue;
    const start = new Date(date.getTime() - ((date.getUTCDay() + 1) % 7) * DAY_MS);
    const key = isoOf(start);
    const s = sums.get(key) || { samples: 0, sum: 0 };
    s.samples += d.samples;
    s.sum += d.average * d.samples;
    sums.set(key, s);
  }
  return [...sums.keys()].sort().filter((k) => sums.get(k).samples > 0).map((k) => {
    const start = new Date(`${k}T00:00:00Z`);
    return { period: k, average: sums.get(k).sum / sums.get(k).samples, samples: sums.get(k).samples,
      start: jalaaliOf(start), end: jalaaliOf(new Date(start.getTime() + 6 * DAY_MS)) };
  });
}

function dayLists() {
  const lists = [
    // Saturday, Sunday and Friday of one week, then the next Saturday.
    [{ period: '2024-03-16', average: 40, samples: 10 }, { period: '2024-03-17', average: 100, samples: 30 },
      { period: '2024-03-22', average: 10, samples: 0 }, { period: '2024-03-23', average: 55, samples: 3 }],
    // Not ISO days: skipped.
    [{ period: '2024-02-30', average: 1, samples: 1 }, { period: '14', average: 1, samples: 1 },
      { period: '2024-3-1', average: 1, samples: 1 }, { period: '2024-03-01', average: 7, samples: 2 }],
    [],
  ];
  for (let n = 0; n < 300; n++) {
    const start = Date.UTC(int(2019, 2026), int(0, 11), int(1, 28));
    const list = [];
    for (let i = 0, count = int(1, 40); i < count; i++) {
      list.push({ period: isoOf(new Date(start + int(0, 120) * DAY_MS)), average: int(0, 5000) / 10,
        samples: random() < 0.05 ? 0 : int(1, 24) });
    }
    lists.push(list);
  }
  return lists;
}

const COLOR_STOPS = [[-40, '0xFF3D8BD9'], [-0.5, '0xFF3D8BD9'], [0, '0xFF3D8BD9'], [15, '0xFF2BA38B'],
  [28, '0xFFE0A100'], [40, '0xFFE5532D'], [55.5, '0xFFE5532D']];

runOracle(() => {
  const requests = [];
  const expected = [];
  for (let i = -30; i <= 720; i++) {
    requests.push({ op: 'aqi.band', index: i });
    expected.push(epaBand(i));
  }
  for (const i of [-9007199254740991, 9007199254740991]) {
    requests.push({ op: 'aqi.band', index: i });
    expected.push(epaBand(i));
  }
  for (const days of dayLists()) {
    requests.push({ op: 'aqi.weeks', days });
    expected.push(referenceWeeks(days));
  }
  for (const [celsius, color] of COLOR_STOPS) {
    requests.push({ op: 'forecast.color', celsius });
    expected.push(color);
  }
  for (const [points, width, height] of cameraCases()) {
    requests.push({ op: 'airmap.camera', points, width, height });
    expected.push(referenceCamera(points, width, height));
  }
  const answers = runProbe(process.argv[2], requests);
  let failures = 0;
  answers.forEach((answer, i) => {
    const got = answer.ok ? answer.result : `error ${answer.error}`;
    let same;
    if (requests[i].op === 'aqi.weeks' && Array.isArray(got)) {
      same = got.length === expected[i].length && got.every((w, k) => {
        const e = expected[i][k];
        return w.period === e.period && w.samples === e.samples && Math.abs(w.average - e.average) <= 1e-9 * Math.max(1, e.average) &&
          JSON.stringify(w.start) === JSON.stringify(e.start) && JSON.stringify(w.end) === JSON.stringify(e.end);
      });
    } else if (requests[i].op === 'airmap.camera' && got && got.markers) {
      const e = expected[i];
      same = close(got.zoom, e.zoom, 1e-9) && close(got.center[0], e.center[0], 1e-7) &&
        close(got.center[1], e.center[1], 1e-7) && got.markers.length === e.markers.length &&
        got.markers.every((m, k) => close(m[0], e.markers[k][0], 1e-4) && close(m[1], e.markers[k][1], 1e-4));
    } else {
      same = JSON.stringify(got) === JSON.stringify(expected[i]);
    }
    if (!same && failures++ < 10) {
      console.error(`case ${JSON.stringify(requests[i]).slice(0, 300)}: expected ${JSON.stringify(expected[i]).slice(0, 300)}, got ${JSON.stringify(got).slice(0, 300)}`);
    }
  });
  console.log(`${answers.length - failures} passed, ${failures} failed`);
  return failures === 0;
});
