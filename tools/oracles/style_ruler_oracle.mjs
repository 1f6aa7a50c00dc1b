// Differential run of the distance operator against cheap-ruler: feature
// geometry in tile units (points, lines, polygons with holes) at the equator,
// mid and high latitudes, south of it and across the antimeridian, measured
// to points, lines and polygons through one orvanta-probe process. The
// reference measures with the package's ruler (metres, anchored at the
// latitude of the feature's first vertex, as the operator is) using its
// distance and pointToSegmentDistance: zero where the shapes touch, cross or
// one holds a vertex of the other, else the least distance between their
// boundaries. Both sides use the same local-plane formulas; they differ only
// by the rounding of trigonometric functions on tile positions, so the
// tolerance is 1e-9 relative (a millimetre in a thousand kilometres).
// A few within cases (points and lines well inside or outside polygons) are
// checked against the same polygon test on longitudes and latitudes.
// Departures: tests/fixtures/style/ruler_departures.json.
// Usage: node style_ruler_oracle.mjs <probe>
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import CheapRuler from 'cheap-ruler';

const require = createRequire(import.meta.url);
const { runProbe, runOracle } = require('./probe_process.js');
const { judgeDepartures } = require('./style_departures.js');

const fixtures = path.resolve(import.meta.dirname, '../../tests/fixtures/style');
const EXTENT = 4096;
const RELATIVE = 1e-9;

// ---- tile units and degrees ----------------------------------------------

function tileOf(lng, lat, z) {
  const n = 2 ** z;
  const x = Math.floor(((lng + 180) / 360) * n);
  const y = Math.floor(((1 - Math.log(Math.tan(Math.PI / 4 + (lat * Math.PI) / 360)) / Math.PI) / 2) * n);
  return { z, x: Math.min(x, n - 1), y };
}

// Whole tile units of a position relative to the tile (may lie outside it).
function toTile(tile, [lng, lat]) {
  const n = 2 ** tile.z;
  const x = ((lng + 180) / 360) * n - tile.x;
  const y = ((1 - Math.log(Math.tan(Math.PI / 4 + (lat * Math.PI) / 360)) / Math.PI) / 2) * n - tile.y;
  return [Math.round(x * EXTENT), Math.round(y * EXTENT)];
}

function toLngLat(tile, [px, py]) {
  const n = 2 ** tile.z;
  const lng = ((tile.x + px / EXTENT) / n) * 360 - 180;
  const lat = (Math.atan(Math.sinh(Math.PI * (1 - (2 * (tile.y + py / EXTENT)) / n))) * 180) / Math.PI;
  return [lng, lat];
}

// ---- reference measures --------------------------------------------------

function segmentsOf(shape) {
  const out = [];
  for (const p of shape.points) out.push([p, p]);
  for (const line of shape.lines) {
    if (line.length === 1) out.push([line[0], line[0]]);
    for (let i = 0; i + 1 < line.length; i++) out.push([line[i], line[i + 1]]);
  }
  for (const polygon of shape.polygons) {
    for (const ring of polygon) for (let i = 0; i < ring.length; i++) out.push([ring[i], ring[(i + 1) % ring.length]]);
  }
  return out;
}

const cross = (o, a, b) => (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
function properlyCross(p1, p2, q1, q2) {
  const d1 = cross(q1, q2, p1);
  const d2 = cross(q1, q2, p2);
  const d3 = cross(p1, p2, q1);
  const d4 = cross(p1, p2, q2);
  return Math.sign(d1) * Math.sign(d2) < 0 && Math.sign(d3) * Math.sign(d4) < 0;
}

function inRings(rings, [x, y]) {
  let inside = false;
  for (const ring of rings) {
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const [xi, yi] = ring[i];
      const [xj, yj] = ring[j];
      if ((yi > y) !== (yj > y) && x < xi + ((y - yi) * (xj - xi)) / (yj - yi)) inside = !inside;
    }
  }
  return inside;
}

function vertices(shape) {
  return [...shape.points, ...shape.lines.flat(), ...shape.polygons.flat(2)];
}

function covers(shape, other) {
  return vertices(other).some((v) => shape.polygons.some((rings) => inRings(rings, v)));
}

