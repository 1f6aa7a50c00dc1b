// Live comparison of the display-tile grid ("grid.layout") with
// @mapbox/sphericalmercator: the camera centre in world pixels (the reference
// rounds pixels at whole zooms: within half a pixel), and the tiles the
// viewport touches (all inside the grid, which adds a tile of margin).
// Usage: node pipeline_grid_oracle.mjs <probe>
import { createRequire } from 'node:module';
import { runProbe, seededRandom } from './tiles_probe.mjs';

const require = createRequire(import.meta.url);
const SphericalMercator = require('@mapbox/sphericalmercator');
const mercator = new SphericalMercator({ size: 256 });

const random = seededRandom(41);
const cameras = [];
for (let i = 0; i < 400; i++) {
  cameras.push({
    zoom: random() * 19,
    latitude: (random() * 2 - 1) * 80,
    longitude: (random() * 2 - 1) * 180,
    width: 100 + Math.floor(random() * 1800),
    height: 100 + Math.floor(random() * 1000),
  });
}
const answers = runProbe(process.argv[2], cameras.map((c) => ({ op: 'grid.layout', ...c })));

let failures = 0;
cameras.forEach((c, i) => {
  const answer = answers[i];
  const where = JSON.stringify(c);
  if (!answer.ok || !answer.result) {
    failures++;
    console.error(`${where}: ${answer.error || 'no grid'}`);
    return;
  }
  const { z, bounds, centre, keys } = answer.result;
  const [px, py] = mercator.px([c.longitude, c.latitude], z);
  if (Math.abs(px - centre[0]) > 0.5 + 1e-6 || Math.abs(py - centre[1]) > 0.5 + 1e-6) {
    failures++;
    console.error(`${where}: centre ${centre} against ${px},${py}`);
  }
  const scale = 2 ** (c.zoom - z);
  const hw = c.width / (2 * scale) - 1;
  const hh = c.height / (2 * scale) - 1;
  const west = mercator.ll([centre[0] - hw, centre[1]], z)[0];
  const east = mercator.ll([centre[0] + hw, centre[1]], z)[0];
  const north = mercator.ll([centre[0], centre[1] - hh], z)[1];
  const south = mercator.ll([centre[0], centre[1] + hh], z)[1];
  if (west > -180 && east < 180 && north < 85 && south > -85) {
    const seen = mercator.xyz([west, south, east, north], z);
    if (seen.minX < bounds[0] || seen.maxX > bounds[1] || seen.minY < bounds[2] || seen.maxY > bounds[3]) {
      failures++;
      console.error(`${where}: viewport tiles ${JSON.stringify(seen)} outside the grid ${bounds}`);
    }
  }
  if (keys.length !== (bounds[1] - bounds[0] + 1) * (bounds[3] - bounds[2] + 1)) {
    failures++;
    console.error(`${where}: ${keys.length} keys for bounds ${bounds}`);
  }
});
console.log(`${cameras.length - failures} of ${cameras.length} grids agree`);
process.exit(failures ? 1 : 0);
