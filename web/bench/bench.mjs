// The package's speed in Node beside the other npm libraries that check these numbers: `make
// web-bench`. For each kind, 20,000 numbers, exactly half of them valid (the spoilt half is
// checked to be invalid by the package and by every peer that validates fully); each contender
// checks all of them once a round, the order of the contenders rotated from round to round so
// that no one's garbage always lands on the same next one. Every figure is the median over
// separate Node processes of each process's median round, and each is printed beside the
// fastest peer of its kind measured in the same run (above 1: faster than it).
//
// Fair peers only: id-validator keeps every number it has seen, so it is made afresh for every
// pass; validid's Korea check does not test the check digit, so its figure adds the test with
// validid's own getKridDigit; idcard's upgrade15To18 only tests the length, so its figure
// verifies the upgraded number too. Peers answer true or false (or an object of their own);
// quenlor's figures say what is read: validity alone, the columns of checkColumns (kinds,
// validity, genders, dates and faults as typed arrays), the facts without sentences (`verdicts:
// false`), or every sentence. Each is printed with the multiple of the fastest peer it is meant to
// reach, and whether it did. Then what the package weighs, installed and bundled.
//
//   node web/bench/bench.mjs PACKAGE_DIR BENCH_DEPS_DIR [PROCESSES [ROUNDS]]
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [packageDir, depsDir, processesArg, roundsArg, childArg] = process.argv.slice(2);
if (!packageDir || !depsDir) {
  console.error('usage: node bench.mjs PACKAGE_DIR BENCH_DEPS_DIR [PROCESSES [ROUNDS]]');
  process.exit(2);
}
const PROCESSES = Number(processesArg || 5);
const ROUNDS = Number(roundsArg || 7);
const COUNT = 20000;

const quenlor = createRequire(join(resolve(packageDir), 'package.json'))('./quenlor.js');
const peer = createRequire(join(resolve(depsDir), 'package.json'));
const validid = peer('validid');
const { isIdCardNumber } = peer('taiwan-id-validator');
const IDValidator = peer('id-validator');
const GB2260 = peer('id-validator/src/GB2260');
const idcard = peer('idcard');

// A spoilt copy of a valid number, which no rule accepts: for kinds with a check character, that
// character changed or, in turns, a middle digit changed; for old mainland numbers, which have
// none, the month made 13 or, in turns, the day made 32.
function spoil(number, i) {
  if (number.length === 15 && /^\d+$/.test(number)) {
    return i % 2 === 0 ? number.slice(0, 8) + '13' + number.slice(10)
      : number.slice(0, 10) + '32' + number.slice(12);
  }
  const at = i % 2 === 0 ? number.length - 1 : Math.floor(number.length / 2);
  const c = number[at];
  const other = c === '0' ? '1' : /\d/.test(c) ? '0' : c === 'A' ? 'B' : 'A';
  return number.slice(0, at) + other + number.slice(at + 1);
}

// Half valid, half spoilt, interleaved; spoilt copies that the package still finds valid (a
// middle digit of a Hong Kong number whose check digit happens to agree) are replaced by the
// check character's change.
function numbers(valid) {
  const texts = [];
  valid.forEach((number, i) => {
    let spoilt = spoil(number, i);
    if (quenlor.isValid(spoilt)) spoilt = spoil(number, 0);
    texts.push(number, spoilt);
  });
  return texts;
}

const hongKong = quenlor.makeMany('hk', 6 * COUNT, { seed: 2 });
// Old mainland numbers: the 18-character ones of the 1900s without the century and the check
// character.
const china15 = quenlor.makeMany('cn', 4 * COUNT, { seed: 5 })
  .filter((n) => n.slice(6, 8) === '19').slice(0, COUNT / 2)
  .map((n) => n.slice(0, 6) + n.slice(8, 17));

const koreaCheckDigit = (n) => validid.getKridDigit(n) === n[12];

