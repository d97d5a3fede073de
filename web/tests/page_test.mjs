// The page in Debian's chromium, headless, opened from its file as a user opens it, driven by
// keys, clicks and the clipboard: the window's cases where they apply, with the same sentences,
// and the page's own: the verdict at a glance, lists, making to order, the rules and the
// language in the address, every screen size in both colour schemes.
import assert from 'node:assert/strict';
import { accessSync, constants, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, beforeEach, describe, test } from 'node:test';

import { builtPackage, cli, cliCheck, frontEndTexts, setting, testDependency } from './support.mjs';

const puppeteer = testDependency('puppeteer-core');

// The texts the page shares with the window, from their one file.
const TEXTS = frontEndTexts();
const GROUPS = [TEXTS.captions.gbxId, TEXTS.captions.gbxMake, TEXTS.captions.gbxShow];
// The page's day in every test: its clock is held there, and the command line is told it.
const TODAY = '2026-06-15';
const BUTTONS = ['btnCheck', 'btnCut', 'btnClean', 'btnMake'];
const cutMessage = (number) => TEXTS.cut_message.replace('{number}', () => number);
const TAIWAN_VERDICT = '「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。';
// The languages the page speaks, the window's first, each with every text the page shows in it.
const LANGUAGES = TEXTS.languages;
const TAGS = Object.keys(LANGUAGES);
const OWN = LANGUAGES[TEXTS.language];
const PAGE_FILES = ['index.html', 'page.css', 'page.js', 'quenlor.js', 'quenlor.svg', 'texts.js'];
// The kinds of the type box, in order, and the rules the page judges by unless asked otherwise.
const MAKE_KINDS = TEXTS.page_kinds;
const RULES = 'current';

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
async function openPage(viewport = { width: 800, height: 900 }, hash = '', { scheme = 'light', languages = ['zh-TW'] } = {}) {
  if (page) await page.close();
  page = await browser.newPage();
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  await page.evaluateOnNewDocument((day, tags) => {
    // The page's clock stands at noon of the test's day.
    const RealDate = Date;
    const now = new RealDate(day + 'T12:00:00').getTime();
    globalThis.Date = class extends RealDate {
      constructor(...given) {
        super(...(given.length ? given : [now]));
      }

      static now() {
        return now;
      }
    };
    if (tags) Object.defineProperty(navigator, 'languages', { get: () => tags });
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.violations.push(event.violatedDirective + ' ' + event.blockedURI);
    });
  }, TODAY, languages);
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
      shown: document.getElementById('meoShow').textContent,
      state: document.getElementById('gbxShow').dataset.state,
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

// Opens the notes on what is checked, as a click on their heading does where they are closed.
const openNotes = () => page.$eval('#about', (notes) => {
  notes.open = true;
});

async function chooseType(index) {
  await page.evaluate((i) => {
    const types = document.getElementById('cbxType');
    types.selectedIndex = i;
    types.dispatchEvent(new Event('change'));
  }, index);
}

