// What a result object may be, timed in Node: the measurement behind the package's plain
// objects (`make web-bench` runs it after bench.mjs). Each design builds 4096 results of a valid
// Taiwan number with the same fields and sentence, and is timed twice: with only the facts read,
// and with every sentence read. Printed as multiples of the plain object's time, the yardstick
// measured in the same run, in turns with the others.
//
//   plain            every field, the sentence included, an own data property (what the package
//                    gives; with verdicts: false, the same without the sentence)
//   own getter       the sentence an own enumerable getter, worded for the whole batch on the
//                    first read, so that spreading, JSON.stringify and deep equality still see it
//   prototype getter the sentence a getter of a class's prototype, the batch in private fields:
//                    spreading then drops the sentence, and a result is not deep-equal to the
//                    plain object it prints as
//
//   node web/bench/result_shapes.mjs [ROUNDS]
const COUNT = 4096;
const ROUNDS = Number(process.argv[2] || 300);

const inputs = Array.from({ length: COUNT }, (_, i) => 'A1234567' + String(i % 100).padStart(2, '0'));
const sentence = (input) => '「' + input + '」是出生地在「台北市」的「男性」台灣身分證字號。';
// The sentences as the engine hands them over: one decoded text, sliced.
const joined = inputs.map(sentence).join('');
const width = sentence(inputs[0]).length;

function batchOf() {
  return { sentences: null };
}
function sentencesOf(batch) {
  if (batch.sentences === null) batch.sentences = inputs.map(sentence);
  return batch.sentences;
}

const designs = {
  plain() {
    const out = new Array(COUNT);
    for (let i = 0; i < COUNT; i++) {
      const result = { input: inputs[i], kind: 'tw', valid: true, rules: 'classic',
        verdict: joined.slice(i * width, (i + 1) * width) };
      result.gender = 'male';
      result.birthplace = '台北市';
      out[i] = result;
    }
    return out;
  },
  'own getter'() {
    const batch = batchOf();
    const out = new Array(COUNT);
    for (let i = 0; i < COUNT; i++) {
      const index = i;
      const result = { input: inputs[i], kind: 'tw', valid: true, rules: 'classic',
        get verdict() { return sentencesOf(batch)[index]; } };
      result.gender = 'male';
      result.birthplace = '台北市';
      out[i] = result;
    }
    return out;
  },
  'prototype getter'() {
    const batch = batchOf();
    const out = new Array(COUNT);
    for (let i = 0; i < COUNT; i++) {
      const result = new Result(batch, i, inputs[i]);
      result.gender = 'male';
      result.birthplace = '台北市';
      out[i] = result;
    }
    return out;
  },
};

class Result {
  #batch;
  #index;
  constructor(batch, index, input) {
    this.#batch = batch;
    this.#index = index;
    this.input = input;
    this.kind = 'tw';
    this.valid = true;
    this.rules = 'classic';
  }
  get verdict() {
    return sentencesOf(this.#batch)[this.#index];
  }
}

const reads = {
  facts: (results) => results.reduce((n, r) => n + (r.valid ? r.birthplace.length : 0), 0),
  sentences: (results) => results.reduce((n, r) => n + r.verdict.length, 0),
};

const times = {};
for (let round = 0; round <= ROUNDS; round++) {
  const names = Object.keys(designs);
  for (let k = 0; k < names.length; k++) {
    const name = names[(k + round) % names.length];
    for (const [read, use] of Object.entries(reads)) {
      const start = process.hrtime.bigint();
      use(designs[name]());
      const ns = Number(process.hrtime.bigint() - start) / COUNT;
      if (round > 0) (times[`${name}|${read}`] ??= []).push(ns);
    }
  }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`Result designs, ${COUNT} results a batch, median of ${ROUNDS} rounds (× the plain object)`);
for (const read of Object.keys(reads)) {
  const yardstick = median(times[`plain|${read}`]);
  for (const name of Object.keys(designs)) {
    const ns = median(times[`${name}|${read}`]);
    console.log(`  ${read.padEnd(10)} ${name.padEnd(17)} ${ns.toFixed(1).padStart(7)} ns a result` +
      `  ${(ns / yardstick).toFixed(2).padStart(6)} × the plain object's time`);
  }
}
