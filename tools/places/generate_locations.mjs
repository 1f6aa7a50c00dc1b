// Writes assets/data/locations.json, the offline place catalogue.
//
//   cd tools/places && npm ci && node generate_locations.mjs [zone1970.tab] [output]
//
// Sources (all under permissive terms, no copyleft data):
// - Iran's provinces and main cities: iran.mjs, entered by hand and reviewed.
//   check_iran.mjs compares their coordinates with the GeoNames gazetteer.
// - Other countries' cities: the exemplar city of every time zone in the IANA
//   time-zone database's zone1970.tab (public domain; coordinates, zone id and
//   the country of the exemplar city, the first code of a line), with the
//   city names of CLDR (npm cldr-dates-full, Unicode License) in Persian,
//   Arabic and English; a zone without a CLDR English name is named after its
//   id. Country names come from CLDR's territory names (npm
//   cldr-localenames-full).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { provinces } from './iran.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const zoneTab = process.argv[2] ?? '/usr/share/zoneinfo/zone1970.tab';
const output = process.argv[3] ?? path.join(here, '../../assets/data/locations.json');
const languages = ['fa', 'ar', 'en'];

// CLDR still keys some zones by their former ids.
const cldrIds = {
  'Asia/Kolkata': 'Asia/Calcutta',
  'Asia/Kathmandu': 'Asia/Katmandu',
  'Asia/Ho_Chi_Minh': 'Asia/Saigon',
  'Asia/Yangon': 'Asia/Rangoon',
  'Europe/Kyiv': 'Europe/Kiev',
  'America/Nuuk': 'America/Godthab',
  'Atlantic/Faroe': 'Atlantic/Faeroe',
  'Pacific/Kanton': 'Pacific/Enderbury',
  'Pacific/Chuuk': 'Pacific/Truk',
  'Pacific/Pohnpei': 'Pacific/Ponape',
  'America/Indiana/Indianapolis': 'America/Indianapolis',
  'America/Kentucky/Louisville': 'America/Louisville',
  'America/Argentina/Buenos_Aires': 'America/Buenos_Aires',
  'America/Argentina/Cordoba': 'America/Cordoba',
  'America/Argentina/Catamarca': 'America/Catamarca',
  'America/Argentina/Jujuy': 'America/Jujuy',
  'America/Argentina/Mendoza': 'America/Mendoza',
};

const zoneNames = Object.fromEntries(languages.map((lang) => [
  lang, require(`cldr-dates-full/main/${lang}/timeZoneNames.json`).main[lang].dates.timeZoneNames.zone,
]));
const territories = Object.fromEntries(languages.map((lang) => [
  lang, require(`cldr-localenames-full/main/${lang}/territories.json`).main[lang].localeDisplayNames.territories,
]));

function exemplarCity(lang, zoneId) {
  let node = zoneNames[lang];
  for (const part of (cldrIds[zoneId] ?? zoneId).split('/')) node = node?.[part];
  return node?.exemplarCity;
}

// "+4230+00131" or "+352531+0513100": degrees, minutes and optional seconds.
function coordinate(text, degreeDigits) {
  const sign = text[0] === '-' ? -1 : 1;
  const deg = Number(text.slice(1, 1 + degreeDigits));
  const min = Number(text.slice(1 + degreeDigits, 3 + degreeDigits));
  const sec = text.length > 3 + degreeDigits ? Number(text.slice(3 + degreeDigits)) : 0;
  return Math.round(sign * (deg + min / 60 + sec / 3600) * 10000) / 10000;
}

function names(fa, ar, en) {
  const result = {};
  if (fa) result.fa = fa;
  if (ar) result.ar = ar;
  if (en) result.en = en;
  return result;
}

const cities = [];
for (const [code, , , , list] of provinces) {
  for (const [fa, ar, en, lat, lon] of list) {
    cities.push({ c: 'IR', a1: code, lat, lon, tz: 'Asia/Tehran', names: names(fa, ar, en) });
  }
}

const countryCodes = new Set(['IR']);
for (const line of fs.readFileSync(zoneTab, 'utf8').split('\n')) {
  if (!line || line.startsWith('#')) continue;
  const [codes, coordinates, zoneId] = line.split('\t');
  const country = codes.split(',')[0];
  if (country === 'IR') continue;
  const split = coordinates.search(/[+-]/g) === 0 ? coordinates.slice(1).search(/[+-]/) + 1 : -1;
  const lat = coordinate(coordinates.slice(0, split), 2);
  const lon = coordinate(coordinates.slice(split), 3);
  const derived = zoneId.split('/').pop().replaceAll('_', ' ');
  cities.push({
    c: country, lat, lon, tz: zoneId,
    names: names(exemplarCity('fa', zoneId), exemplarCity('ar', zoneId), exemplarCity('en', zoneId) ?? derived),
  });
  countryCodes.add(country);
}

const countries = [...countryCodes].sort().map((code) => ({
  code, names: names(territories.fa[code], territories.ar[code], territories.en[code] ?? code),
}));
const regions = provinces.map(([code, fa, ar, en]) => ({ code, names: names(fa, ar, en) }));

// One item per line keeps the file reviewable and its diffs small.
const list = (items) => '[\n' + items.map((item) => '    ' + JSON.stringify(item)).join(',\n') + '\n  ]';
const text = '{\n' +
  '  "generatedBy": "tools/places/generate_locations.mjs",\n' +
  `  "countries": ${list(countries)},\n` +
  `  "regions": ${list(regions)},\n` +
  `  "cities": ${list(cities)}\n}\n`;
fs.mkdirSync(path.dirname(output), { recursive: true });
fs.writeFileSync(output, text);
console.log(`${countries.length} countries, ${regions.length} provinces, ${cities.length} cities -> ${output}`);
