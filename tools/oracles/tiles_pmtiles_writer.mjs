// A small writer of PMTiles version 3 archives for test fixtures: tiles are
// given as { z, x, y, data }, identical consecutive tiles become runs, and
// the directory is split into leaves when asked.
import zlib from 'node:zlib';

export function zxyToTileId(z, x, y) {
  let acc = 0n;
  for (let i = 0; i < z; i++) acc += 4n ** BigInt(i);
  let tx = BigInt(x);
  let ty = BigInt(y);
  let d = 0n;
  for (let s = z > 0 ? 1n << BigInt(z - 1) : 0n; s > 0n; s >>= 1n) {
    const rx = (tx & s) !== 0n ? 1n : 0n;
    const ry = (ty & s) !== 0n ? 1n : 0n;
    d += s * s * ((3n * rx) ^ ry);
    if (ry === 0n) {
      if (rx === 1n) {
        tx = s - 1n - tx;
        ty = s - 1n - ty;
      }
      [tx, ty] = [ty, tx];
    }
  }
  return Number(acc + d);
}

function varint(out, value) {
  let v = BigInt(value);
  do {
    let byte = Number(v & 0x7fn);
    v >>= 7n;
    if (v > 0n) byte |= 0x80;
    out.push(byte);
  } while (v > 0n);
}

export function serializeDirectory(entries) {
  const out = [];
  varint(out, entries.length);
  let last = 0;
  for (const e of entries) {
    varint(out, e.tileId - last);
    last = e.tileId;
  }
  for (const e of entries) varint(out, e.runLength);
  for (const e of entries) varint(out, e.length);
  entries.forEach((e, i) => {
    const prev = entries[i - 1];
    if (i > 0 && e.offset === prev.offset + prev.length) varint(out, 0);
    else varint(out, e.offset + 1);
  });
  return Buffer.from(out);
}

// options: internalGzip, leafSize (entries per leaf; 0 = root only),
// minZoom, maxZoom.
export function writeArchive(tiles, options = {}) {
  const compressDir = (buf) => (options.internalGzip ? zlib.gzipSync(buf) : buf);
  const sorted = tiles
    .map((t) => ({ ...t, tileId: zxyToTileId(t.z, t.x, t.y) }))
    .sort((a, b) => a.tileId - b.tileId);

  // Tile data: identical contents stored once; consecutive identical tiles
  // become one entry with a run.
  const chunks = [];
  const stored = new Map();
  let dataLength = 0;
  const entries = [];
  for (const t of sorted) {
    const key = t.data.toString('base64');
    let at = stored.get(key);
    if (at === undefined) {
      at = dataLength;
      stored.set(key, at);
      chunks.push(t.data);
      dataLength += t.data.length;
    }
    const last = entries[entries.length - 1];
    if (last && last.offset === at && last.tileId + last.runLength === t.tileId) {
      last.runLength++;
    } else {
      entries.push({ tileId: t.tileId, offset: at, length: t.data.length, runLength: 1 });
    }
  }
  const tileData = Buffer.concat(chunks);

  let root;
  let leaves = Buffer.alloc(0);
  if (options.leafSize > 0) {
    const leafChunks = [];
    const rootEntries = [];
    let leafOffset = 0;
    for (let i = 0; i < entries.length; i += options.leafSize) {
      const part = entries.slice(i, i + options.leafSize);
      const bytes = compressDir(serializeDirectory(part));
      rootEntries.push({ tileId: part[0].tileId, offset: leafOffset, length: bytes.length, runLength: 0 });
      leafChunks.push(bytes);
      leafOffset += bytes.length;
    }
    root = compressDir(serializeDirectory(rootEntries));
    leaves = Buffer.concat(leafChunks);
  } else {
    root = compressDir(serializeDirectory(entries));
  }
  const metadata = compressDir(Buffer.from('{}'));

  const header = Buffer.alloc(127);
  header.write('PMTiles', 0, 'ascii');
  header.writeUInt8(3, 7);
  const rootOffset = 127;
  const metadataOffset = rootOffset + root.length;
  const leafOffset = metadataOffset + metadata.length;
  const tileOffset = leafOffset + leaves.length;
  const u64 = (v, at) => header.writeBigUInt64LE(BigInt(v), at);
  u64(rootOffset, 8);
  u64(root.length, 16);
  u64(metadataOffset, 24);
  u64(metadata.length, 32);
  u64(leafOffset, 40);
  u64(leaves.length, 48);
  u64(tileOffset, 56);
  u64(tileData.length, 64);
  u64(sorted.length, 72);
  u64(entries.length, 80);
  u64(stored.size, 88);
  header.writeUInt8(1, 96); // clustered
  header.writeUInt8(options.internalGzip ? 2 : 1, 97);
  header.writeUInt8(1, 98); // tiles stored as they are
  header.writeUInt8(1, 99); // vector tiles
  header.writeUInt8(options.minZoom ?? 0, 100);
  header.writeUInt8(options.maxZoom ?? Math.max(...tiles.map((t) => t.z)), 101);
  header.writeInt32LE(-1800000000, 102);
  header.writeInt32LE(-850511287, 106);
  header.writeInt32LE(1800000000, 110);
  header.writeInt32LE(850511287, 114);
  return Buffer.concat([header, root, metadata, leaves, tileData]);
}
