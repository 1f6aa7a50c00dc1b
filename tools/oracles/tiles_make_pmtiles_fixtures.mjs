// Writes the PMTiles archive fixtures under tests/fixtures/tiles/pmtiles/.
// Usage: node tiles_make_pmtiles_fixtures.mjs
import fs from 'node:fs';
import path from 'node:path';
import { seededRandom } from './tiles_probe.mjs';
import { writeArchive } from './tiles_pmtiles_writer.mjs';

const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/pmtiles');
fs.mkdirSync(outDir, { recursive: true });

// Tiles of zooms 0..maxZoom; about `presence` of them exist; every `shared`th
// tile repeats one common content (an ocean tile), which makes runs.
function pyramid(seed, maxZoom, presence, shared) {
  const random = seededRandom(seed);
  const ocean = Buffer.from('ocean tile, stored once');
  const tiles = [];
  for (let z = 0; z <= maxZoom; z++) {
    for (let x = 0; x < 1 << z; x++) {
      for (let y = 0; y < 1 << z; y++) {
        if (random() >= presence) continue;
        if (random() < shared) {
          tiles.push({ z, x, y, data: ocean });
          continue;
        }
        const length = 1 + Math.floor(random() * 60);
        const data = Buffer.alloc(length);
        for (let i = 0; i < length; i++) data[i] = Math.floor(random() * 256);
        tiles.push({ z, x, y, data });
      }
    }
  }
  return tiles;
}

const archives = {
  'root_only.pmtiles': writeArchive(pyramid(11, 3, 0.8, 0.3), {}),
  'root_gzip.pmtiles': writeArchive(pyramid(12, 4, 0.7, 0.5), { internalGzip: true }),
  'leaves_gzip.pmtiles': writeArchive(pyramid(13, 5, 0.6, 0.4), { internalGzip: true, leafSize: 40 }),
  'leaves_plain.pmtiles': writeArchive(pyramid(14, 4, 0.9, 0.2), { leafSize: 16, minZoom: 1 }),
};
for (const [name, bytes] of Object.entries(archives)) {
  fs.writeFileSync(path.join(outDir, name), bytes);
  console.log(`${name}: ${bytes.length} bytes`);
}
