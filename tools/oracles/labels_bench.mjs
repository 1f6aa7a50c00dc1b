// The glyph range decode rate of the pbf reference on the body that
// bench_labels' BM_GlyphDecode decodes (190 glyphs of about 14 x 18 pixels),
// for comparison with its ranges_per_second.
// Usage: node labels_bench.mjs
import { encodeRange, readRange } from './label_glyph_ranges.mjs';

const glyphs = [];
for (let id = 32; id < 222; id++) {
  const width = 8 + (id % 10), height = 12 + (id % 9);
  glyphs.push({ id, bitmap: Buffer.alloc((width + 6) * (height + 6), id), width, height, left: 1, top: -19,
    advance: width + 2 });
}
const body = encodeRange('Open', 0, glyphs);
for (let i = 0; i < 2000; i++) readRange(body);  // warm-up
const runs = 20000;
const start = process.hrtime.bigint();
for (let i = 0; i < runs; i++) readRange(body);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`pbf: ${(runs / seconds / 1000).toFixed(1)}k ranges per second (${body.length} bytes a range)`);