describe('the page', () => {
  // The type box's list lives in the shared texts; the engine's registry decides what is made.
  test('offers in its type box every kind the engine makes, and no other', () => {
    const kinds = /--type TYPE:\{([^}]*)\}/.exec(cli(['make', '--help']))[1].split(',');
    assert.deepEqual([...MAKE_KINDS].sort(), kinds.sort());
  });

  beforeEach(() => openPage());

  test('starts ready: a kind to make, Make enabled, nothing judged yet', async () => {
    assert.equal(await page.title(), OWN.page.tab_title.replace('{title}', TEXTS.title));
    const texts = await page.evaluate(() => {
      const text = (selector) => document.querySelector(selector).textContent;
      const types = document.getElementById('cbxType');
      return {
        groups: [text('#gbxIdCaption'), text('#makeCaption'), document.getElementById('gbxShow').getAttribute('aria-label')],
        buttons: ['btnCheck', 'btnCut', 'btnClean', 'btnMake'].map((id) => text('#' + id)),
        label: text('#lblType'),
        items: Array.from(types.options, (option) => option.text),
        placeholder: document.getElementById('edtId').placeholder,
      };
    });
    assert.deepEqual(texts.groups, GROUPS);
    assert.deepEqual(texts.buttons, BUTTONS.map((id) => `${TEXTS.buttons[id].caption}(${TEXTS.buttons[id].key})`));
    assert.equal(texts.label, TEXTS.captions.lblType);
    assert.deepEqual(texts.items, MAKE_KINDS.map((kind) => OWN.page.kinds[kind]));
    assert.equal(texts.placeholder, OWN.page.placeholder);
    const start = { field: '', caption: caption(0), shown: '', state: 'start', focus: 'edtId', selection: [0, 0],
      type: 0, makeEnabled: true, dialog: false };
    assert.deepEqual(await state(), start);
    // Alt+C checks the empty field, which changes nothing.
    await accessKey('c');
    assert.deepEqual(await state(), start);
  });

  // WCAG's contrast of two colours given as rgb(...) strings.
  const contrast = (one, two) => {
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((c) => {
        const v = Number(c) / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(one), luminance(two)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };

  // Every text of the page against the ground it is drawn on, the first opaque one behind it.
  async function textColours() {
    await page.waitForFunction(() => document.getAnimations().length === 0);
    return page.evaluate(() => {
      // The grounds behind an element, laid over one another up to the first opaque one.
      const ground = (element) => {
        const layers = [];
        for (let at = element; at; at = at.parentElement) {
          const [r, g, b, a = 1] = getComputedStyle(at).backgroundColor.match(/[\d.]+/g).map(Number);
          if (a > 0) layers.push([r, g, b, a]);
          if (a === 1) break;
        }
        let [r, g, b] = [255, 255, 255];
        for (const [lr, lg, lb, la] of layers.reverse()) {
          [r, g, b] = [lr * la + r * (1 - la), lg * la + g * (1 - la), lb * la + b * (1 - la)];
        }
        return `rgb(${r}, ${g}, ${b})`;
      };
      const pairs = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const element = node.parentElement;
        if (!node.textContent.trim() || element.closest('noscript, [hidden], dialog, option')) continue;
        if (element.closest('button:disabled, input:disabled, select:disabled')) continue;
        const box = element.getBoundingClientRect();
        if (box.width === 0 || box.height === 0) continue;
        const style = getComputedStyle(element);
        pairs.push({ text: node.textContent.trim().slice(0, 20), colour: style.color, ground: ground(element),
          size: parseFloat(style.fontSize) });
      }
      for (const id of ['edtId', 'edtPlace']) {
        const element = document.getElementById(id);
        const style = getComputedStyle(element, '::placeholder');
        pairs.push({ text: '#' + id + ' placeholder', colour: style.color, ground: ground(element), size: parseFloat(style.fontSize) });
      }
      return pairs;
    });
  }

  for (const scheme of ['light', 'dark']) {
    test(`keeps every text at WCAG AA contrast and at least 14 pixels, ${scheme}`, async () => {
      await openPage({ width: 1280, height: 800 }, '#lang=en', { scheme });
      // Each state: a valid verdict, an invalid one with its marks, a refused order and a list.
      await setField('A123456780', 10);
      await page.keyboard.press('Enter');
      await openNotes();
      const pairs = await textColours();
      await page.select('#cbxType', 'cn');
      await page.type('#edtPlace', '99');
      await page.click('#btnMake');
      await setClipboard('A123456789\nA123456780');
      await page.focus('#edtId');
      await withModifier('Control', 'KeyV');
      await page.waitForSelector('html[data-list-done]');
      pairs.push(...await textColours());
      const marks = pairs.filter((pair) => pair.text === '0');
      assert.ok(marks.length > 0, 'the check digit is marked');
      for (const pair of pairs) {
        const ratio = contrast(pair.colour, pair.ground);
        assert.ok(ratio >= 4.5, `${pair.text}: ${pair.colour} on ${pair.ground} is ${ratio.toFixed(2)}`);
        assert.ok(pair.size >= 14, `${pair.text} is ${pair.size} pixels`);
      }
    });
  }

  for (const tag of TAGS) {
    test(`lines up the lengths of the start text in the notes and wraps none of its lines (${tag})`, async () => {
      await chooseLanguage(tag);
      await openNotes();
      const places = await page.evaluate(() => {
        // The text's lines laid out in a copy with the start text's font and tab width.
        const area = document.getElementById('startText');
        const style = getComputedStyle(area);
        const copy = document.createElement('div');
        copy.style.cssText = `position:absolute;white-space:pre;font:${style.font};tab-size:${style.tabSize}`;
        document.body.append(copy);
        const lengths = [];
        for (const line of area.textContent.split('\n')) {
          // Where the length after the kind's name and its tabs begins.
          copy.textContent = line.slice(0, line.lastIndexOf('\t') + 1);
          if (line.includes('\t')) lengths.push(copy.getBoundingClientRect().width);
        }
        return { lengths, text: area.textContent };
      });
      assert.equal(places.text, LANGUAGES[tag].start_text.join('\n'));
      assert.equal(places.lengths.length, 5);
      for (const x of places.lengths) assert.equal(x, places.lengths[0]);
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
      `combobox:${TEXTS.names.cbxType}`, `spinbutton:${OWN.page.make_count}`, `combobox:${OWN.page.make_gender}`,
      `textbox:${OWN.page.make_place}`, `link:${LANGUAGES.en.name}`, `link:${OWN.page.rules_classic}`,
      `heading:${TEXTS.title}`]) {
      assert.ok(named.includes(expected), `${expected} in ${named.join(', ')}`);
    }
    // The group's name stays put while its caption counts; verdicts are announced.
    await page.keyboard.type('A1');
    const group = await page.$eval('#gbxId', (e) => e.getAttribute('aria-label'));
    assert.equal(group, TEXTS.captions.gbxId);
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#announce', (e) => [e.getAttribute('role'), e.textContent].join()),
      'status,' + cliCheck(['A1'], TODAY, RULES)[0].verdict);
    // The verdict's group, shown now, holds its state's word and the copy button.
    const groups = [];
    for (const id of ['gbxId', 'gbxMake', 'gbxShow']) {
      const node = await page.accessibility.snapshot({ root: await page.$('#' + id), interestingOnly: false });
      groups.push(`${node.role}:${node.name}`);
    }
    assert.deepEqual(groups, GROUPS.map((name) => `group:${name}`));
    const verdict = [];
    const inside = (node) => {
      if (node.name && node.role !== 'generic') verdict.push(`${node.role}:${node.name}`);
      for (const child of node.children || []) inside(child);
    };
    inside(await page.accessibility.snapshot({ root: await page.$('#gbxShow'), interestingOnly: false }));
    assert.ok(verdict.includes(`StaticText:${OWN.page.invalid}`) && verdict.includes(`button:${OWN.page.copy_verdict}`),
      verdict.join(', '));
  });

  test('visits the controls with Tab in the order the screen shows them', async () => {
    await openPage({ width: 390, height: 844, isMobile: true, hasTouch: true });
    const walk = async (steps, key = 'Tab') => {
      const visited = [];
      for (let i = 0; i < steps; i++) {
        if (key === 'Tab') await page.keyboard.press('Tab');
        else await withModifier('Shift', 'Tab');
        visited.push(await page.evaluate(() => {
          const focused = document.activeElement;
          const box = focused.getBoundingClientRect();
          return { id: focused.id || focused.closest('[id]').id, top: box.top + window.scrollY, left: box.left };
        }));
      }
      return visited;
    };
    // The copy button and the birth date (which Taiwan numbers do not carry) are skipped while
    // they are off.
    const forward = await walk(9);
    assert.deepEqual(forward.map((step) => step.id),
      ['btnCheck', 'btnCut', 'btnClean', 'cbxType', 'edtCount', 'cbxGender', 'edtPlace', 'btnMake', 'aboutCaption']);
    // Each control lies after the one before: lower down, or on its row further right.
    for (let i = 1; i < forward.length; i++) {
      const [before, next] = [forward[i - 1], forward[i]];
      assert.ok(next.top > before.top + 1 || (Math.abs(next.top - before.top) <= 1 && next.left > before.left),
        `${before.id} then ${next.id}`);
    }
    // Before the field come the switches at the top.
    await page.focus('#edtId');
    assert.deepEqual((await walk(2, 'Shift')).map((step) => step.id), ['rules', 'rules']);
    await page.focus('#edtId');
    await page.keyboard.type('a123456789');
    await page.keyboard.press('Enter');
    assert.deepEqual((await walk(4)).map((step) => step.id), ['btnCheck', 'btnCut', 'btnClean', 'btnCopy']);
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
      assert.equal(after.shown, '');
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
    ['enter, empty field', '', 'enter', ''],
    ['enter, Taiwan number', 'a123456789', 'enter', TAIWAN_VERDICT],
    ['click, unsupported length', 'abc', 'click', '您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入....'],
    ['alt+c, Taiwan number', 'a123456789', 'alt+c', TAIWAN_VERDICT],
    ['click, empty field', '', 'click', ''],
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
    assert.deepEqual([after.field, after.caption, after.shown], ['A1', caption(2), '']);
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

  test('a kind chosen with the keyboard is kept in the address, and the page opens on it', async () => {
    await page.focus('#cbxType');
    await page.keyboard.press('ArrowDown');
    assert.deepEqual([(await state()).type, (await state()).makeEnabled], [1, true]);
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => window.location.hash), `#kind=${MAKE_KINDS[2]}`);
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    assert.deepEqual([(await state()).type, (await state()).makeEnabled], [2, true]);
  });

  // Each kind the type box offers, by its place there: the lengths of what it makes and the
  // kind the package judges it.
  const makeRows = [
    ['tw', [10]],
    ['tw-resident', [10]],
    ['hk', [8, 9]],
    ['cn', [18]],
    ['kr', [13]],
  ];
  for (const [kind, lengths] of makeRows) {
    const index = MAKE_KINDS.indexOf(kind);
    test(`make: ${kind}`, async () => {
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
        assert.equal(after.state, 'valid', after.shown);
        if (press < 4) {
          assert.equal(after.focus, 'edtId');
          assert.equal(after.selection[0], after.selection[1]);
        }
        made.push([number, after.shown]);
        await page.focus('#edtId');
        await page.keyboard.press('Enter');
        assert.equal((await state()).shown, after.shown);
      }
      // The sentences are the command line's, judged against the same day by the same rules.
      const judged = cliCheck(made.map(([number]) => number), TODAY, RULES);
      assert.deepEqual(made.map(([, verdict]) => verdict), judged.map((result) => result.verdict));
      assert.ok(judged.every((result) => result.valid && result.kind.startsWith(kind)), JSON.stringify(judged));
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
const today = () => TODAY;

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
      title: document.title,
      groups: [text('#gbxIdCaption'), text('#makeCaption'), attribute('#gbxShow', 'aria-label')],
      buttons: buttons.map((id) => [text('#' + id), text(`#${id} u`), attribute('#' + id, 'aria-keyshortcuts'),
        attribute('#' + id, 'aria-label')]),
      label: text('#lblType'),
      items: Array.from(document.getElementById('cbxType').options, (option) => option.text),
      names: [attribute('#gbxId', 'aria-label'), attribute('#edtId', 'aria-label'), attribute('#cbxType', 'aria-label'),
        attribute('#language', 'aria-label'), attribute('#rules', 'aria-label')],
      current: Array.from(document.querySelectorAll('#language [aria-current]'), (link) => link.lang),
      rules: Array.from(document.querySelectorAll('#rules a'), (link) => [link.textContent, link.hasAttribute('aria-current')]),
      notes: [text('#aboutCaption'), text('#aboutCurrent'), text('#aboutClassic'),
        ...Array.from(document.querySelectorAll('#aboutKinds li'), (item) => item.textContent)],
      shown: document.getElementById('meoShow').textContent,
    };
  });
}

