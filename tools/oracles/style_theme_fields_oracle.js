#!/usr/bin/env node
// Every paint and layout property of the reference package's `latest` style
// vocabulary, for each layer type the theme model draws, and every property of
// the style's light, against the theme field it feeds (read through
// orvanta-probe's property.eval from a one-layer style):
//   - key: the layer type reads the key into a field (property.keys lists
//     ours; keys on either side only are cases of their own);
//   - section: a value under the key's own section reaches the field, the
//     same value under the other section leaves it at its default;
//   - default: the field's value when the key is absent (for optional
//     fields, which stay unset when absent, the value an unreadable entry
//     falls back to; a key without a default must leave its field unset);
//   - enum: each listed value reaches the field unchanged, and an unlisted one
//     does not.
// Differences we keep on purpose are listed with their reasons in
// tests/fixtures/style/theme_fields_departures.json; a listed case that agrees
// again fails the run.
// Usage: node style_theme_fields_oracle.js <probe> [--list]
'use strict';
const fs = require('fs');
const path = require('path');
const spec = require('@maplibre/maplibre-gl-style-spec');
const { runProbe, runOracle } = require('./probe_process.js');
const { judgeDepartures } = require('./style_departures.js');

console.warn = () => {};
const fixtures = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'style');
// The style's root light is read by the probe as the pseudo layer type "light"
// (its keys have no section).
const LAYER_TYPES = ['background', 'fill', 'fill-extrusion', 'line', 'circle', 'symbol', 'raster', 'hillshade', 'heatmap',
  'light'];
const UNLISTED_ENUM = 'no-such-value';
const PROBE_COLOR = '#336699';
// A value that yields null for every feature: each holder falls back on its
// default.
const UNREADABLE = ['get', 'no-such-property'];

function colorValue(text) {
  const c = spec.Color.parse(text);
  return c ? c.rgb : null;
}

function sameJson(a, b) {
  if (typeof a === 'number' && typeof b === 'number') return a === b || Math.abs(a - b) <= 1e-12 * Math.max(1, Math.abs(a));
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((x, i) => sameJson(x, b[i]));
  return a === b;
}

// The field's value for a style value written as the spec entry's type.
function expected(entry, value) {
  if (value === undefined) return null;
  switch (entry.type) {
    case 'color': return colorValue(value);
    case 'colorArray': return (Array.isArray(value) ? value : [value]).map(colorValue);
    case 'numberArray': return Array.isArray(value) ? value : [value];
    case 'padding': return Array.isArray(value) ? value : [value];
    // Written flat (anchor, offset, anchor, offset, ...); the field holds pairs.
    case 'variableAnchorOffsetCollection': {
      const pairs = [];
      for (let i = 0; i + 1 < value.length; i += 2) pairs.push([value[i], value[i + 1]]);
      return pairs;
    }
    default: return value;
  }
}

// A value other than the default that the entry accepts.
function probeValue(entry) {
  switch (entry.type) {
    case 'number': {
      const lo = entry.minimum ?? -Infinity;
      const hi = entry.maximum ?? Infinity;
      return [0.75, 3, 0.25, 1.5].find((v) => v >= lo && v <= hi && v !== entry.default);
    }
    case 'color': case 'colorArray': return PROBE_COLOR;
    case 'numberArray': return [10, 20];
    case 'boolean': return !entry.default;
    case 'enum': return Object.keys(entry.values).find((v) => v !== entry.default);
    case 'formatted': case 'string': return 'probe text';
    case 'resolvedImage': return 'probe-image';
    case 'padding': return [1, 2, 3, 4];
    case 'variableAnchorOffsetCollection': return ['top', [1, 2]];
    case 'array':
      if (entry.value === 'number') return Array.from({ length: entry.length ?? 2 }, (_, i) => i + 1.5);
      if (entry.value === 'enum') return [Object.keys(entry.values)[1]];
      return ['Probe Font Regular'];
    default: return undefined;
  }
}

function latestEntries(layerType) {
  const out = [];
  if (layerType === 'light') {
    for (const [key, entry] of Object.entries(spec.latest.light)) out.push({ layerType, section: 'light', key, entry });
    return out;
  }
  for (const section of ['layout', 'paint']) {
    for (const [key, entry] of Object.entries(spec.latest[`${section}_${layerType}`])) {
      if (key !== 'visibility') out.push({ layerType, section, key, entry });
    }
  }
  return out;
}

// A default that is itself an expression (the heatmap ramp): compared by
// value at these densities.
const DENSITIES = [0, 0.05, 0.2, 0.5, 0.85, 1];

