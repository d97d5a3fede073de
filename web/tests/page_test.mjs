// The page in Debian's chromium, headless, opened from its file as a user opens it, driven by
// keys, clicks and the clipboard: the window's cases where they apply, with the same sentences.
import assert from 'node:assert/strict';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, beforeEach, describe, test } from 'node:test';

import { builtPackage, cliCheck, frontEndTexts, setting, testDependency } from './support.mjs';

const puppeteer = testDependency('puppeteer-core');

// The texts the page shares with the window, from their one file.
const TEXTS = frontEndTexts();
const INITIAL_TEXT = TEXTS.start_text.join('\n');
const GROUPS = [TEXTS.captions.gbxId, TEXTS.captions.gbxMake, TEXTS.captions.gbxShow];
const BUTTONS = ['btnCheck', 'btnCut', 'btnClean', 'btnMake'];
const cutMessage = (number) => TEXTS.cut_message.replace('{number}', () => number);
const TAIWAN_VERDICT = '「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。';
// The languages the page speaks, the window's first, each with every text the page shows in it.
const LANGUAGES = TEXTS.languages;
const TAGS = Object.keys(LANGUAGES);
const OWN = LANGUAGES[TEXTS.language];
const PAGE_FILES = ['index.html', 'page.css', 'colours.css', 'page.js', 'quenlor.js', 'quenlor.svg', 'texts.js'];

// The browser: QUENLOR_CHROMIUM, or chromium found on PATH.
function chromium() {
  if (process.env.QUENLOR_CHROMIUM) return process.env.QUENLOR_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH; install Debian\'s chromium or set QUENLOR_CHROMIUM');
}

let browser;
let profile;
let page;
let requests;
const pageUrl = pathToFileURL(join(setting('QUENLOR_PAGE'), 'index.html')).href;
const pageFolder = pathToFileURL(setting('QUENLOR_PAGE')).href + '/';

before(async () => {
  profile = mkdtempSync(join(tmpdir(), 'quenlor-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium refuses to start its sandbox as root, as CI runs.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
});

after(async () => {
  await browser?.close();
  rmSync(profile, { recursive: true, force: true });
});

// A fresh page for each test, as the window's tests make a fresh window, with the clipboard
// holding "keep".
async function openPage(viewport = { width: 800, height: 900 }, hash = '') {
  if (page) await page.close();
  page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.violations.push(event.violatedDirective + ' ' + event.blockedURI);
    });
  });
  // Every request the page makes, by URL: loaded, or why it was not.
  requests = new Map();
  const cdp = await page.createCDPSession();
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (event) => {
    urls.set(event.requestId, event.request.url);
    requests.set(event.request.url, 'asked');
  });
  cdp.on('Network.loadingFinished', (event) => requests.set(urls.get(event.requestId), 'loaded'));
  cdp.on('Network.loadingFailed', (event) => {
    requests.set(urls.get(event.requestId), event.blockedReason || event.errorText);
  });
  await cdp.send('Network.enable');
  await cdp.send('Browser.grantPermissions', {
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
  });
  await page.setViewport(viewport);
  await page.goto(pageUrl + hash);
  await page.waitForSelector('html[data-ready]', { timeout: 10000 });
  await setClipboard('keep');
  return page;
}

const setClipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
const clipboard = () => page.evaluate(() => navigator.clipboard.readText());

// What the window's tests read: the field, its caption, the result area, the focus, the
// selection, the type list and the Make button.
function state() {
  return page.evaluate(() => {
    const field = document.getElementById('edtId');
    return {
      field: field.value,
      caption: document.getElementById('gbxIdCaption').textContent,
      shown: document.getElementById('meoShow').value,
      focus: document.activeElement.id,
      selection: [field.selectionStart, field.selectionEnd],
      type: document.getElementById('cbxType').selectedIndex,
      makeEnabled: !document.getElementById('btnMake').disabled,
      dialog: document.getElementById('dlgError').open,
    };
  });
}

const caption = (length, captions = TEXTS.captions) =>
  (length === 0 ? captions.gbxId : captions.gbxIdCounted.replace('{length}', () => String(length)));

async function withModifier(modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// A key as a keyboard layout types it, character included, with Alt held where asked: how an
// access key reaches the browser.
async function typedKey(key, code, { alt = false } = {}) {
  const cdp = await page.createCDPSession();
  const modifiers = alt ? 1 : 0;
  if (alt) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', modifiers, key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18 });
  }
  const keyCode = key.length === 1 && /[a-z0-9]/i.test(key) ? key.toUpperCase().charCodeAt(0) : 0;
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', modifiers, key, code, text: key, unmodifiedText: key, windowsVirtualKeyCode: keyCode });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers, key, code, windowsVirtualKeyCode: keyCode });
  if (alt) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers: 0, key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18 });
  }
  await cdp.detach();
}

const accessKey = (letter) => typedKey(letter, `Key${letter.toUpperCase()}`, { alt: true });

// Sets the field's text and caret as if typed there.
function setField(text, caret) {
  return page.evaluate((t, c) => {
    const field = document.getElementById('edtId');
    field.focus();
    field.value = t;
    field.setSelectionRange(c, c);
    field.dispatchEvent(new InputEvent('input', { inputType: 'insertText' }));
  }, text, caret);
}

