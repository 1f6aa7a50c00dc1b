// Writes tests/fixtures/tiles/earcut/cases.json: every case with the
// reference triangulation, so the C++ tests need no Node.
// Usage: node tiles_make_earcut_fixtures.mjs
import fs from 'node:fs';
import path from 'node:path';
import earcut from 'earcut';
import { earcutCases } from './tiles_earcut_cases.mjs';

const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/earcut');
fs.mkdirSync(outDir, { recursive: true });
// A case the reference cannot triangulate (it throws) gets null triangles;
// such cases are listed in departures.json and tested on their own.
const reference = (c) => {
  try {
    return earcut(c.vertices, c.holes.length ? c.holes : undefined, c.dimensions);
  } catch {
    return null;
  }
};
const cases = earcutCases().map((c) => ({ ...c, triangles: reference(c) }));
fs.writeFileSync(path.join(outDir, 'cases.json'), JSON.stringify(cases) + '\n');
console.log(`${cases.length} cases`);
