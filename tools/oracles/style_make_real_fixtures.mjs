// Writes the real-style fixtures under tests/fixtures/style/real/: each style
// as its package ships or generates it, with every URL pointed at files
// beside it (TileJSON documents, sprite indexes, a small archive), so that a
// test serves the folder from a local server and reads the style whole.
// Sprite sheet images and glyph ranges are made by the test itself.
// Usage: node style_make_real_fixtures.mjs
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { writeArchive } from './tiles_pmtiles_writer.mjs';

const require = createRequire(import.meta.url);
const modules = path.resolve(import.meta.dirname, 'node_modules');
const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/style/real');

const OSM = '<a href="https://www.openstreetmap.org/copyright" target="_blank">&copy; OpenStreetMap contributors</a>';

function packageVersion(name) {
  return JSON.parse(fs.readFileSync(path.join(modules, name, 'package.json'), 'utf8')).version;
}

function write(dir, file, content) {
  const target = path.join(outDir, dir, file);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  const raw = typeof content === 'string' || Buffer.isBuffer(content);
  fs.writeFileSync(target, raw ? content : JSON.stringify(content, null, 1) + '\n');
}

// Up to `count` icon names the layers use as plain texts, in order.
function iconNames(style, count) {
  const names = [];
  for (const layer of style.layers) {
    const icon = layer.layout?.['icon-image'];
    if (typeof icon === 'string' && !icon.includes('{') && !names.includes(icon)) names.push(icon);
    if (names.length === count) break;
  }
  return names.length ? names : ['marker'];
}

// A sprite index of small icons in one row; the @2x index doubles them.
function spriteIndex(names, ratio) {
  const index = {};
  names.forEach((name, i) => {
    index[name] = { x: i * 6 * ratio, y: 0, width: 6 * ratio, height: 6 * ratio, pixelRatio: ratio };
  });
  return index;
}

// Points every source, the sprite and the glyphs at files beside the style.
function localize(dir, style, { sprites, attribution }) {
  for (const [id, source] of Object.entries(style.sources ?? {})) {
    if (typeof source.url === 'string' && !source.url.startsWith('pmtiles://')) {
      const raster = source.type === 'raster' || source.type === 'raster-dem';
      source.url = `tilejson/${id}.json`;
      write(dir, `tilejson/${id}.json`, {
        tilejson: '3.0.0',
        tiles: [`../tiles/${id}/{z}/{x}/{y}.${raster ? 'png' : 'pbf'}`],
        minzoom: 0,
        maxzoom: raster ? 19 : 14,
        attribution,
      });
    }
    if (Array.isArray(source.tiles)) source.tiles = [`tiles/${id}/{z}/{x}/{y}.pbf`];
  }
  if (typeof style.sprite === 'string') {
    style.sprite = 'sprites/sprite';
    const names = iconNames(style, 8);
    for (const ratio of sprites) write(dir, `sprites/sprite${ratio === 2 ? '@2x' : ''}.json`, spriteIndex(names, ratio));
  } else if (Array.isArray(style.sprite)) {
    style.sprite = style.sprite.map((s) => ({ ...s, url: `sprites/${s.id}` }));
  }
  if (typeof style.glyphs === 'string') style.glyphs = 'fonts/{fontstack}/{range}.pbf';
  write(dir, 'style.json', style);
}

function copyLicence(dir, pkg, file) {
  write(dir, 'LICENSE.md', fs.readFileSync(path.join(modules, pkg, file), 'utf8'));
}

function source(dir, text) {
  write(dir, 'SOURCE.txt', text + '\n');
}

fs.rmSync(outDir, { recursive: true, force: true });

// Legacy functions and filters, a raster-only style and the largest style.
const glStyles = '@mapbox/mapbox-gl-styles';
for (const name of ['basic-v8', 'bright-v8', 'satellite-v9', 'streets-v12']) {
  const style = JSON.parse(fs.readFileSync(path.join(modules, glStyles, 'styles', `${name}.json`), 'utf8'));
  const dir = `gl-styles-${name}`;
  // Only the 1x sheet: the reader asks for @2x first and falls back.
  localize(dir, style, { sprites: [1], attribution: OSM });
  copyLicence(dir, glStyles, 'LICENSE.md');
  source(dir, `${glStyles}@${packageVersion(glStyles)} styles/${name}.json; URLs pointed at files beside it.`);
}

// OpenMapTiles schema; both sheets.
{
  const pkg = 'tileserver-gl-styles';
  const style = JSON.parse(fs.readFileSync(path.join(modules, pkg, 'styles/basic-preview/style.json'), 'utf8'));
  style.sprite = 'sprite';
  localize('tileserver-basic-preview', style, { sprites: [1, 2], attribution: OSM });
  copyLicence('tileserver-basic-preview', pkg, 'LICENSE.md');
  source('tileserver-basic-preview',
    `${pkg}@${packageVersion(pkg)} styles/basic-preview/style.json; URLs pointed at files beside it, a sprite added.`);
}

// Generated layers over an archive source.
{
  const pkg = '@protomaps/basemaps';
  const basemaps = require(pkg);
  const dir = 'protomaps-light';
  const style = {
    version: 8,
    name: 'protomaps light',
    sprite: 'sprite',
    glyphs: 'fonts/{fontstack}/{range}.pbf',
    sources: {
      protomaps: { type: 'vector', url: 'pmtiles://archive/basemap.pmtiles', attribution: OSM },
    },
    layers: basemaps.layers('protomaps', basemaps.namedFlavor('light'), { lang: 'en' }),
  };
  localize(dir, style, { sprites: [1, 2], attribution: OSM });
  const tiles = [];
  for (let z = 0; z <= 1; z++) {
    for (let x = 0; x < 1 << z; x++) {
      for (let y = 0; y < 1 << z; y++) tiles.push({ z, x, y, data: Buffer.from(`tile ${z}/${x}/${y}`) });
    }
  }
  write(dir, 'archive/basemap.pmtiles', writeArchive(tiles, { minZoom: 0, maxZoom: 15 }));
  write(dir, 'LICENSE.md',
    `${pkg} is distributed under the BSD-3-Clause licence (its package.json);` +
    ' the package ships no licence text of its own.\n');
  source(dir, `${pkg}@${packageVersion(pkg)} layers("protomaps", namedFlavor("light"), {lang: "en"}) in a style of ours.`);
}

// Generated style with a list of sprite sets (read without sprites).
{
  const pkg = '@versatiles/style';
  const { osm } = await import('@versatiles/style');
  const dir = 'versatiles-osm';
  const style = osm({ urls: { base: 'https://tiles.invalid' } });
  localize(dir, style, { sprites: [], attribution: OSM });
  copyLicence(dir, pkg, 'LICENSE.md');
  source(dir, `${pkg}@${packageVersion(pkg)} osm(); URLs pointed at files beside it.`);
}