// Follows the switch's link to the language of `tag`.
async function chooseLanguage(tag) {
  await page.click(`#language a[lang="${tag}"]`);
  await page.waitForFunction((lang) => document.documentElement.lang === lang, {}, LANGUAGES[tag].html_lang);
}

async function chooseType(index) {
  await page.evaluate((i) => {
    const types = document.getElementById('cbxType');
    types.selectedIndex = i;
    types.dispatchEvent(new Event('change'));
  }, index);
}

describe('the page', () => {
  beforeEach(() => openPage());

  test('starts as the window starts', async () => {
    assert.equal(await page.title(), TEXTS.title);
    const texts = await page.evaluate(() => {
      const text = (selector) => document.querySelector(selector).textContent;
      const types = document.getElementById('cbxType');
      return {
        groups: [text('#gbxId legend'), text('#gbxMake legend'), text('#gbxShow legend')],
        buttons: ['btnCheck', 'btnCut', 'btnClean', 'btnMake'].map((id) => text('#' + id)),
        label: text('#lblType'),
        items: Array.from(types.options, (option) => option.text),
        readOnly: document.getElementById('meoShow').readOnly,
        scrolled: document.getElementById('meoShow').scrollTop,
      };
    });
    assert.deepEqual(texts.groups, GROUPS);
    assert.deepEqual(texts.buttons, BUTTONS.map((id) => `${TEXTS.buttons[id].caption}(${TEXTS.buttons[id].key})`));
    assert.equal(texts.label, TEXTS.captions.lblType);
    assert.deepEqual(texts.items, TEXTS.kinds.map((kind) => kind.label));
    assert.equal(texts.readOnly, true);
    assert.equal(texts.scrolled, 0);
    const start = { field: '', caption: caption(0), shown: INITIAL_TEXT, focus: 'edtId', selection: [0, 0],
      type: -1, makeEnabled: false, dialog: false };
    assert.deepEqual(await state(), start);
    // Alt+M does nothing while Make is disabled; Alt+C checks the empty field, which changes
    // nothing either.
    await accessKey('m');
    await accessKey('c');
    assert.deepEqual(await state(), start);
  });

  test('has the window\'s colours', async () => {
    const colours = await page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      return {
        window: style('body').backgroundColor,
        gbxId: style('#gbxId legend').color,
        gbxMake: style('#gbxMake legend').color,
        gbxShow: style('#gbxShow legend').color,
        lblType: style('#lblType').color,
        edtId: [style('#edtId').backgroundColor, style('#edtId').color, style('#edtId').fontWeight],
        cbxType: [style('#cbxType').backgroundColor, style('#cbxType').color],
        meoShow: [style('#meoShow').backgroundColor, style('#meoShow').color],
      };
    });
    const colour = (control, role) => `rgb(${TEXTS.colours[control][role].join(', ')})`;
    assert.deepEqual(colours, {
      window: colour('window', 'background'),
      gbxId: colour('gbxId', 'text'),
      gbxMake: colour('gbxMake', 'text'),
      gbxShow: colour('gbxShow', 'text'),
      lblType: colour('lblType', 'text'),
      edtId: [colour('edtId', 'background'), colour('edtId', 'text'), '700'],
      cbxType: [colour('cbxType', 'background'), colour('cbxType', 'text')],
      meoShow: [colour('meoShow', 'background'), colour('meoShow', 'text')],
    });
  });

  for (const tag of TAGS) {
    test(`lines up the lengths of the initial text and wraps none of its lines (${tag})`, async () => {
      await chooseLanguage(tag);
      const places = await page.evaluate(() => {
        // The text's lines laid out in a copy with the result area's font and tab width.
        const area = document.getElementById('meoShow');
        const style = getComputedStyle(area);
        const copy = document.createElement('div');
        copy.style.cssText = `position:absolute;white-space:pre;font:${style.font};tab-size:${style.tabSize}`;
        document.body.append(copy);
        const lengths = [];
        let widest = 0;
        for (const line of area.value.split('\n')) {
          // Where the length after the kind's name and its tabs begins.
          copy.textContent = line.slice(0, line.lastIndexOf('\t') + 1);
          if (line.includes('\t')) lengths.push(copy.getBoundingClientRect().width);
          copy.textContent = line;
          widest = Math.max(widest, copy.getBoundingClientRect().width);
        }
        return { lengths, widest, room: area.clientWidth - parseFloat(style.paddingLeft) * 2 };
      });
      assert.equal(places.lengths.length, 5);
      for (const x of places.lengths) assert.equal(x, places.lengths[0]);
      assert.ok(places.widest <= places.room, `${places.widest} > ${places.room}`);
    });
  }

  test('names every control for screen readers, in tab order', async () => {
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    const named = [];
    const walk = (node) => {
      if (node.name) named.push(`${node.role}:${node.name}`);
      for (const child of node.children || []) walk(child);
    };
    walk(tree);
    for (const expected of [`textbox:${TEXTS.names.edtId}`,
      ...BUTTONS.map((id) => `button:${TEXTS.buttons[id].caption}`),
      `combobox:${TEXTS.names.cbxType}`, `textbox:${TEXTS.captions.gbxShow}`]) {
      assert.ok(named.includes(expected), `${expected} in ${named.join(', ')}`);
    }
    const groups = [];
    for (const id of ['gbxId', 'gbxMake', 'gbxShow']) {
      const node = await page.accessibility.snapshot({ root: await page.$('#' + id), interestingOnly: false });
      groups.push(`${node.role}:${node.name}`);
    }
    assert.deepEqual(groups, GROUPS.map((name) => `group:${name}`));
    // The group's name stays put while its caption counts; verdicts are announced.
    await page.keyboard.type('A1');
    const group = await page.$eval('#gbxId', (e) => e.getAttribute('aria-label'));
    assert.equal(group, TEXTS.captions.gbxId);
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#announce', (e) => [e.getAttribute('role'), e.textContent].join()),
      'status,您輸入的「A1」是錯誤或程式不支援的的身分證字號！請重新輸入....');
  });

  test('visits the controls with Tab in the window\'s order', async () => {
    const walk = async (steps) => {
      const visited = [];
      for (let i = 0; i < steps; i++) {
        await page.keyboard.press('Tab');
        visited.push(await page.evaluate(() => document.activeElement.id));
      }
      return visited;
    };
    // Make is skipped while it is disabled.
    assert.deepEqual(await walk(5), ['btnCheck', 'btnCut', 'btnClean', 'cbxType', 'meoShow']);
    await chooseType(0);
    await page.focus('#edtId');
    assert.deepEqual(await walk(6), ['btnCheck', 'btnCut', 'btnClean', 'cbxType', 'btnMake', 'meoShow']);
  });

  test('selects the whole text when Tab brings the focus back, not when a click does', async () => {
    await page.keyboard.type('A123');
    await page.focus('#btnCheck');
    await withModifier('Shift', 'Tab');
    assert.deepEqual((await state()).selection, [0, 4]);
    await page.focus('#btnCheck');
    await page.click('#edtId');
    const after = await state();
    assert.equal(after.focus, 'edtId');
    assert.equal(after.selection[0], after.selection[1]);
  });

  // Each row starts from A1 typed into the field, with the clipboard holding b-2.
  const keyRows = [
    // Passed
    ['digit', () => page.keyboard.press('5'), 'A15', 3],
    ['capital', () => page.keyboard.press('B'), 'A1B', 3],
    ['small letter upper-cased', () => page.keyboard.press('b'), 'A1B', 3],
    ['full stop', () => page.keyboard.press('.'), 'A1.', 3],
    ['backspace', () => page.keyboard.press('Backspace'), 'A', 1],
    ['ctrl+v pastes, compacted', () => withModifier('Control', 'KeyV'), 'A1B2', 4],
    // Turned away
    ['blank', () => page.keyboard.press('Space'), 'A1', 2],
    ['minus', () => page.keyboard.press('-'), 'A1', 2],
    ['slash', () => page.keyboard.press('/'), 'A1', 2],
    ['letter beyond ASCII', () => typedKey('é', 'KeyE'), 'A1', 2],
    ['full-width digit from an input method', () => page.keyboard.sendCharacter('１'), 'A1', 2],
    ['ctrl+z', () => withModifier('Control', 'KeyZ'), 'A1', 2],
    ['ctrl+a', () => withModifier('Control', 'KeyA'), 'A1', 2],
    ['ctrl+x', () => withModifier('Control', 'KeyX'), 'A1', 2],
    ['ctrl+backspace', () => withModifier('Control', 'Backspace'), 'A1', 2],
    ['esc', () => page.keyboard.press('Escape'), 'A1', 2],
    ['alt with a letter', () => typedKey('q', 'KeyQ', { alt: true }), 'A1', 2],
    // Keys that type nothing act as usual
    ['left arrow', () => page.keyboard.press('ArrowLeft'), 'A1', 1],
    ['home', () => page.keyboard.press('Home'), 'A1', 0],
  ];
  for (const [name, press, expected, caret] of keyRows) {
    test(`key filter: ${name}`, async () => {
      await setClipboard('b-2');
      await page.keyboard.type('A1');
      await press();
      const after = await state();
      assert.equal(after.field, expected);
      assert.deepEqual(after.selection, [caret, caret]);
      assert.equal(after.caption, caption(expected.length));
      assert.equal(after.shown, INITIAL_TEXT);
    });
  }

  test('copies with Ctrl+C; Ctrl+X cuts nothing', async () => {
    await page.keyboard.type('A12');
    await page.$eval('#edtId', (field) => field.setSelectionRange(1, 3));
    await withModifier('Control', 'KeyX');
    assert.equal((await state()).field, 'A12');
    assert.equal(await clipboard(), 'keep');
    await withModifier('Control', 'KeyC');
    assert.equal(await clipboard(), '12');
  });

  test('keeps of an input method\'s text what the key filter passes', async () => {
    const cdp = await page.createCDPSession();
    await cdp.send('Input.imeSetComposition', { text: 'zhong', selectionStart: 5, selectionEnd: 5 });
    await cdp.send('Input.insertText', { text: '中a1-.' });
    assert.deepEqual([(await state()).field, (await state()).caption], ['A1.', caption(3)]);
  });

  test('counts up in the caption with each character typed', async () => {
    await page.evaluate(() => {
      window.captions = [];
      new MutationObserver(() => window.captions.push(document.getElementById('gbxIdCaption').textContent))
        .observe(document.getElementById('gbxIdCaption'), { childList: true, characterData: true, subtree: true });
    });
    await page.keyboard.type('a123456789');
    const captions = await page.evaluate(() => [...new Set(window.captions)]);
    assert.equal((await state()).field, 'A123456789');
    assert.deepEqual(captions, Array.from({ length: 10 }, (_, i) => caption(i + 1)));
  });

  const limitRows = [
    ['19th typed character refused', 'A12345678901234567', 18, 'type', '8', 'A12345678901234567'],
    ['paste cut at the limit', 'A1234567890123456', 17, 'paste', 'xyz', 'A1234567890123456X'],
    ['paste into the middle cut at the limit', 'A1234567890123456', 1, 'paste', 'xyz', 'AX1234567890123456'],
    ['Chinese character counts two', 'A12345678901234', 15, 'paste', '中文', 'A12345678901234中'],
    ['paste compacted, not filtered', '', 0, 'paste', 'a-b c.中', 'ABC.中'],
    ['paste compacted before it is cut', 'A12345678901234', 15, 'paste', '5 6 7 8', 'A12345678901234567'],
  ];
  for (const [name, start, caret, how, input, expected] of limitRows) {
    test(`length limit: ${name}`, async () => {
      await setField(start, caret);
      if (how === 'type') {
        await page.keyboard.type(input);
      } else {
        await setClipboard(input);
        await withModifier('Control', 'KeyV');
      }
      const after = await state();
      assert.equal(after.field, expected);
      const bytes = expected.length + (expected.match(/中/g) || []).length;
      assert.equal(after.caption, caption(bytes));
    });
  }

  const checkRows = [
    ['enter, empty field', '', 'enter', INITIAL_TEXT],
    ['enter, Taiwan number', 'a123456789', 'enter', TAIWAN_VERDICT],
    ['click, unsupported length', 'abc', 'click', '您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入....'],
    ['alt+c, Taiwan number', 'a123456789', 'alt+c', TAIWAN_VERDICT],
    ['click, empty field', '', 'click', INITIAL_TEXT],
  ];
  for (const [name, typed, how, shown] of checkRows) {
    test(`check: ${name}`, async () => {
      await page.keyboard.type(typed);
      const captionBefore = (await state()).caption;
      if (how === 'enter') await page.keyboard.press('Enter');
      else if (how === 'click') await page.click('#btnCheck');
      else await accessKey('c');
      const after = await state();
      assert.equal(after.shown, shown);
      assert.equal(after.focus, 'edtId');
      assert.deepEqual(after.selection, [0, typed.length]);
      assert.equal(after.caption, captionBefore);
      // The next number typed replaces the old one.
      await page.keyboard.type('b');
      assert.equal((await state()).field, 'B');
    });
  }

  test('cut moves the number to the clipboard and says so', async () => {
    await page.keyboard.type('a123456789');
    await page.click('#btnCut');
    await page.waitForFunction(() => document.getElementById('edtId').value === '');
    assert.equal(await clipboard(), 'A123456789');
    const after = await state();
    assert.equal(after.shown, cutMessage('A123456789'));
    assert.equal(after.caption, caption(0));
    assert.equal(after.focus, 'edtId');
  });

  test('cut with Alt+X, and with an empty field changes nothing but the focus', async () => {
    await page.keyboard.type('b12');
    await accessKey('x');
    await page.waitForFunction(() => document.getElementById('edtId').value === '');
    assert.equal(await clipboard(), 'B12');
    await setClipboard('keep');
    await page.focus('#btnClean');
    await page.click('#btnCut');
    const after = await state();
    assert.equal(await clipboard(), 'keep');
    assert.equal(after.shown, cutMessage('B12'));
    assert.equal(after.focus, 'edtId');
  });

  test('cut that cannot reach the clipboard shows the error and keeps everything', async () => {
    await page.keyboard.type('a1');
    await page.evaluate(() => {
      document.execCommand = () => false;
      navigator.clipboard.writeText = () => Promise.reject(new Error('held by another program'));
    });
    await page.click('#btnCut');
    await page.waitForSelector('#dlgError[open]');
    assert.equal(await page.$eval('#dlgErrorText', (e) => e.textContent), OWN.clipboard_failed);
    assert.equal(await page.$eval('#dlgErrorTitle', (e) => e.textContent), TEXTS.title);
    const after = await state();
    assert.deepEqual([after.field, after.caption, after.shown], ['A1', caption(2), INITIAL_TEXT]);
    await page.click('#btnErrorOk');
    assert.equal((await state()).dialog, false);
  });

  test('clean empties the field and the result area, and keeps the type', async () => {
    await chooseType(2);
    await page.keyboard.type('a123456789');
    await page.click('#btnClean');
    const after = await state();
    assert.deepEqual([after.shown, after.field, after.caption, after.focus], ['', '', caption(0), 'edtId']);
    assert.deepEqual([after.type, after.makeEnabled], [2, true]);
    await page.keyboard.type('a1');
    await accessKey('k');
    assert.deepEqual([(await state()).field, (await state()).caption], ['', caption(0)]);
  });

  test('choosing a type with the keyboard enables Make', async () => {
    await page.focus('#cbxType');
    await page.keyboard.press('ArrowDown');
    assert.deepEqual([(await state()).type, (await state()).makeEnabled], [0, true]);
    await page.keyboard.press('ArrowDown');
    assert.deepEqual([(await state()).type, (await state()).makeEnabled], [1, true]);
  });

  const makeRows = [
    ['Taiwan', 0, [10], '台灣身分證字號。'],
    ['Hong Kong', 1, [8, 9], '是香港身分證字號。'],
    ['China', 2, [18], '的中國「'],
    ['Korea', 3, [13], '的韓國「'],
  ];
  for (const [name, index, lengths, kind] of makeRows) {
    test(`make: ${name}`, async () => {
      await chooseType(index);
      await page.focus('#edtId');
      const made = [];
      // Several presses, each replacing the number and the verdict before; the last by Alt+M.
      for (let press = 0; press < 5; press++) {
        if (press < 4) await page.$eval('#btnMake', (button) => button.click());
        else await accessKey('m');
        const after = await state();
        const number = after.field;
        assert.ok(lengths.includes(number.length), number);
        assert.equal(after.caption, caption(number.length));
        assert.ok(after.shown.startsWith(`「${number}」是`) && after.shown.includes(kind) &&
          !after.shown.includes('才是正確的'), after.shown);
        if (press < 4) {
          assert.equal(after.focus, 'edtId');
          assert.equal(after.selection[0], after.selection[1]);
        }
        made.push([number, after.shown]);
        await page.focus('#edtId');
        await page.keyboard.press('Enter');
        assert.equal((await state()).shown, after.shown);
      }
      // The sentences are the command line's, judged against the same day.
      const now = new Date();
      const today = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
        .map((n, i) => String(n).padStart(i === 0 ? 4 : 2, '0')).join('-');
      const expected = cliCheck(made.map(([number]) => number), today).map((result) => result.verdict);
      assert.deepEqual(made.map(([, verdict]) => verdict), expected);
    });
  }

  test('asks for nothing beyond its own files, and its policy forbids other hosts', async () => {
    await page.keyboard.type('a123456789');
    await page.keyboard.press('Enter');
    await chooseType(1);
    await page.click('#btnMake');
    const refused = await page.evaluate(async () => {
      const image = new Image();
      image.src = 'http://127.0.0.1:9/picture.png';
      try {
        await fetch('http://127.0.0.1:9/');
        return 'fetched';
      } catch {
        return 'refused';
      }
    });
    assert.equal(refused, 'refused');
    // The browser reports each violation as an event of its own, the picture's whenever its load
    // is refused: waited for, up to five seconds.
    let violations = [];
    for (let wait = 0; wait < 50; wait++) {
      violations = await page.evaluate(() => window.violations);
      if (violations.some((v) => v.startsWith('connect-src')) &&
          violations.some((v) => v.startsWith('img-src'))) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(violations.some((v) => v.startsWith('connect-src')), violations.join());
    assert.ok(violations.some((v) => v.startsWith('img-src')), violations.join());
    // The browser reports the picture it was asked for, and that the policy blocked it.
    for (let wait = 0; [...requests.values()].includes('asked') && wait < 50; wait++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    for (const [url, outcome] of requests) {
      const own = url.startsWith(pageFolder) && PAGE_FILES.includes(url.slice(pageFolder.length));
      assert.ok(own ? outcome === 'loaded' : outcome === 'csp', `${url}: ${outcome}`);
    }
    assert.ok(requests.has('http://127.0.0.1:9/picture.png'));
    assert.equal(requests.get(pageFolder + 'quenlor.js'), 'loaded');
  });
});

