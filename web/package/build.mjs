// Lays out the npm package `quenlor` in a folder, ready for `npm pack`:
//
//   node web/package/build.mjs --wasm build-web/quenlor.wasm \
//       --deflated build-web/quenlor.wasm.deflate --inflate build-web/quenlor-inflate.wasm \
//       --cp950 tables/cp950_table.cpp --version 3.0.0 --license LICENSE --out build-web/package \
//       --packages build-web/package-deps
//
// src/core.js is wrapped once, with the engine embedded, into quenlor.js: require loads it and,
// as a classic script, it defines the global `quenlor` for pages. quenlor.mjs, which import and
// bundlers load, imports it, so that a program that both requires and imports the package loads
// one engine.
//
// quenlor.js is shipped minified by esbuild (from the build's own packages, the package-lock.json
// beside this file, installed in --packages), which makes its script less than half the size and
// the package a seventh smaller to install; the readable source is src/. The functions of its API
// keep their names, which stack traces and `check.name` show.
//
// The engine's module is embedded compressed (raw DEFLATE, as --deflated has it, then base64),
// beside the small module that inflates it. Base64 of the bare module would be a third longer
// than the module and, as it spreads each byte over two characters, compress a quarter worse in
// a bundle or over HTTP; base64 of compressed bytes compresses back to their own size.
//
// The module carries no code-page-950 table: src/cp950.js derives it from the platform's Big5
// decoder, or unpacks the compact form made here from the generated table (--cp950), a file of
// its own beside the script, raw DEFLATE as the module is. Both are checked here against the
// generated table, code by code.
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import vm from 'node:vm';
import { deflateRawSync, constants } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({
  options: {
    wasm: { type: 'string' },
    deflated: { type: 'string' },
    inflate: { type: 'string' },
    cp950: { type: 'string' },
    version: { type: 'string' },
    license: { type: 'string' },
    out: { type: 'string' },
    packages: { type: 'string' },
  },
});
for (const name of ['wasm', 'deflated', 'inflate', 'cp950', 'version', 'license', 'out', 'packages']) {
  if (!values[name]) {
    console.error(`build.mjs: --${name} is needed`);
    process.exit(2);
  }
}

const core = readFileSync(join(here, 'src', 'core.js'), 'utf8');
const cp950 = readFileSync(join(here, 'src', 'cp950.js'), 'utf8');
const wasm = readFileSync(values.wasm);
const inflater = readFileSync(values.inflate);
const packed = readFileSync(values.deflated);

// The script unpacks the engine with the inflater, which must give back the module byte for byte.
{
  const { exports } = new WebAssembly.Instance(new WebAssembly.Module(inflater),
    { env: { emscripten_notify_memory_growth() {} } });
  exports._initialize();
  const start = exports.quenlor_inflate_area(packed.length + wasm.length) >>> 0;
  new Uint8Array(exports.memory.buffer).set(packed, start);
  const status = exports.quenlor_inflate(start, packed.length, start + packed.length, wasm.length);
  const unpacked = new Uint8Array(exports.memory.buffer, start + packed.length, wasm.length);
  if (status !== 0 || !wasm.equals(unpacked)) {
    console.error(`build.mjs: ${values.inflate} does not give ${values.deflated} back as ` +
      `${values.wasm} (status ${status})`);
    process.exit(1);
  }
}

// Code page 950's codes as the generated table has them: rows of a first code point and its
// codes, two bytes each.
const generated = new Uint16Array(0x10000);
for (const row of readFileSync(values.cp950, 'utf8').matchAll(/\{0x([0-9A-F]+), "((?:\\x[0-9A-F]{2})*)"sv\}/g)) {
  const first = parseInt(row[1], 16);
  const codes = row[2].split('\\x').slice(1).map((hex) => parseInt(hex, 16));
  for (let i = 0; i + 1 < codes.length; i += 2) generated[first + i / 2] = codes[i] << 8 | codes[i + 1];
}
const pageCode = vm.runInNewContext(`${cp950}
({ codePage950FromDecoder, codePage950FromDeltas, codePage950Deltas })`,
{ TextDecoder, Uint8Array, Uint16Array });
const sameCodes = (codes) => codes.length === generated.length && codes.every((code, i) => code === generated[i]);
if (generated[0x4e00] !== 0xa440 || generated[0x80] !== 0x80) {
  console.error(`build.mjs: ${values.cp950} holds no code-page-950 table`);
  process.exit(1);
}
const deltas = pageCode.codePage950Deltas(generated);
if (!sameCodes(pageCode.codePage950FromDeltas(deltas))) {
  console.error('build.mjs: the compact code-page-950 table does not give the generated one back');
  process.exit(1);
}
// The Big5 decoder of the Node that builds (with full ICU, as Debian's and the official builds
// have it) must give the table: else the package would always fall back to the compact form.
// What it decoded is the one the package then trusts.
const fromDecoder = pageCode.codePage950FromDecoder();
const derived = fromDecoder?.codes;
if (!derived || !sameCodes(derived)) {
  const differing = !derived ? 'no Big5 decoder'
    : [...derived.keys()].filter((i) => derived[i] !== generated[i]).slice(0, 10)
      .map((i) => `U+${i.toString(16).toUpperCase()}: ${generated[i].toString(16)}, ` +
        `decoded ${derived[i].toString(16)}`).join('; ');
  console.error(`build.mjs: code page 950 from this Node's Big5 decoder is not the generated table (${differing})`);
  process.exit(1);
}