// What shownTexts() gives in the language of `tag`, its start text shown.
function textsIn(tag) {
  const words = LANGUAGES[tag];
  const { captions, names } = words;
  const page = words.page;
  return {
    lang: words.html_lang,
    title: page.tab_title.replace('{title}', TEXTS.title),
    groups: [captions.gbxId, captions.gbxMake, captions.gbxShow],
    buttons: BUTTONS.map((id) => {
      const button = words.buttons[id];
      const underlined = buttonText(button) === button.caption
        ? button.caption[button.caption.search(new RegExp(button.key, 'i'))] : button.key;
      return [buttonText(button), underlined, `Alt+${button.key}`, button.caption];
    }),
    label: captions.lblType,
    items: MAKE_KINDS.map((kind) => page.kinds[kind]),
    names: [captions.gbxId, names.edtId, names.cbxType, words.language_caption, page.rules_caption],
    current: [tag],
    rules: [[page.rules_current, true], [page.rules_classic, false]],
    notes: [page.about_caption, page.about_current, page.about_classic, ...Object.values(page.about_kinds)],
    shown: '',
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
    assert.equal((await state()).state, 'start');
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
        assert.equal(after.shown, quenlor.check(number.toUpperCase(), { lang: tag, rules: RULES, today: TODAY }).verdict);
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
      ['en', () => quenlor.check('A123456789', { lang: 'en', rules: RULES }).verdict],
      ['zh-Hans', () => quenlor.check('A123456789', { lang: 'zh-Hans', rules: RULES }).verdict],
      ['ko', () => quenlor.check('A123456789', { lang: 'ko', rules: RULES }).verdict],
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
    ['#lang=ko', 'ko'],
    ['#lang=KO', 'ko'],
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

  // The browser's languages, in its order of preference, and the page's language when the
  // address names none: BCP 47 lookup in any case, Chinese by its script or its region.
  const browserRows = [
    [['en-US', 'zh-TW'], 'en'],
    [['zh-HK'], 'zh-Hant'],
    [['zh-MO'], 'zh-Hant'],
    [['zh-Hant-CN'], 'zh-Hant'],
    [['zh-CN'], 'zh-Hans'],
    [['zh-SG'], 'zh-Hans'],
    [['zh'], 'zh-Hans'],
    [['ZH-hans-TW'], 'zh-Hans'],
    [['fr-FR', 'de', 'en-GB'], 'en'],
    [['ko-KR', 'en-US'], 'ko'],
    [['ko-Kore-KR'], 'ko'],
    [['fr-FR', 'KO'], 'ko'],
    [['fr-FR'], TEXTS.language],
  ];
  for (const [languages, tag] of browserRows) {
    test(`opens in ${tag} for a browser asking for ${languages.join(', ')}`, async () => {
      await openPage(undefined, '', { languages });
      assert.deepEqual(await shownTexts(), textsIn(tag));
    });
  }

  test('the address names the language over the browser\'s', async () => {
    await openPage(undefined, '#lang=zh-Hans', { languages: ['en-US'] });
    assert.deepEqual(await shownTexts(), textsIn('zh-Hans'));
  });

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
      const [judged] = cliCheck([pasted.trim()], today(), RULES, ['--compact']);
      assert.equal(judged.number.slice(0, TEXTS.max_id_bytes), number);
      assert.equal(after.shown, cliCheck([number], today(), RULES)[0].verdict);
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
          // Without a script the address cannot be read: the notice speaks every language.
          notices: Array.from(document.querySelectorAll('noscript p.notice'), (p) => [p.lang, p.textContent]),
        };
      });
      assert.deepEqual(shown, { notice: OWN.noscript, visible: true, first: true, disabled: [], switchShown: false,
        notices: TAGS.map((tag) => [LANGUAGES[tag].html_lang, LANGUAGES[tag].noscript]) });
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

