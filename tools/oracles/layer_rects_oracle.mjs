// Live comparison of where the vector layer puts its display tiles
// ("layer.tileRects") with @mapbox/sphericalmercator, at whole and fractional
// zooms: the camera's centre in world pixels (the reference rounds pixels at
// whole zooms: within half a pixel there, a thousandth elsewhere), and every
// tile's corners, in world pixels, where the reference projects the tile's
// bounds (within a thousandth of a pixel, away from the poles' clamp).
// Usage: node layer_rects_oracle.mjs <probe>
import { createRequire } from 'node:module';
import { runProbe, seededRandom } from './tiles_probe.mjs';

const require = createRequire(import.meta.url);
const SphericalMercator = require('@mapbox/sphericalmercator');
const mercator = new SphericalMercator({ size: 256 });

const random = seededRandom(42);
const cameras = [
  // The San Francisco block at 16 and overzoomed at 17.5, and Tehran on the
  // Iran map.
  { zoom: 16, latitude: 37.7645, longitude: -122.4417, width: 1024, height: 760 },
  { zoom: 17.5, latitude: 37.7645, longitude: -122.4417, width: 1024, height: 760 },
  { zoom: 6.3, latitude: 35.7, longitude: 51.4, width: 599, height: 760 },
  { zoom: 0, latitude: 0, longitude: 0, width: 256, height: 256 },
];
for (let i = 0; i < 300; i++) {
  const zoom = random() * 18;
  cameras.push({
    // Every third camera at a whole zoom.
    zoom: i % 3 === 0 ? Math.floor(zoom) : zoom,
    latitude: (random() * 2 - 1) * 70,
    longitude: (random() * 2 - 1) * 170,
    width: 100 + Math.floor(random() * 1800),
    height: 100 + Math.floor(random() * 1000),
  });
}
const answers = runProbe(process.argv[2], cameras.map((c) => ({ op: 'layer.tileRects', ...c })));

const tolerance = 1e-3;
let failures = 0;
let tilesChecked = 0;
cameras.forEach((c, i) => {
  const answer = answers[i];
  const where = JSON.stringify(c);
  if (!answer.ok || !answer.result || answer.result.tiles.length === 0) {
    failures++;
    console.error(`${where}: ${answer.error || 'no rectangles'}`);
    return;
  }
  const { origin, tiles } = answer.result;
  const [ox, oy] = mercator.px([c.longitude, c.latitude], c.zoom);
  const originTolerance = Number.isInteger(c.zoom) ? 0.5 : tolerance;
  if (Math.abs(ox - origin[0]) > originTolerance || Math.abs(oy - origin[1]) > originTolerance) {
    failures++;
    console.error(`${where}: origin ${origin} against ${ox},${oy}`);
    return;
  }
  // The view's corner in world pixels, by the layer's own centre.
  const viewLeft = origin[0] - c.width / 2;
  const viewTop = origin[1] - c.height / 2;
  for (const { key, rect } of tiles) {
    const [z, x, y] = key;
    const n = 2 ** z;
    // Tiles of the world copies beside this one, and those past the poles,
    // have no bounds of their own in the reference.
    if (x < 0 || x >= n || y < 0 || y >= n) continue;
    const [w, s, e, north] = mercator.bbox(x, y, z);
    if (Math.abs(north) > 85 || Math.abs(s) > 85) continue;
    const [left, top] = mercator.px([w, north], c.zoom);
    const [right, bottom] = mercator.px([e, s], c.zoom);
    const drawn = [rect[0] + viewLeft, rect[1] + viewTop, rect[2] + viewLeft, rect[3] + viewTop];
    const expected = [left, top, right, bottom];
    tilesChecked++;
    if (expected.some((v, k) => Math.abs(v - drawn[k]) > tolerance)) {
      failures++;
      console.error(`${where}: tile ${key} at ${drawn} against ${expected}`);
      return;
    }
  }
});
console.log(`${cameras.length - failures} of ${cameras.length} cameras agree (${tilesChecked} tiles)`);
process.exit(failures || tilesChecked === 0 ? 1 : 0);