// The compact table is a file of its own beside the script (CODE_PAGE_950_FILE), which only a
// Node without the Big5 decoder reads: bundles and pages, whose browsers all have the decoder,
// do not carry it.
const CODE_PAGE_950_FILE = 'quenlor-cp950.bin';
const compactTable = deflateRawSync(deltas, { level: constants.Z_BEST_COMPRESSION, memLevel: 9 });
const embedded = {
  module: packed.toString('base64'),
  size: wasm.length,
  inflate: inflater.toString('base64'),
  codePage950: { file: CODE_PAGE_950_FILE, size: deltas.length, checksum: fromDecoder.checksum },
};
const create = `createQuenlor(${JSON.stringify(embedded)}, ${JSON.stringify(values.version)}, readPackageFile)`;
const banner = `// quenlor ${values.version}: identity-card numbers checked and made up by the Quenlor engine.
// MIT licence; see LICENSE. Built, minified, from web/package/src/; do not edit.
`;
const esbuild = createRequire(join(values.packages, 'package.json'))('esbuild');

// The classic script minified (whitespace, syntax and local names), nothing else of it changed.
function minified(script) {
  const { code } = esbuild.transformSync(script, { minify: true, legalComments: 'none' });
  return banner + code;
}

const names = ['version', 'ready', 'check', 'checkMany', 'checkColumns', 'isValid', 'validMany', 'make', 'makeMany',
  'codePage950Length', 'toCliJson'];
const builds = {
  'quenlor.mjs': `${banner}import quenlor from './quenlor.js';

export const { ${names.join(', ')} } = quenlor;
export default quenlor;
`,
  'quenlor.js': minified(`(function (root, factory) {
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.quenlor = factory();
})(typeof globalThis !== 'undefined' ? globalThis : this, function () {
// A file of the package beside this script, where the script runs from it in Node (require,
// import): null elsewhere (a page, a bundle), or where the file cannot be read. Node's fs is had
// in no form that bundlers resolve (require('fs') would fail a bundle for browsers).
function readPackageFile(name) {
  const fs = typeof process === 'object' && process !== null &&
    typeof process.getBuiltinModule === 'function' ? process.getBuiltinModule('fs')
    : typeof module === 'object' && module !== null && typeof module.require === 'function'
      ? module.require.call(module, 'fs') : null;
  if (!fs || typeof __dirname !== 'string') return null;
  try {
    const bytes = fs.readFileSync(__dirname + '/' + name);
    return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length);
  } catch {
    return null;
  }
}
${cp950}
${core}
const quenlor = ${create};
// Minified, the functions lost their own names: the package's get theirs back, which
// \`check.name\` and stack traces show.
for (const name of ${JSON.stringify(names)}) {
  if (typeof quenlor[name] === 'function') Object.defineProperty(quenlor[name], 'name', { value: name });
}
return quenlor;
});
`),
};

mkdirSync(values.out, { recursive: true });
for (const [name, text] of Object.entries(builds)) writeFileSync(join(values.out, name), text);
writeFileSync(join(values.out, CODE_PAGE_950_FILE), compactTable);

// The types' unions of the engine's lists, written from the engine's own lists.
function engineLists(module) {
  let memory = null;
  const { exports } = new WebAssembly.Instance(new WebAssembly.Module(module), {
    env: {
      emscripten_notify_memory_growth() {},
      quenlor_code_page_950() {
        throw new Error('the engine converted to code page 950 while naming its lists');
      },
      quenlor_today() {
        throw new Error('the engine read the clock while naming its lists');
      },
    },
    wasi_snapshot_preview1: {
      clock_time_get: () => 0,
      environ_sizes_get(count, size) {
        new DataView(memory.buffer).setUint32(count, 0, true);
        new DataView(memory.buffer).setUint32(size, 0, true);
        return 0;
      },
      environ_get: () => 0,
      proc_exit(status) {
        throw new Error(`the engine stopped (status ${status})`);
      },
    },
  });
  memory = exports.memory;
  exports._initialize();
  const list = (number) => {
    const size = exports.quenlor_list(number);
    return Buffer.from(memory.buffer, exports.quenlor_numbers() >>> 0, size).toString('latin1')
      .split(' ');
  };
  // The numbers of quenlor_list in web/wasm/quenlor_api.cpp.
  return {
    NumberKind: list(7), MakeKind: list(1), Language: list(2), FaultCode: list(0), Gender: list(4),
    ResidentCategory: list(8), MakeOption: list(3),
  };
}

let types = readFileSync(join(here, 'src', 'quenlor.d.ts'), 'utf8');
for (const [type, words] of Object.entries(engineLists(wasm))) {
  const declaration = new RegExp(`^export type ${type} =[^;]*;`, 'm');
  if (!declaration.test(types)) {
    console.error(`build.mjs: src/quenlor.d.ts declares no type ${type}`);
    process.exit(1);
  }
  const union = words.map((word) => `'${word}'`).join(' | ');
  types = types.replace(declaration, () => `export type ${type} = ${union};`);
}
// The ES module's types are those of the script it imports, named once.
writeFileSync(join(values.out, 'quenlor.d.ts'), types);
writeFileSync(join(values.out, 'quenlor.d.mts'), `// Types of quenlor.mjs: those of quenlor.js, which it imports.
export * from './quenlor.js';
export { default } from './quenlor.js';
`);
for (const name of ['README.md', 'THIRD-PARTY.md']) copyFileSync(join(here, name), join(values.out, name));
copyFileSync(values.license, join(values.out, 'LICENSE'));

// The version goes in after the name, where npm puts it.
// The build's own packages (devDependencies) stay out of it: the package depends on nothing.
const { name, ...rest } = JSON.parse(readFileSync(join(here, 'package.json'), 'utf8'));
delete rest.devDependencies;
const manifest = { name, version: values.version, ...rest };
writeFileSync(join(values.out, 'package.json'), JSON.stringify(manifest, null, 2) + '\n');
