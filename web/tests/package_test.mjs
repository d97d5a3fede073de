// The npm package as built, against the command line: the same sentences and fields for the same
// numbers (compared under the command line's names through toCliJson), the same numbers for the
// same seed, and every argument refused before any work.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import vm from 'node:vm';

import {
  builtPackage, cliCheck, cliMake, cliMakeOrRefusal, cliRefusal, programVersion, setting, spoilt,
} from './support.mjs';

const quenlor = builtPackage();
const TODAY = '2025-06-15';
const cliJson = (results) => results.map(quenlor.toCliJson);
const KINDS = ['tw', 'hk', 'cn', 'kr'];

// Valid numbers of every kind made by the command line, each with its spoilt copies, old
// mainland numbers, and texts that are no number at all. No line breaks: the command line reads
// lines.
// Whether quenlor-cli refuses the check that `args` ask for (status 2), given one line.
function cliRefusesCheck(args) {
  try {
    execFileSync(setting('QUENLOR_CLI'), args, { input: 'A800000014\n', stdio: ['pipe', 'pipe', 'pipe'] });
  } catch (error) {
    if (error.status === 2) return true;
    if (error.status !== 1) throw error;
  }
  return false;
}

function corpus() {
  const texts = [];
  for (const kind of KINDS) {
    for (const number of cliMake(kind, 40, 11, TODAY)) texts.push(number, ...spoilt(number));
  }
  texts.push('130121491001124', '13012149100112X', '110101800101001', '130121491301124');
  texts.push('A123456789', 'a123456789', '1A2B345678', '12345678', '123456789', 'AB9876543');
  // The Korea number of a holder not yet born on TODAY, and one of a record age.
  texts.push('2512311234562', '0001011234564', '110101190801010012');
  texts.push('', 'ABC', '台北市A1234', 'Ａ１２３４５６７８９', '😀'.repeat(10), 'A1\t2"3\\4');
  texts.push('\u0000\u0001\u007f\u0085\u2028', 'X'.repeat(5000), '中'.repeat(9), '中'.repeat(5) + 'A12345678');
  texts.push('A12345678\u{E0041}9', '\uFEFFA123456789', 'A１23456789');
  return texts;
}