// The page's day, as the command line takes it.
function today() {
  const now = new Date();
  return [now.getFullYear(), now.getMonth() + 1, now.getDate()]
    .map((n, i) => String(n).padStart(i === 0 ? 4 : 2, '0')).join('-');
}

// The caption a button shows: its access key's letter underlined in it, or after it in brackets.
const buttonText = ({ caption, key }) => (new RegExp(key, 'i').test(caption) ? caption : `${caption}(${key})`);

// Every text the page shows, as the window's tests read a window's.
function shownTexts() {
  return page.evaluate(() => {
    const text = (selector) => document.querySelector(selector).textContent;
    const attribute = (selector, name) => document.querySelector(selector).getAttribute(name);
    const buttons = ['btnCheck', 'btnCut', 'btnClean', 'btnMake'];
    return {
      lang: document.documentElement.lang,
      groups: [text('#gbxIdCaption'), text('#gbxMake legend'), text('#gbxShow legend')],
      buttons: buttons.map((id) => [text('#' + id), text(`#${id} u`), attribute('#' + id, 'aria-keyshortcuts'),
        attribute('#' + id, 'aria-label')]),
      label: text('#lblType'),
      items: Array.from(document.getElementById('cbxType').options, (option) => option.text),
      names: [attribute('#gbxId', 'aria-label'), attribute('#edtId', 'aria-label'), attribute('#cbxType', 'aria-label'),
        attribute('#meoShow', 'aria-label'), attribute('#language', 'aria-label')],
      current: Array.from(document.querySelectorAll('#language [aria-current]'), (link) => link.lang),
      shown: document.getElementById('meoShow').value,
    };
  });
}

