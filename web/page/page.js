// The page's handlers: the window's commands on the package's engine (the global `quenlor`),
// with the texts and settings that the page shares with the window (the global `quenlorTexts`,
// texts.js, written out of frontends/texts.json). Names follow the window's: edtIdChange,
// edtIdKeyPress, btnCheckClick, btnCutClick, btnCleanClick, cbxTypeChange, btnMakeClick.
// Beyond the window, the page checks lists, makes numbers to order, judges by today's rules or
// the classic ones, and speaks the window's Traditional Chinese and other languages too. The
// language, the rules and the kind to make are kept in the address (#lang=en&rules=classic&kind=cn),
// nowhere else.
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
  // The kinds of the type box, in its order; the engine says which it makes by which rules.
  const MAKE_KINDS = texts.page_kinds;
  // The rules by their names in the address and the package; today's unless the address asks
  // for the classic ones.
  const RULES = ['current', 'classic'];
  const DEFAULT_RULES = 'current';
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
  // A list's rows shown at once, and the numbers checked in one task between two looks at input.
  const ROWS_A_PAGE = 100;
  const CHUNK = 2000;
  // The most numbers made in one press, which the count box allows.
  const MOST_MADE = 100000;

  // The language shown and its texts, the rules and the kind to make.
  let language = DEFAULT_LANGUAGE;
  let words = LANGUAGES[language];
  let rules = DEFAULT_RULES;
  let makeKind = MAKE_KINDS[0];

  const fill = (text, values) => text.replace(/\{([a-z]+)\}/g, (whole, name) =>
    (Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole));
  const count = (n) => n.toLocaleString(words.html_lang);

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
  const gbxShow = byId('gbxShow');
  const meoShow = byId('meoShow');
  const startText = byId('startText');
  const marked = byId('marked');
  const btnCopy = byId('btnCopy');
  const announce = byId('announce');
  const dlgError = byId('dlgError');
  const notice = byId('notice');
  const gbxList = byId('gbxList');
  const meoList = byId('meoList');
  const listProgress = byId('listProgress');
  const listCounts = byId('listCounts');
  const chkInvalid = byId('chkInvalid');
  const listRows = byId('listRows');
  const makeMessage = byId('makeMessage');
  const edtCount = byId('edtCount');
  const cbxGender = byId('cbxGender');
  const edtBorn = byId('edtBorn');
  const edtPlace = byId('edtPlace');
  const edtNationality = byId('edtNationality');
  const languageLinks = Array.from(byId('language').querySelectorAll('a[lang]'));
  const rulesLinks = Array.from(byId('rules').querySelectorAll('a[data-rules]'));

  let engineReady = false;

  // What the result area shows, kept so that another language or other rules can word it again:
  // the start (nothing yet), the verdict on a number, the Cut message of a number, or nothing
  // (after Clean).
  let shown = { what: 'start' };

  // Whether the engine counts a fault's positions in bytes of the Big5 form (a Chinese character
  // two) or in characters, by the rules: asked of the engine once, since it tells only by its
  // answers. Under byte counting the second byte of 台 is the gender's place and so at fault; in
  // characters the 1 there is a sound gender digit.
  const countsBytes = {};
  function positionsInBytes(judgingRules) {
    if (!(judgingRules in countsBytes)) {
      const probe = quenlor.check('台12345678', { rules: judgingRules });
      countsBytes[judgingRules] = probe.faults.some((fault) => fault.code === 'gender' && fault.from === 2);
    }
    return countsBytes[judgingRules];
  }

  // The characters of `text` with, for each, whether a fault covers it.
  function markedCharacters(text, faults, judgingRules) {
    const characters = Array.from(text);
    const wrong = new Array(characters.length).fill(false);
    const bytes = positionsInBytes(judgingRules);
    // Each character's first and last position as the engine counts them.
    let at = 1;
    const spans = characters.map((c) => {
      const size = bytes ? quenlor.codePage950Length(c) || 1 : 1;
      const span = [at, at + size - 1];
      at += size;
      return span;
    });
    for (const fault of faults) {
      if (typeof fault.from !== 'number') continue;
      spans.forEach(([first, last], i) => {
        if (first <= fault.to && last >= fault.from) wrong[i] = true;
      });
    }
    return characters.map((c, i) => ({ c, wrong: wrong[i] }));
  }

  function shownText() {
    if (shown.what === 'verdict') return shown.result.verdict;
    if (shown.what === 'cut') return words.cut_message.replace('{number}', () => shown.number);
    return '';
  }

  // Shows `what` of `number` in the current language and rules.
  function showResult(what, number) {
    shown = { what, number };
    wordResult();
  }

  // The verdict card: the word and icon of the state, the number with its faulty characters
  // marked and the check character it should have, and the sentence.
  function wordResult() {
    if (shown.what === 'verdict') shown.result = quenlor.check(shown.number, { lang: language, rules });
    const text = shownText();
    const result = shown.result;
    const state = shown.what !== 'verdict' ? shown.what : result.valid ? 'valid' : 'invalid';
    gbxShow.dataset.state = state;
    byId('stateWord').textContent = state === 'valid' ? words.page.valid : state === 'invalid' ? words.page.invalid : '';
    marked.replaceChildren();
    if (shown.what === 'verdict') {
      for (const { c, wrong } of markedCharacters(shown.number, result.faults, rules)) {
        if (wrong) {
          const mark = document.createElement('mark');
          mark.textContent = c;
          marked.append(mark);
        } else {
          marked.append(c);
        }
      }
      if (!result.valid && typeof result.expectedCheck === 'string') {
        const expected = document.createElement('span');
        expected.className = 'expected';
        expected.textContent = fill(words.page.expected_check, { check: result.expectedCheck });
        marked.append(expected);
      }
    }
    meoShow.textContent = text;
    btnCopy.disabled = text === '';
    // The start is not announced: it is what the page shows on opening.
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
  // `message` names one of the language's texts; `values` fill its places.
  let errorShown = null;

  function errorText() {
    const [message, values] = errorShown;
    return fill(message in words ? words[message] : words.page[message], values);
  }

  function showError(message, values = {}) {
    errorShown = [message, values];
    byId('dlgErrorText').textContent = errorText();
    if (typeof dlgError.showModal === 'function') dlgError.showModal();
    else window.alert(errorText());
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

  // A paste of several lines, or of cells a tab apart (a column or a row of a spreadsheet), is
  // a list: each of them is checked on a row of its own. Only a line break at its very end, as a
  // copied cell has, leaves a paste one number.
  const isList = (text) => /[\t\r\n]/.test(text.replace(/(\r\n|\r|\n)$/, ''));

  // A paste of one number is not filtered but compacted, as the engine compacts a number as
  // people write it (blanks, hyphens and dashes, "/" and brackets around the last character
  // dropped, full-width letters and digits made ASCII, letters upper case), so that a pasted
  // "A123456(3)" comes in as "A1234563". Only the start of a paste that the engine would compact
  // is read, and only what the field has room for comes in: pasting megabytes costs what pasting
  // a number does. A paste that becomes the whole field (into the empty field, or over all of
  // it) is checked at once, as pressing Check would but with the caret left after it, so that a
  // pasted number shows with its verdict; a piece pasted into a number being typed waits for
  // Check.
  function edtIdPaste(event) {
    if (!event.clipboardData) return;
    event.preventDefault();
    const whole = event.clipboardData.getData('text/plain');
    if (engineReady && isList(whole)) {
      showList(whole);
      return;
    }
    const pasted = leadingUtf8(whole, LONGEST_PASTED).replace(/[\r\n]/g, '');
    const start = edtId.selectionStart;
    const end = edtId.selectionEnd;
    const over = start === 0 && end === edtId.value.length;
    let number;
    if (engineReady) {
      const compacted = quenlor.check(pasted, { compact: true, rules }).number;
      const around = edtId.value.slice(0, start) + edtId.value.slice(end);
      number = compacted.slice(0, fitting(compacted, MAX_ID_LENGTH - quenlor.codePage950Length(around)).end);
    } else {
      // Before the engine runs, each character counts as one byte at least; the field is cut
      // to its limit when the engine is ready.
      number = pasted.slice(0, MAX_ID_LENGTH);
    }
    typeIntoField(number);
    if (engineReady && over && edtId.value !== '') showResult('verdict', edtId.value);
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

  // Copies the verdict shown, and says so beside the button for a moment.
  let copiedTimer = 0;
  function btnCopyClick() {
    const text = shownText();
    if (text === '') return;
    writeClipboard(text).then(
      () => {
        btnCopy.textContent = words.page.copied;
        clearTimeout(copiedTimer);
        copiedTimer = setTimeout(() => {
          btnCopy.textContent = words.page.copy_verdict;
        }, 2000);
      },
      () => showError('clipboard_failed'),
    );
  }

  // ---- Lists --------------------------------------------------------------------------------

  // The list checked last: each entry's line (and cell, where a line has several), its text and
  // its result; which entries the table shows, and from where.
  let list = { entries: [], results: [], shownEntries: [], first: 0, done: true };
  // Each run of checking a list has its number; a newer run stops an older one.
  let listRun = 0;

  // The entries of a text: every cell of every line that holds more than blanks, in order.
  function listEntries(text) {
    const entries = [];
    const lines = text.split(/\r\n|\r|\n/);
    for (let line = 0; line < lines.length; line++) {
      const cells = lines[line].split('\t');
      for (let cell = 0; cell < cells.length; cell++) {
        const number = cells[cell].trim();
        if (number !== '') entries.push({ line: line + 1, cell: cells.length > 1 ? cell + 1 : 0, text: number });
      }
    }
    return entries;
  }

  // Yields to the browser between two chunks, so that input and painting go on; a message
  // channel's turn comes sooner than a timer's.
  function nextTurn() {
    if (globalThis.scheduler && typeof globalThis.scheduler.yield === 'function') return globalThis.scheduler.yield();
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(null);
    });
  }

  // The longest list that its field shows to be edited, in UTF-16 units: laying out a field of
  // a hundred thousand lines takes the browser most of a second, in which nothing else goes on.
  // A longer list is checked and shown in its table only.
  const LONGEST_EDITED = 65536;
  let listText = '';

  // Shows the list of `text` (or, with `text` null, the list as it stands) and checks it.
  function showList(text) {
    gbxList.hidden = false;
    if (text !== null) {
      listText = text;
      const edited = text.length <= LONGEST_EDITED;
      meoList.hidden = !edited;
      meoList.value = edited ? text : '';
    } else if (!meoList.hidden) {
      listText = meoList.value;
    }
    checkList(listEntries(listText));
  }

  // Checks `entries` a chunk at a time, showing the progress, then the counts and the rows.
  async function checkList(entries) {
    const run = ++listRun;
    list = { entries, results: new Array(entries.length), shownEntries: [], first: 0, done: false };
    listProgress.max = Math.max(entries.length, 1);
    listProgress.value = 0;
    listProgress.hidden = entries.length <= CHUNK;
    wordListCounts();
    for (let first = 0; first < entries.length; first += CHUNK) {
      const chunk = entries.slice(first, first + CHUNK).map((entry) => entry.text);
      const results = quenlor.checkMany(chunk, { lang: language, rules, compact: true });
      for (let i = 0; i < results.length; i++) list.results[first + i] = results[i];
      listProgress.value = first + chunk.length;
      if (first + CHUNK < entries.length) {
        listCounts.textContent = fill(words.page.list_progress, { done: count(first + chunk.length), total: count(entries.length) });
        await nextTurn();
        if (run !== listRun) return;
      }
    }
    list.done = true;
    listProgress.hidden = true;
    filterList();
    document.documentElement.dataset.listDone = String(run);
  }

  function wordListCounts() {
    if (!list.done) {
      listCounts.textContent = fill(words.page.list_progress, { done: count(listProgress.value), total: count(list.entries.length) });
      return;
    }
    if (list.entries.length === 0) {
      listCounts.textContent = words.page.list_empty;
      return;
    }
    let valid = 0;
    for (const result of list.results) if (result.valid) valid++;
    listCounts.textContent = fill(words.page.list_counts, {
      total: count(list.entries.length), valid: count(valid), invalid: count(list.entries.length - valid),
    });
  }

  // The entries the table shows: all, or those not valid.
  function filterList() {
    const all = list.entries.map((_, i) => i);
    list.shownEntries = chkInvalid.checked ? all.filter((i) => !list.results[i].valid) : all;
    list.first = 0;
    wordListCounts();
    showRows();
  }

  const lineName = (entry) => (entry.cell ? `${entry.line}.${entry.cell}` : String(entry.line));

  // One page of the table's rows.
  function showRows() {
    const rows = [];
    const last = Math.min(list.first + ROWS_A_PAGE, list.shownEntries.length);
    for (let k = list.first; k < last; k++) {
      const i = list.shownEntries[k];
      const entry = list.entries[i];
      const result = list.results[i];
      const row = document.createElement('tr');
      row.className = result.valid ? 'valid' : 'invalid';
      const cells = [lineName(entry), entry.text, result.valid ? words.page.valid : words.page.invalid, result.verdict];
      cells.forEach((text, column) => {
        const cell = document.createElement(column === 0 ? 'th' : 'td');
        if (column === 0) cell.scope = 'row';
        if (column === 2) {
          const icon = document.createElement('span');
          icon.className = 'icon';
          icon.setAttribute('aria-hidden', 'true');
          cell.append(icon, text);
        } else {
          cell.textContent = text;
        }
        row.append(cell);
      });
      rows.push(row);
    }
    listRows.replaceChildren(...rows);
    const shownCount = list.shownEntries.length;
    byId('listRange').textContent = shownCount === 0 ? '' :
      fill(words.page.list_range, { from: count(list.first + 1), to: count(last), count: count(shownCount) });
    byId('btnPrevious').disabled = list.first === 0;
    byId('btnNext').disabled = last >= shownCount;
    for (const id of ['btnCopyCsv', 'btnCsv', 'btnJson']) byId(id).disabled = !list.done || list.entries.length === 0;
  }

  function turnPage(by) {
    const first = list.first + by * ROWS_A_PAGE;
    if (first < 0 || first >= list.shownEntries.length) return;
    list.first = first;
    showRows();
  }

  // A field of CSV: quoted where it holds a quote, a separator or a line break; a text that a
  // spreadsheet would take for a formula is kept a text by a leading apostrophe.
  function csvField(text) {
    const safe = /^[=+\-@\t\r]/.test(text) ? "'" + text : text;
    return /[",\r\n]/.test(safe) ? '"' + safe.replace(/"/g, '""') + '"' : safe;
  }

  // The rows checked, as CSV in the page's language: a heading, then line, number, result and
  // verdict of each row the table shows.
  function listCsv() {
    const page = words.page;
    const lines = [[page.column_line, page.column_number, page.column_result, page.column_verdict].map(csvField).join(',')];
    for (const i of list.shownEntries) {
      const result = list.results[i];
      lines.push([lineName(list.entries[i]), list.entries[i].text, result.valid ? page.valid : page.invalid, result.verdict]
        .map(csvField).join(','));
    }
    return lines.join('\r\n') + '\r\n';
  }

  // The rows checked as JSON lines, each the command line's JSON of its number.
  function listJsonLines() {
    return list.shownEntries.map((i) => JSON.stringify(quenlor.toCliJson(list.results[i])) + '\n').join('');
  }

  // Hands `text` to the browser as a file to save.
  function download(name, type, parts) {
    const url = URL.createObjectURL(new Blob(parts, { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // A file dropped anywhere on the page is read as a list.
  let dragDepth = 0;
  function hasFiles(event) {
    return event.dataTransfer && Array.from(event.dataTransfer.types || []).includes('Files');
  }

  function documentDragEnter(event) {
    if (!engineReady || !hasFiles(event)) return;
    event.preventDefault();
    dragDepth++;
    byId('dropZone').hidden = false;
  }

  function documentDragLeave(event) {
    if (!hasFiles(event)) return;
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) byId('dropZone').hidden = true;
  }

  function documentDragOver(event) {
    if (!engineReady || !hasFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  }

  function documentDrop(event) {
    if (!hasFiles(event)) return;
    event.preventDefault();
    dragDepth = 0;
    byId('dropZone').hidden = true;
    const file = event.dataTransfer.files[0];
    if (!engineReady || !file) return;
    file.text().then((text) => showList(text.replace(/^\uFEFF/, '')),
      (error) => showError('file_failed', { reason: String(error && error.message ? error.message : error) }));
  }

  // ---- Make ---------------------------------------------------------------------------------

  // Which of the options each kind takes by each rules, asked of the engine: an option it
  // refuses for every sample value is not for the kind. The samples are values of the forms
  // the options take.
  const OPTION_SAMPLES = {
    gender: ['male'],
    born: [String(new Date().getFullYear() - 30)],
    place: ['A', '11'],
    nationality: ['840'],
  };
  const OPTION_CONTROLS = { gender: cbxGender, born: edtBorn, place: edtPlace, nationality: edtNationality };
  const takes = {};

  function makes(kind, options) {
    try {
      quenlor.make(kind, { ...options, rules, seed: 1 });
      return true;
    } catch (error) {
      if (error instanceof RangeError) return false;
      throw error;
    }
  }

  function optionsOf(kind) {
    const key = rules + ' ' + kind;
    if (!takes[key]) {
      const made = makes(kind, {});
      takes[key] = { made };
      for (const [option, samples] of Object.entries(OPTION_SAMPLES)) {
        takes[key][option] = made && samples.some((sample) => makes(kind, { [option]: sample }));
      }
    }
    return takes[key];
  }

  // The type box's items: each kind in the page's language, those the rules do not make off.
  function wordKinds() {
    cbxType.replaceChildren(...MAKE_KINDS.map((kind) => {
      const option = document.createElement('option');
      option.value = kind;
      option.text = words.page.kinds[kind];
      option.disabled = engineReady && !optionsOf(kind).made;
      return option;
    }));
    if (engineReady && !optionsOf(makeKind).made) makeKind = MAKE_KINDS.find((kind) => optionsOf(kind).made) || makeKind;
    cbxType.value = makeKind;
    cbxTypeChange();
  }

  // The options the chosen kind does not take are off, and say so.
  function cbxTypeChange() {
    if (cbxType.value) makeKind = cbxType.value;
    btnMake.disabled = !engineReady || cbxType.selectedIndex < 0;
    if (!engineReady) return;
    const takesOption = optionsOf(makeKind);
    for (const [option, control] of Object.entries(OPTION_CONTROLS)) {
      control.disabled = !takesOption[option];
      control.title = takesOption[option] ? '' : words.page.not_for_kind;
      if (control.placeholder !== undefined && control.tagName === 'INPUT') {
        control.placeholder = takesOption[option] ? words.page[option + '_placeholder'] : words.page.not_for_kind;
      }
    }
  }

  function kindChosen() {
    cbxTypeChange();
    writeAddress({ kind: makeKind });
  }

  // Make writes a number into the field, shows the verdict of what the field then holds, and
  // leaves the focus and the selection as they were; several numbers become a list. An order
  // the engine refuses is said beside the button, naming the option in the page's language.
  function btnMakeClick() {
    if (!engineReady || cbxType.selectedIndex < 0) return;
    const options = { rules };
    const asked = {};
    const takesOption = optionsOf(makeKind);
    if (takesOption.gender && cbxGender.value) asked.gender = cbxGender.value;
    if (takesOption.born && edtBorn.value.trim()) asked.born = edtBorn.value.trim();
    if (takesOption.place && edtPlace.value.trim()) asked.place = edtPlace.value.trim().toUpperCase();
    if (takesOption.nationality && edtNationality.value.trim()) {
      asked.nationality = edtNationality.value.trim().toUpperCase();
    }
    Object.assign(options, asked);
    const wanted = Math.min(MOST_MADE, Math.max(1, Math.floor(Number(edtCount.value)) || 1));
    edtCount.value = String(wanted);
    let made;
    try {
      made = wanted === 1 ? [quenlor.make(makeKind, options)] : quenlor.makeMany(makeKind, wanted, options);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      const named = /^quenlor: ([a-z]+):/.exec(error.message);
      const option = named && named[1] in asked ? named[1] : Object.keys(asked)[0];
      makeRefusal = { option, value: option ? asked[option] : '' };
      wordMakeMessage();
      return;
    }
    makeRefusal = null;
    if (made.length === 1) {
      makeMessage.textContent = '';
      edtId.value = made[0];
      fieldChanged();
      showResult('verdict', edtId.value);
    } else {
      madeCount = made.length;
      wordMakeMessage();
      showList(made.join('\n'));
    }
  }

  let makeRefusal = null;
  let madeCount = 0;
  const OPTION_LABELS = { gender: 'make_gender', born: 'make_born', place: 'make_place', nationality: 'make_nationality' };

  function wordMakeMessage() {
    makeMessage.classList.toggle('refused', makeRefusal !== null);
    if (makeRefusal) {
      const label = makeRefusal.option ? words.page[OPTION_LABELS[makeRefusal.option]] : words.page.kinds[makeKind];
      makeMessage.textContent = fill(words.page.make_refused, {
        option: label, value: makeRefusal.value, kind: words.page.kinds[makeKind],
      });
    } else if (madeCount > 1) {
      makeMessage.textContent = fill(words.page.make_made, { count: count(madeCount) });
    } else {
      makeMessage.textContent = '';
    }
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
    const style = getComputedStyle(startText);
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
    startText.style.tabSize = best + 'px';
  }

  // ---- Language, rules and the address -----------------------------------------------------

  // A button's caption with its access key underlined, as the page's HTML has it: the key's
  // first letter in the caption ("<u>C</u>heck"), or after it in brackets ("檢查(<u>C</u>)"),
  // which a screen without a keyboard leaves out.
  function setButtonCaption(button, { caption, key }) {
    const found = caption.search(new RegExp(key, 'i'));
    const underlined = document.createElement('u');
    if (found < 0) {
      underlined.textContent = key;
      const brackets = document.createElement('span');
      brackets.className = 'key';
      brackets.append('(', underlined, ')');
      button.replaceChildren(caption, brackets);
    } else {
      underlined.textContent = caption[found];
      button.replaceChildren(caption.slice(0, found), underlined, caption.slice(found + 1));
    }
    button.setAttribute('aria-label', caption);
    button.setAttribute('aria-keyshortcuts', 'Alt+' + key);
  }

  // Every text of the page in the language of `tag`, the result area's and the list's included.
  function showLanguage(tag) {
    language = tag;
    words = LANGUAGES[tag];
    const page = words.page;
    document.documentElement.lang = words.html_lang;
    document.title = page.tab_title;
    const captions = words.captions;
    const set = (id, text) => {
      byId(id).textContent = text;
    };
    byId('gbxId').setAttribute('aria-label', captions.gbxId);
    byId('gbxMake').setAttribute('aria-label', captions.gbxMake);
    gbxShow.setAttribute('aria-label', captions.gbxShow);
    gbxList.setAttribute('aria-label', page.list_caption);
    set('makeCaption', captions.gbxMake);
    set('lblType', captions.lblType);
    set('tagline', page.tagline);
    set('fieldHint', page.field_hint);
    edtId.setAttribute('aria-label', words.names.edtId);
    edtId.placeholder = page.placeholder;
    cbxType.setAttribute('aria-label', words.names.cbxType);
    edtIdChange();
    for (const button of BUTTONS) setButtonCaption(button, words.buttons[button.id]);
    accessKeys = Object.fromEntries(BUTTONS.map((button) => ['Key' + words.buttons[button.id].key, button]));
    const plain = {
      btnCopy: 'copy_verdict', listCaption: 'list_caption', btnSingle: 'list_back', filterCaption: 'filter_invalid',
      btnCopyCsv: 'copy_csv', btnCsv: 'download_csv', btnJson: 'download_json', btnPrevious: 'previous', btnNext: 'next',
      colLine: 'column_line', colNumber: 'column_number', colResult: 'column_result', colVerdict: 'column_verdict',
      lblCount: 'make_count', lblGender: 'make_gender', genderAny: 'gender_any', genderMale: 'gender_male',
      genderFemale: 'gender_female', lblBorn: 'make_born', lblPlace: 'make_place', lblNationality: 'make_nationality',
      aboutCaption: 'about_caption',
      aboutCurrent: 'about_current', aboutClassic: 'about_classic', aboutPrivacy: 'about_privacy', dropText: 'drop_here',
    };
    for (const [id, key] of Object.entries(plain)) set(id, page[key]);
    meoList.setAttribute('aria-label', page.list_field);
    meoList.placeholder = page.list_field;
    byId('aboutKinds').replaceChildren(...Object.values(page.about_kinds).map((sentence) => {
      const item = document.createElement('li');
      item.textContent = sentence;
      return item;
    }));
    byId('startText').textContent = words.start_text.join('\n');
    byId('language').setAttribute('aria-label', words.language_caption);
    byId('rules').setAttribute('aria-label', page.rules_caption);
    for (const link of rulesLinks) link.textContent = page['rules_' + link.dataset.rules];
    wordKinds();
    wordMakeMessage();
    wordNotice();
    if (dlgError.open && errorShown) byId('dlgErrorText').textContent = errorText();
    wordResult();
    alignInitialText();
  }

  // The settings the address names: #lang=en&rules=classic&kind=cn, tags and names in any case.
  function address() {
    const asked = new URLSearchParams(window.location.hash.slice(1));
    const named = (key, choices) => {
      const value = (asked.get(key) || '').toLowerCase();
      return choices.find((choice) => choice.toLowerCase() === value) || null;
    };
    return { lang: named('lang', Object.keys(LANGUAGES)), rules: named('rules', RULES), kind: named('kind', MAKE_KINDS) };
  }

  // The page's language of a browser's language tag, by BCP 47 lookup in any case: Chinese of
  // Taiwan, Hong Kong and Macao, or in the Traditional script, is zh-Hant; other Chinese is
  // zh-Hans; otherwise subtags are dropped from the end until a language matches.
  function languageOfTag(tag) {
    const known = Object.keys(LANGUAGES);
    const find = (wanted) => known.find((name) => name.toLowerCase() === wanted.toLowerCase()) || null;
    const parts = String(tag).toLowerCase().split(/[-_]/);
    if (parts[0] === 'zh') {
      const script = parts.find((part) => part === 'hant' || part === 'hans');
      const traditional = script ? script === 'hant' : parts.some((part) => ['tw', 'hk', 'mo'].includes(part));
      return find(traditional ? 'zh-Hant' : 'zh-Hans');
    }
    for (let length = parts.length; length > 0; length--) {
      const found = find(parts.slice(0, length).join('-'));
      if (found) return found;
    }
    return null;
  }

  function browserLanguage() {
    const tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    for (const tag of tags) {
      const found = languageOfTag(tag);
      if (found) return found;
    }
    return DEFAULT_LANGUAGE;
  }

  // The address with `changes` made to what it names; what it does not name stays unnamed.
  function addressWith(changes) {
    const asked = new URLSearchParams(window.location.hash.slice(1));
    for (const [key, value] of Object.entries(changes)) asked.set(key, value);
    return '#' + asked.toString();
  }

  // Keeps a choice made on the page in the address, without a step in the history.
  function writeAddress(changes) {
    const wanted = addressWith(changes);
    if (wanted !== window.location.hash) history.replaceState(history.state, '', wanted);
    wordLinks();
  }

  // Each switch's links name their choice with the rest of the address kept.
  function wordLinks() {
    for (const link of languageLinks) {
      link.href = addressWith({ lang: link.lang });
      if (link.lang === language) link.setAttribute('aria-current', 'true');
      else link.removeAttribute('aria-current');
    }
    for (const link of rulesLinks) {
      link.href = addressWith({ rules: link.dataset.rules });
      if (link.dataset.rules === rules) link.setAttribute('aria-current', 'true');
      else link.removeAttribute('aria-current');
    }
  }

  // Follows the address: the language it names (else the browser's), its rules (else today's)
  // and its kind (else the one shown). What the page shows is worded again where it changed.
  function followAddress() {
    const asked = address();
    const tag = asked.lang || browserLanguage();
    const newRules = asked.rules || DEFAULT_RULES;
    const rulesChanged = newRules !== rules;
    rules = newRules;
    if (asked.kind) makeKind = asked.kind;
    if (tag !== language || rulesChanged || !started) showLanguage(tag);
    else wordKinds();
    if ((tag !== languageShownInList || rulesChanged) && !gbxList.hidden) showList(null);
    languageShownInList = tag;
    wordLinks();
  }

  let started = false;
  let languageShownInList = null;

  function start() {
    // The controls are disabled in the HTML, for a browser without JavaScript.
    for (const control of [edtId, cbxType, btnCheck, btnCut, btnClean, edtCount]) control.disabled = false;
    byId('language').hidden = false;
    byId('rules').hidden = false;
    // A wide screen has room for the notes on what is checked beside the controls.
    if (window.matchMedia('(min-width: 60rem)').matches) byId('about').open = true;
    followAddress();
    started = true;
    window.addEventListener('hashchange', followAddress);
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
    btnCopy.addEventListener('click', btnCopyClick);
    cbxType.addEventListener('change', kindChosen);
    btnMake.addEventListener('click', btnMakeClick);
    byId('btnErrorOk').addEventListener('click', () => dlgError.close());
    byId('btnSingle').addEventListener('click', () => {
      listRun++;
      gbxList.hidden = true;
      edtId.focus();
    });
    // The list's field is checked again a moment after typing stops.
    let typing = 0;
    meoList.addEventListener('input', () => {
      clearTimeout(typing);
      typing = setTimeout(() => showList(null), 300);
    });
    chkInvalid.addEventListener('change', filterList);
    byId('btnPrevious').addEventListener('click', () => turnPage(-1));
    byId('btnNext').addEventListener('click', () => turnPage(1));
    byId('btnCopyCsv').addEventListener('click', () => writeClipboard(listCsv()).catch(() => showError('clipboard_failed')));
    // A byte-order mark first, by which spreadsheets know the file is UTF-8.
    byId('btnCsv').addEventListener('click', () => download('quenlor.csv', 'text/csv;charset=utf-8', ['\uFEFF', listCsv()]));
    byId('btnJson').addEventListener('click', () => download('quenlor.jsonl', 'application/jsonl', [listJsonLines()]));
    document.addEventListener('dragenter', documentDragEnter);
    document.addEventListener('dragleave', documentDragLeave);
    document.addEventListener('dragover', documentDragOver);
    document.addEventListener('drop', documentDrop);
    // The start text's face changes with the screen; its tab stops follow.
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
      for (const control of [btnMake, cbxGender, edtBorn, edtPlace, edtNationality]) control.disabled = false;
      wordKinds();
      fieldChanged();
      document.documentElement.dataset.ready = 'true';
    }, failed);
  }

  start();
})();