describe('the verdict at a glance', () => {
  beforeEach(() => openPage(undefined, '#lang=en'));

  // What the verdict card shows of a number checked: its state, the characters marked at fault,
  // the check character it should have and whether the sentence is the package's.
  async function card() {
    return page.evaluate(() => ({
      state: document.getElementById('gbxShow').dataset.state,
      word: document.getElementById('stateWord').textContent,
      marked: Array.from(document.querySelectorAll('#marked mark'), (mark) => mark.textContent),
      number: Array.from(document.getElementById('marked').childNodes)
        .filter((node) => !(node.classList && node.classList.contains('expected'))).map((node) => node.textContent).join(''),
      expected: document.querySelector('#marked .expected')?.textContent ?? null,
    }));
  }

  // The number typed (set as it stands, past the key filter), and what the card shows.
  const rows = [
    ['A123456789', 'valid', [], null],
    ['A123456780', 'invalid', ['0'], '9'],
    ['A323456789', 'invalid', ['3'], null],
    // Today's rules count characters: nine, a Hong Kong number whose first two must be letters.
    ['台12345678', 'invalid', ['台', '1'], null],
    ['A12', 'invalid', [], null],
    ['110101199003077771', 'invalid', ['1'], '4'],
    ['A800000014', 'valid', [], null],
    ['8001011234561', 'valid', [], null],
  ];
  for (const [number, state, marks, expected] of rows) {
    test(`${number}: ${state}, marked ${JSON.stringify(marks)}`, async () => {
      await setField(number, number.length);
      await page.click('#btnCheck');
      const shown = await card();
      assert.deepEqual(shown, {
        state, word: LANGUAGES.en.page[state], marked: marks, number,
        expected: expected === null ? null : LANGUAGES.en.page.expected_check.replace('{check}', expected),
      });
      // The state is told apart by more than colour: the icon differs as well.
      const icon = await page.$eval('#gbxShow .icon', (e) => getComputedStyle(e, '::before').content);
      assert.equal(icon, state === 'valid' ? '"✓"' : '"✕"');
    });
  }

  test('copies the verdict shown', async () => {
    await setField('A123456789', 10);
    await page.keyboard.press('Enter');
    await page.click('#btnCopy');
    await page.waitForFunction((copied) => document.getElementById('btnCopy').textContent === copied, {},
      LANGUAGES.en.page.copied);
    assert.equal(await clipboard(), (await state()).shown);
  });

  test('a clipboard that cannot be written says so in the page\'s language', async () => {
    await chooseLanguage('zh-Hans');
    await setField('A123456789', 10);
    await page.keyboard.press('Enter');
    await page.evaluate(() => {
      document.execCommand = () => false;
      navigator.clipboard.writeText = () => Promise.reject(new Error('refused'));
    });
    await page.click('#btnCopy');
    await page.waitForSelector('#dlgError[open]');
    assert.equal(await page.$eval('#dlgErrorText', (e) => e.textContent), LANGUAGES['zh-Hans'].clipboard_failed);
  });
});