// What shownTexts() gives in the language of `tag`, its start text shown.
function textsIn(tag) {
  const words = LANGUAGES[tag];
  const { captions, names } = words;
  return {
    lang: words.html_lang,
    groups: [captions.gbxId, captions.gbxMake, captions.gbxShow],
    buttons: BUTTONS.map((id) => {
      const button = words.buttons[id];
      const underlined = buttonText(button) === button.caption
        ? button.caption[button.caption.search(new RegExp(button.key, 'i'))] : button.key;
      return [buttonText(button), underlined, `Alt+${button.key}`, button.caption];
    }),
    label: captions.lblType,
    items: TEXTS.kinds.map(({ kind }) => words.kinds[kind]),
    names: [captions.gbxId, names.edtId, names.cbxType, captions.gbxShow, words.language_caption],
    current: [tag],
    shown: words.start_text.join('\n'),
  };
}

describe('languages', () => {
  let quenlor;
  before(async () => {
    quenlor = builtPackage();
    await quenlor.ready;
  });

  test('the window\'s texts are the page\'s own in its language', async () => {
    await openPage();
    assert.deepEqual(await shownTexts(), textsIn(TEXTS.language));
    assert.equal((await state()).shown, INITIAL_TEXT);
  });

  for (const tag of TAGS) {
    test(`the switch shows every text in ${tag}, verdicts and the Cut message included`, async () => {
      await openPage();
      // Through each other language and back, so that nothing of another one stays.
      for (const other of TAGS.filter((t) => t !== tag)) await chooseLanguage(other);
      await chooseLanguage(tag);
      const words = LANGUAGES[tag];
      assert.deepEqual(await shownTexts(), textsIn(tag));
      await page.focus('#edtId');
      for (const number of ['a123456789', 'a123456780', 'abc']) {
        await page.keyboard.type(number);
        await page.keyboard.press('Enter');
        const after = await state();
        assert.equal(after.shown, quenlor.check(number.toUpperCase(), { lang: tag }).verdict);
        assert.equal(after.caption, caption(number.length, words.captions));
        assert.equal(await page.$eval('#announce', (e) => e.textContent), after.shown);
      }
      // Cut by the language's own access key.
      await accessKey(words.buttons.btnCut.key.toLowerCase());
      await page.waitForFunction(() => document.getElementById('edtId').value === '');
      assert.equal(await clipboard(), 'ABC');
      assert.equal((await state()).shown, words.cut_message.replace('{number}', () => 'ABC'));
    });
  }

  test('words again what the result area shows when the language changes', async () => {
    await openPage();
    await page.keyboard.type('a123456789');
    await page.keyboard.press('Enter');
    // The field changes, the verdict stays that of the number checked.
    await page.keyboard.type('b');
    const rows = [
      ['en', () => quenlor.check('A123456789', { lang: 'en' }).verdict],
      ['zh-Hans', () => quenlor.check('A123456789', { lang: 'zh-Hans' }).verdict],
      ['zh-Hant', () => TAIWAN_VERDICT],
    ];
    for (const [tag, verdict] of rows) {
      await chooseLanguage(tag);
      assert.equal((await state()).shown, verdict(), tag);
      assert.equal((await state()).caption, caption(1, LANGUAGES[tag].captions), tag);
    }
    await page.click('#btnCut');
    await page.waitForFunction(() => document.getElementById('edtId').value === '');
    await chooseLanguage('en');
    assert.equal((await state()).shown, LANGUAGES.en.cut_message.replace('{number}', 'B'));
    await page.click('#btnClean');
    await chooseLanguage('zh-Hans');
    assert.equal((await state()).shown, '');
  });

  // The address at opening and the language the page then shows.
  const addressRows = [
    ['#lang=en', 'en'],
    ['#lang=zh-Hans', 'zh-Hans'],
    ['#lang=EN', 'en'],
    ['#lang=zh-hant', 'zh-Hant'],
    ['#lang=fr', TEXTS.language],
    ['#en', TEXTS.language],
  ];
  for (const [hash, tag] of addressRows) {
    test(`opens in ${tag} from ${hash}`, async () => {
      await openPage(undefined, hash);
      assert.deepEqual(await shownTexts(), textsIn(tag));
      assert.equal((await state()).focus, 'edtId');
    });
  }

  test('follows a changed address, and stores no choice', async () => {
    await openPage(undefined, '#lang=en');
    await page.evaluate(() => {
      window.location.hash = 'lang=zh-Hans';
    });
    await page.waitForFunction((lang) => document.documentElement.lang === lang, {}, LANGUAGES['zh-Hans'].html_lang);
    assert.deepEqual(await shownTexts(), textsIn('zh-Hans'));
    await page.goBack();
    await page.waitForFunction((lang) => document.documentElement.lang === lang, {}, LANGUAGES.en.html_lang);
    await chooseLanguage('zh-Hans');
    const stored = await page.evaluate(async () => ({
      local: localStorage.length,
      session: sessionStorage.length,
      cookie: document.cookie,
      databases: (await indexedDB.databases()).length,
    }));
    assert.deepEqual(stored, { local: 0, session: 0, cookie: '', databases: 0 });
    // Opened again without a language in its address, the page speaks the window's.
    await page.goto(pageUrl);
    await page.waitForSelector('html[data-ready]');
    assert.deepEqual(await shownTexts(), textsIn(TEXTS.language));
  });
});

