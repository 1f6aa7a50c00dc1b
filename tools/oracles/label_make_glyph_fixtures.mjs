// Writes the committed glyph fixtures that the C++ tests read without Node:
// a range body of Open Sans letters, digits and punctuation made by tiny-sdf,
// and what pbf reads from it (metrics and a digest of each bitmap).
// Usage: node label_make_glyph_fixtures.mjs
import { createHash } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { encodeRange, openSansGlyphs, readRange } from './label_glyph_ranges.mjs';

const dir = path.resolve(import.meta.dirname, '../../tests/fixtures/label');
mkdirSync(dir, { recursive: true });
const wanted = new Set([...' ,.-()&/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'].map((c) => c.charCodeAt(0)));
const body = encodeRange('Open Sans Regular', 0, openSansGlyphs(0).filter((g) => wanted.has(g.id)));
writeFileSync(path.join(dir, 'open_sans_0-255.pbf'), body);
const expected = readRange(body).map((g) => ({
  id: g.id, width: g.width, height: g.height, left: g.left, top: g.top, advance: g.advance,
  bitmapSha256: g.bitmap ? createHash('sha256').update(g.bitmap).digest('hex') : null,
}));
writeFileSync(path.join(dir, 'open_sans_0-255.expected.json'), JSON.stringify(expected, null, 1) + '\n');
console.log(`${expected.length} glyphs, ${body.length} bytes`);
