// Writes the hillshade fixtures under tests/fixtures/render/hillshade/:
//  - DEMs of one 128-pixel tile with the 2-pixel ring that its eight
//    neighbours give it (132 pixels a side; the tests cut the neighbour tiles
//    from it), of four surfaces (a tilted plane, a cone, a Gaussian
//    hill, a ridge) in both elevation encodings (mapbox, terrarium), as PNG
//    with pngjs;
//  - for each mosaic and the methods basic, combined and igor, the grey that
//    Debian's gdaldem (gdal-bin 3.6: Horn, -combined, -igor) computes for the
//    tile from the same decoded elevations, with the cell size and
//    z-factor that match the map's gradients at the tile's zoom (the tile
//    touches the equator, so the latitude correction is below 2e-6);
//  - cases.json: the tile key, the light and the exaggeration used.
// gdaldem is needed only here (apt-get install gdal-bin); the C++ tests read
// the committed images.
// (gdaldem's -igor takes no altitude; ours ignores it too.)
// Usage: node hillshade_make_fixtures.mjs
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { PNG } = require('pngjs');

const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/render/hillshade');
fs.mkdirSync(outDir, { recursive: true });

const n = 128;
const side = n + 4;
const tile = { z: 12, x: 1000, y: 2048 };
const direction = 335;
const altitude = 45;
const exaggeration = 0.5;
// The map's gradient is the Horn sum × n / 2^(e + 3 + 25.2562 − z): a cell of
// 2^(25.2562 − z) / n metres, steepened by 2^−e below zoom 15; the z-factor
// of the gdaldem-like methods is 2 × exaggeration.
const e = (tile.z - 15) * 0.3;
const cellSize = 2 ** (25.2562 - tile.z) / n;
const zFactor = 2 * exaggeration * 2 ** -e;

const surfaces = {
  plane: (x, y) => 300 + 30 * x - 20 * y,
  cone: (x, y) => 200 + Math.max(0, 3000 - 40 * Math.hypot(x - 190.5, y - 200.5)),
  hill: (x, y) => 200 + 2500 * Math.exp(-((x - 180) ** 2 + (y - 205) ** 2) / (2 * 35 ** 2)),
  ridge: (x, y) => 200 + Math.max(0, 3000 - 30 * Math.abs(x + 0.5 * y - 288)),
};

const encodings = {
  // Height in tenths of a metre above −10000, in 24 bits.
  mapbox: {
    encode(h) {
      const v = Math.round((h + 10000) * 10);
      return [(v >> 16) & 255, (v >> 8) & 255, v & 255];
    },
    decode: ([r, g, b]) => r * 6553.6 + g * 25.6 + b * 0.1 - 10000,
  },
  // Height above −32768 in 1/256 metre.
  terrarium: {
    encode(h) {
      const v = Math.round((h + 32768) * 256);
      return [Math.floor(v / 65536) & 255, Math.floor(v / 256) & 255, v & 255];
    },
    decode: ([r, g, b]) => r * 256 + g + b / 256 - 32768,
  },
};

const methods = { basic: [], combined: ['-combined'], igor: ['-igor'] };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hillshade-'));

function writeAsc(file, heights) {
  const lines = [`ncols ${side}`, `nrows ${side}`, 'xllcorner 0', 'yllcorner 0', `cellsize ${cellSize}`];
  for (let y = 0; y < side; y++) lines.push(Array.from(heights.subarray(y * side, (y + 1) * side), (v) => v.toFixed(4)).join(' '));
  fs.writeFileSync(file, lines.join('\n') + '\n');
}

function readAsc(file) {
  const tokens = fs.readFileSync(file, 'utf8').split('\n');
  const values = [];
  for (const line of tokens) {
    if (/^[a-zA-Z]/.test(line) || !line.trim()) continue;
    for (const t of line.trim().split(/\s+/)) values.push(Number(t));
  }
  if (values.length !== side * side) throw new Error(`${file}: ${values.length} values`);
  return values;
}

for (const [surfaceName, surface] of Object.entries(surfaces)) {
  for (const [encodingName, encoding] of Object.entries(encodings)) {
    const png = new PNG({ width: side, height: side });
    const heights = new Float64Array(side * side);
    for (let y = 0; y < side; y++) {
      for (let x = 0; x < side; x++) {
        // Surface coordinates of a 3 × 3 tile block whose middle tile is drawn.
        const rgb = encoding.encode(surface(x - 2 + n, y - 2 + n));
        const i = (y * side + x) * 4;
        png.data[i] = rgb[0];
        png.data[i + 1] = rgb[1];
        png.data[i + 2] = rgb[2];
        png.data[i + 3] = 255;
        heights[y * side + x] = encoding.decode(rgb);
      }
    }
    const name = `${surfaceName}-${encodingName}`;
    fs.writeFileSync(path.join(outDir, `${name}.png`), PNG.sync.write(png));
    const asc = path.join(work, `${name}.asc`);
    writeAsc(asc, heights);
    for (const [method, flags] of Object.entries(methods)) {
      const out = path.join(work, `${name}-${method}.asc`);
      execFileSync('gdaldem', ['hillshade', asc, out, '-q', '-of', 'AAIGrid', '-z', String(zFactor), '-s', '1',
        '-az', String(direction), ...(method === 'igor' ? [] : ['-alt', String(altitude)]), ...flags]);
      const grey = readAsc(out);
      const expected = new PNG({ width: n, height: n, colorType: 0, inputColorType: 0, bitDepth: 8 });
      const bytes = Buffer.alloc(n * n);
      for (let y = 0; y < n; y++) {
        for (let x = 0; x < n; x++) bytes[y * n + x] = grey[(y + 2) * side + x + 2];
      }
      expected.data = bytes;
      fs.writeFileSync(path.join(outDir, `${name}-${method}.png`),
        PNG.sync.write(expected, { colorType: 0, inputColorType: 0, bitDepth: 8 }));
    }
  }
}

fs.writeFileSync(path.join(outDir, 'cases.json'), JSON.stringify({
  tileSize: n, tile, direction, altitude, exaggeration,
  surfaces: Object.keys(surfaces), encodings: Object.keys(encodings), methods: Object.keys(methods),
}, null, 2) + '\n');
fs.rmSync(work, { recursive: true });
