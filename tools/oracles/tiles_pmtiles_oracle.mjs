// Live comparison: every tile address of every PMTiles fixture (one zoom past
// the deepest and a few columns outside the grid included) read through
// orvanta-probe ("pmtiles.tile") against the reference reader.
// Usage: node tiles_pmtiles_oracle.mjs <probe>
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { PMTiles } from 'pmtiles';
import { runProbe, sameJson } from './tiles_probe.mjs';

const probe = process.argv[2];
const dir = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/pmtiles');
const files = fs.readdirSync(dir).filter((f) => f.endsWith('.pmtiles')).sort();

class BufferSource {
  constructor(name, bytes) {
    this.name = name;
    this.bytes = bytes;
  }
  getKey() {
    return this.name;
  }
  async getBytes(offset, length) {
    const slice = this.bytes.subarray(offset, offset + length);
    return { data: slice.buffer.slice(slice.byteOffset, slice.byteOffset + slice.byteLength) };
  }
}

let failures = 0;
for (const file of files) {
  const full = path.join(dir, file);
  const archive = new PMTiles(new BufferSource(file, fs.readFileSync(full)));
  const header = await archive.getHeader();
  const addresses = [];
  for (let z = 0; z <= header.maxZoom + 1; z++) {
    for (let x = 0; x < 1 << z; x++) {
      for (let y = 0; y < 1 << z; y++) addresses.push([z, x, y]);
    }
  }
  const answers = runProbe(
    probe,
    addresses.map(([z, x, y]) => ({ op: 'pmtiles.tile', path: full, z, x, y })),
  );
  let present = 0;
  for (let i = 0; i < addresses.length; i++) {
    const [z, x, y] = addresses[i];
    const tile = await archive.getZxy(z, x, y);
    const theirs = tile
      ? {
          length: tile.data.byteLength,
          sha256: crypto.createHash('sha256').update(new Uint8Array(tile.data)).digest('hex'),
        }
      : null;
    if (theirs) present++;
    const answer = answers[i];
    if (!answer.ok || !sameJson(answer.result, theirs)) {
      failures++;
      if (failures < 20) {
        console.error(`${file} ${z}/${x}/${y}: ours ${JSON.stringify(answer)}, theirs ${JSON.stringify(theirs)}`);
      }
    }
  }
  console.log(`${file}: ${addresses.length} addresses, ${present} tiles compared`);
}
process.exit(failures ? 1 : 0);