describe('pastes', () => {
  beforeEach(() => openPage());

  // Numbers as people write them, pasted into the empty field: what comes in, which is what the
  // command line judges with --compact, and its verdict, shown at once.
  const pasteRows = [
    ['A123456(3)', 'A1234563'],
    ['Ａ１２３４５６７８９', 'A123456789'],
    ['110101-19900307-7774', '110101199003077774'],
    ['a123 456 789', 'A123456789'],
    ['930524-2768338', '9305242768338'],
    ['A123456789\n', 'A123456789'],
    ['A1(2)(3)', 'A1(2)(3)'],
    ['１２３４５６７８９０１２３４５６７８９０', '123456789012345678'],
  ];
  for (const [pasted, number] of pasteRows) {
    test(`pasted ${JSON.stringify(pasted)} comes in as ${number}`, async () => {
      await setClipboard(pasted);
      await withModifier('Control', 'KeyV');
      const after = await state();
      assert.equal(after.field, number);
      assert.equal(after.caption, caption(number.length));
      // What the command line judges, cut to the field's limit (all of it is ASCII).
      const [judged] = cliCheck([pasted.trim()], today(), 'classic', ['--compact']);
      assert.equal(judged.number.slice(0, TEXTS.max_id_bytes), number);
      assert.equal(after.shown, cliCheck([number], today())[0].verdict);
    });
  }

  test('a paste of 10 MB comes in cut to the field, and the page goes on', async () => {
    await page.evaluate(() => navigator.clipboard.writeText('a-1 '.repeat(10 * 2 ** 18)));
    await withModifier('Control', 'KeyV');
    assert.deepEqual([(await state()).field, (await state()).caption], ['A1'.repeat(9), caption(18)]);
    await page.keyboard.press('Backspace');
    await page.keyboard.type('b');
    assert.equal((await state()).field, 'A1'.repeat(8) + 'AB');
  });

  test('reads as much of a paste as the engine compacts', async () => {
    // The engine compacts a text of the page's bound, and judges a longer one as it stands.
    const quenlor = builtPackage();
    await quenlor.ready;
    const bound = TEXTS.longest_pasted_bytes;
    assert.equal(quenlor.check(' '.repeat(bound - 1) + 'a', { compact: true }).number, 'A');
    assert.equal(quenlor.check(' '.repeat(bound) + 'a', { compact: true }).number.length, bound + 1);
    // Beyond the bound nothing is read: blanks up to it leave nothing to paste.
    await setClipboard(' '.repeat(bound) + 'A123456789');
    await withModifier('Control', 'KeyV');
    assert.equal((await state()).field, '');
    // The bound is of UTF-8 bytes: a full-width blank takes three.
    const blanks = Math.floor((bound - 1) / 3);
    await setClipboard('　'.repeat(blanks) + 'A123456789');
    await withModifier('Control', 'KeyV');
    assert.equal((await state()).field, 'A123456789'.slice(0, bound - 3 * blanks));
  });
});