describe('rules', () => {
  // Numbers as they are issued today: valid by today's rules, the page's default, and not by
  // the classic ones, which the switch and the address choose.
  const todays = ['A800000014', '0001013000008', '8001011234561'];

  test('today\'s rules by default, the classic ones from the switch, kept in the address', async () => {
    await openPage(undefined, '#lang=en');
    const judge = async () => {
      const states = [];
      for (const number of todays) {
        await setField(number, number.length);
        await page.keyboard.press('Enter');
        states.push((await state()).state);
      }
      return states;
    };
    assert.deepEqual(await judge(), ['valid', 'valid', 'valid']);
    await page.click('#rules a[data-rules="classic"]');
    await page.waitForFunction(() => document.querySelector('#rules a[data-rules="classic"]').hasAttribute('aria-current'));
    assert.equal(await page.evaluate(() => window.location.hash), '#lang=en&rules=classic');
    assert.deepEqual(await judge(), ['invalid', 'invalid', 'invalid']);
    // The verdict shown is judged again by the rules chosen.
    await page.click('#rules a[data-rules="current"]');
    await page.waitForFunction(() => document.getElementById('gbxShow').dataset.state === 'valid');
    // A language link keeps the rules, and a rules link the language.
    const links = await page.evaluate(() => [document.querySelector('#language a[lang="zh-Hans"]').getAttribute('href'),
      document.querySelector('#rules a[data-rules="classic"]').getAttribute('href')]);
    assert.deepEqual(links, ['#lang=zh-Hans&rules=current', '#lang=en&rules=classic']);
  });

  test('under the classic rules the verdicts are the window\'s, and the type box offers what they make', async () => {
    await openPage(undefined, '#rules=classic');
    await setField('A123456789', 10);
    await page.keyboard.press('Enter');
    assert.equal((await state()).shown, TAIWAN_VERDICT);
    const offered = await page.evaluate(() => Array.from(document.getElementById('cbxType').options, (o) => [o.value, o.disabled]));
    // The kinds of today's rules alone are offered but cannot be chosen.
    const currentOnly = ['tw-resident', 'cn-permanent'];
    assert.deepEqual(offered, MAKE_KINDS.map((kind) => [kind, currentOnly.includes(kind)]));
  });
});

