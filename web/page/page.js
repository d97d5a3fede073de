// The page's handlers: the window's commands on the package's engine (the global `quenlor`),
// with the texts and settings that the page shares with the window (the global `quenlorTexts`,
// texts.js, written out of frontends/texts.json). Names follow the window's: edtIdChange,
// edtIdKeyPress, btnCheckClick, btnCutClick, btnCleanClick, cbxTypeChange, btnMakeClick.
(function () {
  'use strict';

  const texts = quenlorTexts;
  // The longest ID number the field holds, in bytes of its code-page-950 form.
  const MAX_ID_LENGTH = texts.max_id_bytes;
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

  function countedCaption(length) {
    return length === 0 ? texts.captions.gbxId : texts.captions.gbxIdCounted.replace('{length}', () => String(length));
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

  let engineReady = false;

  function showResult(text) {
    meoShow.value = text;
    meoShow.scrollTop = 0;
    // The result area is a text field, which screen readers do not read out when it changes.
    announce.textContent = text;
  }

  // The toolkit's error box: the message under the program's title, the page going on after.
  function showError(message) {
    byId('dlgErrorText').textContent = message;
    if (typeof dlgError.showModal === 'function') dlgError.showModal();
    else window.alert(message);
  }

  function isHighSurrogate(unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
  }

  function isLowSurrogate(unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
  }

  // Keeps the field's text upper-case and within MAX_ID_LENGTH, whoever changed it. A text that
  // grew too long loses the characters just before the caret, which are the end of what came
  // in last: a paste is cut at the limit and a character typed into a full field is refused.
  function keepFieldText() {
    const before = edtId.value;
    let text = before.replace(/[a-z]+/g, (letters) => letters.toUpperCase());
    let caret = edtId.selectionStart === null ? text.length : edtId.selectionStart;
    let length = quenlor.codePage950Length(text);
    while (length > MAX_ID_LENGTH) {
      const beforeCaret = caret > 0;
      const end = beforeCaret ? caret : text.length;
      const width =
        end >= 2 && isLowSurrogate(text.charCodeAt(end - 1)) && isHighSurrogate(text.charCodeAt(end - 2))
          ? 2
          : 1;
      length -= quenlor.codePage950Length(text.slice(end - width, end));
      text = text.slice(0, end - width) + text.slice(end);
      if (beforeCaret) caret -= width;
    }
    if (text !== before) {
      const end = edtId.selectionEnd;
      edtId.value = text;
      if (text.length === before.length) edtId.setSelectionRange(caret, end);
      else edtId.setSelectionRange(caret, caret);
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
  const ACCESS_KEYS = Object.fromEntries(
    [btnCheck, btnCut, btnClean, btnMake].map((button) => ['Key' + texts.buttons[button.id].key, button]),
  );

  function documentKeyDown(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const button = ACCESS_KEYS[event.code];
    if (!button) return;
    event.preventDefault();
    if (!button.disabled) button.click();
  }

  function btnCheckClick() {
    const text = edtId.value;
    // The empty field gives no verdict: the result area keeps what it shows.
    if (engineReady && text !== '') showResult(quenlor.check(text).verdict);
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
        showResult(texts.cut_message.replace('{number}', () => text));
        edtId.value = '';
        edtIdChange();
        edtId.focus();
      },
      () => showError('Cannot open clipboard'),
    );
  }

  function btnCleanClick() {
    showResult('');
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
    edtId.value = quenlor.make(MAKE_KINDS[index]);
    fieldChanged();
    showResult(quenlor.check(edtId.value).verdict);
  }

  // The tab width at which the kind names of the initial text (lines 4 to 8) all end in one tab
  // cell, so that their two tabs bring every bracketed length to one place; of the widths that
  // do, the narrowest, which leaves the brackets the most room. A tab that would advance less than
  // half a "0" goes on to the next stop in CSS, so each name keeps that much room before the end
  // of its cell, and a pixel against rounding at its start.
  function alignInitialText() {
    const context = document.createElement('canvas').getContext('2d');
    if (!context) return;
    const style = getComputedStyle(meoShow);
    context.font = style.font || style.fontSize + ' ' + style.fontFamily;
    const names = meoShow.value
      .split('\n')
      .filter((line) => line.includes('\t'))
      .map((line) => context.measureText(line.split('\t')[0]).width);
    if (names.length === 0) return;
    const narrowest = Math.min(...names);
    const widest = Math.max(...names) + context.measureText('0').width / 2 + 1;
    let best = widest;
    for (let k = 1; ; k++) {
      const width = widest / (k + 1);
      if (k * width > narrowest - 1) break;
      best = width;
    }
    meoShow.style.tabSize = best + 'px';
  }

  function start() {
    // A reload must not bring back a chosen type: Make starts disabled with nothing chosen.
    cbxType.selectedIndex = -1;
    cbxTypeChange();
    document.addEventListener('keydown', documentKeyDown);
    edtId.addEventListener('keydown', edtIdKeyPress);
    edtId.addEventListener('beforeinput', edtIdBeforeInput);
    edtId.addEventListener('compositionend', edtIdCompositionEnd);
    edtId.addEventListener('input', (event) => {
      if (!event.isComposing) fieldChanged();
    });
    btnCheck.addEventListener('click', btnCheckClick);
    btnCut.addEventListener('click', btnCutClick);
    btnClean.addEventListener('click', btnCleanClick);
    cbxType.addEventListener('change', cbxTypeChange);
    btnMake.addEventListener('click', btnMakeClick);
    byId('btnErrorOk').addEventListener('click', () => dlgError.close());
    alignInitialText();
    // The result area's face shrinks on narrow screens; its tab stops follow.
    window.addEventListener('resize', alignInitialText);
    edtId.focus();

    const failed = (error) => {
      const notice = byId('notice');
      notice.textContent = '無法載入檢查引擎：' + (error && error.message ? error.message : error);
      notice.hidden = false;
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
