// The tarball that `npm pack` made, installed into an empty folder as a user installs it, used
// from CommonJS, from an ES module, as a browser's classic script and from TypeScript.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
  for (const file of ['LICENSE', 'README.md', 'THIRD-PARTY.md', 'quenlor.js', 'quenlor.mjs']) {
    assert.ok(existsSync(join(installed, file)), file);
  }
});

test('require and import give the sentences of quenlor-cli', () => {
  const texts = numbers();
  const expected = cliCheck(texts, TODAY);
  const fromRequire = run('use.cjs', `
    const { checkMany, make, version } = require('quenlor');
    const texts = JSON.parse(process.argv[2]);
    console.log(JSON.stringify({ results: checkMany(texts, { today: '${TODAY}' }),
                                 made: make('cn', { seed: 9, today: '${TODAY}' }), version }));
  `, texts);
  const fromImport = run('use.mjs', `
    import { check, make, version, ready } from 'quenlor';
    await ready;
    const texts = JSON.parse(process.argv[2]);
    console.log(JSON.stringify({ results: texts.map((t) => check(t, { today: '${TODAY}' })),
                                 made: make('cn', { seed: 9, today: '${TODAY}' }), version }));
  `, texts);
  const made = cliMake('cn', 1, 9, TODAY)[0];
  for (const loaded of [fromRequire, fromImport]) {
    assert.deepEqual(loaded.results, expected);
    assert.equal(loaded.made, made);
    assert.equal(loaded.version, programVersion());
  }
});

test('the classic script defines the global quenlor where there is no Node', async () => {
  // A context with what a browser offers and nothing of Node's: no Buffer, no module, no
  // require. The engine then loads and decodes through atob and TextDecoder.
  const context = vm.createContext({
    TextEncoder, TextDecoder, WebAssembly, atob, crypto, console, Date, Promise,
  });
  const script = readFileSync(join(folder, 'node_modules', 'quenlor', 'quenlor.js'), 'utf8');
  vm.runInContext(script, context);
  await context.quenlor.ready;
  const texts = numbers();
  const results = context.quenlor.checkMany(texts, { today: TODAY });
  assert.deepEqual(JSON.parse(JSON.stringify(results)), cliCheck(texts, TODAY));
  assert.equal(context.quenlor.make('kr', { seed: 4 }), cliMake('kr', 1, 4, TODAY)[0]);
  assert.equal(context.quenlor.makeMany('hk', 3, { seed: 4 }).join(), cliMake('hk', 3, 4, TODAY).join());
});

test('TypeScript accepts its use from both module systems, and refuses a number for a text', () => {
  const use = `
    const result = check('A123456789', { today: new Date() });
    const kind: 'tw' | 'tw-resident' | 'hk' | 'kr' | 'cn' | 'cn15' | null = result.kind;
    const rules: 'classic' | 'current' = check('A800000014', { rules: 'current' }).rules;
    const permit: true | undefined = result.permit;
    const later: unknown = result.some_later_field;
    const sentences: string[] = checkMany(['A123456789']).map((r) => r.verdict);
    const birth: string | undefined = result.birth_date;
    const number: string = make('tw', { seed: 1 });
    const numbers: string[] = makeMany('hk', 2);
    const length: number = codePage950Length('中');
    // @ts-expect-error a number is no text
    check(42);
    // @ts-expect-error there is no old mainland generator
    make('cn15');
    // @ts-expect-error rules are classic or current
    check('A1', { rules: 'today' });
    export { kind, rules, permit, later, sentences, birth, number, numbers, length };
  `;
  writeFileSync(join(folder, 'use-import.mts'), `
    import { check, checkMany, make, makeMany, codePage950Length, ready } from 'quenlor';
    await ready;
    ${use}`);
  writeFileSync(join(folder, 'use-require.cts'), `
    import quenlor = require('quenlor');
    const { check, checkMany, make, makeMany, codePage950Length } = quenlor;
    ${use.replace(/export \{.*\};/, '')}`);
  const tsc = testDependencyPath(join('typescript', 'bin', 'tsc'));
  execFileSync(process.execPath, [tsc, '--noEmit', '--strict', '--module', 'nodenext',
    '--moduleResolution', 'nodenext', '--target', 'es2022',
    'use-import.mts', 'use-require.cts'], { cwd: folder, stdio: ['ignore', 'inherit', 'inherit'] });
});
