// ESLint's configuration for every JavaScript file of the project (`make lint`). ESLint and these
// two packages are installed into tools/lint/node_modules from tools/lint/package-lock.json.
import { createRequire } from 'node:module';

const require = createRequire(new URL('./tools/lint/package.json', import.meta.url));
const js = require('@eslint/js');
const globals = require('globals');

export default [
  { ignores: ['build*/', '**/node_modules/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always'],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  // Node's own scripts: the package's build, its tests and the benchmarks.
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  // The page's test hands functions to the browser, which run there.
  {
    files: ['web/tests/page_test.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['bench/cli/peers/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  // The package's implementation: a script that build.mjs wraps for CommonJS, ES modules and the
  // classic script, each of which calls createQuenlor; it runs in browsers and in Node.
  // cp950.js's functions come before it in the same function, and core.js uses them.
  {
    files: ['web/package/src/core.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser, ...globals.node,
        codePage950FromDecoder: 'readonly', codePage950FromDeltas: 'readonly',
      },
    },
    rules: { 'no-unused-vars': ['error', { varsIgnorePattern: '^createQuenlor$', caughtErrors: 'none' }] },
  },
  {
    files: ['web/package/src/cp950.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
    rules: { 'no-unused-vars': ['error', { varsIgnorePattern: '^codePage950', caughtErrors: 'none' }] },
  },
  // Declarations of the module's imports for emscripten's linker, which defines mergeInto.
  {
    files: ['web/wasm/*.js'],
    languageOptions: { sourceType: 'script', globals: { mergeInto: 'readonly', LibraryManager: 'readonly' } },
    rules: { 'no-unused-vars': ['error', { args: 'none' }] },
  },
  // The page's script, beside the package's classic script (quenlor) and its texts (quenlorTexts).
  {
    files: ['web/page/page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, quenlor: 'readonly', quenlorTexts: 'readonly' },
    },
  },
];
