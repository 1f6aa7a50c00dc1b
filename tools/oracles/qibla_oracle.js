// The qibla's geometry and the compass heading against independent references:
//   @turf/bearing       initial bearings (the same spherical formula: within 1e-9°);
//   @turf/great-circle  the 49-point path (within 1e-6°, its own rounding; it
//                       splits a path at the antimeridian, ours unwraps it);
//   @turf/distance      only near the 0.5 km at-the-Kaaba radius (its earth is
//                       8.8 m larger, so cases within 0.1 m of the edge are left out);
//   geographiclib-geodesic  the ellipsoid's azimuth as a sanity bound (1°, and
//                       3° beyond 12000 km, where the two part more);
//   @mapbox/sphericalmercator  north up at Tehran: the screen angles of the
//                       qibla step equal the direction's axis angles (0.01°);
//   a rotation-matrix model of the device for the compass: random orientations
//   give sensor vectors whose heading is known.
//
//   node qibla_oracle.js fixtures   writes tests/fixtures/qibla/oracle_cases.json
//   node qibla_oracle.js <probe>    compares orvanta-probe live
'use strict';
const fs = require('fs');
const path = require('path');
const { bearing } = require('@turf/bearing');
const { greatCircle } = require('@turf/great-circle');
const { distance } = require('@turf/distance');
const { point } = require('@turf/helpers');
const { Geodesic } = require('geographiclib-geodesic');
const SphericalMercator = require('@mapbox/sphericalmercator');
const { ProbeError, runProbe } = require('./probe_process');

const KAABA = [21.4225, 39.8262];

let seed = 0x9b1a_0039;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let r = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
  return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
}
const uniform = (lo, hi) => lo + random() * (hi - lo);

const NAMED = [
  ['Tehran', 35.6944, 51.4215], ['London', 51.5074, -0.1278], ['Jakarta', -6.2088, 106.8456],
  ['Medina', 24.4672, 39.6024], ['Anchorage', 61.2181, -149.9003], ['Honolulu', 21.3069, -157.8583],
  ['Samoa', -13.8333, -171.7667], ['Tahiti', -17.6509, -149.4260], ['Auckland', -36.8485, 174.7633],
  ['Quito', -0.1807, -78.4678], ['North Pole', 90, 0], ['South Pole', -90, 0], ['Null Island', 0, 0],
  ['Date line', 10, 180], ['Date line west', 10, -180],
];

function places(count) {
  const list = NAMED.map(([, lat, lon]) => [lat, lon]);
  for (let i = 0; i < count; i++) list.push([uniform(-89.9, 89.9), uniform(-180, 180)]);
  return list;
}

function turfBearing([lat, lon]) {
  const b = bearing(point([lon, lat]), point([KAABA[1], KAABA[0]]));
  return ((b % 360) + 360) % 360;
}

// turf's great circle as [lat, lon] pairs, its antimeridian split joined.
function turfPath([lat, lon]) {
  const line = greatCircle(point([lon, lat]), point([KAABA[1], KAABA[0]]), { npoints: 49 });
  const parts = line.geometry.type === 'LineString' ? [line.geometry.coordinates] : line.geometry.coordinates;
  return parts.flat().map(([x, y]) => [y, x]);
}

// Near the radius: points at 0.3..0.7 km in every direction.
function nearKaaba(count) {
  const list = [[KAABA[0] + 0.004, KAABA[1]]];
  for (let i = 0; i < count; i++) {
    const km = uniform(0.3, 0.7);
    const angle = uniform(0, 2 * Math.PI);
    list.push([KAABA[0] + Math.cos(angle) * km / 111.2, KAABA[1] + Math.sin(angle) * km / (111.2 * Math.cos(KAABA[0] * Math.PI / 180))]);
  }
  return list.filter(([lat, lon]) => Math.abs(distance(point([lon, lat]), point([KAABA[1], KAABA[0]])) - 0.5) > 0.0001)
    .map(([lat, lon]) => [lat, lon, distance(point([lon, lat]), point([KAABA[1], KAABA[0]])) < 0.5]);
}