describe('lists', () => {
  beforeEach(() => openPage(undefined, '#lang=en'));

  // The rows of the table: line, number, result and verdict.
  const rows = () => page.$$eval('#listRows tr', (trs) => trs.map((tr) => Array.from(tr.children, (cell) => cell.textContent)));

  async function pasteList(text) {
    await setClipboard(text);
    await page.focus('#edtId');
    const before = await page.evaluate(() => document.documentElement.dataset.listDone || '');
    await withModifier('Control', 'KeyV');
    await page.waitForFunction((was) => (document.documentElement.dataset.listDone || '') !== was, {}, before);
  }

  // What is pasted, and the rows it becomes: a column, a row of cells, both, blank lines.
  const pasteRows = [
    ['a column', 'A123456789\nA123456780', [['1', 'A123456789', 'Valid'], ['2', 'A123456780', 'Not valid']]],
    ['cells of a row', 'A123456789\tM', [['1.1', 'A123456789', 'Valid'], ['1.2', 'M', 'Not valid']]],
    ['Windows lines and blanks', 'A123456789\r\n\r\n  a123-456-789 \r\n', [['1', 'A123456789', 'Valid'], ['3', 'a123-456-789', 'Valid']]],
  ];
  for (const [name, text, expected] of pasteRows) {
    test(`a paste of ${name} becomes a list`, async () => {
      await pasteList(text);
      const shown = await rows();
      assert.deepEqual(shown.map((row) => row.slice(0, 3)), expected);
      const quenlor = builtPackage();
      await quenlor.ready;
      assert.deepEqual(shown.map((row) => row[3]),
        quenlor.checkMany(expected.map((row) => row[1]), { lang: 'en', rules: RULES, compact: true, today: TODAY }).map((r) => r.verdict));
      assert.equal((await state()).field, '');
    });
  }

  test('counts, filters, and pages through the rows', async () => {
    const numbers = Array.from({ length: 250 }, (_, i) => (i % 5 === 0 ? 'A123456780' : 'A123456789'));
    await pasteList(numbers.join('\n'));
    const counts = () => page.$eval('#listCounts', (e) => e.textContent);
    assert.equal(await counts(), '250 numbers: 200 valid, 50 not valid');
    assert.equal((await rows()).length, 100);
    assert.equal(await page.$eval('#listRange', (e) => e.textContent), 'Lines 1–100 of 250');
    await page.click('#btnNext');
    await page.click('#btnNext');
    assert.equal((await rows()).length, 50);
    assert.equal(await page.$eval('#btnNext', (e) => e.disabled), true);
    await page.click('#chkInvalid');
    const invalid = await rows();
    assert.equal(invalid.length, 50);
    assert.ok(invalid.every((row) => row[2] === 'Not valid'));
    assert.deepEqual(invalid.slice(0, 2).map((row) => row[0]), ['1', '6']);
  });

  test('downloads CSV with a byte-order mark and JSON lines, and copies CSV', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'quenlor-downloads-'));
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      await chooseLanguage('zh-Hant');
      // A formula, a quote and a comma, which a spreadsheet must read as text.
      await pasteList('A123456789\n=1+1\n"A1,2"');
      await page.click('#btnCsv');
      await page.click('#btnJson');
      // A download can appear under its name before the browser has written all of it: read it
      // once it is there and two looks a tenth of a second apart find it the same.
      const read = async (name) => {
        let last = null;
        for (let wait = 0; wait < 100; wait++) {
          if (readdirSync(folder).includes(name)) {
            const bytes = readFileSync(join(folder, name));
            if (last !== null && bytes.length > 0 && bytes.equals(last)) return bytes;
            last = bytes;
          }
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return readFileSync(join(folder, name));
      };
      const csv = await read('quenlor.csv');
      assert.deepEqual([...csv.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
      const lines = csv.toString('utf8').slice(1).split('\r\n');
      const page_ = OWN.page;
      assert.equal(lines[0], [page_.column_line, page_.column_number, page_.column_result, page_.column_verdict].join(','));
      assert.equal(lines[1], `1,A123456789,${page_.valid},${TAIWAN_VERDICT}`);
      assert.ok(lines[2].startsWith(`2,'=1+1,${page_.invalid},`), lines[2]);
      assert.ok(lines[3].startsWith(`3,"""A1,2""",${page_.invalid},`), lines[3]);
      const json = (await read('quenlor.jsonl')).toString('utf8').trimEnd().split('\n').map((line) => JSON.parse(line));
      assert.deepEqual(json, cliCheck(['A123456789', '=1+1', '"A1,2"'], TODAY, RULES, ['--compact']));
      await page.click('#btnCopyCsv');
      assert.equal(await clipboard(), csv.toString('utf8').slice(1));
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('a dropped file is read as a list', async () => {
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(['\uFEFFA123456789\nB123456781\n'], 'numbers.txt', { type: 'text/plain' }));
      for (const type of ['dragenter', 'dragover', 'drop']) {
        document.body.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
      }
    });
    await page.waitForSelector('html[data-list-done]');
    assert.deepEqual((await rows()).map((row) => row.slice(0, 3)), [['1', 'A123456789', 'Valid'], ['2', 'B123456781', 'Not valid']]);
    assert.equal(await page.$eval('#dropZone', (e) => e.hidden), true);
  });

  test('lines typed into the list are checked', async () => {
    await pasteList('A123456789\nA123456780');
    await page.click('#meoList');
    await page.keyboard.press('End');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.type('B123456781');
    await page.waitForFunction(() => document.querySelectorAll('#listRows tr').length === 3);
    assert.deepEqual((await rows())[2].slice(0, 3), ['3', 'B123456781', 'Not valid']);
  });

  test('words the list again in another language', async () => {
    await pasteList('A123456789\nA123456780');
    await chooseLanguage('zh-Hans');
    await page.waitForFunction((word) => document.querySelector('#listRows td:nth-child(3)').textContent === word, {},
      LANGUAGES['zh-Hans'].page.valid);
    assert.equal(await page.$eval('#listCounts', (e) => e.textContent),
      LANGUAGES['zh-Hans'].page.list_counts.replace('{total}', '2').replace('{valid}', '1').replace('{invalid}', '1'));
  });

  test('checks 100,000 lines without a task over 200 ms', async () => {
    const quenlor = builtPackage();
    await quenlor.ready;
    // Valid and invalid numbers of every kind, each line its own.
    const kinds = ['tw', 'hk', 'cn', 'kr'];
    const numbers = quenlor.makeMany('cn', 100000, { seed: 3, rules: RULES, today: TODAY })
      .map((number, i) => (i % 3 === 0 ? number.slice(0, -1) + (number.endsWith('0') ? '1' : '0') : number));
    for (let i = 0; i < numbers.length; i += 7) numbers[i] = quenlor.make(kinds[i % 4], { seed: i, rules: RULES, today: TODAY });
    const text = numbers.join('\n');
    const expectedValid = quenlor.validMany(numbers, { rules: RULES, today: TODAY, compact: true }).reduce((a, b) => a + b, 0);
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((found) => {
        for (const entry of found.getEntries()) window.longTasks.push(entry.duration);
      }).observe({ type: 'longtask', buffered: true });
    });
    await setClipboard(text);
    await page.focus('#edtId');
    const started = await page.evaluate(() => performance.now());
    await withModifier('Control', 'KeyV');
    await page.waitForSelector('html[data-list-done]', { timeout: 20000 });
    const finished = await page.evaluate(() => performance.now());
    const longTasks = await page.evaluate(() => window.longTasks);
    const counts = await page.$eval('#listCounts', (e) => e.textContent);
    assert.equal(counts, `100,000 numbers: ${expectedValid.toLocaleString('en')} valid, ` +
      `${(100000 - expectedValid).toLocaleString('en')} not valid`);
    assert.equal((await rows()).length, 100);
    const longest = Math.max(0, ...longTasks);
    // Reported, not asserted: the time from the paste to the counts on this machine.
    console.log(`100,000 lines: counts after ${Math.round(finished - started)} ms; longest task ${Math.round(longest)} ms ` +
      `of ${longTasks.length} over 50 ms`);
    assert.ok(longest <= 200, `a task of ${longest} ms`);
  });
});

