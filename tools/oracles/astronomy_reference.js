// An independent transcription, from the published texts, of the three
// low-precision methods the calendar uses: Meeus, Astronomical Algorithms,
// chapter 27 (equinoxes, Tables 27.A-C); the ΔT polynomials of Espenak and
// Meeus, Five Millennium Canon of Solar Eclipses (2006), with the −500..500
// expression also used before −500; and the lunar position of P. Schlyter's
// "How to compute planetary positions" (mean elements, Kepler's equation by
// iteration, the twelve largest longitude perturbations).
'use strict';

const RAD = Math.PI / 180;
const rev = (x) => { const r = x % 360; return r < 0 ? r + 360 : r; };
const poly = (x, cs) => cs.reduceRight((acc, c) => acc * x + c, 0);

// Table 27.C: A, B (degrees), C (degrees per century).
const TABLE_27C = [
  [485, 324.96, 1934.136], [203, 337.23, 32964.467], [199, 342.08, 20.186], [182, 27.85, 445267.112],
  [156, 73.14, 45036.886], [136, 171.52, 22518.443], [77, 222.54, 65928.934], [74, 296.72, 3034.906],
  [70, 243.58, 9037.513], [58, 119.81, 33718.147], [52, 297.17, 150.678], [50, 21.02, 2281.226],
  [45, 247.54, 29929.562], [44, 325.15, 31555.956], [29, 60.93, 4443.417], [18, 155.12, 67555.328],
  [17, 288.79, 4562.452], [16, 198.04, 62894.029], [14, 199.76, 31436.921], [12, 95.39, 14577.848],
  [12, 287.11, 31931.756], [12, 320.81, 34777.259], [9, 227.73, 1222.114], [8, 15.45, 16859.074],
];

// JDE of the March equinox, Meeus 27.1 with the periodic terms.
function marchEquinoxJde(year) {
  const jde0 = year <= 1000
    ? poly(year / 1000, [1721139.29189, 365242.1374, 0.06134, 0.00111, -0.00071])
    : poly((year - 2000) / 1000, [2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057]);
  const T = (jde0 - 2451545.0) / 36525;
  const W = 35999.373 * T - 2.47;
  const dL = 1 + 0.0334 * Math.cos(W * RAD) + 0.0007 * Math.cos(2 * W * RAD);
  let S = 0;
  for (const [A, B, C] of TABLE_27C) S += A * Math.cos((B + C * T) * RAD);
  return jde0 + (0.00001 * S) / dL;
}

