// Triangulation cases of the kinds that matter for ear clipping: simple and
// concave rings, holes (touching, shared leftmost points, single-vertex
// holes), degenerate rings and self-touching or self-crossing rings. Every
// case is deterministic.
import { seededRandom } from './tiles_probe.mjs';

const flat = (rings) => {
  const vertices = [];
  const holes = [];
  rings.forEach((ring, i) => {
    if (i > 0) holes.push(vertices.length / 2);
    for (const [x, y] of ring) vertices.push(x, y);
  });
  return { vertices, holes };
};

function star(n, cx, cy, r1, r2, rnd) {
  const ring = [];
  for (let k = 0; k < n; k++) {
    const a = (k / n) * Math.PI * 2;
    const r = k % 2 ? r1 : r2;
    const jitter = rnd ? 0.7 + 0.6 * rnd() : 1;
    ring.push([Math.round(cx + Math.cos(a) * r * jitter), Math.round(cy + Math.sin(a) * r * jitter)]);
  }
  return ring;
}

function randomSimple(n, rnd, scale) {
  // Star-shaped around the centre: simple as long as the angles increase.
  const ring = [];
  for (let k = 0; k < n; k++) {
    const a = ((k + rnd() * 0.8) / n) * Math.PI * 2;
    const r = scale * (0.3 + 0.7 * rnd());
    ring.push([Math.round(scale + Math.cos(a) * r), Math.round(scale + Math.sin(a) * r)]);
  }
  return ring;
}

function square(x, y, s) {
  return [[x, y], [x + s, y], [x + s, y + s], [x, y + s]];
}