describe('make to order', () => {
  beforeEach(() => openPage(undefined, '#lang=en'));

  test('makes several to order as a list, each as the command line makes them', async () => {
    await page.select('#cbxType', 'cn');
    await page.click('#edtCount', { clickCount: 3 });
    await page.keyboard.type('20');
    await page.select('#cbxGender', 'female');
    await page.type('#edtBorn', '1990..1999');
    await page.type('#edtPlace', '4403');
    await page.click('#btnMake');
    await page.waitForSelector('html[data-list-done]');
    const numbers = await page.$$eval('#listRows tr td:nth-child(2)', (cells) => cells.map((cell) => cell.textContent));
    assert.equal(numbers.length, 20);
    for (const result of cliCheck(numbers, TODAY, RULES)) {
      assert.equal(result.valid, true);
      assert.equal(result.gender, 'female');
      assert.ok(result.birth_date >= '1990-01-01' && result.birth_date <= '1999-12-31', result.birth_date);
      assert.ok(result.input.startsWith('4403'), result.input);
    }
    assert.equal(await page.$eval('#makeMessage', (e) => e.textContent), LANGUAGES.en.page.make_made.replace('{count}', '20'));
  });

  test("makes permanent residence cards of the nationality asked, as its code or letters", async () => {
    await page.select('#cbxType', 'cn-permanent');
    await page.click('#edtCount', { clickCount: 3 });
    await page.keyboard.type('10');
    await page.type('#edtNationality', 'kor');
    await page.type('#edtPlace', '44');
    await page.click('#btnMake');
    await page.waitForSelector('html[data-list-done]');
    const numbers = await page.$$eval('#listRows tr td:nth-child(2)', (cells) => cells.map((cell) => cell.textContent));
    assert.equal(numbers.length, 10);
    for (const result of cliCheck(numbers, TODAY, RULES)) {
      assert.equal(result.kind, 'cn-permanent');
      assert.equal(result.valid, true);
      assert.equal(result.nationality, '410');
      assert.ok(result.input.startsWith('944410'), result.input);
    }
  });

  test('options a kind does not carry are off, as the engine says', async () => {
    const off = async (kind) => {
      await page.select('#cbxType', kind);
      return page.evaluate(() => ['cbxGender', 'edtBorn', 'edtPlace', 'edtNationality']
        .filter((id) => document.getElementById(id).disabled));
    };
    assert.deepEqual(await off('tw'), ['edtBorn', 'edtNationality']);
    assert.deepEqual(await off('hk'), ['cbxGender', 'edtBorn', 'edtPlace', 'edtNationality']);
    assert.deepEqual(await off('cn'), ['edtNationality']);
    assert.deepEqual(await off('kr'), ['edtPlace', 'edtNationality']);
    assert.deepEqual(await off('cn-permanent'), []);
  });

  // An order the engine refuses, and the sentence the page says in each language.
  const refusals = [
    ['cn', 'edtPlace', '99', 'make_place'],
    ['cn', 'edtBorn', '2030', 'make_born'],
    ['tw', 'edtPlace', '1', 'make_place'],
    ['cn-permanent', 'edtNationality', '841', 'make_nationality'],
  ];
  for (const [kind, field, value, label] of refusals) {
    test(`refuses ${kind} with ${value} in every language`, async () => {
      await page.select('#cbxType', kind);
      await page.type('#' + field, value);
      await page.click('#btnMake');
      for (const tag of TAGS) {
        await chooseLanguage(tag);
        const words = LANGUAGES[tag].page;
        assert.equal(await page.$eval('#makeMessage', (e) => e.textContent),
          words.make_refused.replace('{option}', words[label]).replace('{value}', value).replace('{kind}', words.kinds[kind]));
      }
      assert.equal((await state()).field, '');
    });
  }
});

