// Times the other identity-number checkers on one file of numbers of one kind, in Node with no I/O
// in the timed loop: the lines are read first, then each checker runs over all of them; the best
// of a few passes counts. Prints one line per checker: its name and numbers per second.
//
//   node peers.js KIND FILE      KIND: tw, hk8, hk9, kr, cn or cn15
'use strict';

const fs = require('fs');
const validid = require('validid');
const idcard = require('idcard');

const checkers = {
  tw: { 'validid validateTwid': (n) => validid.validateTwid(n).ok },
  hk8: { 'validid validateHkid': (n) => validid.validateHkid(n).ok },
  hk9: { 'validid validateHkid': (n) => validid.validateHkid(n).ok },
  kr: { 'validid validateKrid': (n) => validid.validateKrid(n).ok },
  cn: {
    'validid validateCnid': (n) => validid.validateCnid(n).ok,
    'idcard verify': (n) => idcard.verify(n),
    'idcard info': (n) => idcard.info(n).valid,
  },
  // Neither checks an old 15-digit number itself; idcard upgrades it and checks the result.
  cn15: {
    'idcard upgrade15To18+verify': (n) => {
      const upgraded = idcard.upgrade15To18(n);
      return upgraded.code === 0 && idcard.verify(upgraded.card);
    },
  },
};

const [kind, file] = process.argv.slice(2);
if (!checkers[kind] || !file) {
  console.error('usage: node peers.js tw|hk8|hk9|kr|cn|cn15 FILE');
  process.exit(2);
}
const numbers = fs.readFileSync(file, 'latin1').split('\n');
if (numbers[numbers.length - 1] === '') numbers.pop();

const passes = Number(process.env.PASSES || 3);
for (const [name, check] of Object.entries(checkers[kind])) {
  let best = Infinity;
  let valid = 0;
  for (let pass = 0; pass <= passes; ++pass) {  // the first pass warms up
    const start = process.hrtime.bigint();
    valid = 0;
    for (let i = 0; i < numbers.length; ++i) {
      if (check(numbers[i])) ++valid;
    }
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (pass > 0) best = Math.min(best, seconds);
  }
  console.log(`${name}\t${Math.round(numbers.length / best)}\t${valid}`);
}
