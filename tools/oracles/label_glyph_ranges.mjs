// Open Sans glyph ranges in the glyph range format, made as a browser map
// makes its local glyphs: @mapbox/tiny-sdf on @napi-rs/canvas (24 px, buffer
// 3, radius 8, cutoff 0.25) over Debian's fonts-open-sans, written with pbf
// field by field after the public glyphs.proto. Used by the glyph oracle and
// the fixture map server; tests only.
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import TinySDF from '@mapbox/tiny-sdf';
import { PbfReader, PbfWriter } from 'pbf';

const require = createRequire(import.meta.url);
const { createCanvas, GlobalFonts } = require('@napi-rs/canvas');

export const openSansPath = '/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf';
export const openSansAvailable = existsSync(openSansPath);
// The baseline of tiny-sdf's canvas lies this far below the top of a 24-pixel
// em box; glyph tops in the format count from the baseline.
const topAdjustment = 27;

let registered = false;
function register() {
  if (!registered) {
    if (!GlobalFonts.registerFromPath(openSansPath, 'Open Sans Test')) throw new Error(`cannot load ${openSansPath}`);
    registered = true;
  }
}

class CanvasSdf extends TinySDF {
  _createCanvas(size) {
    return createCanvas(size, size);
  }

  // tiny-sdf draws every glyph with its pen at the bitmap's left edge and
  // sizes the box from there, so ink left of the pen (the hook of a "j", the
  // tail of a "J") is cut off, and with it as much on the right. Such a glyph
  // is drawn with its pen moved right by the overhang in whole pixels, in a
  // box from the overhang to the ink's right edge, and keeps the overhang as
  // its (negative) left bearing.
  draw(char) {
    const metrics = this.ctx.measureText(char);
    const overhang = Math.ceil(metrics.actualBoundingBoxLeft);
    if (!(overhang > 0)) return super.draw(char);
    const ctx = this.ctx;
    this.ctx = {
      measureText: () => ({
        width: metrics.width,
        actualBoundingBoxAscent: metrics.actualBoundingBoxAscent,
        actualBoundingBoxDescent: metrics.actualBoundingBoxDescent,
        actualBoundingBoxLeft: 0,
        actualBoundingBoxRight: metrics.actualBoundingBoxRight + overhang,
      }),
      clearRect: (...args) => ctx.clearRect(...args),
      fillText: (text, x, y) => ctx.fillText(text, x + overhang, y),
      getImageData: (...args) => ctx.getImageData(...args),
    };
    try {
      return { ...super.draw(char), glyphLeft: -overhang };
    } finally {
      this.ctx = ctx;
    }
  }
}

// The glyphs of one range as plain records.
export function openSansGlyphs(start) {
  register();
  const sdf = new CanvasSdf({ fontSize: 24, buffer: 3, radius: 8, cutoff: 0.25, fontFamily: 'Open Sans Test' });
  const glyphs = [];
  for (let id = start; id < start + 256; id++) {
    // Controls have no glyph in a font; leave them out as servers do.
    if (id < 32 || (id >= 0x7f && id < 0xa0)) continue;
    const g = sdf.draw(String.fromCharCode(id));
    glyphs.push({
      id,
      bitmap: g.glyphWidth > 0 && g.glyphHeight > 0 ? Buffer.from(g.data.buffer, g.data.byteOffset, g.data.length) : null,
      width: g.glyphWidth,
      height: g.glyphHeight,
      left: g.glyphLeft,
      top: g.glyphTop - topAdjustment,
      advance: Math.round(g.glyphAdvance),
    });
  }
  return glyphs;
}

function writeGlyph(g, pbf) {
  pbf.writeVarintField(1, g.id);
  if (g.bitmap) pbf.writeBytesField(2, g.bitmap);
  pbf.writeVarintField(3, g.width);
  pbf.writeVarintField(4, g.height);
  pbf.writeSVarintField(5, g.left);
  pbf.writeSVarintField(6, g.top);
  pbf.writeVarintField(7, g.advance);
}

// One body of one font stack message.
export function encodeRange(name, start, glyphs) {
  const pbf = new PbfWriter();
  pbf.writeMessage(1, (stack, p) => {
    p.writeStringField(1, name);
    p.writeStringField(2, `${start}-${start + 255}`);
    for (const g of glyphs) p.writeMessage(3, writeGlyph, g);
  }, null);
  return Buffer.from(pbf.finish());
}

const cache = new Map();
export function openSansRange(start) {
  if (!cache.has(start)) cache.set(start, encodeRange('Open Sans Regular', start, openSansGlyphs(start)));
  return cache.get(start);
}

// Reads a body back with pbf: every glyph of every font stack, in order.
export function readRange(body) {
  const glyphs = [];
  const pbf = new PbfReader(body);
  pbf.readFields((tag, _, p) => {
    if (tag !== 1) return;
    p.readMessage((stackTag, __, q) => {
      if (stackTag !== 3) return;
      const g = q.readMessage((field, glyph, r) => {
        if (field === 1) glyph.id = r.readVarint();
        else if (field === 2) glyph.bitmap = r.readBytes();
        else if (field === 3) glyph.width = r.readVarint();
        else if (field === 4) glyph.height = r.readVarint();
        else if (field === 5) glyph.left = r.readSVarint();
        else if (field === 6) glyph.top = r.readSVarint();
        else if (field === 7) glyph.advance = r.readVarint();
      }, { id: 0, bitmap: null, width: 0, height: 0, left: 0, top: 0, advance: 0 });
      glyphs.push(g);
    }, null);
  }, null);
  return glyphs;
}

export function fontBytes() {
  return readFileSync(openSansPath);
}