describe('without JavaScript', () => {
  const sizes = [
    ['phone', { width: 360, height: 740, isMobile: true, hasTouch: true }],
    ['the window\'s size', TEXTS.window_size],
  ];
  for (const [name, viewport] of sizes) {
    test(`shows its notice first at ${name}, and no control looks usable`, async () => {
      if (page) await page.close();
      page = await browser.newPage();
      await page.setJavaScriptEnabled(false);
      await page.setViewport(viewport);
      await page.goto(pageUrl);
      const shown = await page.evaluate(() => {
        const notice = document.querySelector('noscript p.notice');
        const place = notice.getBoundingClientRect();
        return {
          notice: notice.textContent,
          visible: place.height > 0 && place.top >= 0 && place.bottom <= window.innerHeight,
          first: place.bottom <= document.getElementById('gbxId').getBoundingClientRect().top,
          disabled: ['edtId', 'btnCheck', 'btnCut', 'btnClean', 'cbxType', 'btnMake']
            .filter((id) => !document.getElementById(id).disabled),
          switchShown: document.getElementById('language').getClientRects().length > 0,
        };
      });
      assert.deepEqual(shown, { notice: OWN.noscript, visible: true, first: true, disabled: [], switchShown: false });
    });
  }
});

describe('an engine that cannot start', () => {
  test('says why above the controls, in the page\'s language', async () => {
    if (page) await page.close();
    page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      delete globalThis.WebAssembly;
    });
    await page.setViewport(TEXTS.window_size);
    await page.goto(pageUrl + '#lang=en');
    await page.waitForSelector('#notice:not([hidden])');
    const notice = () => page.evaluate(() => {
      const place = document.getElementById('notice').getBoundingClientRect();
      return [document.getElementById('notice').textContent,
        place.height > 0 && place.bottom <= document.getElementById('gbxId').getBoundingClientRect().top];
    });
    const [english, first] = await notice();
    const [opening, closing] = LANGUAGES.en.engine_failed.split('{reason}');
    assert.ok(english.startsWith(opening) && english.endsWith(closing) && /WebAssembly/.test(english), english);
    assert.equal(first, true);
    const reason = english.slice(opening.length, english.length - closing.length);
    await chooseLanguage('zh-Hans');
    assert.deepEqual(await notice(), [LANGUAGES['zh-Hans'].engine_failed.replace('{reason}', () => reason), true]);
  });
});

