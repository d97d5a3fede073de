// The tarball that `npm pack` made, installed into an empty folder as a user installs it, used
// from CommonJS, from an ES module, as a browser's classic script and from TypeScript.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import vm from 'node:vm';

import { cliCheck, cliMake, programVersion, setting, spoilt, testDependencyPath } from './support.mjs';

const TODAY = '2025-06-15';
let folder;

function numbers() {
  const texts = [];
  for (const kind of ['tw', 'hk', 'cn', 'kr']) {
    for (const number of cliMake(kind, 5, 5, TODAY)) texts.push(number, ...spoilt(number));
  }
  return [...texts, '130121491001124', 'ABC', '', '台北市A1234', 'A1"\\'];
}

before(() => {
  folder = mkdtempSync(join(tmpdir(), 'quenlor-install-'));
  writeFileSync(join(folder, 'package.json'), '{ "name": "trial", "private": true }\n');
  execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts',
    setting('QUENLOR_TARBALL')], {
    cwd: folder,
    env: { ...process.env, npm_config_update_notifier: 'false' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
});

after(() => rmSync(folder, { recursive: true, force: true }));

// Runs `source` as a file of `name` in the folder, with the texts as its argument; its output
// read as JSON.
function run(name, source, texts) {
  writeFileSync(join(folder, name), source);
  const output = execFileSync(process.execPath, [name, JSON.stringify(texts)], { cwd: folder });
  return JSON.parse(output.toString());
}

test('installs with its licence, its readme and the program version', () => {
  const installed = join(folder, 'node_modules', 'quenlor');
  const manifest = JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8'));
  assert.equal(manifest.version, programVersion());
  assert.equal(manifest.license, 'MIT');
  for (const file of ['LICENSE', 'README.md', 'THIRD-PARTY.md', 'quenlor.js', 'quenlor.mjs',
    'quenlor-cp950.bin']) {
    assert.ok(existsSync(join(installed, file)), file);
  }
});

test('require and import give the sentences of quenlor-cli', () => {
  const texts = numbers();
  // The package's default rules are the command line's: today's.
  const expected = cliCheck(texts, TODAY, 'current');
  const fromRequire = run('use.cjs', `
    const { checkMany, make, version, toCliJson } = require('quenlor');
    const texts = JSON.parse(process.argv[2]);
    console.log(JSON.stringify({ results: checkMany(texts, { today: '${TODAY}' }).map(toCliJson),
                                 made: make('cn', { seed: 9, today: '${TODAY}' }), version }));
  `, texts);
  const fromImport = run('use.mjs', `
    import quenlor, { check, make, version, ready } from 'quenlor';
    await ready;
    const texts = JSON.parse(process.argv[2]);
    console.log(JSON.stringify({ results: texts.map((t) => quenlor.toCliJson(check(t, { today: '${TODAY}' }))),
                                 made: make('cn', { seed: 9, today: '${TODAY}' }), version }));
  `, texts);
  const made = cliMake('cn', 1, 9, TODAY)[0];
  for (const loaded of [fromRequire, fromImport]) {
    assert.deepEqual(loaded.results, expected);
    assert.equal(loaded.made, made);
    assert.equal(loaded.version, programVersion());
  }
});

test("the package's script passes TypeScript's checks against the package's own types", () => {
  // core.js with code page 950's functions, which build.mjs puts before it.
  const sources = ['cp950.js', 'core.js'].map(
    (name) => join(dirname(fileURLToPath(import.meta.url)), '..', 'package', 'src', name));
  const tsc = testDependencyPath(join('typescript', 'bin', 'tsc'));
  execFileSync(process.execPath, [tsc, '--noEmit', '--allowJs', '--checkJs', '--target', 'es2022',
    '--lib', 'es2024,dom', ...sources], { stdio: ['ignore', 'inherit', 'inherit'] });
});

test("the types' unions are the engine's lists", () => {
  const types = readFileSync(join(folder, 'node_modules', 'quenlor', 'quenlor.d.ts'), 'utf8');
  const union = (type) => {
    const declaration = types.match(new RegExp(`^export type ${type} = ([^;]*);`, 'm'));
    assert.ok(declaration, type);
    return [...declaration[1].matchAll(/'([^']*)'/g)].map((match) => match[1]);
  };
  // What the package takes and gives: the lists beside the columns, and the choices its
  // refusals name.
  const taken = run('lists.cjs', `
    const quenlor = require('quenlor');
    const { kinds, genders, faultCodes } = quenlor.checkColumns([]);
    const refusal = (call) => { try { call(); } catch (error) { return error.message; } };
    const choices = (message) => [...message.matchAll(/'([^']*)'/g)].map((match) => match[1]);
    const makeOptions = JSON.parse(process.argv[2]).filter((name) =>
      refusal(() => quenlor.make('cn', { [name]: 'a' + String.fromCharCode(10) + 'b' })) !== undefined);
    console.log(JSON.stringify({
      NumberKind: kinds, Gender: genders, FaultCode: faultCodes,
      Language: choices(refusal(() => quenlor.check('A', { lang: '?' }))),
      MakeKind: choices(refusal(() => quenlor.make('?'))),
      ResidentCategory: refusal(() => quenlor.make('tw-resident',
        { rules: 'current', category: '?' })).split(': ').pop().split(/, | or /),
      MakeOption: makeOptions,
    }));
  `, union('MakeOption'));
  for (const [type, words] of Object.entries(taken)) assert.deepEqual(union(type), words, type);
});

test('require and import in one program load one engine', () => {
  const installed = join(folder, 'node_modules', 'quenlor');
  const loaded = run('both.mjs', `
    import { createRequire } from 'node:module';
    import quenlor, * as named from 'quenlor';
    const required = createRequire(import.meta.url)('quenlor');
    // One random source: a seed given through one is seen through the other.
    required.make('tw', { seed: 3 });
    console.log(JSON.stringify({
      same: required.check === named.check && required === quenlor && named.default === quenlor &&
        required.isValid === named.isValid && required.validMany === named.validMany,
      numbers: [named.makeMany('tw', 2, { seed: 3 }), required.makeMany('tw', 2, { seed: 3 })],
    }));
  `, []);
  assert.equal(loaded.same, true);
  assert.deepEqual(loaded.numbers[0], loaded.numbers[1]);
  // The engine is in the package once: quenlor.mjs holds no copy of it.
  assert.ok(readFileSync(join(installed, 'quenlor.mjs'), 'utf8').length < 2000);
});

test('the classic script defines the global quenlor where there is no Node', async () => {
  // A context with what a browser offers and nothing of Node's: no Buffer, no module, no
  // require. The engine then loads and decodes through atob and TextDecoder.
  const context = vm.createContext({
    TextEncoder, TextDecoder, WebAssembly, atob, crypto, console, Date, Promise,
  });
  const script = readFileSync(join(folder, 'node_modules', 'quenlor', 'quenlor.js'), 'utf8');
  const before = Object.keys(context);
  vm.runInContext(script, context);
  // The global quenlor is the only one the script leaves (none of its minifier's helpers), and
  // its functions keep their names, which stack traces show.
  assert.deepEqual(Object.keys(context), [...before, 'quenlor']);
  for (const name of ['check', 'checkMany', 'checkColumns', 'isValid', 'validMany', 'make', 'makeMany',
    'codePage950Length', 'toCliJson']) {
    assert.equal(context.quenlor[name].name, name);
  }
  await context.quenlor.ready;
  const texts = numbers();
  const results = context.quenlor.checkMany(texts, { today: TODAY });
  assert.deepEqual(JSON.parse(JSON.stringify(results.map(context.quenlor.toCliJson))),
    cliCheck(texts, TODAY, 'current'));
  assert.equal(context.quenlor.make('kr', { seed: 4, today: TODAY }), cliMake('kr', 1, 4, TODAY)[0]);
  assert.equal(context.quenlor.makeMany('hk', 3, { seed: 4 }).join(), cliMake('hk', 3, 4, TODAY).join());
});

test('TypeScript accepts its use from both module systems and a page\'s script, and refuses wrong calls', () => {
  const use = `
    const result = check('A123456789', { today: new Date() });
    const kind: 'tw' | 'tw-resident' | 'hk' | 'kr' | 'cn' | 'cn15' | 'cn-permanent' | null =
      result.kind;
    const rules: 'classic' | 'current' = check('A800000014', { rules: 'current' }).rules;
    const permit: true | undefined = result.permit;
    const later: unknown = result.some_later_field;
    const sentences: string[] = checkMany(['A123456789']).map((r) => r.verdict);
    const birth: string | undefined = result.birthDate;
    const valid: boolean = isValid('A123456789', { today: '2025-06-15', rules: 'current' });
    const bytes: Uint8Array = validMany(['A123456789']);
    const facts = checkMany(['A123456789'], { verdicts: false })[0];
    // @ts-expect-error without verdicts a result has no verdict to be a string
    const noVerdict: string = facts.verdict;
    const json: { [field: string]: unknown } = toCliJson(result);
    // @ts-expect-error the command line's names are not the results' names
    const snake: string = result.birth_date;
    // @ts-expect-error isValid answers a boolean
    const notNumber: number = isValid('A1');
    const number: string = make('tw', { seed: 1 });
    const numbers: string[] = makeMany('hk', 2);
    const length: number = codePage950Length('中');
    // @ts-expect-error a number is no text
    check(42);
    // @ts-expect-error there is no old mainland generator
    make('cn15');
    // @ts-expect-error rules are classic or current
    check('A1', { rules: 'today' });
    const english: string = check('A123456789', { lang: 'en', compact: true }).verdict;
    const compacted: string | undefined = check('A123456(3)', { compact: true }).number;
    const maybeValid: boolean | null = result.valid;
    const fault = result.faults[0];
    const code: 'length' | 'letter' | 'digits' | 'gender' | 'birth-date' | 'check' | 'region' |
      'nationality' | 'mark' | undefined = fault?.code;
    const country: string | undefined = result.country;
    const card: string = make('cn-permanent', { nationality: 'USA', place: '44' });
    const expected: string | undefined = fault?.code === 'check' ? fault.expected : undefined;
    const ordered: string = make('cn', { gender: 'female', born: '1990..1999', place: '11' });
    // Every option the engine reads is one that make's options type.
    const optionName: keyof MakeOptions = 'form' as MakeOption;
    const columns = checkColumns(['A123456789'], { strings: ['verdict', 'birthDate'] });
    const kinds: NumberKind[] = columns.kinds;
    const validColumn: Int8Array = columns.valid;
    const dates: Int32Array = columns.birthDate;
    const sentences2: (string | null)[] = columns.strings.verdict;
    // @ts-expect-error only the fields asked for are there
    const places: (string | null)[] = columns.strings.birthplace;
    // @ts-expect-error faults are no string field
    checkColumns(['A1'], { strings: ['faults'] });
    // @ts-expect-error a language is a tag or a list of tags
    check('A1', { lang: 42 });
    // @ts-expect-error a gender is male or female
    make('cn', { gender: 'man' });
    // @ts-expect-error a length fault has no positions
    const from: number = ({ code: 'length' } as const satisfies typeof fault).from;
    export { kind, rules, permit, later, sentences, birth, number, numbers, length, valid, bytes,
      noVerdict, json, snake, notNumber, english, compacted, maybeValid, code, expected, ordered,
      from, optionName, kinds, validColumn, dates, sentences2, places };
  `;
  writeFileSync(join(folder, 'use-import.mts'), `
    import quenlor, { check, checkMany, checkColumns, make, makeMany, codePage950Length, isValid,
      validMany, toCliJson, ready } from 'quenlor';
    import type { MakeOption, MakeOptions, NumberKind } from 'quenlor';
    await ready;
    const viaDefault: boolean = quenlor.isValid('A123456789');
    // @ts-expect-error the default export is typed: it has no such function
    quenlor.verify('A123456789');
    export { viaDefault };
    ${use}`);
  writeFileSync(join(folder, 'use-require.cts'), `
    import quenlor = require('quenlor');
    type MakeOption = quenlor.MakeOption;
    type MakeOptions = quenlor.MakeOptions;
    type NumberKind = quenlor.NumberKind;
    const { check, checkMany, checkColumns, make, makeMany, codePage950Length, isValid, validMany,
      toCliJson } = quenlor;
    ${use.replace(/export \{.*\};/, '')}`);
  // A page's classic script, which uses the global that quenlor.js defines.
  writeFileSync(join(folder, 'use-global.ts'), `
    /// <reference types="quenlor" />
    const pageValid: boolean = quenlor.isValid('A123456789');
    const pageSentence: string = quenlor.check('A123456789').verdict;
    // @ts-expect-error the global has no such function
    quenlor.verify('A123456789');
  `);
  const tsc = testDependencyPath(join('typescript', 'bin', 'tsc'));
  execFileSync(process.execPath, [tsc, '--noEmit', '--strict', '--module', 'nodenext',
    '--moduleResolution', 'nodenext', '--target', 'es2022',
    'use-import.mts', 'use-require.cts'], { cwd: folder, stdio: ['ignore', 'inherit', 'inherit'] });
  // A script, as a page's is compiled: no module system.
  execFileSync(process.execPath, [tsc, '--noEmit', '--strict', '--target', 'es2022',
    '--moduleResolution', 'node10', 'use-global.ts'],
  { cwd: folder, stdio: ['ignore', 'inherit', 'inherit'] });
});
