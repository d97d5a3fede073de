// The page's handlers: the window's commands on the package's engine (the global `quenlor`),
// with the texts and settings that the page shares with the window (the global `quenlorTexts`,
// texts.js, written out of frontends/texts.json). Names follow the window's: edtIdChange,
// edtIdKeyPress, btnCheckClick, btnCutClick, btnCleanClick, cbxTypeChange, btnMakeClick.
// Unlike the window, the page speaks the window's Traditional Chinese and other languages too,
// the one that the address names (#lang=en); it stores no choice.
(function () {
  'use strict';

  const texts = quenlorTexts;
  // The longest ID number the field holds, in bytes of its code-page-950 form.
  const MAX_ID_LENGTH = texts.max_id_bytes;
  // The most of a paste that is compacted, in UTF-8 bytes: the engine judges a longer text as it
  // stands, which can be no number once cut to the field's length anyway.
  const LONGEST_PASTED = texts.longest_pasted_bytes;
  // The languages by their tags, each with all the texts the page shows in it, and the window's.
  const LANGUAGES = texts.languages;
  const DEFAULT_LANGUAGE = texts.language;
  // The kinds of cbxType's items, in their order.
  const MAKE_KINDS = texts.kinds.map((item) => item.kind);
  // The characters the key filter lets into the field; Enter is decided before.
  const PASSING_CHARACTERS = new Set(Array.from(texts.key_filter.characters));
  const passes = (c) => PASSING_CHARACTERS.has(c);
  // The letters that pass the filter with Ctrl (copy and paste), in lower case as keys give them.
  const PASSING_CONTROL_LETTERS = new Set(
    texts.key_filter.controls
      .filter((control) => control.startsWith('Ctrl+'))
      .map((control) => control.slice(5).toLowerCase()),
  );
  const BACKSPACE_PASSES = texts.key_filter.controls.includes('Backspace');

  // The language shown and its texts.
  let language = DEFAULT_LANGUAGE;
  let words = LANGUAGES[language];

  function countedCaption(length) {
    const captions = words.captions;
    return length === 0 ? captions.gbxId : captions.gbxIdCounted.replace('{length}', () => String(length));
  }

  const byId = (id) => document.getElementById(id);
  const edtId = byId('edtId');
  const gbxIdCaption = byId('gbxIdCaption');
  const btnCheck = byId('btnCheck');
  const btnCut = byId('btnCut');
  const btnClean = byId('btnClean');
  const cbxType = byId('cbxType');
  const btnMake = byId('btnMake');
  const meoShow = byId('meoShow');
  const announce = byId('announce');
  const dlgError = byId('dlgError');
  const notice = byId('notice');
  const switchLinks = Array.from(byId('language').querySelectorAll('a[lang]'));

  let engineReady = false;

  // The page judges and makes numbers by the rules the window was designed with, whatever the
  // package's default.
  const RULES = 'classic';

  // What the result area shows, kept so that another language can word it again: the start
  // text, the verdict on a number, the Cut message of a number, or nothing (after Clean).
  let shown = { what: 'start' };

  function shownText() {
    if (shown.what === 'start') return words.start_text.join('\n');
    if (shown.what === 'verdict') {
      return quenlor.check(shown.number, { lang: language, rules: RULES }).verdict;
    }
    if (shown.what === 'cut') return words.cut_message.replace('{number}', () => shown.number);
    return '';
  }

  // Shows `what` of `number` in the current language.
  function showResult(what, number) {
    shown = { what, number };
    wordResult();
  }

  function wordResult() {
    const text = shownText();
    meoShow.value = text;
    meoShow.scrollTop = 0;
    // The result area is a text field, which screen readers do not read out when it changes.
    // The start text is not announced: it is what the page shows on opening.
    announce.textContent = shown.what === 'start' ? '' : text;
  }

  // The reason the engine could not start, while its notice is shown.
  let engineFailure = null;

  function wordNotice() {
    if (engineFailure === null) return;
    notice.textContent = words.engine_failed.replace('{reason}', () => engineFailure);
    notice.hidden = false;
  }

  // The toolkit's error box: the message under the program's title, the page going on after.
  // `message` names one of the language's texts.
  let errorShown = null;

  function showError(message) {
    errorShown = message;
    byId('dlgErrorText').textContent = words[message];
    if (typeof dlgError.showModal === 'function') dlgError.showModal();
    else window.alert(words[message]);
  }

  function isHighSurrogate(unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
  }

  function isLowSurrogate(unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
  }

  // The length of the character that starts at `at` in `text`: 2 for a surrogate pair, else 1.
  function characterWidth(text, at) {
    return isHighSurrogate(text.charCodeAt(at)) && isLowSurrogate(text.charCodeAt(at + 1)) ? 2 : 1;
  }

  // How much of the start of `text` fits into `room` bytes of code page 950: its length in
  // UTF-16 code units and its bytes, found without looking further into the text than that.
  function fitting(text, room) {
    let end = 0;
    let bytes = 0;
    while (end < text.length) {
      const width = characterWidth(text, end);
      const size = text.charCodeAt(end) < 0x80 ? 1 : quenlor.codePage950Length(text.slice(end, end + width));
      if (bytes + size > room) break;
      bytes += size;
      end += width;
    }
    return { end, bytes };
  }

  // The start of `text` that takes at most `room` bytes as UTF-8, as the engine reads it (a lone
  // surrogate as U+FFFD, three bytes).
  function leadingUtf8(text, room) {
    let end = 0;
    let bytes = 0;
    while (end < text.length) {
      const unit = text.charCodeAt(end);
      const width = characterWidth(text, end);
      const size = unit < 0x80 ? 1 : unit < 0x800 ? 2 : width === 2 ? 4 : 3;
      if (bytes + size > room) break;
      bytes += size;
      end += width;
    }
    return text.slice(0, end);
  }

  // Keeps the field's text upper-case and within MAX_ID_LENGTH, whoever changed it. A text that
  // grew too long loses the characters just before the caret, which are the end of what came
  // in last: a paste is cut at the limit and a character typed into a full field is refused.
  // What stays is found from the start of each side of the caret, so that a text of any length
  // costs no more than the limit.
  function keepFieldText() {
    const before = edtId.value;
    const caret = edtId.selectionStart === null ? before.length : edtId.selectionStart;
    const head = before.slice(0, caret);
    const tail = before.slice(caret);
    const tailFits = fitting(tail, MAX_ID_LENGTH);
    let kept;
    let keptCaret;
    if (tailFits.end < tail.length) {
      // Even after the caret there is too much: the first characters of it stay.
      kept = tail.slice(0, tailFits.end);
      keptCaret = 0;
    } else {
      keptCaret = fitting(head, MAX_ID_LENGTH - tailFits.bytes).end;
      kept = head.slice(0, keptCaret) + tail;
    }
    const text = kept.replace(/[a-z]+/g, (letters) => letters.toUpperCase());
    if (text !== before) {
      const end = edtId.selectionEnd;
      edtId.value = text;
      if (text.length === before.length) edtId.setSelectionRange(caret, end);
      else edtId.setSelectionRange(keptCaret, keptCaret);
    }
  }

  // The counter in the caption of the field's group.
  function edtIdChange() {
    const length = engineReady ? quenlor.codePage950Length(edtId.value) : edtId.value.length;
    gbxIdCaption.textContent = countedCaption(length);
  }

  function fieldChanged() {
    if (engineReady) keepFieldText();
    edtIdChange();
  }

  // Inserts `text` where the field's selection is, as typing would.
  function typeIntoField(text) {
    edtId.setRangeText(text, edtId.selectionStart, edtId.selectionEnd, 'end');
    fieldChanged();
  }

  function keptByFilter(text) {
    return Array.from(text)
      .filter(passes)
      .join('');
  }

  // The key filter, for keys that type a character. Enter runs Check; digits, letters and "."
  // pass, and so do Backspace, Ctrl+C (copy) and Ctrl+V (paste); every other character is
  // turned away: the blank, "-", Esc, Ctrl+X, Ctrl+Z, Ctrl+A, Ctrl with Enter or Backspace, Alt
  // with a character, and everything beyond ASCII. Keys that type nothing (Tab, arrows, Home,
  // End, Delete) act as usual, and so do Meta combinations, the platform's own.
  function edtIdKeyPress(event) {
    if (event.isComposing || event.keyCode === 229) return;
    if (event.metaKey) return;
    const key = event.key;
    if (event.altKey) {
      if (Array.from(key).length === 1) event.preventDefault();
      return;
    }
    if (key === 'Enter') {
      if (event.ctrlKey) event.preventDefault();
      else btnCheck.click();
      return;
    }
    if (key === 'Backspace') {
      if (event.ctrlKey || !BACKSPACE_PASSES) event.preventDefault();
      return;
    }
    if (event.ctrlKey) {
      if (/^[a-z]$/i.test(key) && !PASSING_CONTROL_LETTERS.has(key.toLowerCase())) event.preventDefault();
      return;
    }
    if (key === 'Escape') {
      event.preventDefault();
      return;
    }
    if (Array.from(key).length === 1 && !passes(key)) event.preventDefault();
  }

  // Text that a touch keyboard or an input method types arrives without a key of its own: only
  // what the key filter would pass gets in. Pasted and dropped text is not filtered.
  function edtIdBeforeInput(event) {
    if (event.inputType !== 'insertText' || event.data === null) return;
    const kept = keptByFilter(event.data);
    if (kept === event.data) return;
    event.preventDefault();
    if (kept !== '') typeIntoField(kept);
  }

  // A paste is not filtered but compacted, as the engine compacts a number as people write it
  // (blanks, hyphens and dashes, "/" and brackets around the last character dropped, full-width
  // letters and digits made ASCII, letters upper case), so that a pasted "A123456(3)" comes in
  // as "A1234563". Only the start of a paste that the engine would compact is read, and only
  // what the field has room for comes in: pasting megabytes costs what pasting a number does.
  // Line breaks go, as the browser drops them from a paste into a one-line field. A paste that
  // becomes the whole field (into the empty field, or over all of it) is checked at once, as
  // pressing Check would but with the caret left after it, so that a pasted number shows with its
  // verdict; a piece pasted into a number being typed waits for Check.
  function edtIdPaste(event) {
    if (!event.clipboardData) return;
    event.preventDefault();
    const pasted = leadingUtf8(event.clipboardData.getData('text/plain'), LONGEST_PASTED).replace(/[\r\n]/g, '');
    const start = edtId.selectionStart;
    const end = edtId.selectionEnd;
    const whole = start === 0 && end === edtId.value.length;
    let number;
    if (engineReady) {
      const compacted = quenlor.check(pasted, { compact: true, rules: RULES }).number;
      const around = edtId.value.slice(0, start) + edtId.value.slice(end);
      number = compacted.slice(0, fitting(compacted, MAX_ID_LENGTH - quenlor.codePage950Length(around)).end);
    } else {
      // Before the engine runs, each character counts as one byte at least; the field is cut
      // to its limit when the engine is ready.
      number = pasted.slice(0, MAX_ID_LENGTH);
    }
    typeIntoField(number);
    if (engineReady && whole && edtId.value !== '') showResult('verdict', edtId.value);
  }

  function edtIdCompositionEnd(event) {
    const committed = event.data || '';
    const kept = keptByFilter(committed);
    const end = edtId.selectionStart;
    const start = end - committed.length;
    if (kept !== committed && start >= 0 && edtId.value.slice(start, end) === committed) {
      edtId.setRangeText(kept, start, end, 'end');
    }
    fieldChanged();
  }

  // Alt with the underlined letter of a button's caption presses it, wherever the focus is, as a
  // click does; a disabled button stays as it is. Handled here rather than with accesskey, whose
  // modifiers differ from browser to browser; the physical key counts, whatever it types.
  // The keys are the language's, as its captions underline them.
  const BUTTONS = [btnCheck, btnCut, btnClean, btnMake];
  let accessKeys = {};

  function documentKeyDown(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const button = accessKeys[event.code];
    if (!button) return;
    event.preventDefault();
    if (!button.disabled) button.click();
  }

  function btnCheckClick() {
    const text = edtId.value;
    // The empty field gives no verdict: the result area keeps what it shows.
    if (engineReady && text !== '') showResult('verdict', text);
    edtId.focus();
    edtId.select();
  }

  // Puts `text` on the clipboard as plain text: through the copy command where the browser
  // allows it within the click, else through the asynchronous clipboard.
  function writeClipboard(text) {
    let copied = false;
    const onCopy = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
      copied = true;
    };
    document.addEventListener('copy', onCopy);
    try {
      document.execCommand('copy');
    } catch (error) {
      copied = false;
    } finally {
      document.removeEventListener('copy', onCopy);
    }
    if (copied) return Promise.resolve();
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(text);
    }
    return Promise.reject(new Error('no clipboard'));
  }

  function btnCutClick() {
    const text = edtId.value;
    if (text === '') {
      edtId.focus();
      return;
    }
    writeClipboard(text).then(
      () => {
        showResult('cut', text);
        edtId.value = '';
        edtIdChange();
        edtId.focus();
      },
      () => showError('clipboard_failed'),
    );
  }

  function btnCleanClick() {
    showResult('nothing');
    edtId.value = '';
    edtIdChange();
    edtId.focus();
  }

  function cbxTypeChange() {
    btnMake.disabled = cbxType.selectedIndex < 0;
  }

  // Make writes a number into the field, shows the verdict of what the field then holds, and
  // leaves the focus and the selection as they were.
  function btnMakeClick() {
    const index = cbxType.selectedIndex;
    if (!engineReady || index < 0 || index >= MAKE_KINDS.length) return;
    edtId.value = quenlor.make(MAKE_KINDS[index], { rules: RULES });
    fieldChanged();
    showResult('verdict', edtId.value);
  }

  // The tab width at which the kind names of the initial text (its lines with tabs) all end in
  // one tab cell, so that their tabs bring every length to one place; of the widths that do, the
  // narrowest, which leaves the lengths the most room after two tabs. A tab that would advance
  // less than half a "0" goes on to the next stop in CSS, so each name keeps that much room
  // before the end of its cell, and a pixel against rounding at its start. After one tab the
  // lengths stand at the end of the widest name's cell whatever the width, so that cell ends a
  // full-width blank after the name, the room that the second tab leaves otherwise.
  function alignInitialText() {
    const context = document.createElement('canvas').getContext('2d');
    if (!context) return;
    const style = getComputedStyle(meoShow);
    context.font = style.font || style.fontSize + ' ' + style.fontFamily;
    const lines = words.start_text.filter((line) => line.includes('\t'));
    if (lines.length === 0) return;
    const names = lines.map((line) => context.measureText(line.split('\t')[0]).width);
    const oneTab = lines.every((line) => line.indexOf('\t') === line.lastIndexOf('\t'));
    const narrowest = Math.min(...names);
    const room = oneTab ? context.measureText('\u3000').width : context.measureText('0').width / 2;
    const widest = Math.max(...names) + room + 1;
    let best = widest;
    for (let k = 1; ; k++) {
      const width = widest / (k + 1);
      if (k * width > narrowest - 1) break;
      best = width;
    }
    meoShow.style.tabSize = best + 'px';
  }

  // A button's caption with its access key underlined, as the page's HTML has it: the key's
  // first letter in the caption ("<u>C</u>heck"), or after it in brackets ("檢查(<u>C</u>)").
  function setButtonCaption(button, { caption, key }) {
    const found = caption.search(new RegExp(key, 'i'));
    const underlined = document.createElement('u');
    if (found < 0) {
      underlined.textContent = key;
      button.replaceChildren(caption + '(', underlined, ')');
    } else {
      underlined.textContent = caption[found];
      button.replaceChildren(caption.slice(0, found), underlined, caption.slice(found + 1));
    }
    button.setAttribute('aria-label', caption);
    button.setAttribute('aria-keyshortcuts', 'Alt+' + key);
  }

  // Shows every text of the page in the language of `tag`, the result area's included.
  function showLanguage(tag) {
    language = tag;
    words = LANGUAGES[tag];
    document.documentElement.lang = words.html_lang;
    const captions = words.captions;
    byId('gbxId').setAttribute('aria-label', captions.gbxId);
    document.querySelector('#gbxMake legend').textContent = captions.gbxMake;
    document.querySelector('#gbxShow legend').textContent = captions.gbxShow;
    byId('lblType').textContent = captions.lblType;
    edtId.setAttribute('aria-label', words.names.edtId);
    cbxType.setAttribute('aria-label', words.names.cbxType);
    meoShow.setAttribute('aria-label', captions.gbxShow);
    edtIdChange();
    for (const button of BUTTONS) setButtonCaption(button, words.buttons[button.id]);
    accessKeys = Object.fromEntries(BUTTONS.map((button) => ['Key' + words.buttons[button.id].key, button]));
    Array.from(cbxType.options).forEach((option, index) => {
      option.text = words.kinds[MAKE_KINDS[index]];
    });
    byId('language').setAttribute('aria-label', words.language_caption);
    for (const link of switchLinks) {
      if (link.lang === tag) link.setAttribute('aria-current', 'true');
      else link.removeAttribute('aria-current');
    }
    wordNotice();
    if (dlgError.open && errorShown) byId('dlgErrorText').textContent = words[errorShown];
    wordResult();
    alignInitialText();
  }

  // The language that the address names (#lang=en, #lang=zh-Hans; tags in any case), else the
  // window's.
  function languageOfAddress() {
    const asked = (new URLSearchParams(window.location.hash.slice(1)).get('lang') || '').toLowerCase();
    return Object.keys(LANGUAGES).find((tag) => tag.toLowerCase() === asked) || DEFAULT_LANGUAGE;
  }

  function start() {
    // The controls are disabled in the HTML, for a browser without JavaScript.
    for (const control of [edtId, cbxType, btnCheck, btnCut, btnClean]) control.disabled = false;
    // A reload must not bring back a chosen type: Make starts disabled with nothing chosen.
    cbxType.selectedIndex = -1;
    cbxTypeChange();
    // The page opens in the language its address names, else in the window's, whose texts the
    // HTML holds already.
    showLanguage(languageOfAddress());
    byId('language').hidden = false;
    window.addEventListener('hashchange', () => {
      if (languageOfAddress() !== language) showLanguage(languageOfAddress());
    });
    document.addEventListener('keydown', documentKeyDown);
    edtId.addEventListener('keydown', edtIdKeyPress);
    edtId.addEventListener('beforeinput', edtIdBeforeInput);
    edtId.addEventListener('compositionend', edtIdCompositionEnd);
    edtId.addEventListener('paste', edtIdPaste);
    edtId.addEventListener('input', (event) => {
      if (!event.isComposing) fieldChanged();
    });
    btnCheck.addEventListener('click', btnCheckClick);
    btnCut.addEventListener('click', btnCutClick);
    btnClean.addEventListener('click', btnCleanClick);
    cbxType.addEventListener('change', cbxTypeChange);
    btnMake.addEventListener('click', btnMakeClick);
    byId('btnErrorOk').addEventListener('click', () => dlgError.close());
    // The result area's face shrinks on narrow screens; its tab stops follow.
    window.addEventListener('resize', alignInitialText);
    edtId.focus();

    const failed = (error) => {
      engineFailure = String(error && error.message ? error.message : error);
      wordNotice();
    };
    if (typeof quenlor === 'undefined') {
      failed('quenlor.js');
      return;
    }
    quenlor.ready.then(() => {
      engineReady = true;
      fieldChanged();
      document.documentElement.dataset.ready = 'true';
    }, failed);
  }

  start();
})();