// Espenak–Meeus ΔT in seconds for a decimal year.
function deltaT(y) {
  if (y < 500) {
    return poly(y / 100, [10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521]);
  }
  if (y < 1600) {
    return poly((y - 1000) / 100, [1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073]);
  }
  if (y < 1700) { const t = y - 1600; return 120 - 0.9808 * t - 0.01532 * t * t + t ** 3 / 7129; }
  if (y < 1800) {
    const t = y - 1700;
    return 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * t ** 3 - t ** 4 / 1174000;
  }
  if (y < 1860) {
    const t = y - 1800;
    return 13.72 - 0.332447 * t + 0.0068612 * t ** 2 + 0.0041116 * t ** 3 - 0.00037436 * t ** 4 +
      0.0000121272 * t ** 5 - 0.0000001699 * t ** 6 + 0.000000000875 * t ** 7;
  }
  if (y < 1900) {
    const t = y - 1860;
    return 7.62 + 0.5737 * t - 0.251754 * t ** 2 + 0.01680668 * t ** 3 - 0.0004473624 * t ** 4 + t ** 5 / 233174;
  }
  if (y < 1920) {
    const t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t ** 2 + 0.0061966 * t ** 3 - 0.000197 * t ** 4;
  }
  if (y < 1941) { const t = y - 1920; return 21.20 + 0.84493 * t - 0.076100 * t ** 2 + 0.0020936 * t ** 3; }
  if (y < 1961) { const t = y - 1950; return 29.07 + 0.407 * t - t ** 2 / 233 + t ** 3 / 2547; }
  if (y < 1986) { const t = y - 1975; return 45.45 + 1.067 * t - t ** 2 / 260 - t ** 3 / 718; }
  if (y < 2005) {
    const t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t ** 2 + 0.0017275 * t ** 3 + 0.000651814 * t ** 4 + 0.00002373599 * t ** 5;
  }
  if (y < 2050) { const t = y - 2000; return 62.92 + 0.32217 * t + 0.005589 * t * t; }
  const u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

// The equinox as Unix seconds (UT), rounded half away from zero.
function marchEquinoxUnixSeconds(year) {
  if (year < 1 || year > 3000) return null;
  const s = (marchEquinoxJde(year) - 2440587.5) * 86400 - deltaT(year + 2.5 / 12);
  return Math.sign(s) * Math.round(Math.abs(s));
}

// Julian day of a UTC instant given in milliseconds, from its calendar fields
// (Meeus 7.1), as the lunar theory's day count is defined on them.
function julianDay(ms) {
  const t = new Date(ms);
  let Y = t.getUTCFullYear();
  let M = t.getUTCMonth() + 1;
  const D = t.getUTCDate();
  const hours = t.getUTCHours() + t.getUTCMinutes() / 60 + t.getUTCSeconds() / 3600 + t.getUTCMilliseconds() / 3600000;
  if (M <= 2) { Y -= 1; M += 12; }
  const A = Math.trunc(Y / 100);
  const B = 2 - A + Math.trunc(A / 4);
  return Math.floor(365.25 * (Y + 4716)) + Math.floor(30.6001 * (M + 1)) + D + hours / 24 + B - 1524.5;
}

// Geocentric ecliptic longitude of the Moon in degrees [0, 360).
function moonLongitude(ms) {
  const d = julianDay(ms) - 2451543.5;
  const N = rev(125.1228 - 0.0529538083 * d);
  const w = rev(318.0634 + 0.1643573223 * d);
  const M = rev(115.3654 + 13.0649929509 * d);
  const Ms = rev(356.047 + 0.9856002585 * d);
  const Ls = rev(282.9404 + 0.0000470935 * d + Ms);
  const a = 60.2666;
  const e = 0.0549;
  let E = M * RAD;
  for (let k = 0; k < 8; k++) E = M * RAD + e * Math.sin(E);
  const xv = a * (Math.cos(E) - e);
  const yv = a * Math.sqrt(1 - e * e) * Math.sin(E);
  const v = Math.atan2(yv, xv);
  const r = Math.sqrt(xv * xv + yv * yv);
  const i = 5.1454 * RAD;
  const u = v + w * RAD;
  const Nr = N * RAD;
  const lon = rev(Math.atan2(r * (Math.sin(Nr) * Math.cos(u) + Math.cos(Nr) * Math.sin(u) * Math.cos(i)),
    r * (Math.cos(Nr) * Math.cos(u) - Math.sin(Nr) * Math.sin(u) * Math.cos(i))) / RAD);
  const Lm = rev(N + w + M);
  const D = rev(Lm - Ls);
  const F = rev(Lm - N);
  const s = (x) => Math.sin(rev(x) * RAD);
  const dl = -1.274 * s(M - 2 * D) + 0.658 * s(2 * D) - 0.186 * s(Ms) - 0.059 * s(2 * M - 2 * D) -
    0.057 * s(M - 2 * D + Ms) + 0.053 * s(M + 2 * D) + 0.046 * s(2 * D - Ms) + 0.041 * s(M - Ms) -
    0.035 * s(D) - 0.031 * s(M + Ms) - 0.015 * s(2 * F - 2 * D) + 0.011 * s(M - 4 * D);
  return rev(lon + dl);
}

// Instants (ms) at which `longitude` passes `target` degrees within
// [fromMs, toMs), stepping two hours and bisecting to the millisecond.
function crossings(longitude, fromMs, toMs, target) {
  const out = [];
  const passed = (a, x) => (a < target && target <= x) || (a < target + 360 && target + 360 <= x);
  let t = fromMs;
  let a = longitude(t);
  while (t < toMs) {
    const t2 = Math.min(t + 7200000, toMs);
    let b = longitude(t2);
    const bNext = b;
    if (b < a - 100) b += 360;
    if (passed(a, b)) {
      let lo = t;
      let hi = t2;
      while (hi - lo > 1) {
        const mid = Math.trunc((lo + hi) / 2);
        let x = longitude(mid);
        if (x < a - 100) x += 360;
        if (passed(a, x)) hi = mid; else lo = mid;
      }
      out.push(hi);
    }
    t = t2;
    a = bNext;
  }
  return out;
}

module.exports = { marchEquinoxJde, marchEquinoxUnixSeconds, deltaT, moonLongitude, crossings };