describe('check and checkMany', () => {
  const texts = corpus();
  const expected = cliCheck(texts, TODAY);

  test('give the command line JSON fields and sentences for every text', () => {
    assert.equal(expected.length, texts.length);
    assert.deepEqual(cliJson(quenlor.checkMany(texts, { today: TODAY, rules: 'classic' })), expected);
  });

  test("give the command line's fields by today's rules too", () => {
    const current = texts.concat(['A800000014', 'AA00000009', '0001013000008', '8001011234561',
      '810000199001010019']);
    assert.deepEqual(cliJson(quenlor.checkMany(current, { today: TODAY, rules: 'current' })),
      cliCheck(current, TODAY, 'current'));
  });

  test('check gives what checkMany gives, one text at a time', () => {
    texts.forEach((text, i) => {
      assert.deepEqual(quenlor.toCliJson(quenlor.check(text, { today: TODAY, rules: 'classic' })), expected[i],
        JSON.stringify(text));
    });
  });

  test('give the command line\'s lines in every language and with compacting', () => {
    const written = ['A123456(3)', 'a123 456 789', '110101-19900307-7777', '781030-5668081',
      'Ａ１２３４５６７８９', 'A１２３４５６（３）', '(A)123456(3)', 'A12345(6)(3)', '１２－３４'];
    const all = texts.concat(written);
    for (const rules of ['classic', 'current']) {
      for (const lang of ['zh-Hant', 'zh-Hans', 'en', 'ko']) {
        assert.deepEqual(cliJson(quenlor.checkMany(all, { today: TODAY, rules, lang })),
          cliCheck(all, TODAY, rules, ['--lang', lang]), lang);
      }
      const compacted = cliCheck(all, TODAY, rules, ['--compact', '--lang', 'en']);
      assert.deepEqual(
        cliJson(quenlor.checkMany(all, { today: TODAY, rules, compact: true, lang: 'en' })),
        compacted);
      assert.deepEqual([...quenlor.validMany(all, { today: TODAY, rules, compact: true })],
        compacted.map((line) => (line.valid ? 1 : 0)));
      all.forEach((text, i) => {
        assert.equal(quenlor.isValid(text, { today: TODAY, rules, compact: true }),
          compacted[i].valid === true, JSON.stringify(text));
      });
    }
    assert.equal(quenlor.check('A123456(3)', { compact: true }).number, 'A1234563');
    assert.equal(quenlor.check('A123456(3)').number, undefined);
    assert.throws(() => quenlor.check('A1', { lang: 'fr' }), { name: 'RangeError', message: /lang/ });
    // Tags as browsers send them, alone or as navigator.languages lists them.
    const langOf = (lang) => quenlor.check('A123456789', { lang }).lang;
    assert.equal(langOf('en-US'), 'en');
    assert.equal(langOf('zh-TW'), 'zh-Hant');
    assert.equal(langOf('zh-HK'), 'zh-Hant');
    assert.equal(langOf('zh-hant-CN'), 'zh-Hant');
    assert.equal(langOf('zh-CN'), 'zh-Hans');
    assert.equal(langOf('zh'), 'zh-Hans');
    assert.equal(langOf('ko-KR'), 'ko');
    assert.equal(langOf('ko-Kore-KR'), 'ko');
    assert.equal(langOf(['fr-FR', 'ko']), 'ko');
    assert.equal(langOf(['fr-FR', 'de', 'en-GB', 'zh-CN']), 'en');
    assert.equal(langOf(['fr-FR', 'de']), 'zh-Hant');
    assert.equal(langOf([]), 'zh-Hant');
    assert.throws(() => quenlor.check('A1', { lang: ['fr', 7] }), { name: 'TypeError', message: /lang/ });
    assert.throws(() => quenlor.check('A1', { lang: 'x'.repeat(100000) }), { name: 'RangeError', message: /lang/ });
    assert.throws(() => quenlor.check('A1', { compact: 'yes' }), { name: 'TypeError', message: /compact/ });
  });

  test('give the command line\'s lines for many numbers in turn, in every language', () => {
    // More words and pieces of sentences than the engine keeps at once, so that it forgets them
    // and starts again between calls.
    const many = [];
    for (const kind of KINDS) {
      for (const number of cliMake(kind, 3000, 23, TODAY)) many.push(number, ...spoilt(number));
    }
    for (const lang of ['zh-Hant', 'en', 'zh-Hans', 'ko', 'zh-Hant']) {
      assert.deepEqual(cliJson(quenlor.checkMany(many, { today: TODAY, rules: 'classic', lang })),
        cliCheck(many, TODAY, 'classic', ['--lang', lang]), lang);
    }
  });

  test("without Node's Buffer, the texts are decoded as with it, a leading U+FEFF kept", () => {
    // Texts whose verdicts echo them, long enough together to fill the text area past several of
    // the windows it is decoded in, and so full of U+FEFF that a window opens on one; a kept
    // piece that starts with one; and numbers of every kind between them.
    const context = vm.createContext({ TextEncoder, TextDecoder, WebAssembly, atob, crypto, Date,
      Promise });
    vm.runInContext(readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8'), context);
    const browser = context.quenlor;
    const echoed = Array.from({ length: 3000 }, (_, i) =>
      '\uFEFF'.repeat(20 + (i % 41)) + '身分' + i + (i % 7 === 0 ? texts[i % texts.length] : ''));
    const all = echoed.concat(texts, ['\uFEFFA123456789', '\uFEFF']);
    for (const options of [{ rules: 'classic' }, { rules: 'current', lang: 'en', compact: true }]) {
      const expected = quenlor.checkMany(all, { today: TODAY, ...options });
      assert.deepEqual(JSON.parse(JSON.stringify(browser.checkMany(all, { today: TODAY, ...options }))),
        expected);
      assert.deepEqual(JSON.parse(JSON.stringify(all.slice(-40).map((text) =>
        browser.check(text, { today: TODAY, ...options })))), expected.slice(-40));
    }
  });

  test("a script that does not know the engine's fields builds each result by their names",
    () => {
      // As when the engine gains a field that the script's quick build has no store for. The
      // package's script is minified: the fields it knows are found by their value, which the
      // readable source gives.
      const source = readFileSync(new URL('../package/src/core.js', import.meta.url), 'utf8');
      const known = vm.runInNewContext(source.match(/const KNOWN_KEYS = ([^;]*);/)[1]);
      const script = readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8');
      const unknowing = script.replace(known, 'later ' + known);
      assert.notEqual(unknowing, script);
      const context = vm.createContext({ TextEncoder, TextDecoder, WebAssembly, atob, crypto, Date,
        Promise, Buffer });
      vm.runInContext(unknowing, context);
      const byName = context.quenlor;
      const all = texts.concat(['A123456(3)', '130121-491001124', 'A800000014']);
      for (const [options, extra] of [[{ rules: 'current' }, []],
        [{ rules: 'classic', compact: true, lang: 'en' }, ['--compact', '--lang', 'en']]]) {
        const results = byName.checkMany(all, { today: TODAY, ...options });
        assert.deepEqual(JSON.parse(JSON.stringify(results.map(byName.toCliJson))),
          cliCheck(all, TODAY, options.rules, extra));
        assert.deepEqual(JSON.parse(JSON.stringify(all.map((text) =>
          byName.check(text, { today: TODAY, ...options })))), JSON.parse(JSON.stringify(results)));
      }
    });

  test('checkMany keeps order across its chunks', () => {
    const many = [];
    for (let i = 0; i < 10000; i++) many.push(texts[(i * 7) % texts.length]);
    const results = quenlor.checkMany(many, { today: TODAY, rules: 'classic' });
    assert.equal(results.length, many.length);
    results.forEach((result, i) =>
      assert.deepEqual(quenlor.toCliJson(result), expected[((i * 7) % texts.length)]));
  });

  test('without verdicts, the same results less the sentence', () => {
    const facts = quenlor.checkMany(texts, { today: TODAY, rules: 'classic', verdicts: false });
    const withVerdicts = quenlor.checkMany(texts, { today: TODAY, rules: 'classic', verdicts: true });
    facts.forEach((result, i) => {
      const { verdict, ...rest } = withVerdicts[i];
      assert.equal(typeof verdict, 'string');
      assert.deepStrictEqual(result, rest, JSON.stringify(texts[i]));
    });
    assert.throws(() => quenlor.checkMany(texts, { verdicts: 'no' }), TypeError);
  });

  test('isValid and validMany agree with the validity of check, by both rule sets', () => {
    const current = texts.concat(['A800000014', 'AA00000009', '0001013000008', '8001011234561',
      '810000199001010019', 'A800000015']);
    for (const rules of ['classic', 'current']) {
      const options = { today: TODAY, rules };
      const results = quenlor.checkMany(current, options);
      const valid = quenlor.validMany(current, options);
      assert.ok(valid instanceof Uint8Array);
      assert.equal(valid.length, current.length);
      current.forEach((text, i) => {
        assert.equal(valid[i], results[i].valid ? 1 : 0, JSON.stringify(text));
        assert.equal(quenlor.isValid(text, options), results[i].valid === true, JSON.stringify(text));
      });
      assert.ok(results.some((result) => result.valid) && results.some((result) => !result.valid));
    }
    // Across the chunks of a long array, by count and by size.
    const many = [];
    for (let i = 0; i < 9000; i++) many.push(texts[(i * 7) % texts.length]);
    many.splice(4000, 0, 'X'.repeat(1 << 20), 'A123456789');
    const valid = quenlor.validMany(many, { today: TODAY, rules: 'classic' });
    quenlor.checkMany(many, { today: TODAY, rules: 'classic', verdicts: false }).forEach((result, i) => {
      assert.equal(valid[i], result.valid ? 1 : 0, String(i));
    });
    assert.deepEqual(quenlor.validMany([]), new Uint8Array(0));
    assert.equal(quenlor.isValid('A123456789'), true);
  });

  test('results are plain objects with camelCase names, and toCliJson gives the command line\'s',
    () => {
      const result = quenlor.check('110101198002291248', { today: TODAY, rules: 'classic' });
      assert.equal(Object.getPrototypeOf(result), Object.prototype);
      assert.deepEqual(Object.keys(result),
        ['input', 'kind', 'valid', 'rules', 'lang', 'verdict', 'gender', 'birthDate', 'birthplace',
          'faults']);
      assert.deepStrictEqual({ ...result }, result);
      assert.deepStrictEqual(JSON.parse(JSON.stringify(result)), result);
      assert.deepEqual(Object.keys(quenlor.toCliJson(result)),
        ['input', 'kind', 'valid', 'rules', 'lang', 'verdict', 'gender', 'birth_date', 'birthplace',
          'faults']);
      assert.equal(quenlor.check('A123456780').expectedCheck, '9');
      assert.equal(quenlor.check('8001011234561', { rules: 'current' }).checkDigit, 'absent-or-wrong');
      assert.equal(quenlor.default, quenlor);
      assert.throws(() => quenlor.toCliJson(null), TypeError);
    });

  test('results that show the fields of each kind', () => {
    const cases = [
      {
        text: 'A123456789',
        result: {
          input: 'A123456789', kind: 'tw', valid: true, rules: 'classic', lang: 'zh-Hant',
          verdict: '「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。',
          gender: 'male', birthplace: '台北市', faults: [],
        },
      },
      {
        text: 'A123456780',
        result: {
          input: 'A123456780', kind: 'tw', valid: false, rules: 'classic', lang: 'zh-Hant',
          verdict: '最後一碼檢查碼應該是(9)，才是正確的台灣身分證字號。', expectedCheck: '9',
          faults: [{ code: 'check', from: 10, to: 10, expected: '9' }],
        },
      },
      {
        text: '130121491001124',
        result: {
          input: '130121491001124', kind: 'cn15', valid: true, rules: 'classic', lang: 'zh-Hant',
          verdict: '「130121491001124」是一位於「西元 1949 年 10 月 1 日」出生在「河北省井陘縣」' +
            '的中國「女性」舊身分證字號，目前應升碼為「130121194910011249」。',
          gender: 'female', birthDate: '1949-10-01', birthplace: '河北省井陘縣',
          upgraded: '130121194910011249', faults: [],
        },
      },
      {
        text: 'ABC',
        result: {
          input: 'ABC', kind: null, valid: false, rules: 'classic', lang: 'zh-Hant',
          verdict: '您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入....',
          faults: [{ code: 'length' }],
        },
      },
      {
        text: '',
        result: {
          input: '', kind: null, valid: null, rules: 'classic', lang: 'zh-Hant', verdict: '',
          faults: [],
        },
      },
      {
        text: 'B1234567890',
        result: {
          input: 'B1234567890', kind: null, valid: false, rules: 'classic', lang: 'en',
          verdict: '“B1234567890” is not an identity card number of a supported kind (Taiwan 10 ' +
            'characters, Hong Kong 8 or 9, Korea 13, mainland China 15 or 18).',
          faults: [{ code: 'length' }],
        },
        options: { lang: 'en' },
      },
    ];
    for (const { text, result, options } of cases) {
      assert.deepEqual(quenlor.check(text, { today: TODAY, rules: 'classic', ...options }), result, text);
    }
  });

  test('today\'s rules on request, with the fields they add', () => {
    const resident = quenlor.check('A800000014', { today: TODAY, rules: 'current' });
    assert.deepEqual(resident, {
      input: 'A800000014', kind: 'tw-resident', valid: true, rules: 'current',
      verdict: '「A800000014」是居留地在「台北市」的「男性」「外國人或無國籍人士」台灣外來人口統一證號。',
      gender: 'male', area: '台北市', form: '2021', category: 'foreign-or-stateless',
      lang: 'zh-Hant', faults: [],
    });
    const [classic, current] = ['classic', 'current'].map(
      (rules) => quenlor.checkMany(['810000199001010019'], { today: TODAY, rules })[0]);
    assert.equal(classic.rules, 'classic');
    assert.equal(classic.permit, undefined);
    assert.equal(current.permit, true);
    assert.equal(current.verdict,
      '「810000199001010019」是一位於「西元 1990 年 1 月 1 日」出生的「香港居民」的中國「男性」港澳台居民居住證號碼。');
    assert.throws(() => quenlor.check('A1', { rules: 'today' }), RangeError);
  });

  test('tag characters count as nothing by the classic rules, and as a fault by today\'s', () => {
    const tagged = ['A123\u{E0041}456789', '\u{E0001}A123456789\u{E007F}'];
    for (const compact of [false, true]) {
      const classic = { today: TODAY, rules: 'classic', compact };
      const current = { today: TODAY, rules: 'current', compact };
      assert.deepEqual([...quenlor.validMany(tagged, classic)], [1, 1]);
      assert.deepEqual([...quenlor.validMany(tagged, current)], [0, 0]);
      for (const text of tagged) {
        assert.equal(quenlor.isValid(text, classic), true);
        assert.equal(quenlor.isValid(text, current), false);
        assert.equal(quenlor.check(text, classic).verdict, quenlor.check('A123456789', classic).verdict);
        assert.deepEqual(quenlor.check(text, current).faults, [{ code: 'length' }]);
      }
      assert.deepEqual(quenlor.check('A123\u{E0041}45678', current).faults,
        [{ code: 'digits', from: 3, to: 9 }]);
    }
  });

  test('texts that UTF-8 cannot carry as they are, and line breaks', () => {
    // A lone surrogate is U+FFFD, as TextEncoder writes it; a pair split between two texts of
    // checkMany stays split.
    const [lone, high, low] = quenlor.checkMany(['A1\uD800', 'AB\uD83D', '\uDE00CD'], { today: TODAY, rules: 'classic' });
    assert.equal(lone.input, 'A1\uFFFD');
    assert.equal(high.input, 'AB\uFFFD');
    assert.equal(low.input, '\uFFFDCD');
    const broken = quenlor.check('A1\nB\r', { today: TODAY, rules: 'classic' });
    assert.equal(broken.input, 'A1\nB\r');
    assert.equal(broken.verdict, '您輸入的「A1\uFFFDB\uFFFD」是錯誤或程式不支援的的身分證字號！請重新輸入....');
  });

  test('today decides what is not yet born, as a Date or as a day', () => {
    const korea = '2512311234562';
    const before = quenlor.check(korea, { today: '2025-12-30', rules: 'classic' });
    const onTheDay = quenlor.check(korea, { today: new Date(2025, 11, 31), rules: 'classic' });
    assert.match(before.verdict, /\(尚未出生\)/);
    assert.doesNotMatch(onTheDay.verdict, /尚未出生/);
    assert.deepEqual(quenlor.check(korea, { today: '2025-12-31', rules: 'classic' }), onTheDay);
  });

  test('refuse what is not a text, and days that do not exist', () => {
    assert.throws(() => quenlor.check(42), TypeError);
    assert.throws(() => quenlor.checkMany(['A123456789', null]), /index 1/);
    assert.throws(() => quenlor.checkMany('A123456789'), TypeError);
    for (const today of ['2025-02-29', '2025-13-01', '25-01-01', 'today', new Date(NaN), 20250101]) {
      assert.throws(() => quenlor.check('A123456789', { today }), RangeError, String(today));
    }
    assert.deepEqual(quenlor.checkMany([]), []);
  });
});

describe('checkColumns', () => {
  const texts = corpus().concat(['A800000014', '810000199001010019', 'A123456(3)', '１２－３４']);
  const listed = (list, value) => (value === undefined ? -1 : list.indexOf(value));

  test("hold in its columns what check's results hold, by both rule sets and compacted", () => {
    for (const options of [{}, { rules: 'current' }, { compact: true }]) {
      const results = quenlor.checkMany(texts, { today: TODAY, ...options });
      const columns = quenlor.checkColumns(texts, { today: TODAY, ...options });
      assert.equal(columns.count, texts.length);
      results.forEach((result, i) => {
        const first = result.faults[0];
        const row = {
          kind: listed(columns.kinds, result.kind ?? undefined),
          valid: result.valid === null ? -1 : result.valid ? 1 : 0,
          gender: listed(columns.genders, result.gender),
          birthDate: result.birthDate ? Number(result.birthDate.replaceAll('-', '')) : 0,
          faultCode: listed(columns.faultCodes, first?.code),
          faultFrom: first?.from ?? 0,
          faultTo: first?.to ?? 0,
          regionCode: result.valid && /^cn/.test(result.kind) ?
            Number((result.number ?? result.input).slice(0, 6)) : -1,
        };
        const got = Object.fromEntries(Object.keys(row).map((name) => [name, columns[name][i]]));
        assert.deepEqual(got, row, JSON.stringify(texts[i]) + ' ' + JSON.stringify(options));
      });
      assert.deepEqual(columns.strings, {});
    }
  });

  test('give the fields asked for as strings, null where a result has none', () => {
    const strings = ['verdict', 'birthplace', 'birthDate', 'upgraded', 'number'];
    const options = { today: TODAY, lang: 'en', compact: true };
    const columns = quenlor.checkColumns(texts, { ...options, strings });
    const results = quenlor.checkMany(texts, options);
    for (const name of strings) {
      assert.deepEqual(columns.strings[name], results.map((result) => result[name] ?? null), name);
    }
    assert.ok(columns.kind instanceof Int8Array && columns.birthDate instanceof Int32Array);
  });

  test('across the chunks of a long array, and for none', () => {
    const many = [];
    for (let i = 0; i < 9000; i++) many.push(texts[(i * 5) % texts.length]);
    many.splice(5000, 0, 'X'.repeat(1 << 20));
    const columns = quenlor.checkColumns(many, { today: TODAY, rules: 'classic' });
    assert.deepEqual([...columns.valid],
      quenlor.checkMany(many, { today: TODAY, rules: 'classic', verdicts: false })
        .map((result) => (result.valid === null ? -1 : result.valid ? 1 : 0)));
    const none = quenlor.checkColumns([]);
    assert.equal(none.count, 0);
    assert.deepEqual(none.kinds, ['tw', 'tw-resident', 'hk', 'kr', 'cn', 'cn15', 'cn-permanent']);
  });

  test('refuse what they cannot give', () => {
    const refused = [
      [['A1'], { strings: 'verdict' }, TypeError],
      [['A1'], { strings: ['faults'] }, RangeError],
      [['A1'], { strings: ['sentence'] }, RangeError],
      [['A1'], { strings: [Symbol('verdict')] }, TypeError],
      [['A1', 2], {}, TypeError],
      ['A1', {}, TypeError],
      [['A1'], { rules: 'today' }, RangeError],
    ];
    for (const [texts, options, error] of refused) {
      assert.throws(() => quenlor.checkColumns(texts, options), error, JSON.stringify(options));
    }
  });
});

describe('without a day given', () => {
  // The package in a context whose clock stands at noon on `day`: the day it judges against
  // when none is given.
  function packageOn(day) {
    const [year, month, date] = day.split('-').map(Number);
    const fixed = new Date(year, month - 1, date, 12).getTime();
    class FixedDate extends Date {
      constructor(...args) {
        if (args.length === 0) super(fixed);
        else super(...args);
      }
      static now() {
        return fixed;
      }
    }
    const context = vm.createContext({
      TextEncoder, TextDecoder, WebAssembly, atob, crypto, console, Promise, Buffer, Date: FixedDate,
    });
    vm.runInContext(readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8'), context);
    return context.quenlor;
  }

  test("judge every text against the clock's day, whatever its kind", () => {
    // Days on which a birth date is not yet, and a resident certificate's form is not yet or no
    // longer, issued.
    // The same written to be compacted first, and an identity card's number of the same length,
    // whose judgement never reads the day.
    const texts = corpus().concat(['A800000014', 'AA00000009', 'A880000012', '2512311234562',
      '110101202512310014', '0001013000008', 'a 8000-00014', 'A123456789', '251231-1234562']);
    for (const day of ['2020-06-15', '2025-12-30', '2032-01-01']) {
      const onDay = packageOn(day);
      for (const rules of ['classic', 'current']) {
        const expected = quenlor.checkMany(texts, { today: day, rules });
        const alone = texts.map((text) => onDay.check(text, { rules }));
        assert.deepEqual(JSON.parse(JSON.stringify(alone)), expected, day + ' ' + rules);
        assert.deepEqual(JSON.parse(JSON.stringify(texts.map((text) =>
          onDay.check(text, { rules, compact: true })))),
        quenlor.checkMany(texts, { today: day, rules, compact: true }), day + ' ' + rules);
        assert.deepEqual(JSON.parse(JSON.stringify(onDay.checkMany(texts, { rules }))), expected);
        assert.deepEqual(texts.map((text) => onDay.isValid(text, { rules })),
          expected.map((result) => result.valid === true));
        assert.deepEqual([...onDay.checkColumns(texts, { rules }).valid],
          [...quenlor.checkColumns(texts, { today: day, rules }).valid]);
      }
      assert.equal(onDay.make('kr', { seed: 3 }), quenlor.make('kr', { seed: 3, today: day }));
    }
  });
});

describe('make and makeMany', () => {
  test('give the numbers of quenlor-cli make for the same seed', () => {
    for (const kind of KINDS) {
      for (const seed of [0, 7, 4294967295]) {
        const numbers = cliMake(kind, 5000, seed, TODAY);
        assert.deepEqual(quenlor.makeMany(kind, 5000, { seed, today: TODAY }), numbers, kind);
        assert.equal(quenlor.make(kind, { seed, today: TODAY }), numbers[0]);
      }
    }
  });

  test("give the numbers of quenlor-cli make --rules current for the same seed", () => {
    const made = [
      ['tw-resident', {}, []],
      ['tw-resident', { form: 'legacy' }, ['--form', 'legacy']],
      ['kr', {}, []],
      ['cn-permanent', {}, []],
    ];
    for (const [kind, extra, args] of made) {
      const numbers = cliMake(kind, 3000, 5, TODAY, ['--rules', 'current', ...args]);
      assert.deepEqual(
        quenlor.makeMany(kind, 3000, { seed: 5, today: TODAY, rules: 'current', ...extra }),
        numbers, kind);
      // And the same facts for them as the command line's JSON.
      assert.deepEqual(cliJson(quenlor.checkMany(numbers, { today: TODAY, rules: 'current' })),
        cliCheck(numbers, TODAY, 'current'));
    }
  });

  test('made to order, the numbers of quenlor-cli make with the same options and seed', () => {
    const orders = [
      ['tw', { gender: 'female', place: 'Z' }],
      ['cn', { gender: 'male', born: '1990-03-07', place: '110101' }],
      ['cn', { born: '1950..1960', place: '44' }],
      ['cn', { born: 1975, place: '3101' }],
      ['kr', { gender: 'female', born: '1960' }],
      ['kr', { rules: 'current', gender: 'female', born: '1890-01-01..1899-12-31' }],
      ['tw-resident', { rules: 'current', category: 'mainland', gender: 'male' }],
      ['tw-resident', { rules: 'current', form: 'legacy', place: 'K' }],
      ['kr', { rules: 'current', born: '2000-02-29' }],
      ['cn-permanent', { nationality: 'usa', gender: 'female', place: '44' }],
      ['cn-permanent', { nationality: '004', born: '1990..1999' }],
    ];
    for (const [kind, options] of orders) {
      const args = [];
      for (const [name, value] of Object.entries(options)) args.push('--' + name, String(value));
      const numbers = cliMake(kind, 2000, 17, TODAY, args);
      assert.deepEqual(quenlor.makeMany(kind, 2000, { seed: 17, today: TODAY, ...options }), numbers,
        JSON.stringify(options));
    }
  });

  test('refuse an impossible order with a RangeError that says what the option allows, as the ' +
    'command line does', () => {
    const refused = [
      ['hk', { gender: 'male' }],
      ['cn', { gender: 'man' }],
      ['cn', { born: '1990-13' }],
      ['cn', { born: '2030' }],
      ['cn', { born: '1990..1980' }],
      ['cn', { place: '99' }],
      ['cn', { place: 'A' }],
      ['tw', { place: '1' }],
      ['tw', { born: '1990' }],
      ['tw', { category: 'mainland' }],
      ['tw-resident', { rules: 'current', form: 'legacy', category: 'mainland' }],
      ['tw-resident', { form: 'old' }],
      ['kr', { born: '1700' }],
      ['kr', { today: '2020-01-01', born: '2021' }],
      ['cn-permanent', { nationality: '841' }],
      ['cn-permanent', { place: '71' }],
      ['cn-permanent', { today: '2023-11-30' }],
      ['cn', { nationality: 'USA' }],
      ['cn-permanent', { rules: 'classic' }],
      // An empty text is a value the engine does not take, never the option left out.
      ['hk', { gender: '' }],
      ['cn', { place: '', born: '' }],
      ['cn', { place: '' }],
      ['tw', { place: '' }],
      ['tw-resident', { rules: 'current', category: '' }],
      ['tw-resident', { rules: 'current', form: '' }],
    ];
    for (const [kind, options] of refused) {
      const args = ['make', '--type', kind, '--today', options.today ?? TODAY];
      for (const [name, value] of Object.entries(options)) {
        if (name !== 'today') args.push('--' + name, String(value));
      }
      const message = cliRefusal(args);
      assert.throws(() => quenlor.make(kind, { today: TODAY, ...options }),
        (error) => error instanceof RangeError && error.message.endsWith(': ' + message),
        JSON.stringify(options));
    }
    for (const value of [Symbol('x'), {}, 19900307]) {
      assert.throws(() => quenlor.make('cn', { gender: value }), { name: 'TypeError', message: /gender/ });
    }
    assert.throws(() => quenlor.make('cn', { place: '11\n' }), { name: 'RangeError', message: /place/ });
    assert.throws(() => quenlor.make('hk', { gender: '' }),
      { name: 'RangeError', message: 'quenlor: gender "": male or female' });
  });

  test('on every day, either the refusal of the command line or its numbers, which pass their ' +
    'own check', () => {
    const kinds = [['tw', {}], ['hk', {}], ['cn', {}], ['kr', {}], ['tw-resident', {}],
      ['tw-resident', { form: 'legacy' }]];
    const edges = ['0001-01-01', '0105-12-31', '0106-01-01', '0184-12-31', '1805-12-31',
      '1806-01-01', '2000-02-29', '2021-01-01', '2021-01-02', '2031-12-31', '2032-01-01',
      '2184-12-31', '2185-01-01', '9999-12-31'];
    for (const rules of ['classic', 'current']) {
      for (const [kind, extra] of kinds) {
        for (const today of edges) {
          const args = ['--type', kind, '--rules', rules, '--today', today, '--seed', '3',
            '--count', '50', ...Object.entries(extra).flatMap(([k, v]) => ['--' + k, v])];
          const expected = cliMakeOrRefusal(args);
          const options = { today, rules, seed: 3, ...extra };
          const where = `${kind} ${JSON.stringify(extra)} ${rules} ${today}`;
          if (expected === null) {
            assert.throws(() => quenlor.makeMany(kind, 50, options), RangeError, where);
          } else {
            assert.deepEqual(quenlor.makeMany(kind, 50, options), expected, where);
          }
        }
        // Days across the calendar, in the package alone.
        for (let year = 1; year <= 9999; year += 13) {
          const today = `${String(year).padStart(4, '0')}-${String(1 + (year % 12)).padStart(2, '0')}-28`;
          let numbers;
          try {
            numbers = quenlor.makeMany(kind, 5, { today, rules, ...extra });
          } catch (error) {
            assert.ok(error instanceof RangeError, `${kind} ${rules} ${today}: ${error}`);
            continue;
          }
          for (const valid of quenlor.validMany(numbers, { today, rules })) {
            assert.equal(valid, 1, `${kind} ${JSON.stringify(extra)} ${rules} ${today}: ${numbers}`);
          }
        }
      }
    }
  });

  test('without a seed, numbers that pass their own verdicts and differ from call to call', () => {
    for (const kind of KINDS) {
      const numbers = quenlor.makeMany(kind, 200);
      for (const result of quenlor.checkMany(numbers)) assert.ok(result.valid, result.verdict);
      assert.ok(new Set(numbers).size > 190, kind);
      // After a seeded call the next unseeded number is not the seeded sequence's next one.
      const [, second] = quenlor.makeMany(kind, 2, { seed: 1 });
      quenlor.make(kind, { seed: 1 });
      assert.notEqual(quenlor.make(kind), second);
    }
  });

  test("by today's rules, resident certificates of both forms and Korean numbers of every century",
    () => {
      const current = { rules: 'current' };
      const made = [
        ['tw-resident', {}, 'tw-resident', '2021'],
        ['tw-resident', { form: 'legacy' }, 'tw-resident', 'legacy'],
        ['kr', {}, 'kr', undefined],
      ];
      for (const [kind, extra, expectedKind, form] of made) {
        const numbers = quenlor.makeMany(kind, 2000, { ...current, ...extra, seed: 9 });
        for (const result of quenlor.checkMany(numbers, current)) {
          assert.ok(result.valid, result.verdict);
          assert.equal(result.kind, expectedKind);
          assert.equal(result.form, form);
        }
      }
      // Korean numbers by today's rules carry seventh digits 3 to 8 too, and their check digits.
      const sevenths = new Set(quenlor.makeMany('kr', 2000, { ...current, seed: 9, today: '2026-12-22' })
        .map((number) => number[6]));
      assert.deepEqual([...sevenths].sort().join(''), '12345678');
      // Today's rules are the default; the classic ones make no resident certificate.
      assert.equal(quenlor.isValid(quenlor.make('tw-resident', { today: TODAY }), { today: TODAY }), true);
      assert.throws(() => quenlor.make('tw-resident', { rules: 'classic' }), RangeError);
      assert.throws(() => quenlor.make('tw-resident', { ...current, form: 'old' }), RangeError);
      assert.throws(() => quenlor.make('tw', { form: 'legacy' }), RangeError);
    });

  test('mainland years of birth are counted back from today', () => {
    const years = quenlor.makeMany('cn', 2000, { seed: 3, today: '2030-01-01' })
      .map((number) => Number(number.slice(6, 10)));
    assert.equal(Math.min(...years) >= 1945 && Math.max(...years) <= 2024, true);
  });

  test('refuse kinds, counts and seeds they do not know', () => {
    assert.throws(() => quenlor.make('cn15'), RangeError);
    assert.throws(() => quenlor.make('toString'), RangeError);
    assert.throws(() => quenlor.makeMany('tw', -1), RangeError);
    for (const seed of [-1, 2 ** 32, 1.5, '7']) {
      assert.throws(() => quenlor.make('tw', { seed }), RangeError, String(seed));
    }
    assert.deepEqual(quenlor.makeMany('tw', 0), []);
  });
});

describe('arguments are checked before any work', () => {
  const nullPrototype = Object.create(null);
  const calls = {
    check: (options) => quenlor.check('A123456789', options),
    checkMany: (options) => quenlor.checkMany(['A123456789'], options),
    isValid: (options) => quenlor.isValid('A123456789', options),
    validMany: (options) => quenlor.validMany(['A123456789'], options),
    makeMany: (options) => quenlor.makeMany('tw', 2, options),
  };

  test('an option given as null is taken as left out, every option alike', () => {
    const options = ['today', 'rules', 'lang', 'compact', 'verdicts', 'seed', 'form', 'gender',
      'born', 'place', 'category'];
    const given = Object.fromEntries(options.map((option) => [option, null]));
    const day = { today: TODAY };
    for (const name of ['check', 'checkMany', 'isValid', 'validMany']) {
      for (const option of options) {
        assert.deepEqual(calls[name]({ ...day, [option]: null }), calls[name](day), `${name} ${option}`);
      }
    }
    assert.deepEqual(quenlor.checkMany(['A123456789'], { ...given, ...day }), quenlor.checkMany(['A123456789'], day));
    for (const option of options) {
      const numbers = quenlor.makeMany('cn', 2, { ...day, [option]: null });
      assert.deepEqual(quenlor.validMany(numbers, day), Uint8Array.of(1, 1), option);
    }
    assert.deepEqual(quenlor.makeMany('cn', 3, { ...given, ...day, seed: 7 }),
      quenlor.makeMany('cn', 3, { ...day, seed: 7 }));
  });

  test('a today that is no Date though it inherits from one is a TypeError that names today', () => {
    const fakes = [Object.create(Date.prototype), Object.create(new Date(2025, 5, 1))];
    for (const [name, call] of Object.entries(calls)) {
      for (const today of fakes) {
        assert.throws(() => call({ today }),
          { name: 'TypeError', message: /^quenlor: today must be a Date/ }, name);
      }
      // A Date of another realm is a Date; a subclass's own methods do not change its day.
      const other = vm.runInNewContext('new Date(2025, 5, 15)');
      class Shifted extends Date { getFullYear() { return 1; } }
      const shifted = new Shifted(2025, 5, 15);
      assert.deepEqual(call({ today: other, seed: 3 }), call({ today: TODAY, seed: 3 }), name);
      assert.deepEqual(call({ today: shifted, seed: 3 }), call({ today: TODAY, seed: 3 }), name);
    }
  });

  test('a today Date outside the years 1 to 9999 is a RangeError, like the string form', () => {
    const outside = [new Date(8.64e15), new Date(-8.64e15), new Date(10000, 0, 1),
      new Date(new Date(1, 0, 1).setFullYear(0))];
    for (const [name, call] of Object.entries(calls)) {
      for (const today of outside) {
        assert.throws(() => call({ today }), { name: 'RangeError', message: /today/ }, name);
      }
      assert.throws(() => call({ today: '0000-12-31' }), RangeError, name);
      assert.doesNotThrow(() => call({ today: new Date(9999, 11, 31) }), name);
      assert.doesNotThrow(() => call({ today: '0001-01-01' }), name);
    }
  });

  test('a Symbol or an object without a prototype is a TypeError that names the option', () => {
    for (const value of [Symbol('day'), nullPrototype]) {
      for (const [name, call] of Object.entries(calls)) {
        for (const option of ['today', 'rules']) {
          assert.throws(() => call({ [option]: value }),
            { name: 'TypeError', message: new RegExp('quenlor: ' + option + ' must be') }, name);
        }
      }
      assert.throws(() => quenlor.make(value), { name: 'TypeError', message: /kind must be/ });
      assert.throws(() => quenlor.makeMany(value, 1), { name: 'TypeError', message: /kind/ });
      assert.throws(() => quenlor.make('tw-resident', { rules: 'current', form: value }),
        { name: 'TypeError', message: /form must be/ });
      assert.throws(() => quenlor.make('tw', { seed: value }), { name: 'RangeError', message: /seed/ });
      assert.throws(() => quenlor.check(value), TypeError);
    }
    // Other values of the wrong kind stay RangeErrors, as before.
    assert.throws(() => quenlor.check('A1', { rules: 7 }), RangeError);
    assert.throws(() => quenlor.make('xx'), RangeError);
  });

  test('a count above the limit of makeMany is a RangeError, before anything is made', () => {
    for (const count of [1e300, 10000001, Infinity, 2 ** 53]) {
      assert.throws(() => quenlor.makeMany('tw', count), { name: 'RangeError', message: /10000000/ });
    }
    assert.equal(quenlor.makeMany('tw', 3).length, 3);
  });

  test('any string is checked, however long; batches are cut by size as well as by count', () => {
    const long = quenlor.check('A'.repeat(3e8), { today: TODAY });
    assert.equal(long.kind, null);
    assert.equal(long.input.length, 3e8);
    const short = quenlor.check('AAA', { today: TODAY }).verdict;
    assert.equal(long.verdict.length, 3e8 - 3 + short.length);
    assert.ok(long.verdict.startsWith(short.slice(0, short.indexOf('AAA')) + 'AAAA'));
    assert.equal(quenlor.isValid('A'.repeat(3e8)), false);
    const megabytes = Array.from({ length: 300 }, (_, i) => String.fromCharCode(65 + (i % 26)).repeat(1 << 20));
    megabytes.push('A123456789');
    const results = quenlor.checkMany(megabytes, { today: TODAY });
    assert.equal(results.length, 301);
    assert.equal(results[299].input, megabytes[299]);
    assert.equal(results[299].verdict.length, (1 << 20) - 3 + short.length);
    assert.equal(results[300].valid, true);
    assert.deepEqual([...quenlor.validMany(megabytes)].slice(-2), [0, 1]);
  });

  test('a text whose verdict cannot be a JavaScript string is a RangeError that says so', () => {
    const tooLong = 'A'.repeat(536870880);
    assert.throws(() => quenlor.check(tooLong), { name: 'RangeError', message: /longest string/ });
    assert.throws(() => quenlor.checkMany(['A123456789', tooLong]), { name: 'RangeError', message: /longest string/ });
    // The longest text has a result, its verdict as long as a string can be; in English, whose
    // sentence is longer, the longest text is shorter, and a text between the two is refused.
    const longest = quenlor.check(tooLong.slice(0, 536870856), { today: TODAY });
    assert.equal(longest.verdict.length, 536870888);
    assert.throws(() => quenlor.check(tooLong.slice(0, 536870856), { lang: 'en' }),
      { name: 'RangeError', message: /the longest text is \d+ characters/ });
    const english = quenlor.check('A'.repeat(400), { lang: 'en' }).verdict.length - 400;
    assert.equal(quenlor.check(tooLong.slice(0, 536870888 - english), { lang: 'en' }).verdict.length,
      536870888);
  });

  test('long texts compacted, or of characters that take more than a byte, give their results', () => {
    // The number is the text as given (a long text is not compacted) beside a verdict that echoes
    // it: together longer than one string, and in UTF-16 more than one area of the engine's memory.
    const long = quenlor.check('A'.repeat(3e8), { today: TODAY, compact: true });
    assert.equal(long.number, long.input);
    assert.equal(long.verdict.length, 3e8 + 32);
    assert.deepEqual(long.faults, [{ code: 'length' }]);
    const chinese = '中'.repeat(2e8);
    const result = quenlor.check(chinese, { today: TODAY, compact: true, lang: 'en' });
    assert.equal(result.number.length, 2e8);
    assert.ok(result.verdict.includes('中中中'));
    // A number's length in code page 950 among thousands of tag characters is no number: its
    // verdict echoes all of it.
    const tagged = 'A123' + '\u{E0041}'.repeat(20000) + '456789';
    const verdict = quenlor.check(tagged, { today: TODAY }).verdict;
    assert.ok(verdict.includes(tagged), verdict.slice(0, 40));
    assert.equal(quenlor.isValid(tagged), false);
  });

  test('an array element is read exactly once, before any call into the engine', () => {
    const reads = [];
    const texts = ['A123456789', 'x', 'A123456780'];
    Object.defineProperty(texts, 1, {
      get() {
        reads.push(quenlor.check('B123456780').verdict);  // the package, from inside a call to it
        return reads.length === 1 ? 'A12' : 'A123456789';  // a different text every time
      },
    });
    for (const [name, call] of [['checkMany', quenlor.checkMany], ['validMany', quenlor.validMany]]) {
      reads.length = 0;
      const results = call(texts, { today: TODAY });
      assert.equal(reads.length, 1, name);
      if (name === 'checkMany') {
        assert.deepEqual(results.map((result) => result.input), ['A123456789', 'A12', 'A123456780']);
        assert.equal(results[0].valid, true);
        assert.equal(results[1].verdict,
          quenlor.check('A12', { today: TODAY }).verdict);
        assert.equal(results[2].expectedCheck, '9');
      } else {
        assert.deepEqual([...results], [1, 0, 0]);
      }
    }
    // An option's getter that calls the package leaves the call's own options as they were read.
    const options = {
      today: '2025-12-30',
      get rules() {
        quenlor.check('A800000014', { today: '2000-01-01', rules: 'current' });
        return 'classic';
      },
      get verdicts() {
        quenlor.validMany(['A1'], { today: '2030-01-01', rules: 'current' });
        return true;
      },
    };
    const [korea] = quenlor.checkMany(['2512311234562'], options);
    assert.equal(korea.rules, 'classic');
    assert.match(korea.verdict, /\(尚未出生\)/);
  });

  test('where only asynchronous compiling is allowed, the engine is ready once `ready` settles',
    async () => {
      // Chromium's main thread refuses to compile a module above a size synchronously; here the
      // engine's alone (4 KB, as Chromium once did) or every module (0).
      for (const largest of [4096, 0]) {
        const Module = function (bytes) {
          if (bytes.byteLength > largest) throw new RangeError('WebAssembly.Compile is disallowed on the main thread');
          return new WebAssembly.Module(bytes);
        };
        const limited = { ...WebAssembly, Module, Instance: WebAssembly.Instance,
          instantiate: WebAssembly.instantiate.bind(WebAssembly) };
        const context = vm.createContext({
          TextEncoder, TextDecoder, WebAssembly: limited, atob, crypto, Date, Promise,
        });
        vm.runInContext(readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8'), context);
        const loading = context.quenlor;
        assert.throws(() => loading.check('A123456789'), /the engine is still loading/);
        await loading.ready;
        const texts = ['A123456789', '110101198001010014', 'ABC'];
        assert.deepEqual(JSON.parse(JSON.stringify(loading.checkMany(texts, { today: TODAY })
          .map(loading.toCliJson))), cliCheck(texts, TODAY, 'current'), `largest ${largest}`);
      }
    });

  test('where WebAssembly may not run, every call says that the engine could not start, and why',
    async () => {
      // A Content-Security-Policy without 'wasm-unsafe-eval' makes compiling throw, as here.
      const refused = () => {
        throw new WebAssembly.CompileError("Refused to compile or instantiate WebAssembly module because 'unsafe-eval' is not an allowed source");
      };
      const blocked = {
        Module: refused, Instance: refused, instantiate: async () => refused(),
        CompileError: WebAssembly.CompileError,
      };
      const context = vm.createContext({
        TextEncoder, TextDecoder, WebAssembly: blocked, atob, crypto, Date, Promise,
      });
      const script = readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8');
      vm.runInContext(script, context);
      const blockedQuenlor = context.quenlor;
      await assert.rejects(blockedQuenlor.ready, /the engine could not start: Refused to compile/);
      for (const call of [() => blockedQuenlor.check('A123456789'), () => blockedQuenlor.isValid('A1'),
        () => blockedQuenlor.make('tw'), () => blockedQuenlor.codePage950Length('中')]) {
        assert.throws(call, /quenlor: the engine could not start: Refused to compile/);
      }
    });
});

describe('the package', () => {
  test('has the program version, the MIT licence and its LICENSE file', () => {
    const manifest = JSON.parse(readFileSync(join(setting('QUENLOR_PACKAGE'), 'package.json'), 'utf8'));
    assert.equal(manifest.version, programVersion());
    assert.equal(quenlor.version, programVersion());
    assert.equal(manifest.license, 'MIT');
    assert.match(readFileSync(join(setting('QUENLOR_PACKAGE'), 'LICENSE'), 'utf8'), /^MIT License/);
  });

  test('is ready on loading in Node', async () => {
    await quenlor.ready;
    assert.equal(quenlor.check('A123456789').valid, true);
  });

  test("converts to code page 950 as the command line does, with the platform's Big5 decoder, a different one or none", () => {
    // Every character of the Basic Multilingual Plane but the surrogates, after the first eight
    // characters of a Taiwan number: by the classic rules judged by its Big5 bytes.
    const texts = [];
    for (let point = 0x80; point <= 0xffff; point++) {
      if (point < 0xd800 || point > 0xdfff) texts.push('A1234567' + String.fromCharCode(point));
    }
    const expected = cliCheck(texts, TODAY);
    // Node's own decoder; one that decodes one code to another character (as browsers' Big5 of
    // Hong Kong does for many); and none, as in Node built with small-icu.
    class Different extends TextDecoder {
      decode(input, options) {
        return super.decode(input, options).replace('\u4e00', '\u4e01');
      }
    }
    class WithoutBig5 extends TextDecoder {
      constructor(label, options) {
        if (String(label).toLowerCase() === 'big5') throw new RangeError(`no ${label}`);
        super(label, options);
      }
    }
    const lengths = texts.map(quenlor.codePage950Length);
    assert.equal(lengths[0x4e00 - 0x80], 10);
    assert.equal(lengths[0], 9);
    // The script as Node's CommonJS runs it, with the folder it is in, where the compact table is
    // the file beside it.
    const script = readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8');
    for (const decoder of [TextDecoder, Different, WithoutBig5]) {
      const context = vm.createContext({ TextEncoder, TextDecoder: decoder, WebAssembly, atob, crypto,
        Date, Promise, Buffer, process, __dirname: setting('QUENLOR_PACKAGE') });
      vm.runInContext(script, context);
      const loaded = context.quenlor;
      assert.deepEqual(JSON.parse(JSON.stringify(loaded.checkMany(texts, { today: TODAY, rules: 'classic' })
        .map(loaded.toCliJson))), expected, decoder.name);
      assert.deepEqual(texts.map(loaded.codePage950Length), lengths, decoder.name);
    }
  });

  test('without a Big5 decoder, a Node reads the compact table beside the script, through require and import', () => {
    // Node built with small-icu, as a module loaded first makes it: TextDecoder knows no Big5.
    const withoutBig5 = `const Decoder = globalThis.TextDecoder;
      globalThis.TextDecoder = class extends Decoder {
        constructor(label, options) {
          if (String(label).toLowerCase() === 'big5') throw new RangeError('no ' + label);
          super(label, options);
        }
      };`;
    const texts = ['中A1234567', '台北市A1234', 'Ａ１２３４５６７８９', '中'.repeat(5) + 'A12345678', 'A123456789'];
    const expected = cliCheck(texts, TODAY);
    const dir = setting('QUENLOR_PACKAGE');
    const program = (load) => `${withoutBig5}
      if (typeof new TextDecoder('utf-8').decode !== 'function') process.exit(3);
      try { new TextDecoder('big5'); process.exit(4); } catch {}
      ${load}
      process.stdout.write(JSON.stringify(q.checkMany(${JSON.stringify(texts)},
        { today: '${TODAY}', rules: 'classic' }).map(q.toCliJson)));`;
    const loads = {
      require: ['-e', program(`const q = require(${JSON.stringify(join(dir, 'quenlor.js'))});`)],
      // Node 20 before 20.16 has no process.getBuiltinModule.
      'require without getBuiltinModule': ['-e', program(`delete process.getBuiltinModule;
        const q = require(${JSON.stringify(join(dir, 'quenlor.js'))});`)],
      import: ['--input-type=module', '-e',
        program(`const q = (await import(${JSON.stringify(join(dir, 'quenlor.mjs'))})).default;`)],
    };
    for (const [name, args] of Object.entries(loads)) {
      const output = execFileSync(process.execPath, args).toString();
      assert.deepEqual(JSON.parse(output), expected, name);
    }
  });

  test('where neither the Big5 decoder nor the compact table is to be had, a text that needs them stops the engine, saying why', () => {
    // A page's script, or a bundle, on a platform without Big5: no file beside it to read.
    class WithoutBig5 extends TextDecoder {
      constructor(label, options) {
        if (String(label).toLowerCase() === 'big5') throw new RangeError(`no ${label}`);
        super(label, options);
      }
    }
    const context = vm.createContext({ TextEncoder, TextDecoder: WithoutBig5, WebAssembly, atob, Date,
      Promise });
    vm.runInContext(readFileSync(join(setting('QUENLOR_PACKAGE'), 'quenlor.js'), 'utf8'), context);
    const loaded = context.quenlor;
    // ASCII needs no table; nor does a text judged by today's rules, which count characters.
    assert.equal(loaded.check('A123456789', { rules: 'classic' }).valid, true);
    assert.equal(loaded.check('中A1234567').kind, 'hk');
    const missing = /no code page 950 to judge a text by: this platform has no Big5 decoder, and quenlor-cp950\.bin, which the package carries for that, cannot be read beside the script/;
    assert.throws(() => loaded.codePage950Length('中'), missing);
    for (const call of [() => loaded.check('A123456789'), () => loaded.isValid('中A1234567', { rules: 'classic' })]) {
      assert.throws(call, { message: new RegExp('^quenlor: the engine stopped: ' + missing.source) });
    }
  });

  test('counts lengths in bytes of the Big5 form', () => {
    const cases = [['', 0], ['A1', 2], ['中文', 4], ['😀', 1], ['A\u{E0041}1', 2], ['\uD800', 1]];
    for (const [text, length] of cases) assert.equal(quenlor.codePage950Length(text), length, text);
  });
});

// A text checked as one kind whatever its length: the same results as `check --type`, and the
// validity of each alike; an unknown kind refused before any work.
describe('kind', () => {
  const texts = ['A12345678', 'A123456789', 'A800000014', 'A1234567', '中12345678', '', 'x'];
  for (const kind of ['tw', 'hk', 'cn']) {
    for (const rules of ['classic', 'current']) {
      test(`${kind} by the ${rules} rules as the command line's --type`, () => {
        const options = { today: TODAY, rules, kind, lang: 'en' };
        const expected = cliCheck(texts, TODAY, rules, ['--type', kind, '--lang', 'en']);
        assert.deepEqual(cliJson(quenlor.checkMany(texts, options)), expected);
        assert.deepEqual(texts.map((text) => quenlor.isValid(text, options)),
          expected.map((line) => line.valid === true));
        assert.deepEqual(Array.from(quenlor.validMany(texts, options)),
          expected.map((line) => (line.valid === true ? 1 : 0)));
      });
    }
  }
  test('an unknown kind is refused', () => {
    for (const kind of ['xx', 'TW', '', 7]) {
      assert.throws(() => quenlor.check('A1', { kind }), { message: /kind/ });
    }
  });
  test('checkColumns takes the kind as checkMany does', () => {
    for (const rules of ['classic', 'current']) {
      for (const kind of ['tw', 'hk', 'cn15']) {
        const options = { today: TODAY, rules, kind };
        const results = quenlor.checkMany(texts, options);
        const columns = quenlor.checkColumns(texts, { ...options, strings: ['kind', 'verdict'] });
        const where = `${kind} ${rules}`;
        assert.deepEqual(columns.strings.kind, results.map((result) => result.kind), where);
        assert.deepEqual(columns.strings.verdict, results.map((result) => result.verdict), where);
        assert.deepEqual(Array.from(columns.valid),
          results.map((result) => (result.valid === null ? -1 : Number(result.valid))), where);
        assert.deepEqual(Array.from(columns.faultCode), results.map((result) =>
          (result.faults.length ? columns.faultCodes.indexOf(result.faults[0].code) : -1)), where);
      }
    }
  });
  // Every kind with either rule set: refused by the package where the command line refuses
  // check --type, as a RangeError naming the option, by every function that takes the kind.
  test("a kind the rules do not know is refused, as the command line's --type", () => {
    const calls = [
      (options) => quenlor.check('A800000014', options),
      (options) => quenlor.checkMany(['A800000014'], options),
      (options) => quenlor.checkColumns(['A800000014'], options),
      (options) => quenlor.isValid('A800000014', options),
      (options) => quenlor.validMany(['A800000014'], options),
    ];
    let refusals = 0;
    for (const kind of quenlor.checkColumns([]).kinds) {
      for (const rules of ['classic', 'current']) {
        const args = ['check', '--type', kind, '--rules', rules, '--today', TODAY];
        const refused = cliRefusesCheck(args);
        refusals += refused ? 1 : 0;
        for (const call of calls) {
          const options = { today: TODAY, rules, kind };
          if (refused) {
            assert.throws(() => call(options),
              (error) => error instanceof RangeError && error.message.startsWith(`quenlor: kind '${kind}' `) &&
                error.message.includes(rules), `${kind} ${rules}`);
          } else {
            assert.doesNotThrow(() => call(options), `${kind} ${rules}`);
          }
        }
      }
    }
    assert.ok(refusals > 0, 'a kind that only today\'s rules know');
  });
});