export function earcutCases() {
  const rnd = seededRandom(107);
  const cases = [];
  const add = (name, rings, extra = {}) => cases.push({ name, ...flat(rings), dimensions: 2, ...extra });

  // Simple rings.
  add('triangle', [[[0, 0], [10, 0], [0, 10]]]);
  add('square', [square(0, 0, 10)]);
  add('square-reversed', [square(0, 0, 10).reverse()]);
  add('square-closed', [[...square(0, 0, 10), [0, 0]]]);
  add('concave-l', [[[0, 0], [20, 0], [20, 5], [5, 5], [5, 20], [0, 20]]]);
  add('comb', [[[0, 0], [40, 0], [40, 30], [35, 30], [35, 5], [30, 5], [30, 30], [25, 30], [25, 5], [20, 5],
    [20, 30], [15, 30], [15, 5], [10, 5], [10, 30], [0, 30]]]);
  add('star-10', [star(10, 50, 50, 20, 50)]);
  add('star-80-vertices', [star(80, 500, 500, 200, 450)]);
  add('star-81-vertices', [star(81, 500, 500, 200, 450)]);
  add('star-jitter-400', [star(400, 2000, 2000, 900, 1900, rnd)]);
  for (let k = 0; k < 12; k++) add(`random-simple-${k}`, [randomSimple(5 + k * 23, rnd, 4096)]);
  add('fractional', [[[0.5, 0.25], [10.125, 0.75], [9.5, 8.875], [3.25, 11.5], [-1.5, 6.125]]]);
  cases.push({ name: 'three-dimensional', vertices: [0, 0, 5, 10, 0, 6, 10, 10, 7, 0, 10, 8], holes: [],
    dimensions: 3 });

  // Holes.
  add('one-hole', [square(0, 0, 100), square(25, 25, 50)]);
  add('one-hole-same-winding', [square(0, 0, 100), square(25, 25, 50).reverse()]);
  add('two-holes', [square(0, 0, 100), square(10, 10, 20), square(60, 60, 20)]);
  add('hole-touching-outer-edge', [square(0, 0, 100), [[0, 40], [20, 30], [20, 60]]]);
  add('hole-sharing-outer-vertex', [square(0, 0, 100), [[0, 0], [30, 10], [10, 30]]]);
  add('holes-same-leftmost-point', [square(0, 0, 100), [[20, 50], [40, 40], [40, 45]], [[20, 50], [40, 55], [40, 60]]]);
  add('holes-same-leftmost-point-reversed', [square(0, 0, 100), [[20, 50], [40, 55], [40, 60]], [[20, 50], [40, 40], [40, 45]]]);
  add('steiner-point', [square(0, 0, 100), [[50, 50]]]);
  add('steiner-points', [square(0, 0, 100), [[30, 30]], [[70, 40]], [[40, 80]]]);
  cases.push({ name: 'empty-hole', vertices: [0, 0, 100, 0, 100, 100, 0, 100, 20, 20, 40, 20, 40, 40],
    holes: [4, 4], dimensions: 2 });
  {
    const outer = star(120, 1000, 1000, 700, 950, rnd);
    const holes = [];
    for (let k = 0; k < 9; k++) {
      const cx = 700 + (k % 3) * 300;
      const cy = 700 + Math.floor(k / 3) * 300;
      holes.push(star(8 + k, cx, cy, 40, 90));
    }
    add('many-holes-hashed', [outer, ...holes]);
  }
  {
    const holes = [];
    for (let i = 0; i < 6; i++) for (let j = 0; j < 6; j++) holes.push(square(10 + i * 30, 10 + j * 30, 15));
    add('hole-grid', [square(0, 0, 190), ...holes]);
  }

  // Degenerate input.
  add('two-points', [[[0, 0], [10, 10]]]);
  add('collinear', [[[0, 0], [5, 5], [10, 10]]]);
  add('collinear-many', [[[0, 0], [1, 0], [2, 0], [3, 0], [2, 0], [1, 0]]]);
  add('all-same-point', [[[3, 3], [3, 3], [3, 3], [3, 3]]]);
  add('duplicate-vertices', [[[0, 0], [0, 0], [10, 0], [10, 0], [10, 10], [10, 10], [0, 10]]]);
  add('zero-area-spike', [[[0, 0], [10, 0], [10, 10], [20, 10], [10, 10], [0, 10]]]);
  add('single-vertex', [[[1, 1]]]);
  cases.push({ name: 'empty', vertices: [], holes: [], dimensions: 2 });

  // Self-touching and self-crossing rings.
  add('bowtie', [[[0, 0], [10, 10], [10, 0], [0, 10]]]);
  add('touching-at-vertex', [[[0, 0], [10, 0], [10, 10], [5, 5], [0, 10], [5, 5]]]);
  add('figure-eight-shared-point', [[[0, 0], [10, 0], [5, 5], [10, 10], [0, 10], [5, 5]]]);
  add('hole-touching-hole', [square(0, 0, 100), square(20, 20, 20), square(40, 40, 20)]);
  add('spiral-self-touch', [[[0, 0], [30, 0], [30, 30], [10, 30], [10, 10], [20, 10], [20, 20], [15, 20], [15, 15],
    [10, 10], [0, 30]]]);
  for (let k = 0; k < 8; k++) {
    const ring = [];
    const n = 6 + k * 11;
    for (let i = 0; i < n; i++) ring.push([Math.floor(rnd() * 100), Math.floor(rnd() * 100)]);
    add(`random-crossing-${k}`, [ring]);
  }
  for (let k = 0; k < 4; k++) {
    const ring = [];
    const n = 90 + k * 40;
    for (let i = 0; i < n; i++) ring.push([Math.floor(rnd() * 16), Math.floor(rnd() * 16)]);
    add(`random-crossing-coarse-hashed-${k}`, [ring]);
  }
  randomPolygons(rnd, 400).forEach((c) => cases.push(c));
  return cases;
}

