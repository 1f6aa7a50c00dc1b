// Writes the style vocabulary that the placement table test walks: the
// overlap modes of "text-overlap" and "icon-overlap" and the defaults of the
// allow-overlap, optional and ignore-placement properties, as the style
// reference package at the pinned version states them.
// Usage: node label_make_place_table.mjs
import { createRequire } from 'node:module';
import { writeFileSync } from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const spec = require('@maplibre/maplibre-gl-style-spec');
const layout = spec.latest.layout_symbol;
const table = {
  source: `@maplibre/maplibre-gl-style-spec ${require('@maplibre/maplibre-gl-style-spec/package.json').version}`,
  overlapValues: { text: Object.keys(layout['text-overlap'].values), icon: Object.keys(layout['icon-overlap'].values) },
  defaults: Object.fromEntries(['text-allow-overlap', 'icon-allow-overlap', 'text-optional', 'icon-optional',
    'text-ignore-placement', 'icon-ignore-placement'].map((k) => [k, layout[k].default])),
};
const file = path.resolve(import.meta.dirname, '../../tests/fixtures/label/place_vocabulary.json');
writeFileSync(file, JSON.stringify(table, null, 1) + '\n');
console.log(`wrote ${file}`);
