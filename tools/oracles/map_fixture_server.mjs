// A local map server for looking at the map screens: serves the Iran style,
// vector tiles made from Natural Earth (public domain, npm world-atlas) and
// /health over HTTPS on 127.0.0.1 with the test certificate, and accepts only
// the random token it writes into the fixture file for the program's
// --map-fixture option. Street tiles are not served (their server answers
// 404), so the street fallback shows as unavailable.
//
// The style draws the sea as its background, the land as a fill and the
// borders between countries as a line; --land-fill sets the land's colour.
//
//   node map_fixture_server.mjs --out /tmp/map-fixture.json [--seconds 600] [--land-fill '#f2efe9']
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer as createHttps } from 'node:https';
import { createServer as createHttp } from 'node:http';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
import geojsonvt from 'geojson-vt';
const vtpbf = require('vt-pbf');
const topojson = require('topojson-client');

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

const land = require('world-atlas/land-50m.json');
const countries = require('world-atlas/countries-50m.json');
const landFeatures = topojson.feature(land, land.objects.land);
const borders = { type: 'FeatureCollection', features: [
  { type: 'Feature', properties: {}, geometry: topojson.mesh(countries, countries.objects.countries, (a, b) => a !== b) },
] };
const landIndex = new geojsonvt(landFeatures, { maxZoom: 8, indexMaxZoom: 4 });
const borderIndex = new geojsonvt(borders, { maxZoom: 8, indexMaxZoom: 4 });
const empty = { features: [] };

const token = randomBytes(32).toString('hex');
let base = '';
const style = () => JSON.stringify({
  version: 8,
  name: 'fixture',
  sources: { iran: { type: 'vector', tiles: [`${base}/tiles/{z}/{x}/{y}.pbf`], minzoom: 0, maxzoom: 8,
    attribution: 'Natural Earth' } },
  layers: [
    { id: 'background', type: 'background', paint: { 'background-color': '#aad3df' } },
    { id: 'land', type: 'fill', source: 'iran', 'source-layer': 'land', paint: { 'fill-color': landFill } },
    { id: 'boundary', type: 'line', source: 'iran', 'source-layer': 'boundary',
      paint: { 'line-color': '#9e9cab', 'line-width': ['interpolate', ['linear'], ['zoom'], 2, 0.6, 8, 1.6],
        'line-dasharray': [3, 2] } },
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
    const layers = { land: landIndex.getTile(z, x, y) || empty, boundary: borderIndex.getTile(z, x, y) || empty };
    if (!layers.land.features.length && !layers.boundary.features.length) { response.writeHead(204); response.end(); return; }
    const bytes = Buffer.from(vtpbf.fromGeojsonVt(layers, { version: 2 }));
    response.writeHead(200, { 'content-type': 'application/x-protobuf', 'cache-control': 'max-age=3600' });
    response.end(bytes);
    return;
  }
  response.writeHead(404);
  response.end();
});
const street = createHttp((request, response) => { response.writeHead(404); response.end(); });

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
setTimeout(() => process.exit(0), seconds * 1000).unref();
process.on('SIGTERM', () => process.exit(0));
