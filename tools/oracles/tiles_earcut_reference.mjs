// The reference triangulation of one case. The reference stops with an error
// on a hole without vertices (a hole start equal to the next one); such a
// hole is ignored, so the expected answer is the reference's answer for the
// polygon without it.
import earcut from 'earcut';

export function referenceTriangles(c) {
  const vertexCount = Math.floor(c.vertices.length / c.dimensions);
  const holes = c.holes.filter((start, i) => start < (i + 1 < c.holes.length ? c.holes[i + 1] : vertexCount));
  return earcut(c.vertices, holes.length ? holes : undefined, c.dimensions);
}