const kinds = [
  ['Taiwan', numbers(quenlor.makeMany('tw', COUNT / 2, { seed: 1 })), [
    ['validid validateTwid', (n) => validid.validateTwid(n).ok],
    ['taiwan-id-validator isIdCardNumber', (n) => isIdCardNumber(n)],
  ]],
  ['Hong Kong 8', numbers(hongKong.filter((n) => n.length === 8).slice(0, COUNT / 2)), [
    ['validid validateHkid', (n) => validid.validateHkid(n).ok],
  ]],
  ['Hong Kong 9', numbers(hongKong.filter((n) => n.length === 9).slice(0, COUNT / 2)), [
    ['validid validateHkid', (n) => validid.validateHkid(n).ok],
  ]],
  ['Korea', numbers(quenlor.makeMany('kr', COUNT / 2, { seed: 3 })), [
    ['validid validateKrid + check digit', (n) => validid.validateKrid(n).ok && koreaCheckDigit(n)],
  ]],
  ['mainland 18', numbers(quenlor.makeMany('cn', COUNT / 2, { seed: 4 })), [
    ['validid validateCnid', (n) => validid.validateCnid(n).ok],
    ['id-validator isValid (fresh)', (n, v) => v.isValid(n)],
    ['id-validator getInfo (fresh)', (n, v) => v.getInfo(n) !== false],
    ['idcard verify', (n) => idcard.verify(n)],
    ['idcard info', (n) => idcard.info(n).valid],
  ]],
  ['mainland 15', numbers(china15), [
    ['id-validator isValid (fresh)', (n, v) => v.isValid(n)],
    ['id-validator getInfo (fresh)', (n, v) => v.getInfo(n) !== false],
    ['idcard upgrade15To18 + verify', (n) => {
      const upgraded = idcard.upgrade15To18(n);
      return upgraded.code === 0 && idcard.verify(upgraded.card);
    }],
  ]],
];

// Each of quenlor's calls with the multiple of the fastest peer it is meant to reach; validMany and
// isValid are held to their own earlier figures instead, which the README keeps.
const OURS = [
  ['quenlor validMany (per number)', null, (t) => quenlor.validMany(t).reduce((a, b) => a + b, 0)],
  ['quenlor isValid (per call)', null, (t) => t.filter((n) => quenlor.isValid(n)).length],
  ['quenlor checkColumns (kinds, validity, dates)', 5, (t) => {
    const columns = quenlor.checkColumns(t);
    let valid = 0;
    for (let i = 0; i < columns.count; i++) if (columns.valid[i] === 1 && columns.kind[i] >= 0) valid++;
    return valid;
  }],
  ['quenlor checkMany, facts (verdicts: false)', 3, (t) =>
    quenlor.checkMany(t, { verdicts: false }).filter((r) => r.valid && r.kind !== null).length],
  ['quenlor checkMany, every sentence read', 1.5, (t) =>
    quenlor.checkMany(t).filter((r) => r.verdict.length > 0 && r.valid).length],
  ['quenlor check (per call)', 1.5, (t) => t.filter((n) => quenlor.check(n).valid).length],
  ['quenlor check, sentence read (per call)', 1.5, (t) =>
    t.filter((n) => { const r = quenlor.check(n); return r.verdict.length > 0 && r.valid; }).length],
];

