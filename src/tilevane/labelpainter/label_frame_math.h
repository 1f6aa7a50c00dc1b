#pragma once
// The small numbers of a label frame: the placement zoom and its eighths,
// label opacities in eighths, the fade of a layer near its maximum zoom,
// text scales snapped to whole device pixels, glyph atlas size buckets, and
// the total order of doubles that placement sorts by.
namespace tilevane::labels {

// The style zoom rounded to the nearest 1/8 (halves away from zero).
double placementZoom(double zoom);

// 1 for layers without a maximum below 24; below it the labels fade out in
// steps of 1/8 over the last quarter zoom level (over the whole range when
// that is narrower), reaching 0 within the last 1/32.
double zoomRangeOpacity(double minzoom, double maxzoom, double zoom);

// The drawn opacity of a placed label from its fade `o` (0 for a label seen
// the first time) and its layer's zoom fade `m`: o·m to the nearest eighth
// (halves up), at least 1/8; 0 when m is 0.
double placedOpacity(double fade, double zoomFade);
// A fading-out label: f·z rounded down to an eighth.
double fadingOpacity(double fade, double zoomFade);

// The drawn text scale: 1 stays; any other makes the text size a whole
// number of device pixels (rounded down, at least one).
double snapTextScale(double scale, double devicePixelRatio);
// Device pixels per layout pixel of text drawn at `scale`: the ratio at
// scale 1, else the snapped size over 16.
double deviceTextScale(double scale, double devicePixelRatio);
// One glyph rasterisation per quarter device pixel of text size.
int sizeBucket(double deviceScale);

// −1, 0 or 1 by the total order of doubles: −0 before 0, NaN after every
// number (and equal to NaN).
int compareTotalOrder(double a, double b);

}  // namespace tilevane::labels
