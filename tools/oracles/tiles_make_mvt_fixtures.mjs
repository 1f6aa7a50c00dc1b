// Writes the vector tile fixtures under tests/fixtures/tiles/mvt/ and their
// expected decodings (reference reader + our rules, see tiles_mvt_reference).
// Usage: node tiles_make_mvt_fixtures.mjs
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import geojsonvt from 'geojson-vt';
import { seededRandom } from './tiles_probe.mjs';
import { referenceDecode } from './tiles_mvt_reference.mjs';

const require = createRequire(import.meta.url);
const vtpbf = require('vt-pbf');

const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/mvt');
fs.mkdirSync(outDir, { recursive: true });

const square = (x, y, s) => [[x, y], [x + s, y], [x + s, y + s], [x, y + s], [x, y]];

function mixedCollection() {
  const f = (geometry, properties, id) => ({ type: 'Feature', id, geometry, properties });
  return {
    type: 'FeatureCollection',
    features: [
      f({ type: 'Point', coordinates: [51.39, 35.69] }, { name: 'Tehran', rank: 1, pop: 8693706, capital: true }, 7),
      f({ type: 'Point', coordinates: [-70.1, -33.4] }, { name: 'سه‌شنبه', rank: -3, ratio: 0.25 }),
      f({ type: 'MultiPoint', coordinates: [[10, 10], [20, 15], [30, 20]] }, { kind: 'cluster', big: 4294967296 }, 12),
      f({ type: 'LineString', coordinates: [[-20, 0], [0, 10], [25, -5], [40, 30]] }, { road: 'primary', lanes: 2 }, 3),
      f({ type: 'MultiLineString', coordinates: [[[100, 40], [120, 45]], [[100, -40], [130, -30], [150, -50]]] },
        { road: 'track', oneway: false }),
      f({ type: 'Polygon', coordinates: [square(-60, 10, 30), [[-50, 20], [-50, 30], [-40, 30], [-40, 20], [-50, 20]]] },
        { landuse: 'park', area: 1.5e6 }, 99),
      f({ type: 'MultiPolygon', coordinates: [[square(60, -20, 10)], [square(75, -20, 12), [[78, -17], [78, -12], [83, -12], [83, -17], [78, -17]]]] },
        { landuse: 'lake', depth: -12.75, name: 'عربي' }),
      f({ type: 'Polygon', coordinates: [[[-170, -80], [170, -80], [170, 80], [-170, 80], [-170, -80]]] }, { world: true }, 1),
    ],
  };
}

function denseCollection(count) {
  const rnd = seededRandom(20261216);
  const features = [];
  for (let i = 0; i < count; i++) {
    const cx = -179 + rnd() * 358;
    const cy = -80 + rnd() * 160;
    const kind = i % 3;
    if (kind === 0) {
      const ring = [];
      const n = 6 + Math.floor(rnd() * 20);
      const r = 0.5 + rnd() * 3;
      for (let k = 0; k < n; k++) {
        const a = (k / n) * Math.PI * 2;
        const rr = r * (0.6 + 0.4 * rnd());
        ring.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr * 0.8]);
      }
      ring.push(ring[0]);
      features.push({ type: 'Feature', id: i, geometry: { type: 'Polygon', coordinates: [ring] },
        properties: { class: ['building', 'park', 'water'][i % 3], height: Math.floor(rnd() * 50) } });
    } else if (kind === 1) {
      const line = [[cx, cy]];
      const n = 4 + Math.floor(rnd() * 30);
      for (let k = 0; k < n; k++) {
        const last = line[line.length - 1];
        line.push([last[0] + (rnd() - 0.5) * 2, last[1] + (rnd() - 0.5) * 2]);
      }
      features.push({ type: 'Feature', id: i, geometry: { type: 'LineString', coordinates: line },
        properties: { class: ['primary', 'secondary', 'residential'][i % 3], name: `road ${i % 50}` } });
    } else {
      features.push({ type: 'Feature', id: i, geometry: { type: 'Point', coordinates: [cx, cy] },
        properties: { name: `place ${i}`, rank: i % 10 } });
    }
  }
  return { type: 'FeatureCollection', features };
}

function write(name, layers, withExpected) {
  const bytes = vtpbf.fromGeojsonVt(layers, { version: 2 });
  fs.writeFileSync(path.join(outDir, `${name}.mvt`), bytes);
  if (withExpected) {
    const expected = referenceDecode(bytes);
    fs.writeFileSync(path.join(outDir, `${name}.expected.json`), JSON.stringify(expected) + '\n');
  }
  console.log(`${name}.mvt: ${bytes.length} bytes`);
}

const mixed = mixedCollection();
const byLayer = (pred) => ({ ...mixed, features: mixed.features.filter(pred) });
const options = { maxZoom: 4, indexMaxZoom: 4, extent: 4096, buffer: 64, tolerance: 0 };
const places = new geojsonvt(byLayer((f) => f.geometry.type.endsWith('Point')), options);
const roads = new geojsonvt(byLayer((f) => f.geometry.type.endsWith('LineString')), options);
const areas = new geojsonvt(byLayer((f) => f.geometry.type.endsWith('Polygon')), options);
const tile = (index, z, x, y) => index.getTile(z, x, y) ?? { features: [] };

write('mixed_z0', { places: tile(places, 0, 0, 0), roads: tile(roads, 0, 0, 0), areas: tile(areas, 0, 0, 0) }, true);
write('mixed_z2', { places: tile(places, 2, 2, 1), roads: tile(roads, 2, 2, 1), areas: tile(areas, 2, 2, 1) }, true);
write('clipped_z3', { areas: tile(areas, 3, 2, 3), roads: tile(roads, 3, 2, 3) }, true);

const dense = new geojsonvt(denseCollection(6000), { maxZoom: 0, extent: 4096, buffer: 64, tolerance: 0 });
write('dense_z0', { dense: dense.getTile(0, 0, 0) }, false);
