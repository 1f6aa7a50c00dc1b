// Live comparison of the "heatmap.render" probe op's density grid with a
// brute-force Gaussian sum: for every cell centre, the sum over all points
// within 1.5 class radii (per axis, as the kernel's square window) of
// weight · intensity · exp(−4.5 d² / R²), in double precision. Jobs with few
// points take the direct method and must agree to 1e-4 relative per cell;
// jobs with many points take the separable method, which splats points
// bilinearly onto cell centres (off by at most an eighth of the kernel's
// curvature: about 3 % of a point's peak at the two-cell standard deviation
// these jobs have), and must agree within 4 % of the peak.
// Usage: node heatmap_density_oracle.mjs <probe>
import { runProbe, seededRandom } from './tiles_probe.mjs';

const probe = process.argv[2];
const random = seededRandom(0x4ea7);
const f32 = Math.fround;

// The probe's classes: round(ln r / ln 1.05), drawn with the opening radius.
function reference(job) {
  const classes = new Map();
  const opened = [];
  let smallest = Infinity;
  let last = null;
  const classOf = (r) => {
    if (last && last.request === r) return last.entry;
    smallest = Math.min(smallest, r);
    const key = Math.round(Math.log(r) / Math.log(1.05));
    if (!classes.has(key)) {
      const entry = { radius: r, points: [] };
      classes.set(key, entry);
      opened.push(entry);
    }
    last = { request: r, entry: classes.get(key) };
    return last.entry;
  };
  for (const tile of job.tiles) {
    const n = tile.positions.length / 2;
    let entry = null;
    let reach = 0;
    if (!tile.radii) {
      entry = classOf(tile.radius);
      reach = 1.5 * tile.radius;
    }
    for (let j = 0; j < n; j++) {
      const w = tile.weights ? tile.weights[j] : tile.weight;
      if (!(w > 0)) continue;
      if (tile.radii) {
        entry = classOf(tile.radii[j]);
        reach = 1.5 * tile.radii[j];
      }
      const x = tile.positions[2 * j] * tile.scale + tile.offsetX;
      const y = tile.positions[2 * j + 1] * tile.scale + tile.offsetY;
      if (x < -reach || x > job.width + reach || y < -reach || y > job.height + reach) continue;
      entry.points.push([f32(x), f32(y), f32(w)]);
    }
  }
  const cell = Math.max(smallest / 6, 4 / job.pixelRatio);
  const ox = Math.floor(job.left / cell) * cell;
  const oy = Math.floor(job.top / cell) * cell;
  const columns = Math.ceil((job.left + job.width - ox) / cell);
  const rows = Math.ceil((job.top + job.height - oy) / cell);
  const values = new Float64Array(columns * rows);
  for (const entry of opened) {
    const r = entry.radius / cell;
    const a = Math.ceil(1.5 * r);
    for (const [x, y, w] of entry.points) {
      const cx = f32(x + f32(job.left - ox)) / cell - 0.5;
      const cy = f32(y + f32(job.top - oy)) / cell - 0.5;
      const weight = f32(w * f32(job.intensity));
      for (let row = Math.max(0, Math.ceil(cy - a)); row <= Math.min(rows - 1, Math.floor(cy + a)); row++) {
        for (let col = Math.max(0, Math.ceil(cx - a)); col <= Math.min(columns - 1, Math.floor(cx + a)); col++) {
          values[row * columns + col] += weight * Math.exp((-4.5 * ((col - cx) ** 2 + (row - cy) ** 2)) / (r * r));
        }
      }
    }
  }
  return { cell, columns, rows, values, originX: ox, originY: oy };
}

function randomJob(points, separable) {
  const job = {
    left: Math.round(random() * 2000 - 1000) + random(),
    top: Math.round(random() * 2000 - 1000) + random(),
    width: 60 + random() * 300,
    height: 60 + random() * 200,
    pixelRatio: separable || random() < 0.5 ? 2 : 1,
    intensity: 0.3989422804014327 * (0.2 + random() * 2),
    colors: Array.from({ length: 256 }, (_, i) => [1, 0.5, 0, i / 255]),
    tiles: [],
  };
  const tileCount = 1 + Math.floor(random() * 3);
  for (let t = 0; t < tileCount; t++) {
    const n = separable ? points : 1 + Math.floor(random() * points);
    const tile = {
      offsetX: random() * job.width - 100,
      offsetY: random() * job.height - 100,
      scale: 0.5 + random() * 1.5,
      positions: Array.from({ length: 2 * n }, () => f32(random() * 300 - 20)),
      weight: 0.5 + random(),
      radius: separable ? 24 + random() * 6 : 5 + random() * 40,
    };
    if (random() < 0.5) tile.weights = Array.from({ length: n }, () => f32(random() < 0.1 ? 0 : random() * 2));
    if (!separable && random() < 0.5) tile.radii = Array.from({ length: n }, () => f32(5 + random() * 40));
    job.tiles.push(tile);
  }
  return job;
}

const jobs = [];
for (let i = 0; i < 60; i++) jobs.push({ job: randomJob(6, false), separable: false });
for (let i = 0; i < 10; i++) jobs.push({ job: randomJob(2000, true), separable: true });

const answers = runProbe(probe, jobs.map(({ job }) => ({ op: 'heatmap.render', densities: true, ...job })));
let failures = 0;
let compared = 0;
jobs.forEach(({ job, separable }, i) => {
  const answer = answers[i];
  if (!answer.ok) {
    console.error(`job ${i}: ${answer.error}`);
    failures++;
    return;
  }
  const ref = reference(job);
  const peak = ref.values.reduce((m, v) => Math.max(m, v), 0);
  if (peak === 0) {
    if (answer.result !== null) {
      console.error(`job ${i}: expected no result`);
      failures++;
    }
    return;
  }
  const grid = answer.result && answer.result.grid;
  if (!grid || grid.columns !== ref.columns || grid.rows !== ref.rows || Math.abs(grid.cell - ref.cell) > 1e-9 ||
      answer.result.origin[0] !== ref.originX || answer.result.origin[1] !== ref.originY) {
    console.error(`job ${i}: grid ${JSON.stringify(grid && [grid.columns, grid.rows, grid.cell])} vs ` +
      `${JSON.stringify([ref.columns, ref.rows, ref.cell])}`);
    failures++;
    return;
  }
  compared++;
  for (let k = 0; k < ref.values.length; k++) {
    const ours = grid.values[k];
    const theirs = ref.values[k];
    const bad = separable ? Math.abs(ours - theirs) > 0.04 * peak
      : Math.abs(ours - theirs) > 1e-4 * Math.max(Math.abs(theirs), 1e-30);
    if (bad) {
      console.error(`job ${i} (${separable ? 'separable' : 'direct'}): cell ${k} ${ours} vs ${theirs} (peak ${peak})`);
      failures++;
      break;
    }
  }
});
console.log(`${compared} jobs compared, ${failures} failed`);
process.exit(failures > 0 || compared < 40 ? 1 : 0);