function referenceDistance(feature, argument) {
  const anchor = vertices(feature)[0];
  const ruler = new CheapRuler(anchor[1], 'meters');
  if (covers(feature, argument) || covers(argument, feature)) return 0;
  let best = Infinity;
  for (const [a, b] of segmentsOf(feature)) {
    for (const [c, d] of segmentsOf(argument)) {
      if (properlyCross(a, b, c, d)) return 0;
      best = Math.min(best, ruler.pointToSegmentDistance(a, c, d), ruler.pointToSegmentDistance(b, c, d),
        ruler.pointToSegmentDistance(c, a, b), ruler.pointToSegmentDistance(d, a, b));
    }
  }
  return best;
}

// ---- the cases -------------------------------------------------------------

// Offsets in degrees around each place; polygons wind one way, holes the other.
const box = (x0, y0, x1, y1) => [[x0, y0], [x1, y0], [x1, y1], [x0, y1], [x0, y0]];
const reversed = (ring) => [...ring].reverse();

const PLACES = [
  { name: 'equator', lng: 10, lat: 0.2 },
  { name: 'mid', lng: 51.4, lat: 35.7 },
  { name: 'high', lng: 18.9, lat: 69.6 },
  { name: 'south', lng: 151.2, lat: -33.9 },
  { name: 'antimeridian', lng: 179.97, lat: -17.8 },
];

// Feature shapes as offsets (degrees) from the place; kind is the geometry type.
const FEATURES = [
  { kind: 'Point', parts: [[[0, 0]]] },
  { kind: 'Point', parts: [[[0.01, 0.004]], [[-0.02, 0.015]]] },
  { kind: 'LineString', parts: [[[-0.02, -0.01], [0.015, 0.012], [0.025, -0.004]]] },
  { kind: 'LineString', parts: [[[0.05, 0.05], [0.06, 0.052]]] },
  { kind: 'Polygon', parts: [box(-0.01, -0.01, 0.012, 0.008), reversed(box(-0.004, -0.004, 0.004, 0.003))] },
];

// Argument shapes as offsets from the place. Across the antimeridian some
// vertices land past 180 and are written wrapped, as GeoJSON would have them.
const ARGUMENTS = [
  { name: 'point east', json: (o) => ({ type: 'Point', coordinates: o([0.03, 0.001]) }) },
  { name: 'points', json: (o) => ({ type: 'MultiPoint', coordinates: [o([-0.03, -0.02]), o([0.002, 0.0005])] }) },
  { name: 'line crossing', json: (o) => ({ type: 'LineString', coordinates: [o([-0.03, 0.02]), o([0.03, -0.02])] }) },
  { name: 'line north', json: (o) => ({ type: 'LineString', coordinates: [o([-0.04, 0.03]), o([0.01, 0.034]), o([0.04, 0.09])] }) },
  { name: 'lines', json: (o) => ({ type: 'MultiLineString', coordinates: [[o([0.1, 0.1]), o([0.11, 0.12])], [o([-0.06, 0]), o([-0.05, -0.01])]] }) },
  { name: 'polygon west', json: (o) => ({ type: 'Polygon', coordinates: [box(-0.08, -0.03, -0.05, 0.02).map(o)] }) },
  { name: 'polygon around', json: (o) => ({ type: 'Polygon', coordinates: [box(-0.1, -0.1, 0.1, 0.1).map(o)] }) },
  { name: 'polygon in hole', json: (o) => ({ type: 'Polygon', coordinates: [box(-0.001, -0.001, 0.001, 0.001).map(o)] }) },
  { name: 'multipolygon', json: (o) => ({ type: 'MultiPolygon', coordinates: [[box(0.03, 0.03, 0.04, 0.04).map(o)], [box(-0.2, -0.2, -0.15, -0.18).map(o)]] }) },
  { name: 'collection', json: (o) => ({ type: 'FeatureCollection', features: [
    { type: 'Feature', properties: {}, geometry: { type: 'Point', coordinates: o([0.02, -0.03]) } },
    { type: 'Feature', properties: {}, geometry: { type: 'LineString', coordinates: [o([0.3, 0]), o([0.3, 0.1])] } }] }) },
];