describe('layouts', () => {
  const sizes = [
    ['phone', { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ['desktop', { width: 1280, height: 800 }],
  ];
  for (const [name, viewport] of sizes) {
    test(`fits a ${name}'s screen`, async () => {
      await openPage(viewport);
      const layout = await page.evaluate(() => {
        const boxes = {};
        for (const id of ['edtId', 'btnCheck', 'btnCut', 'btnClean', 'cbxType', 'btnMake', 'meoShow']) {
          const box = document.getElementById(id).getBoundingClientRect();
          boxes[id] = { left: box.left, right: box.right, top: box.top, height: box.height };
        }
        return { boxes, scrollWidth: document.documentElement.scrollWidth, width: window.innerWidth };
      });
      assert.ok(layout.scrollWidth <= layout.width, `${layout.scrollWidth} > ${layout.width}`);
      for (const [id, box] of Object.entries(layout.boxes)) {
        assert.ok(box.left >= 0 && box.right <= layout.width, `${id} ${JSON.stringify(box)}`);
        assert.ok(box.height >= 24, `${id} is ${box.height} pixels high`);
      }
      // Cut, Clean and Check from left to right on one row, as in the window.
      const { btnCut, btnClean, btnCheck } = layout.boxes;
      assert.ok(btnCut.right <= btnClean.left && btnClean.right <= btnCheck.left);
      assert.ok(btnCut.top === btnCheck.top);
      assert.ok(layout.boxes.meoShow.height >= 200);
    });
  }

  // How the page lays out what the window shows: how many lines each line of the result area
  // takes (measured on a copy of its text in its face, width and tab stops), how wide the
  // closed type box's longest item is beside the room it has, and what lies outside the view.
  async function shownWhole() {
    return page.evaluate(() => {
      const meoShow = document.getElementById('meoShow');
      const style = getComputedStyle(meoShow);
      const copy = document.createElement('div');
      for (const property of ['font', 'lineHeight', 'tabSize', 'whiteSpace', 'overflowWrap', 'wordBreak', 'letterSpacing']) {
        copy.style[property] = style[property];
      }
      const room = meoShow.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      Object.assign(copy.style, { position: 'absolute', visibility: 'hidden', width: room + 'px', padding: '0' });
      document.body.append(copy);
      const lineHeight = (text) => {
        copy.textContent = text;
        return copy.getBoundingClientRect().height;
      };
      const one = lineHeight('0');
      const wrapped = meoShow.value.split('\n').filter((line) => lineHeight(line) > one * 1.5);
      copy.remove();

      const cbxType = document.getElementById('cbxType');
      const box = getComputedStyle(cbxType);
      const context = document.createElement('canvas').getContext('2d');
      context.font = box.font;
      const widest = Math.max(...Array.from(cbxType.options, (option) => context.measureText(option.text).width));
      const typeRoom = cbxType.clientWidth - parseFloat(box.paddingLeft) - parseFloat(box.paddingRight);

      const outside = [];
      for (const id of ['gbxId', 'edtId', 'btnCheck', 'btnCut', 'btnClean', 'gbxMake', 'lblType', 'cbxType', 'btnMake', 'gbxShow', 'meoShow', 'language']) {
        const place = document.getElementById(id).getBoundingClientRect();
        if (place.left < 0 || place.right > window.innerWidth || place.top < 0) outside.push(`${id} ${place.left}..${place.right}`);
      }
      // The language switch covers neither the title's text nor the first group's caption.
      const switchBox = document.getElementById('language').getBoundingClientRect();
      const covered = ['title', 'gbxIdCaption'].filter((id) => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById(id));
        const box = range.getBoundingClientRect();
        return box.width > 1 && box.right > switchBox.left && box.left < switchBox.right &&
          box.bottom > switchBox.top && box.top < switchBox.bottom;
      });
      const root = document.documentElement;
      return { wrapped, widest, typeRoom, outside, covered, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
        width: window.innerWidth, height: window.innerHeight, resultHeight: meoShow.clientHeight };
    });
  }

  for (const tag of TAGS) {
    test(`at the window's size shows the start text and the type box whole, without scrolling (${tag})`, async () => {
      await openPage(TEXTS.window_size, '#lang=' + tag);
      const shown = await shownWhole();
      assert.deepEqual(shown.wrapped, []);
      assert.ok(shown.widest <= shown.typeRoom, `${shown.widest} > ${shown.typeRoom}`);
      assert.deepEqual([shown.outside, shown.covered], [[], []]);
      assert.ok(shown.scrollWidth <= shown.width, `${shown.scrollWidth} > ${shown.width}`);
      assert.ok(shown.scrollHeight <= shown.height, `${shown.scrollHeight} > ${shown.height}`);
      assert.ok(shown.resultHeight >= 150, `the result area is ${shown.resultHeight} pixels high`);
    });

    test(`at 240 pixels wide lets nothing overflow (${tag})`, async () => {
      await openPage({ width: 240, height: 640, isMobile: true, hasTouch: true }, '#lang=' + tag);
      const shown = await shownWhole();
      assert.deepEqual([shown.outside, shown.covered], [[], []]);
      assert.ok(shown.scrollWidth <= shown.width, `${shown.scrollWidth} > ${shown.width}`);
      assert.deepEqual(shown.wrapped, []);
    });
  }

  test('the screenshot of the README, after checking A123456789', async () => {
    await openPage({ width: 560, height: 760 });
    await page.keyboard.type('a123456789');
    await page.keyboard.press('Enter');
    assert.equal((await state()).shown, TAIWAN_VERDICT);
    await (await page.$('main')).screenshot({ path: setting('QUENLOR_SCREENSHOT') });
  });
});
