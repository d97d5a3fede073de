// What the package's and the page's tests share: where the build put things (ctest passes them
// in the environment), the command line as the reference, the program's version and the texts
// the page shares with the window.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

function environment(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set; run the tests through ctest in the web build`);
  return value;
}

export function setting(name) {
  const value = process.env[name] && resolve(process.env[name]);
  if (!value) throw new Error(`${name} is not set; run the tests through ctest in the web build`);
  return value;
}

// The package as the build laid it out, loaded with require.
export function builtPackage() {
  return createRequire(join(setting('QUENLOR_PACKAGE'), 'package.json'))('./quenlor.js');
}

// A module of the tests' own npm folder (puppeteer-core, typescript).
export function testDependency(name) {
  return createRequire(join(setting('QUENLOR_TEST_DEPS'), 'package.json'))(name);
}

export function testDependencyPath(relative) {
  return join(setting('QUENLOR_TEST_DEPS'), 'node_modules', relative);
}

// Runs quenlor-cli with `args` and `input` on standard input; its standard output. Exit status
// 1 (some number is not valid) is a normal outcome of check.
export function cli(args, input = '') {
  try {
    return execFileSync(setting('QUENLOR_CLI'), args, { input, maxBuffer: 1 << 28 }).toString();
  } catch (error) {
    if (error.status === 1 && error.stdout) return error.stdout.toString();
    throw error;
  }
}

// The JSON objects of `quenlor-cli check --json --today today` for each text, in order, with
// `extra` arguments (--lang, --compact) after the others.
export function cliCheck(texts, today, rules = 'classic', extra = []) {
  const input = texts.map((text) => text + '\n').join('');
  const lines = cli(['check', '--json', '--jobs', '1', '--today', today, '--rules', rules, ...extra],
    input).split('\n');
  lines.pop();
  return lines.map((line) => JSON.parse(line));
}

// The message of a quenlor-cli run that must end with status 2, after the option it names
// ("--born 1990-13: " or "--gender: "): what the option allows.
export function cliRefusal(args) {
  try {
    execFileSync(setting('QUENLOR_CLI'), args, { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    if (error.status !== 2) throw error;
    const message = error.stderr.toString().trim();
    return message.slice(message.indexOf(': ', message.indexOf('--')) + 2);
  }
  throw new Error('quenlor-cli ' + args.join(' ') + ' did not refuse');
}

// quenlor-cli make with `args`: its numbers, or null when it refused (status 2).
export function cliMakeOrRefusal(args) {
  try {
    const lines = execFileSync(setting('QUENLOR_CLI'), ['make', ...args],
      { stdio: ['ignore', 'pipe', 'pipe'] }).toString().split('\n');
    lines.pop();
    return lines;
  } catch (error) {
    if (error.status === 2) return null;
    throw error;
  }
}

export function cliMake(kind, count, seed, today, extra = []) {
  const args = ['make', '--type', kind, '--count', String(count), '--seed', String(seed), ...extra];
  const lines = cli([...args, '--today', today]).split('\n');
  lines.pop();
  return lines;
}

// The program's version as npm writes it, as the build passes it in.
export function programVersion() {
  return environment('QUENLOR_PACKAGE_VERSION');
}

// The texts and settings that the page shares with the window, from their one file, with the
// program's version and the title filled in. Under `languages` each language has all the texts
// the page shows in it: the window's language takes those at the top, its kinds as a map from
// registry name to label as the other languages give them.
export function frontEndTexts() {
  const texts = JSON.parse(readFileSync(join(here, '..', '..', 'frontends', 'texts.json'), 'utf8'));
  texts.title = texts.title.replace('{version}', () => environment('QUENLOR_VERSION'));
  const filled = (lines) => lines.map((line) => line.replace('{title}', () => texts.title));
  texts.start_text = filled(texts.start_text);
  for (const [tag, words] of Object.entries(texts.languages)) {
    if (tag === texts.language) {
      const { captions, names, buttons, cut_message, start_text } = texts;
      const kinds = Object.fromEntries(texts.kinds.map(({ kind, label }) => [kind, label]));
      Object.assign(words, { captions, names, buttons, kinds, cut_message, start_text });
    } else {
      words.start_text = filled(words.start_text);
    }
  }
  return texts;
}

// Spoilt copies of a valid number: its check character changed, a digit in the middle changed,
// a letter where a digit belongs and one character fewer.
export function spoilt(number) {
  const last = number.at(-1);
  const middle = Math.floor(number.length / 2);
  const other = (c) => (c === '0' ? '1' : c === 'A' ? 'B' : /\d/.test(c) ? '0' : 'A');
  return [
    number.slice(0, -1) + other(last),
    number.slice(0, middle) + other(number[middle]) + number.slice(middle + 1),
    number.slice(0, 2) + 'Z' + number.slice(3),
    number.slice(0, -1),
  ];
}
