// Live comparison of tile preparation ("tile.prepare") with the references:
// bright-v9's per-feature filters over the San Francisco block against
// featureFilter, and the building roofs of the block against earcut.
// Usage: node pipeline_filter_oracle.mjs <probe>
import { runProbe, sameJson } from './tiles_probe.mjs';
import {
  brightStyle, decodeTile, referenceMatches, referenceRoofs, resolvableLayers, sanFranciscoBlock, tilePath,
} from './pipeline_reference.mjs';

const probe = process.argv[2];
const layers = resolvableLayers(brightStyle());
const filters = {};
const filterIds = {};
layers.forEach((layer, id) => {
  filters[id] = layer.filter;
  (filterIds[layer['source-layer']] ||= []).push(id);
});
const answers = runProbe(probe, sanFranciscoBlock.map((t) => ({
  op: 'tile.prepare', path: tilePath(t), tile: [t.z, t.x, t.y], filters, filterIds,
  extrusionLayers: ['building'], features: false,
})));

let failures = 0;
let compared = 0;
let roofs = 0;
sanFranciscoBlock.forEach((t, i) => {
  const name = `${t.z}/${t.x}/${t.y}`;
  const answer = answers[i];
  if (!answer.ok) {
    failures++;
    console.error(`${name}: probe failed: ${answer.error}`);
    return;
  }
  const tile = decodeTile(t);
  layers.forEach((layer, id) => {
    const theirs = referenceMatches(tile, layer, id);
    const prepared = answer.result.layers[layer['source-layer']];
    if (theirs === null || !prepared) return;
    const result = prepared.filterResults[String(id)];
    const ours = result === null ? [...Array(prepared.featureCount).keys()] : result;
    compared++;
    if (!sameJson(ours, theirs)) {
      failures++;
      console.error(`${name} ${layer.id}: ${JSON.stringify(ours).slice(0, 200)}\n  reference ${JSON.stringify(theirs).slice(0, 200)}`);
    }
  });
  const mesh = answer.result.layers.building?.mesh;
  const expected = referenceRoofs(tile, 'building');
  const got = [];
  if (mesh) {
    for (let p = 0; p < mesh.features.length; p++) {
      got.push({ feature: mesh.features[p], triangles: mesh.roofIndices.slice(mesh.roofOffsets[p], mesh.roofOffsets[p + 1]) });
    }
  }
  roofs += expected.length;
  if (!sameJson(got, expected)) {
    failures++;
    const k = got.findIndex((g, j) => !sameJson(g, expected[j]));
    console.error(`${name} roofs differ at polygon ${k}: ${JSON.stringify(got[k]).slice(0, 200)}\n  reference ${JSON.stringify(expected[k]).slice(0, 200)}`);
  }
});
console.log(`${compared} filter results over ${sanFranciscoBlock.length} tiles, ${roofs} roofs; ${failures} differences`);
process.exit(failures ? 1 : 0);