function main() {
  const probe = process.argv[2];
  const list = process.argv.includes('--list');
  const keyAnswers = runProbe(probe, LAYER_TYPES.map((layerType) => ({ op: 'property.keys', layerType })));
  const ourKeys = new Map(LAYER_TYPES.map((t, i) => {
    if (!keyAnswers[i].ok) throw new Error(`probe refused property.keys ${t}: ${keyAnswers[i].error}`);
    return [t, new Set(keyAnswers[i].result.keys)];
  }));

  // Each case asks the probe some requests and judges their answers.
  const cases = [];
  const ask = (layerType, key, extra = {}) => ({ op: 'property.eval', layerType, key, zoom: 0, properties: {},
    geometryType: 'Point', id: null, ...extra });
  const valueOf = (answer) => (answer.unset ? 'unset' : answer.error ? `error ${answer.error}` : answer.value);

  for (const layerType of LAYER_TYPES) {
    const entries = latestEntries(layerType);
    const latestKeys = new Set(entries.map((e) => e.key));
    for (const key of ourKeys.get(layerType)) {
      cases.push({ key: `${layerType} ${key}: read by us`, requests: [], judge: () => ({ same: latestKeys.has(key),
        reference: latestKeys.has(key) ? 'in latest' : 'not in latest', ours: 'read' }) });
    }
    for (const { section, key, entry } of entries) {
      const name = `${layerType} ${key} (${section})`;
      if (!ourKeys.get(layerType).has(key)) {
        cases.push({ key: `${name}: field`, requests: [], judge: () => ({ same: false, reference: 'in latest', ours: 'no field' }) });
        continue;
      }
      const other = section === 'paint' ? 'layout' : 'paint';
      const v = probeValue(entry);

      // Default.
      if (entry.type === 'color' && Array.isArray(entry.default)) {
        for (const density of DENSITIES) {
          const parsed = spec.createExpression(entry.default, key, entry);
          const reference = parsed.result === 'success' ? parsed.value.evaluate({ zoom: 0, heatmapDensity: density }) : null;
          cases.push({ key: `${name}: default at density ${density}`, requests: [ask(layerType, key, { heatmapDensity: density })],
            judge: ([a]) => {
              const ref = reference ? reference.rgb : null;
              return { same: sameJson(ref, valueOf(a)), reference: ref, ours: valueOf(a) };
            } });
        }
      } else {
        const reference = expected(entry, entry.default);
        cases.push({ key: `${name}: default`, requests: [ask(layerType, key), ask(layerType, key, { value: UNREADABLE })],
          judge: ([absent, unreadable]) => {
            // Without a default in the vocabulary the field must stay unset
            // when its key is absent. Otherwise an optional field, unset when
            // its key is absent, is judged by what an unreadable value falls
            // back to.
            let ours;
            if (entry.default === undefined) ours = absent.unset ? null : valueOf(absent);
            else ours = absent.unset ? (unreadable.unset ? null : valueOf(unreadable)) : valueOf(absent);
            return { same: sameJson(reference, ours), reference, ours };
          } });
      }

      // Section.
      if (v !== undefined && section === 'light') {
        const reference = expected(entry, v);
        cases.push({ key: `${name}: read`, requests: [ask(layerType, key, { value: v })],
          judge: ([a]) => ({ same: sameJson(reference, valueOf(a)), reference, ours: valueOf(a) }) });
      } else if (v !== undefined) {
        const reference = expected(entry, v);
        cases.push({ key: `${name}: section`,
          requests: [ask(layerType, key, { value: v, section }), ask(layerType, key, { value: v, section: other }), ask(layerType, key)],
          judge: ([own, wrong, absent]) => {
            const ours = { own: valueOf(own), other: valueOf(wrong) };
            const same = sameJson(reference, ours.own) && sameJson(valueOf(absent), ours.other);
            return { same, reference: { own: reference, other: valueOf(absent) }, ours };
          } });
      }

      // Enumerations.
      const values = entry.type === 'enum' ? Object.keys(entry.values)
        : entry.type === 'array' && entry.value === 'enum' ? Object.keys(entry.values) : null;
      if (values) {
        const wrap = (x) => (entry.type === 'array' ? [x] : x);
        for (const value of values) {
          const where = section === 'light' ? {} : { section };
          cases.push({ key: `${name}: enum "${value}"`, requests: [ask(layerType, key, { value: wrap(value), ...where })],
            judge: ([a]) => ({ same: sameJson(wrap(value), valueOf(a)), reference: wrap(value), ours: valueOf(a) }) });
        }
        cases.push({ key: `${name}: enum refuses "${UNLISTED_ENUM}"`,
          requests: [ask(layerType, key, { value: wrap(UNLISTED_ENUM), ...(section === 'light' ? {} : { section }) })],
          judge: ([a]) => ({ same: !sameJson(wrap(UNLISTED_ENUM), valueOf(a)), reference: 'not taken', ours: valueOf(a) }) });
      }
    }
  }

  const requests = cases.flatMap((c) => c.requests);
  const answers = runProbe(probe, requests);
  let at = 0;
  const rows = cases.map((c) => {
    const mine = answers.slice(at, at + c.requests.length);
    at += c.requests.length;
    mine.forEach((a, i) => {
      if (!a.ok) throw new Error(`probe refused ${c.key} (request ${i + 1}): ${a.error}`);
    });
    return { key: c.key, ...c.judge(mine.map((a) => a.result)) };
  });
  const departures = JSON.parse(fs.readFileSync(path.join(fixtures, 'theme_fields_departures.json'), 'utf8'));
  const ok = judgeDepartures('style theme fields oracle (latest)', rows, departures);
  if (list) console.log(JSON.stringify(rows.filter((r) => !r.same).map((r) => r.key), null, 1));
  return ok;
}

runOracle(main);
