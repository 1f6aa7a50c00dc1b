// A local map server for looking at the map screens: serves the Iran style,
// vector tiles made from Natural Earth (public domain, npm world-atlas) with
// the place catalogue's cities as labelled points (and a heatmap), Open Sans glyph ranges
// 0-255 and 256-511 (made by tiny-sdf, see label_glyph_ranges.mjs) and
// /health over HTTPS on 127.0.0.1 with the test certificate, and accepts only
// the random token it writes into the fixture file for the program's
// --map-fixture option. Its street server draws raster tiles from the same
// land and borders with orvanta-probe's render.tile (given with --probe; without
// it the street server answers 404 and the street map shows as unavailable).
//
// The style draws the sea as its background, the land as a fill and the
// borders between countries as a line; --land-fill sets the land's colour.
//
//   node map_fixture_server.mjs --out /tmp/map-fixture.json [--seconds 600] [--land-fill '#f2efe9']
//                               [--probe build/bin/orvanta-probe]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer as createHttps } from 'node:https';
import { createServer as createHttp } from 'node:http';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
import geojsonvt from 'geojson-vt';
const vtpbf = require('vt-pbf');
const { ProbeSession } = require('./probe_process.js');
const topojson = require('topojson-client');
import { openSansRange } from './label_glyph_ranges.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const fixtures = path.join(here, '..', '..', 'tests', 'fixtures', 'map');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const out = option('--out', '/tmp/orvanta-map-fixture.json');
const seconds = Number(option('--seconds', '900'));
const landFill = option('--land-fill', '#f2efe9');
const probePath = option('--probe', '');

const land = require('world-atlas/land-50m.json');
const countries = require('world-atlas/countries-50m.json');
const landFeatures = topojson.feature(land, land.objects.land);
const borders = { type: 'FeatureCollection', features: [
  { type: 'Feature', properties: {}, geometry: topojson.mesh(countries, countries.objects.countries, (a, b) => a !== b) },
] };
const landIndex = new geojsonvt(landFeatures, { maxZoom: 8, indexMaxZoom: 4 });
const borderIndex = new geojsonvt(borders, { maxZoom: 8, indexMaxZoom: 4 });
const empty = { features: [] };
// The catalogue's cities (a heatmap and labels): the local name (Persian inside Iran, English
// elsewhere) and the name in each interface language, so that label-language
// rewriting picks the interface's.
const catalogue = JSON.parse(readFileSync(path.join(here, '..', '..', 'assets', 'data', 'locations.json'), 'utf8'));
const cities = { type: 'FeatureCollection', features: catalogue.cities.map((c, rank) => ({
  type: 'Feature',
  properties: { name: c.c === 'IR' ? c.names.fa : c.names.en, 'name:fa': c.names.fa, 'name:ar': c.names.ar,
    'name:en': c.names.en, rank },
  geometry: { type: 'Point', coordinates: [c.lon, c.lat] },
})) };
const cityIndex = new geojsonvt(cities, { maxZoom: 8, indexMaxZoom: 4 });
// Glyph ranges served, by range start.
const glyphStarts = new Set([0, 256]);

const token = randomBytes(32).toString('hex');
let base = '';
const style = () => JSON.stringify({
  version: 8,
  name: 'fixture',
  sources: { iran: { type: 'vector', tiles: [`${base}/tiles/{z}/{x}/{y}.pbf`], minzoom: 0, maxzoom: 8,
    attribution: 'Natural Earth' } },
  glyphs: `${base}/fonts/{fontstack}/{range}.pbf`,
  layers: [
    { id: 'background', type: 'background', paint: { 'background-color': '#aad3df' } },
    { id: 'land', type: 'fill', source: 'iran', 'source-layer': 'land', paint: { 'fill-color': landFill } },
    { id: 'boundary', type: 'line', source: 'iran', 'source-layer': 'boundary',
      paint: { 'line-color': '#9e9cab', 'line-width': ['interpolate', ['linear'], ['zoom'], 2, 0.6, 8, 1.6],
        'line-dasharray': [3, 2] } },
    { id: 'city-heat', type: 'heatmap', source: 'iran', 'source-layer': 'place', maxzoom: 9,
      paint: { 'heatmap-radius': 18, 'heatmap-opacity': 0.75 } },
    { id: 'cities', type: 'symbol', source: 'iran', 'source-layer': 'place',
      layout: { 'text-field': ['get', 'name'], 'text-font': ['Open Sans Regular'], 'text-size': 13,
        'symbol-sort-key': ['get', 'rank'] },
      paint: { 'text-color': '#263238', 'text-halo-color': '#ffffff', 'text-halo-width': 1.2 } },
  ],
});