// One process: for each kind, each contender's median round in nanoseconds a number, and how
// many numbers it found valid.
function measure() {
  const figures = {};
  for (const [kind, texts, peers] of kinds) {
    const contenders = [
      ...OURS.map(([name, , call]) => [name, call]),
      // A fresh id-validator for every pass, made inside the timed pass.
      ...peers.map(([name, call]) => [name, (t) => {
        const fresh = new IDValidator(GB2260);
        let valid = 0;
        for (let i = 0; i < t.length; i++) if (call(t[i], fresh)) valid++;
        return valid;
      }]),
    ];
    const times = contenders.map(() => []);
    const valid = contenders.map(() => 0);
    // The first round warms every contender up and is not counted.
    for (let round = 0; round <= ROUNDS; round++) {
      for (let k = 0; k < contenders.length; k++) {
        const i = (k + round) % contenders.length;
        const start = process.hrtime.bigint();
        valid[i] = contenders[i][1](texts);
        const ns = Number(process.hrtime.bigint() - start) / texts.length;
        if (round > 0) times[i].push(ns);
      }
    }
    figures[kind] = contenders.map(([name], i) => ({ name, ns: median(times[i]), valid: valid[i] }));
  }
  return figures;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// What the package weighs: the files npm installs, and the bundle that esbuild (from the bench's
// own packages) makes of `import { check } from 'quenlor'` for a browser, minified, gzipped at
// level 9, with each of the parts the script embeds gzipped on its own: the engine's module and
// the module that unpacks it (both DEFLATE in base64), and the rest, the script itself. The
// module is split too, into its code and its data (the tables and texts), each DEFLATEd on its
// own. Code page 950's compact table is a file beside the script, which no bundle holds.
async function sizes() {
  const { readdirSync, readFileSync, statSync } = await import('node:fs');
  const { deflateRawSync, gzipSync } = await import('node:zlib');
  const esbuild = peer('esbuild');
  const installed = readdirSync(packageDir)
    .reduce((sum, name) => sum + statSync(join(packageDir, name)).size, 0);
  const built = await esbuild.build({
    stdin: { contents: "import { check } from 'quenlor'; globalThis.check = check;", resolveDir: packageDir },
    alias: { quenlor: join(resolve(packageDir), 'quenlor.mjs') },
    bundle: true, minify: true, format: 'esm', platform: 'browser', write: false, logLevel: 'error',
  });
  const bundle = Buffer.from(built.outputFiles[0].contents);
  const gzipped = (bytes) => gzipSync(bytes, { level: 9 }).length;
  const text = bundle.toString('latin1');
  const strings = {};
  for (const [name, key] of [['engine module', 'module'], ['unpacking module', 'inflate']]) {
    const match = text.match(new RegExp(`${key}:"([A-Za-z0-9+/=]*)"`));
    strings[name] = match ? match[1] : '';
  }
  let rest = text;
  for (const value of Object.values(strings)) rest = rest.replace(value, '');
  const parts = { ...Object.fromEntries(Object.entries(strings).map(([name, value]) =>
    [name, gzipped(Buffer.from(value, 'latin1'))])), script: gzipped(Buffer.from(rest, 'latin1')) };
  // The module's sections: code (10) and data (11).
  const wasm = readFileSync(join(packageDir, '..', 'quenlor.wasm'));
  const sections = {};
  for (let at = 8; at < wasm.length;) {
    const id = wasm[at++];
    let size = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = wasm[at++];
      size += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) break;
    }
    if (id === 10 || id === 11) sections[id === 10 ? 'code' : 'data'] = deflateRawSync(wasm.subarray(at, at + size), { level: 9 }).length;
    at += size;
  }
  const codePage950 = statSync(join(packageDir, 'quenlor-cp950.bin')).size;
  return { installed, bundle: bundle.length, gzipped: gzipped(bundle), parts, sections, module: wasm.length,
    codePage950 };
}