describe('layouts', () => {
  // The sizes a page is used at: the narrowest phones, a phone, a desktop and the window's.
  const sizes = [
    ['240', { width: 240, height: 640, isMobile: true, hasTouch: true }],
    ['390x844', { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }],
    ['1280x800', { width: 1280, height: 800 }],
    ['window', TEXTS.window_size],
  ];

  // What lies outside the view sideways, which visible boxes overlap, the smallest text, and the
  // smallest target of each control.
  function measure() {
    return page.evaluate(() => {
      const visible = (element) => element.getClientRects().length > 0 && !element.closest('[hidden], noscript, dialog');
      const controls = Array.from(document.querySelectorAll('button, a, input, select, textarea, summary')).filter(visible);
      const outside = controls.filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < -0.5 || box.right > document.documentElement.clientWidth + 0.5;
      }).map((element) => element.id || element.textContent);
      const small = controls.map((element) => {
        const box = element.getBoundingClientRect();
        return { name: element.id || element.textContent.trim(), width: box.width, height: box.height };
      }).filter((box) => box.width < 24 || box.height < 24)
        .filter((box) => !['chkInvalid'].includes(box.name));
      const targets = controls.map((element) => Math.min(element.getBoundingClientRect().height, element.getBoundingClientRect().width));
      // Overlaps among the blocks that hold text or controls, siblings of one another.
      const blocks = Array.from(document.querySelectorAll('.top > *, .switch, main > *, .column > *, .card > *, .buttons > *, .form > *, .tools > *')).filter(visible);
      const overlaps = [];
      for (let i = 0; i < blocks.length; i++) {
        for (let j = i + 1; j < blocks.length; j++) {
          if (blocks[i].parentElement !== blocks[j].parentElement) continue;
          const [a, b] = [blocks[i].getBoundingClientRect(), blocks[j].getBoundingClientRect()];
          if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) {
            overlaps.push(`${blocks[i].id || blocks[i].className} / ${blocks[j].id || blocks[j].className}`);
          }
        }
      }
      let smallest = Infinity;
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.textContent.trim() || !visible(node.parentElement)) continue;
        smallest = Math.min(smallest, parseFloat(getComputedStyle(node.parentElement).fontSize));
      }
      return { outside, small, overlaps, smallest, scrollWidth: document.documentElement.scrollWidth,
        width: document.documentElement.clientWidth, smallestTarget: Math.min(...targets) };
    });
  }

  async function fill() {
    await setField('A123456780', 10);
    await page.keyboard.press('Enter');
  }

  for (const [name, viewport] of sizes) {
    for (const scheme of ['light', 'dark']) {
      test(`at ${name}, ${scheme}: nothing sideways, nothing overlapping, no text under 14 px, targets of 24 px`, async () => {
        for (const tag of TAGS) {
          await openPage(viewport, '#lang=' + tag, { scheme });
          await fill();
          await openNotes();
          const shown = await measure();
          assert.deepEqual([shown.outside, shown.small, shown.overlaps], [[], [], []], tag);
          assert.ok(shown.scrollWidth <= shown.width, `${tag}: ${shown.scrollWidth} > ${shown.width}`);
          assert.ok(shown.smallest >= 14, `${tag}: text of ${shown.smallest} px`);
          // A phone's targets are 44 pixels.
          if (viewport.hasTouch) assert.ok(shown.smallestTarget >= 44, `${tag}: a target of ${shown.smallestTarget} px`);
        }
      });
    }
  }

  // Zoomed in, the page lays out as on a screen that many times narrower, its text as large:
  // 200 % of the window's size, and 400 % of a desktop (320 by 200 pixels).
  const zooms = [
    ['200 % at the window\'s size', 2, TEXTS.window_size],
    ['400 % on a desktop', 4, { width: 1280, height: 800 }],
  ];
  for (const [name, zoom, { width, height }] of zooms) {
    test(`at ${name} nothing goes sideways or overlaps`, async () => {
      for (const tag of TAGS) {
        await openPage({ width: Math.floor(width / zoom), height: Math.floor(height / zoom), deviceScaleFactor: zoom },
          '#lang=' + tag);
        await fill();
        const shown = await measure();
        assert.deepEqual([shown.outside, shown.overlaps], [[], []], tag);
        assert.ok(shown.scrollWidth <= shown.width, `${tag}: ${shown.scrollWidth} > ${shown.width}`);
      }
    });
  }

  test('access keys are shown where there is a keyboard, not on a phone', async () => {
    const shown = () => page.evaluate(() => [getComputedStyle(document.querySelector('#btnCheck .key')).display,
      getComputedStyle(document.querySelector('#btnMake u')).textDecorationLine]);
    await openPage({ width: 1280, height: 800 });
    assert.deepEqual(await shown(), ['inline', 'underline']);
    await openPage({ width: 390, height: 844, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'hover', value: 'none' }, { name: 'pointer', value: 'coarse' }] });
    assert.deepEqual(await shown(), ['none', 'none']);
  });

  test('motion is left out where the system asks for less', async () => {
    await openPage({ width: 1280, height: 800 });
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    assert.equal(await page.$eval('#btnCheck', (e) => getComputedStyle(e).transitionDuration), '0s');
  });

  // The screenshots of docs/: three sizes, both schemes, three languages, after checking a
  // number; kept where QUENLOR_SCREENSHOTS names a folder.
  test('screenshots', async () => {
    const folder = process.env.QUENLOR_SCREENSHOTS;
    const shots = [
      ['page-1280-light-en', sizes[2][1], 'en', 'light', 'A123456780'],
      ['page-1280-dark-zh-Hant', sizes[2][1], 'zh-Hant', 'dark', 'A123456789'],
      ['page-390-light-zh-Hans', { ...sizes[1][1], deviceScaleFactor: 1 }, 'zh-Hans', 'light', '110101199003077771'],
      ['page-390-dark-en', { ...sizes[1][1], deviceScaleFactor: 1 }, 'en', 'dark', 'A123456789'],
      ['page-240-light-zh-Hant', sizes[0][1], 'zh-Hant', 'light', '台12345678'],
      ['page-240-dark-zh-Hans', sizes[0][1], 'zh-Hans', 'dark', 'A123456789'],
    ];
    for (const [name, viewport, tag, scheme, number] of shots) {
      await openPage(viewport, '#lang=' + tag, { scheme });
      await setField(number, number.length);
      await page.keyboard.press('Enter');
      const shot = await page.screenshot({ fullPage: viewport.width < 1000, type: 'png' });
      assert.ok(shot.length > 0);
      if (folder) {
        const { writeFileSync } = await import('node:fs');
        writeFileSync(join(folder, name + '.png'), shot);
      }
    }
    // A list pasted from a spreadsheet, at a desktop.
    await openPage({ width: 1280, height: 800 }, '#lang=en');
    await setClipboard(['A123456789', 'A123456780', '110101199003077774', '8001011234561', 'K12345678', 'A1234'].join('\n'));
    await page.focus('#edtId');
    await withModifier('Control', 'KeyV');
    await page.waitForSelector('html[data-list-done]');
    const list = await page.screenshot({ type: 'png' });
    if (folder) {
      const { writeFileSync } = await import('node:fs');
      writeFileSync(join(folder, 'page-1280-list-en.png'), list);
    }
  });
});

describe('served over HTTP', () => {
  test('works as from its file, asking for nothing but its own files', async () => {
    const { createServer } = await import('node:http');
    const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };
    const server = createServer((request, response) => {
      const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
      if (!PAGE_FILES.includes(name)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[name.slice(name.lastIndexOf('.'))] });
      response.end(readFileSync(join(setting('QUENLOR_PAGE'), name)));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}/`;
    try {
      if (page) await page.close();
      page = await browser.newPage();
      const asked = [];
      page.on('request', (request) => asked.push(request.url()));
      await page.goto(origin + '#lang=en&rules=classic');
      await page.waitForSelector('html[data-ready]');
      await setField('A800000014', 10);
      await page.keyboard.press('Enter');
      assert.equal((await state()).state, 'invalid');
      await page.click('#rules a[data-rules="current"]');
      await page.waitForFunction(() => document.getElementById('gbxShow').dataset.state === 'valid');
      assert.deepEqual([...new Set(asked)].map((url) => url.slice(origin.length).replace(/#.*/, '')).sort(),
        PAGE_FILES.filter((name) => name !== 'index.html').concat('').sort());
    } finally {
      server.close();
    }
  });
});
