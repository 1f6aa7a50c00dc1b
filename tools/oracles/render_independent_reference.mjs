// Draws the rasterizer's fixture cases with an independent renderer,
// OpenLayers with ol-mapbox-style on Canvas 2D in Debian's headless Chromium
// (playwright-core), and writes the images to tests/fixtures/render/independent/.
// The C++ goldens test compares our tiles with them loosely. Only refreshing
// the images needs Chromium (Debian's chromium package, not installed by setup).
// Usage: node render_independent_reference.mjs [chromium executable]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import * as esbuild from 'esbuild';
import { chromium } from 'playwright-core';

const here = import.meta.dirname;
const fixtures = path.resolve(here, '../../tests/fixtures/render');
const outDir = path.join(fixtures, 'independent');
fs.mkdirSync(outDir, { recursive: true });

const bundle = await esbuild.build({ entryPoints: [path.join(here, 'render_ol_page.js')], bundle: true,
  format: 'iife', write: false, logLevel: 'error' });
const page = `<!doctype html><html><body style="margin:0"><div id="map" style="width:256px;height:256px"></div>
<script>${bundle.outputFiles[0].text}</script></body></html>`;

// Serves the page and the fixture tiles on a loopback port of its own.
const server = http.createServer((req, res) => {
  if (req.url === '/') {
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end(page);
    return;
  }
  const file = path.join(fixtures, path.normalize(decodeURIComponent(req.url)).replace(/^([/\\])+/, ''));
  if (!file.startsWith(fixtures + path.sep) || !fs.existsSync(file)) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'content-type': 'application/octet-stream' });
  res.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const departures = JSON.parse(fs.readFileSync(path.join(outDir, 'departures.json'), 'utf8')).departures;
// The style without what departures.json leaves out of the comparison (the
// C++ test leaves out the same): a listed property, or a whole layer or layer
// type when the entry names no property.
function comparable(style, name) {
  const mine = departures.filter((d) => d.fixture === name);
  const out = structuredClone(style);
  out.layers = out.layers.filter((l) => !mine.some((d) => !d.property && (d.layer === l.id || d.type === l.type)));
  for (const layer of out.layers) {
    for (const d of mine) {
      if (!d.property || d.layer !== layer.id) continue;
      if (layer.paint) delete layer.paint[d.property];
      if (layer.layout) delete layer.layout[d.property];
    }
  }
  return out;
}
const readStyle = (file, name) => comparable(JSON.parse(fs.readFileSync(path.join(fixtures, file), 'utf8')), name);
const cases = [];
for (const name of ['area', 'line', 'circle']) {
  cases.push({ name, style: readStyle(`styles/${name}.json`, name), source: 's', tile: { url: `${base}/painters.mvt`, z: 1 },
    display: [1, 0, 0] });
}
cases.push({ name: 'sanfrancisco', style: readStyle('real/bright-v9.json', 'sanfrancisco'), source: 'mapbox',
  tile: { url: `${base}/real/sanfrancisco-15-5238-12666.mvt`, z: 15 }, display: [16, 10477, 25332] });

const browser = await chromium.launch({ executablePath: process.argv[2] || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'] });
try {
  for (const ratio of [1, 2]) {
    const context = await browser.newContext({ deviceScaleFactor: ratio });
    const tab = await context.newPage();
    tab.on('pageerror', (e) => console.error('page error:', e.message));
    await tab.goto(base + '/');
    for (const c of cases) {
      const url = await tab.evaluate((arg) => window.renderCase(arg), { ...c, ratio });
      const file = path.join(outDir, `${c.name}@${ratio}x.png`);
      fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
      console.log('wrote', path.relative(fixtures, file));
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
