// Writes the rasterizer fixtures under tests/fixtures/render/: a small vector
// tile made with geojson-vt and vt-pbf (areas, roads and points in the z1
// tile 0/0, some reaching over its right and bottom edges) and the real-world case: the Mapbox Streets v7 tiles of
// San Francisco 15/5237–5239/12665–12667 from @mapbox/mvt-fixtures and the bright-v9 style of
// @mapbox/mapbox-gl-styles with its "ref" layers written out (each takes the
// type, source, source layer, filter and layout of the layer it names) and
// no sprite or glyphs, as the drawing needs neither.
// Usage: node render_make_fixtures.mjs
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import geojsonvt from 'geojson-vt';

const require = createRequire(import.meta.url);
const vtpbf = require('vt-pbf');
const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/render');
fs.mkdirSync(path.join(outDir, 'real'), { recursive: true });

// Longitude and latitude of a point given in units of the z1 tile 0/0
// (0..256 across it).
const lon = (x) => (x / 512) * 360 - 180;
const lat = (y) => (Math.atan(Math.sinh(Math.PI * (1 - (2 * y) / 512))) * 180) / Math.PI;
const pt = ([x, y]) => [lon(x), lat(y)];
const ring = (points) => [...points, points[0]].map(pt);
const square = (x, y, s) => ring([[x, y], [x + s, y], [x + s, y + s], [x, y + s]]);
const f = (geometry, properties) => ({ type: 'Feature', geometry, properties });

const layers = {
  areas: [
    f({ type: 'Polygon', coordinates: [square(20, 20, 100), square(50, 50, 30).reverse()] }, { class: 'park', k: 2 }),
    f({ type: 'Polygon', coordinates: [square(100, 100, 60)] }, { class: 'building', k: 1 }),
    f({ type: 'Polygon', coordinates: [square(130, 130, 60)] }, { class: 'building', k: 3 }),
    f({ type: 'Polygon', coordinates: [ring([[200, 4], [290, 120], [180, 270]])] }, { class: 'water', k: 0 }),
  ],
  roads: [
    f({ type: 'LineString', coordinates: [[10, 230], [60, 180], [110, 230], [160, 180], [250, 240]].map(pt) },
      { class: 'primary', w: 4 }),
    f({ type: 'LineString', coordinates: [[4, 140], [280, 150]].map(pt) }, { class: 'minor', w: 2 }),
    f({ type: 'LineString', coordinates: [[30, 160], [90, 160], [90, 120], [30, 120], [30, 150]].map(pt) },
      { class: 'path', w: 1 }),
    f({ type: 'LineString', coordinates: [[180, 20], [240, 60], [180, 100]].map(pt) }, { class: 'primary', w: 6 }),
  ],
  pois: [],
};
for (let i = 0; i < 5; i++) {
  for (let j = 0; j < 4; j++) {
    layers.pois.push(f({ type: 'Point', coordinates: pt([30 + i * 48, 40 + j * 60]) }, { rank: i + j, r: 3 + i }));
  }
}

const tiles = {};
for (const [name, features] of Object.entries(layers)) {
  const index = new geojsonvt({ type: 'FeatureCollection', features }, { maxZoom: 1, indexMaxZoom: 1, extent: 4096, buffer: 256, tolerance: 0 });
  tiles[name] = index.getTile(1, 0, 0);
}
fs.writeFileSync(path.join(outDir, 'painters.mvt'), vtpbf.fromGeojsonVt(tiles, { version: 2 }));

const fixtures = path.resolve(import.meta.dirname, 'node_modules/@mapbox/mvt-fixtures/real-world/sanfrancisco');
// The block of nine tiles around it (the tile pipeline's fixtures).
for (const x of [5237, 5238, 5239]) {
  for (const y of [12665, 12666, 12667]) {
    fs.copyFileSync(path.join(fixtures, `15-${x}-${y}.mvt`), path.join(outDir, `real/sanfrancisco-15-${x}-${y}.mvt`));
  }
}

const style = JSON.parse(fs.readFileSync(
  path.resolve(import.meta.dirname, 'node_modules/@mapbox/mapbox-gl-styles/styles/bright-v9.json'), 'utf8'));
const byId = new Map(style.layers.map((l) => [l.id, l]));
style.layers = style.layers.map((layer) => {
  if (!layer.ref) return layer;
  const base = byId.get(layer.ref);
  const out = { ...layer };
  delete out.ref;
  for (const key of ['type', 'source', 'source-layer', 'minzoom', 'maxzoom', 'filter', 'layout']) {
    if (base[key] !== undefined) out[key] = base[key];
  }
  return out;
});
delete style.sprite;
delete style.glyphs;
fs.writeFileSync(path.join(outDir, 'real/bright-v9.json'), JSON.stringify(style, null, 1) + '\n');
console.log('wrote', outDir);
