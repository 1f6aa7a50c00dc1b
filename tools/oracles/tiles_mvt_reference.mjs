// Decodes a tile with the reference reader and brings its answer to the shape
// of our decoder, applying our documented rules on top of the raw geometry:
//   - a point feature keeps all its points in one part;
//   - lines shorter than 2 points and rings shorter than 3 are dropped;
//   - rings carry no closing repeat (the reference appends one on ClosePath);
//   - the feature's first ring with a non-zero area is made positive (rings
//     reversed, areas negated) and the areas and bounding box are reported;
//   - features with type 0 or without geometry are absent; a missing id is 0.
import { PbfReader as Pbf } from 'pbf';
import { VectorTile } from '@mapbox/vector-tile';

function ringArea(points) {
  let sum = 0;
  for (let i = 0; i < points.length; i++) {
    const a = points[i];
    const b = points[(i + 1) % points.length];
    sum += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return sum / 2;
}

const f32 = Math.fround;

function normaliseFeature(feature) {
  if (feature.type === 0) return null;
  let lines;
  try {
    lines = feature.loadGeometry().map((line) => line.map((p) => [f32(p.x), f32(p.y)]));
  } catch {
    return null;
  }
  let parts;
  const areas = [];
  if (feature.type === 1) {
    parts = [lines.flat()];
    if (parts[0].length === 0) return null;
  } else if (feature.type === 2) {
    parts = lines.filter((l) => l.length >= 2);
  } else {
    parts = lines.map((l) => l.slice(0, -1)).filter((l) => l.length >= 3);
    for (const p of parts) areas.push(ringArea(p));
    const first = areas.find((a) => a !== 0);
    if (first !== undefined && first < 0) {
      parts = parts.map((p) => p.slice().reverse());
      for (let i = 0; i < areas.length; i++) areas[i] = -areas[i];
    }
  }
  if (parts.length === 0) return null;
  const pts = parts.flat();
  const bbox = [
    Math.min(...pts.map((p) => p[0])),
    Math.min(...pts.map((p) => p[1])),
    Math.max(...pts.map((p) => p[0])),
    Math.max(...pts.map((p) => p[1])),
  ];
  return {
    id: feature.id ?? 0,
    type: feature.type,
    properties: { ...feature.properties },
    geometry: parts,
    ringAreas: areas,
    bbox,
  };
}

export function referenceDecode(bytes) {
  const tile = new VectorTile(new Pbf(bytes));
  const layers = [];
  for (const name of Object.keys(tile.layers)) {
    const layer = tile.layers[name];
    const features = [];
    for (let i = 0; i < layer.length; i++) {
      const f = normaliseFeature(layer.feature(i));
      if (f) features.push(f);
    }
    if (features.length === 0) continue;
    layers.push({
      name: layer.name,
      version: layer.version,
      extent: layer.extent,
      keys: layer._keys,
      values: layer._values,
      features,
    });
  }
  return { layers };
}

// Our probe answer in the same shape: tags turned into properties. The
// reference reader omits layers without features, so they are left out here.
export function probeToComparable(result) {
  return {
    layers: result.layers.filter((layer) => layer.features.length > 0).map((layer) => ({
      name: layer.name,
      version: layer.version,
      extent: layer.extent,
      keys: layer.keys,
      values: layer.values,
      features: layer.features.map((f) => {
        const properties = {};
        for (let i = 0; i + 1 < f.tags.length; i += 2) {
          const k = f.tags[i];
          const v = f.tags[i + 1];
          if (k < layer.keys.length && v < layer.values.length) properties[layer.keys[k]] = layer.values[v];
        }
        return { id: f.id, type: f.type, properties, geometry: f.geometry, ringAreas: f.ringAreas, bbox: f.bbox };
      }),
    })),
  };
}