const wrapLng = (lng) => (lng > 180 ? lng - 360 : lng < -180 ? lng + 360 : lng);

// The argument as the reference sees it: positions unwrapped next to the place
// (the ruler itself wraps longitude differences).
function shapeOf(json) {
  const shape = { points: [], lines: [], polygons: [] };
  const add = (g) => {
    if (g.type === 'FeatureCollection') g.features.forEach((f) => add(f.geometry));
    else if (g.type === 'Point') shape.points.push(g.coordinates);
    else if (g.type === 'MultiPoint') shape.points.push(...g.coordinates);
    else if (g.type === 'LineString') shape.lines.push(g.coordinates);
    else if (g.type === 'MultiLineString') shape.lines.push(...g.coordinates);
    else if (g.type === 'Polygon') shape.polygons.push(g.coordinates);
    else if (g.type === 'MultiPolygon') shape.polygons.push(...g.coordinates);
  };
  add(json);
  return shape;
}

function featureShape(kind, lngLatParts) {
  if (kind === 'Point') return { points: lngLatParts.flat(), lines: [], polygons: [] };
  if (kind === 'LineString') return { points: [], lines: lngLatParts, polygons: [] };
  return { points: [], lines: [], polygons: [lngLatParts] };
}

function cases() {
  const out = [];
  for (const place of PLACES) {
    const tile = tileOf(place.lng, place.lat, 10);
    const unwrapped = ([dx, dy]) => [place.lng + dx, place.lat + dy];
    const written = ([dx, dy]) => [wrapLng(place.lng + dx), place.lat + dy];
    FEATURES.forEach((feature, fi) => {
      const tileParts = feature.parts.map((part) => part.map((p) => toTile(tile, unwrapped(p))));
      // The reference measures from the same rounded tile positions.
      const lngLatParts = tileParts.map((part) => part.map((p) => toLngLat(tile, p)));
      const geometry = tileParts.map((part) => part.flat());
      const request = (expression) => ({ op: 'expr.eval', expression, zoom: 10, properties: {}, geometryType: feature.kind,
        id: null, tile: { ...tile, extent: EXTENT }, geometry });
      for (const argument of ARGUMENTS) {
        const reference = referenceDistance(featureShape(feature.kind, lngLatParts), shapeOf(argument.json(unwrapped)));
        out.push({ key: `distance ${place.name} feature #${fi} to ${argument.name}`, kind: 'distance',
          request: request(['distance', argument.json(written)]), reference });
      }
      if (feature.kind === 'Polygon' || place.name === 'antimeridian') return;
      // Well inside or well outside only: on the boundary the operator works
      // on the rounded world grid, which this reference does not model.
      for (const argument of ARGUMENTS.filter((a) => a.name === 'polygon around' || a.name === 'polygon west')) {
        const shape = shapeOf(argument.json(unwrapped));
        const reference = vertices(featureShape(feature.kind, lngLatParts)).every((v) => inRings(shape.polygons[0], v));
        out.push({ key: `within ${place.name} feature #${fi} in ${argument.name}`, kind: 'within',
          request: request(['within', argument.json(written)]), reference });
      }
    });
  }
  return out;
}

function same(c, ours) {
  if (c.kind === 'within') return ours === c.reference;
  if (typeof ours !== 'number') return false;
  return ours === c.reference || Math.abs(ours - c.reference) <= RELATIVE * Math.max(1, Math.abs(c.reference));
}

function main() {
  const all = cases();
  const answers = runProbe(process.argv[2], all.map((c) => c.request));
  const rows = all.map((c, i) => {
    const answer = answers[i];
    if (!answer.ok) throw new Error(`probe refused ${c.key}: ${answer.error}`);
    const ours = answer.result.value;
    return { key: c.key, same: same(c, ours), reference: c.reference, ours };
  });
  const zeros = all.filter((c) => c.kind === 'distance' && c.reference === 0).length;
  console.log(`  (${zeros} distance cases touch or overlap, ${all.length - zeros} measure)`);
  const departures = JSON.parse(fs.readFileSync(path.join(fixtures, 'ruler_departures.json'), 'utf8'));
  return judgeDepartures('style distance oracle (cheap-ruler)', rows, departures);
}

runOracle(main);