if (childArg === '--child') {
  process.stdout.write(JSON.stringify(measure()));
} else {
  const script = fileURLToPath(import.meta.url);
  const runs = [];
  for (let p = 0; p < PROCESSES; p++) {
    const output = execFileSync(process.execPath,
      [script, packageDir, depsDir, String(PROCESSES), String(ROUNDS), '--child'],
      { maxBuffer: 1 << 24 });
    runs.push(JSON.parse(output.toString()));
  }
  // Start-up: the time from require to a first verdict in a fresh process, beside the peers'
  // require of the same process kind, each the median of nine processes. The time is taken
  // before the figure is written: Node makes process.stdout on first use, a millisecond or more
  // that is no one's start-up.
  const startTimes = {};
  const at = (path) => JSON.stringify(path);
  const quenlorAt = at(join(resolve(packageDir), 'quenlor.js'));
  const starters = [
    ['quenlor, Taiwan', `const m = require(${quenlorAt}); await m.ready; m.check('A123456789');`],
    ['quenlor, mainland', `const m = require(${quenlorAt}); await m.ready;
      m.check('110101198002291248');`],
    ['validid', `require(${at(peer.resolve('validid'))}).validateTwid('A123456789');`],
    ['id-validator', `const V = require(${at(peer.resolve('id-validator'))});
      new V(require(${at(peer.resolve('id-validator/src/GB2260'))})).isValid('110101198002291248');`],
    ['idcard', `require(${at(peer.resolve('idcard'))}).verify('110101198002291248');`],
  ];
  for (let run = 0; run < 9; run++) {
    for (const [name, use] of starters) {
      const source = `(async () => { const t = performance.now(); ${use}
        const ms = performance.now() - t; process.stdout.write(String(ms)); })();`;
      (startTimes[name] ??= []).push(Number(execFileSync(process.execPath, ['-e', source]).toString()));
    }
  }
  const format = (ns) => (ns < 100 ? ns.toFixed(1) : ns.toFixed(0)).padStart(6) + ' ns';
  console.log(`quenlor ${quenlor.version} in Node ${process.version}; ${COUNT} numbers a kind, ` +
    `half of them spoilt; each figure the median of ${PROCESSES} processes, each of its median ` +
    `of ${ROUNDS} rounds; × is the speed as a multiple of the fastest peer\n`);
  for (const [kind, texts] of kinds) {
    const names = runs[0][kind].map((figure) => figure.name);
    const ns = names.map((_, i) => median(runs.map((run) => run[kind][i].ns)));
    const peerTimes = ns.slice(OURS.length);
    const fastest = Math.min(...peerTimes);
    const fastestName = names[OURS.length + peerTimes.indexOf(fastest)];
    console.log(`${kind}: fastest peer ${fastestName}, ${format(fastest).trim()} a number ` +
      `(${(1000 / fastest).toFixed(2)} million/s); ${texts.length} numbers`);
    names.forEach((name, i) => {
      const ratio = fastest / ns[i];
      const target = i < OURS.length ? OURS[i][1] : null;
      const goal = target === null ? '' : `target ≥ ${target} ×: ${ratio >= target ? 'met' : 'missed'}`;
      console.log(`  ${name.padEnd(46)} ${format(ns[i])}  ${ratio.toFixed(2).padStart(6)} ×` +
        `   (${runs[0][kind][i].valid} valid)  ${goal}`.trimEnd());
    });
    console.log('');
  }
  console.log('From require to the first answer, in a fresh Node process (median of 9; ' +
    "quenlor's target 5 ms):");
  for (const [name] of starters) {
    const ms = median(startTimes[name]);
    const goal = name.startsWith('quenlor') ? `  target ≤ 5 ms: ${ms <= 5 ? 'met' : 'missed'}` : '';
    console.log(`  ${name.padEnd(18)} ${ms.toFixed(1).padStart(6)} ms${goal}`);
  }
  const size = await sizes();
  const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
  const met = (bytes, limit) => (bytes <= limit * 1000 ? 'met' : 'missed');
  console.log(`\nInstalled: ${kb(size.installed)}  target ≤ 250 KB: ${met(size.installed, 250)}`);
  console.log(`Bundle of import { check } (esbuild, minified): ${kb(size.bundle)}, gzipped ` +
    `${kb(size.gzipped)}  target ≤ 70 KB: ${met(size.gzipped, 70)}`);
  console.log('  gzipped each alone: ' +
    Object.entries(size.parts).map(([name, bytes]) => `${name} ${kb(bytes)}`).join(', '));
  console.log(`  the engine's module ${kb(size.module)}, DEFLATEd alone: its code ` +
    `${kb(size.sections.code)}, its data (tables and texts) ${kb(size.sections.data)}`);
  console.log(`  beside it, read only by a Node without a Big5 decoder: code page 950's compact ` +
    `table ${kb(size.codePage950)} (DEFLATE)`);
}
