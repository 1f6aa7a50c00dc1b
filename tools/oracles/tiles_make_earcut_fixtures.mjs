// Writes tests/fixtures/tiles/earcut/cases.json: the named cases with the
// reference triangulation, so the C++ tests need no Node. The generated
// random polygons are checked live by tiles_earcut_oracle.mjs only, which
// keeps the fixture small.
// Usage: node tiles_make_earcut_fixtures.mjs
import fs from 'node:fs';
import path from 'node:path';
import { earcutCases } from './tiles_earcut_cases.mjs';
import { referenceTriangles } from './tiles_earcut_reference.mjs';

const outDir = path.resolve(import.meta.dirname, '../../tests/fixtures/tiles/earcut');
fs.mkdirSync(outDir, { recursive: true });
const cases = earcutCases()
  .filter((c) => !c.generated)
  .map(({ generated, ...c }) => ({ ...c, triangles: referenceTriangles(c) }));
fs.writeFileSync(path.join(outDir, 'cases.json'), JSON.stringify(cases) + '\n');
console.log(`${cases.length} cases`);
