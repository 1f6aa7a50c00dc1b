// The page side of render_independent_reference.mjs: draws one display tile
// with OpenLayers on Canvas 2D, styled by ol-mapbox-style. Bundled by esbuild.
import Map from 'ol/Map.js';
import View from 'ol/View.js';
import VectorTileLayer from 'ol/layer/VectorTile.js';
import VectorTileSource from 'ol/source/VectorTile.js';
import MVT from 'ol/format/MVT.js';
import { createXYZ } from 'ol/tilegrid.js';
import { applyStyle } from 'ol-mapbox-style';

const kWorld = 2 * 20037508.342789244;

// {style, source, tile: {url, z}, display: [z, x, y], ratio} -> PNG data URL
window.renderCase = async (c) => {
  const target = document.getElementById('map');
  target.innerHTML = '';
  const [dz, dx, dy] = c.display;
  const size = kWorld / 2 ** dz;
  const center = [-kWorld / 2 + (dx + 0.5) * size, kWorld / 2 - (dy + 0.5) * size];
  const layer = new VectorTileLayer({
    declutter: false,
    source: new VectorTileSource({
      format: new MVT(),
      tileGrid: createXYZ({ minZoom: c.tile.z, maxZoom: c.tile.z, tileSize: 256 }),
      url: c.tile.url,
      transition: 0,
    }),
  });
  await applyStyle(layer, c.style, { source: c.source, updateSource: false });
  const map = new Map({
    target,
    layers: [layer],
    pixelRatio: c.ratio,
    controls: [],
    interactions: [],
    view: new View({ center, resolution: size / 256 }),
  });
  await new Promise((resolve) => map.once('rendercomplete', resolve));
  const canvas = target.querySelector('canvas');
  const out = document.createElement('canvas');
  out.width = out.height = Math.ceil(256 * c.ratio);
  const context = out.getContext('2d');
  // The style's background (a plain colour in every case) goes under the
  // tile: the renderer's own background drawing leaves parts of the frame
  // uncovered.
  const background = c.style.layers.find((l) => l.type === 'background');
  if (background && background.paint && background.paint['background-color']) {
    context.fillStyle = background.paint['background-color'];
    context.fillRect(0, 0, out.width, out.height);
  }
  context.drawImage(canvas, 0, 0);
  map.setTarget(null);
  return out.toDataURL('image/png');
};
