// The references of the tile pipeline's oracles, shared by the live
// comparisons and the fixture writer: the San Francisco block of
// @mapbox/mvt-fixtures decoded with @mapbox/vector-tile, bright-v9's filters
// run by @maplibre/maplibre-gl-style-spec's featureFilter, and roofs
// triangulated by earcut 3.0.2.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { PbfReader as Pbf } from 'pbf';
import { VectorTile } from '@mapbox/vector-tile';
import earcut from 'earcut';

const require = createRequire(import.meta.url);
const spec = require('@maplibre/maplibre-gl-style-spec');

export const fixtures = path.resolve(import.meta.dirname, '../../tests/fixtures');
export const sanFranciscoBlock = [];
for (const x of [5237, 5238, 5239]) {
  for (const y of [12665, 12666, 12667]) sanFranciscoBlock.push({ z: 15, x, y });
}
export const tilePath = (t) => path.join(fixtures, `render/real/sanfrancisco-${t.z}-${t.x}-${t.y}.mvt`);

export function brightStyle() {
  return JSON.parse(fs.readFileSync(path.join(fixtures, 'render/real/bright-v9.json'), 'utf8'));
}

// The layers whose filter can be resolved per feature ahead of drawing: a
// source layer and a filter that reads neither the zoom nor the geometry.
export function resolvableLayers(style) {
  return style.layers.filter((l) => {
    if (!l['source-layer'] || l.filter === undefined) return false;
    const text = JSON.stringify(l.filter);
    return !/"zoom"|"within"|"distance"/.test(text);
  });
}

export function decodeTile(t) {
  return new VectorTile(new Pbf(new Uint8Array(fs.readFileSync(tilePath(t)))));
}

// Positions of the features of the layer's source layer that the filter
// keeps at zoom 0; null when the filter does not compile.
export function referenceMatches(tile, layer, index = 0) {
  let filter;
  try {
    filter = spec.featureFilter(layer.filter, `layers[${index}].filter`).filter;
  } catch {
    return null;
  }
  const source = tile.layers[layer['source-layer']];
  const out = [];
  if (!source) return out;
  for (let i = 0; i < source.length; i++) {
    const f = source.feature(i);
    if (filter({ zoom: 0 }, { type: f.type, properties: f.properties, id: f.id })) out.push(i);
  }
  return out;
}

// 32-bit FNV-1a over the positions as decimal text joined by ",".
export function hashPositions(positions) {
  let h = 0x811c9dc5;
  for (const c of positions.join(',')) {
    h ^= c.charCodeAt(0);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h >>> 0;
}

// The roofs of a source layer's polygons as the extrusion mesh makes them:
// rings without their closing point, of 3 points or more, turned so that the
// first ring with an area is positive (clockwise on screen); an exterior opens
// a polygon, holes join it, rings of area 0 are skipped, polygons past 65535
// vertices lose the ring that would pass it; earcut over each polygon.
export function referenceRoofs(tile, layerName) {
  const source = tile.layers[layerName];
  const roofs = [];
  if (!source) return roofs;
  for (let i = 0; i < source.length; i++) {
    const f = source.feature(i);
    if (f.type !== 3) continue;
    let rings = f.loadGeometry().map((r) => {
      const pts = r.map((p) => [p.x, p.y]);
      const n = pts.length;
      if (n > 1 && pts[0][0] === pts[n - 1][0] && pts[0][1] === pts[n - 1][1]) pts.pop();
      return pts;
    }).filter((r) => r.length >= 3);
    if (!rings.length) continue;
    const area = (r) => {
      let a = 0;
      for (let k = 0; k < r.length; k++) {
        const [x0, y0] = r[k];
        const [x1, y1] = r[(k + 1) % r.length];
        a += (x0 - x1) * (y0 + y1);
      }
      return a / 2;
    };
    let areas = rings.map(area);
    const first = areas.find((a) => a !== 0);
    if (first !== undefined && first < 0) {
      rings = rings.map((r) => r.slice().reverse());
      areas = areas.map((a) => -a);
    }
    let polygon = null;
    const finish = () => {
      if (!polygon || polygon.coords.length / 2 < 3) return;
      roofs.push({ feature: roofs.featureIndex, triangles: earcut(polygon.coords, polygon.holes) });
    };
    roofs.featureIndex = i;
    for (let k = 0; k < rings.length; k++) {
      if (areas[k] === 0) continue;
      const flat = rings[k].flat();
      if (areas[k] > 0) {
        finish();
        polygon = flat.length > 131071 ? null : { coords: [], holes: [] };
      } else if (!polygon || polygon.coords.length + flat.length > 131071) {
        continue;
      } else {
        polygon.holes.push(polygon.coords.length / 2);
      }
      if (polygon) polygon.coords.push(...flat);
    }
    finish();
  }
  delete roofs.featureIndex;
  return roofs;
}