// A star-shaped ring around (cx, cy): simple while the angles increase. With
// `clockwise` false the angles run the other way.
function ringAround(n, cx, cy, rMin, rMax, rnd, round, clockwise = true) {
  const ring = [];
  for (let k = 0; k < n; k++) {
    const a = ((k + rnd() * 0.8) / n) * Math.PI * 2 * (clockwise ? 1 : -1);
    const r = rMin + (rMax - rMin) * rnd();
    ring.push([round(cx + Math.cos(a) * r), round(cy + Math.sin(a) * r)]);
  }
  return ring;
}

// Random polygons of four kinds, in turn: simple rings with holes inside
// them, rings of random points (which cross themselves) with random holes,
// polygons whose holes poke through the outer ring and each other, and
// rings on a coarse grid full of repeated and collinear points. Sizes run
// from a handful of vertices to a few hundred, so many cases take the
// hashed ear test; coordinates are tile units, fractions or large numbers.
function randomPolygons(rnd, count) {
  const out = [];
  const pick = (values) => values[Math.floor(rnd() * values.length)];
  const scales = [
    { size: 4096, round: Math.round },
    { size: 100, round: (v) => Math.round(v * 8) / 8 },
    { size: 1e6, round: Math.round },
    { size: 16, round: Math.round },
  ];
  for (let k = 0; k < count; k++) {
    const kind = k % 4;
    const { size, round } = pick(scales);
    const n = 3 + Math.floor(rnd() ** 2 * (rnd() < 0.3 ? 400 : 120));
    const holeCount = Math.floor(rnd() * (rnd() < 0.2 ? 12 : 4));
    const rings = [];
    if (kind === 0) {
      const c = size / 2;
      rings.push(ringAround(n, c, c, size * 0.35, size * 0.5, rnd, round, rnd() < 0.5));
      // Holes in separate cells of a grid inside the outer ring's inner
      // radius, so they neither touch the outer ring nor each other.
      const cells = Math.ceil(Math.sqrt(holeCount));
      const cell = (size * 0.45) / Math.max(cells, 1);
      for (let h = 0; h < holeCount; h++) {
        const cx = c - size * 0.225 + cell * ((h % cells) + 0.5);
        const cy = c - size * 0.225 + cell * (Math.floor(h / cells) + 0.5);
        const m = 1 + Math.floor(rnd() * 12);
        rings.push(ringAround(m, cx, cy, cell * 0.1, cell * 0.4, rnd, round, rnd() < 0.5));
      }
    } else if (kind === 1) {
      const ring = [];
      for (let i = 0; i < n; i++) ring.push([round(rnd() * size), round(rnd() * size)]);
      rings.push(ring);
      for (let h = 0; h < holeCount; h++) {
        const hole = [];
        const m = 1 + Math.floor(rnd() * 8);
        for (let i = 0; i < m; i++) hole.push([round(rnd() * size), round(rnd() * size)]);
        rings.push(hole);
      }
    } else if (kind === 2) {
      const c = size / 2;
      rings.push(ringAround(n, c, c, size * 0.2, size * 0.5, rnd, round));
      for (let h = 0; h < holeCount + 1; h++) {
        const m = 3 + Math.floor(rnd() * 20);
        rings.push(ringAround(m, rnd() * size, rnd() * size, size * 0.05, size * 0.3, rnd, round, rnd() < 0.5));
      }
    } else {
      const grid = 4 + Math.floor(rnd() * 12);
      const ring = [];
      for (let i = 0; i < n; i++) ring.push([Math.floor(rnd() * grid), Math.floor(rnd() * grid)]);
      rings.push(ring);
      for (let h = 0; h < holeCount; h++) {
        const hole = [];
        const m = 1 + Math.floor(rnd() * 6);
        for (let i = 0; i < m; i++) hole.push([Math.floor(rnd() * grid), Math.floor(rnd() * grid)]);
        rings.push(hole);
      }
    }
    out.push({ name: `random-${['holes', 'crossing', 'holes-crossing', 'grid'][kind]}-${k}`, ...flat(rings),
      dimensions: 2, generated: true });
  }
  return out;
}