const server = createHttps({
  cert: readFileSync(path.join(fixtures, 'test_server.crt')),
  key: readFileSync(path.join(fixtures, 'test_server.key')),
}, (request, response) => {
  if (request.headers.authorization !== `Bearer ${token}`) { response.writeHead(401); response.end(); return; }
  const url = new URL(request.url, base);
  if (process.env.MAP_FIXTURE_LOG) console.log(request.method, url.pathname);
  if (url.pathname === '/health') { response.writeHead(200); response.end('ok'); return; }
  if (url.pathname === '/styles/iran/style.json') {
    response.writeHead(200, { 'content-type': 'application/json', 'cache-control': 'max-age=60' });
    response.end(style());
    return;
  }
  const tile = url.pathname.match(/^\/tiles\/(\d+)\/(\d+)\/(\d+)\.pbf$/);
  if (tile) {
    const [z, x, y] = tile.slice(1).map(Number);
    const layers = { land: landIndex.getTile(z, x, y) || empty, boundary: borderIndex.getTile(z, x, y) || empty,
      place: cityIndex.getTile(z, x, y) || empty };
    if (!Object.values(layers).some((l) => l.features.length)) { response.writeHead(204); response.end(); return; }
    const bytes = Buffer.from(vtpbf.fromGeojsonVt(layers, { version: 2 }));
    response.writeHead(200, { 'content-type': 'application/x-protobuf', 'cache-control': 'max-age=3600' });
    response.end(bytes);
    return;
  }
  const glyphs = url.pathname.match(/^\/fonts\/([^/]+)\/(\d+)-(\d+)\.pbf$/);
  if (glyphs) {
    const start = Number(glyphs[2]);
    const stack = decodeURIComponent(glyphs[1]);
    if (stack.split(',')[0] === 'Open Sans Regular' && glyphStarts.has(start) && Number(glyphs[3]) === start + 255) {
      response.writeHead(200, { 'content-type': 'application/x-protobuf', 'cache-control': 'max-age=3600' });
      response.end(openSansRange(start));
      return;
    }
  }
  response.writeHead(404);
  response.end();
});
// Street tiles: the land and the borders drawn by the map's own rasterizer,
// one probe request at a time, each tile kept once drawn.
const streetStyle = {
  version: 8,
  sources: { world: { type: 'vector' } },
  layers: [
    { id: 'water', type: 'background', paint: { 'background-color': '#aad3df' } },
    { id: 'land', type: 'fill', source: 'world', 'source-layer': 'land', paint: { 'fill-color': landFill } },
    { id: 'borders', type: 'line', source: 'world', 'source-layer': 'boundary',
      paint: { 'line-color': '#9e9cab', 'line-width': 1 } },
  ],
};
const scratch = mkdtempSync(path.join(tmpdir(), 'orvanta-street-'));
const probe = probePath ? new ProbeSession(probePath) : null;
const drawn = new Map();
let queue = Promise.resolve();
function streetTile(z, x, y) {
  const key = `${z}/${x}/${y}`;
  if (!drawn.has(key)) {
    drawn.set(key, queue = queue.then(async () => {
      // The data tile: the display tile itself, or its ancestor at the index's deepest zoom.
      const dataZ = Math.min(z, 8);
      const [dx, dy] = [x >> (z - dataZ), y >> (z - dataZ)];
      const layers = { land: landIndex.getTile(dataZ, dx, dy) || empty, boundary: borderIndex.getTile(dataZ, dx, dy) || empty };
      const mvt = path.join(scratch, `${key.replaceAll('/', '-')}.mvt`);
      const png = path.join(scratch, `${key.replaceAll('/', '-')}.png`);
      writeFileSync(mvt, Buffer.from(vtpbf.fromGeojsonVt(layers, { version: 2 })));
      const [answer] = await probe.run([{ op: 'render.tile', style: streetStyle,
        sources: { world: { path: mvt, z: dataZ, x: dx, y: dy } }, display: [z, x, y], zoom: z, out: png }]);
      if (!answer.ok) throw new Error(answer.error);
      return readFileSync(png);
    }));
  }
  return drawn.get(key);
}
const street = createHttp((request, response) => {
  const tile = request.url.match(/^\/(\d+)\/(\d+)\/(\d+)\.png$/);
  if (!probe || !tile) { response.writeHead(404); response.end(); return; }
  const [z, x, y] = tile.slice(1).map(Number);
  if (z > 19 || x >= 2 ** z || y >= 2 ** z) { response.writeHead(404); response.end(); return; }
  streetTile(z, x, y).then((bytes) => {
    response.writeHead(200, { 'content-type': 'image/png', 'cache-control': 'max-age=3600' });
    response.end(bytes);
  }, (error) => {
    if (process.env.MAP_FIXTURE_LOG) console.log('street tile failed', error.message);
    response.writeHead(500);
    response.end();
  });
});

server.listen(0, '127.0.0.1', () => {
  base = `https://127.0.0.1:${server.address().port}`;
  street.listen(0, '127.0.0.1', () => {
    writeFileSync(out, JSON.stringify({
      mapServer: base,
      streetTemplate: `http://127.0.0.1:${street.address().port}/{z}/{x}/{y}.png`,
      certificate: path.join(fixtures, 'test_server.crt'),
      token,
    }), { mode: 0o600 });
    console.log(`map fixture server at ${base}, description in ${out}`);
  });
});
// Never outlives the run that started it.
const finish = () => {
  rmSync(scratch, { recursive: true, force: true });
  process.exit(0);
};
setTimeout(finish, seconds * 1000).unref();
process.on('SIGTERM', finish);