// A device orientation: a random rotation (device to world, world x east,
// y north, z up), the sensors' vectors in the device frame, and the heading
// of the device's top edge (its y axis) in the horizontal plane.
function orientation() {
  const [u1, u2, u3] = [random(), random(), random()];
  const q = [Math.sqrt(1 - u1) * Math.sin(2 * Math.PI * u2), Math.sqrt(1 - u1) * Math.cos(2 * Math.PI * u2),
    Math.sqrt(u1) * Math.sin(2 * Math.PI * u3), Math.sqrt(u1) * Math.cos(2 * Math.PI * u3)];
  const [x, y, z, w] = q;
  const R = [
    [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
    [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
    [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
  ];
  const toDevice = (v) => [0, 1, 2].map((i) => R[0][i] * v[0] + R[1][i] * v[1] + R[2][i] * v[2]);
  const g = uniform(9.6, 9.9);
  const field = [0, uniform(15, 40), -uniform(20, 60)];
  const top = [R[0][1], R[1][1], R[2][1]];  // the device's y axis in the world
  return { accelerometer: toDevice([0, 0, g]), magnetometer: toDevice(field), up: top[2],
    heading: ((Math.atan2(top[0], top[1]) * 180 / Math.PI) + 360) % 360 };
}

function cases() {
  const bearings = places(300).map(([lat, lon]) => [lat, lon, turfBearing([lat, lon])]);
  const paths = places(40).map(([lat, lon]) => [lat, lon, turfPath([lat, lon])]);
  const radius = nearKaaba(60);
  const geodesic = places(100).map(([lat, lon]) => {
    const line = Geodesic.WGS84.Inverse(lat, lon, KAABA[0], KAABA[1]);
    return [lat, lon, ((line.azi1 % 360) + 360) % 360, line.s12 / 1000];
  });
  const merc = new SphericalMercator({ size: 256 });
  const mercator = [[35.6944, 51.4215], [51.5074, -0.1278], [-6.2088, 106.8456], [61.2181, -149.9003]].flatMap(([lat, lon]) =>
    [5, 9, 14].map((zoom) => {
      const b = turfBearing([lat, lon]) * Math.PI / 180;
      // The step of the map view: 0.2 km ahead on a flat earth.
      const ahead = [Math.max(-85, Math.min(85, lat + Math.cos(b) * 0.2 / 111.32)),
        lon + 0.2 / (111.32 * Math.max(0.2, Math.min(1, Math.abs(Math.cos(lat * Math.PI / 180))))) * Math.sin(b)];
      // Projected metres (unrounded; px() rounds to whole pixels): the
      // screen's y points down, the projection's up. The zoom only scales.
      const p = merc.forward([lon, lat]);
      const q = merc.forward([ahead[1], ahead[0]]);
      const scale = 256 * 2 ** zoom / (2 * Math.PI * 6378137);
      return [lat, lon, (q[0] - p[0]) * scale, -(q[1] - p[1]) * scale];
    }));
  const compass = [];
  while (compass.length < 400) {
    const o = orientation();
    if (Math.abs(o.up) > 0.95) continue;  // the top edge nearly vertical faces no direction
    compass.push([o.accelerometer, o.magnetometer, o.heading]);
  }
  return { bearings, paths, radius, geodesic, mercator, compass };
}

const table = cases();
if (process.argv[2] === 'fixtures') {
  const out = path.join(__dirname, '../../tests/fixtures/qibla/oracle_cases.json');
  fs.mkdirSync(path.dirname(out), { recursive: true });
  const round = (key, value) => (typeof value === 'number' ? Number(value.toPrecision(15)) : value);
  fs.writeFileSync(out, JSON.stringify(table, round) + '\n');
  console.log(`wrote ${out}`);
  process.exit(0);
}

const probe = process.argv[2];
if (!probe) {
  console.error('usage: node qibla_oracle.js <probe path> | fixtures');
  process.exit(2);
}

const checks = [];
const requests = [];
function ask(request, check) {
  requests.push(request);
  checks.push(check);
}
const angleGap = (a, b) => Math.abs(((a - b + 540) % 360) - 180);

for (const [lat, lon, expected] of table.bearings) {
  ask({ op: 'qibla.direction', latitude: lat, longitude: lon }, (got) =>
    got && angleGap(got.bearing, expected) <= 1e-9 ? null : `bearing ${expected}, got ${JSON.stringify(got)}`);
}
for (const [lat, lon, expected] of table.paths) {
  ask({ op: 'qibla.path', latitude: lat, longitude: lon }, (got) => {
    if (got.points.length !== 49) return `${got.points.length} points`;
    if (expected.length !== 49) return `turf gave ${expected.length} points`;
    for (let i = 0; i < 49; i++) {
      const [a, b] = [got.points[i], expected[i]];
      if (Math.abs(a[0] - b[0]) > 1e-6 || angleGap(a[1], b[1]) > 1e-6) return `point ${i}: ${a} against ${b}`;
      if (Math.abs(a[1]) > 180) return `point ${i} outside -180..180: ${a}`;
    }
    for (let i = 1; i < 49; i++) {
      const [a, b] = [got.unwrapped[i - 1], got.unwrapped[i]];
      if (Math.abs(a[1] - b[1]) > 180) return `unwrapped jump at ${i}: ${a} to ${b}`;
      if (angleGap(b[1], got.points[i][1]) > 1e-9) return `unwrapped point ${i} moved: ${b}`;
    }
    return null;
  });
}
for (const [lat, lon, inside] of table.radius) {
  ask({ op: 'qibla.direction', latitude: lat, longitude: lon }, (got) =>
    (got === null) === inside ? null : `${inside ? 'inside' : 'outside'} 0.5 km, got ${JSON.stringify(got)}`);
}
for (const [lat, lon, azimuth, km] of table.geodesic) {
  ask({ op: 'qibla.direction', latitude: lat, longitude: lon }, (got) => {
    // Near the Kaaba, its antipode and the poles the azimuth is ill-conditioned.
    if (!got || km < 50 || km > 19000 || Math.abs(lat) > 89) return null;
    return angleGap(got.bearing, azimuth) <= (km > 12000 ? 3 : 1) ? null
      : `ellipsoid azimuth ${azimuth}, got ${got.bearing}`;
  });
}
for (const [lat, lon, dx, dy] of table.mercator) {
  ask({ op: 'qibla.screenAngles', dx, dy }, (angles) => {
    const fromNorthSouth = (() => {
      const b = turfBearing([lat, lon]) % 180;
      return b > 90 ? 180 - b : b;
    })();
    return Math.abs(angles.fromVertical - fromNorthSouth) <= 0.01 &&
      Math.abs(angles.fromHorizontal - (90 - fromNorthSouth)) <= 0.01
      ? null : `north up at ${lat},${lon}: ${JSON.stringify(angles)} against ${fromNorthSouth}`;
  });
}
for (const [accelerometer, magnetometer, heading] of table.compass) {
  ask({ op: 'compass.heading', accelerometer, magnetometer }, (got) =>
    got !== null && angleGap(got, heading) <= 1e-6 ? null : `heading ${heading}, got ${got}`);
}
// The three flat cases and a reading without gravity.
for (const [magnetometer, expected] of [[[0, 30, -40], 0], [[-30, 0, -40], 90], [[30, 0, -40], 270]]) {
  ask({ op: 'compass.heading', accelerometer: [0, 0, 9.81], magnetometer }, (got) =>
    got !== null && angleGap(got, expected) <= 1e-9 ? null : `flat ${magnetometer}: ${got}`);
}
ask({ op: 'compass.heading', accelerometer: [0, 0, 0.5], magnetometer: [0, 30, -40] }, (got) =>
  got === null ? null : `no gravity: ${got}`);

let answers;
try {
  answers = runProbe(probe, requests);
} catch (e) {
  if (!(e instanceof ProbeError)) throw e;
  console.error(`oracle failed: ${e.message}`);
  process.exit(1);
}
let failures = 0;
answers.forEach((answer, i) => {
  const problem = answer.ok ? checks[i](answer.result) : `error ${answer.error}`;
  if (problem && failures++ < 10) console.error(`case ${JSON.stringify(requests[i])}: ${problem}`);
});
console.log(`${answers.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
