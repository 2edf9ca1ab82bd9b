// The linter of the page's JavaScript and of its tools and tests: ESLint's
// recommended rules, plus state declared before it is used and a few
// rules of care.
import js from '@eslint/js';
import globals from 'globals';

const care = {
  eqeqeq: 'error',
  'no-var': 'error',
  'prefer-const': 'error',
  'no-shadow': 'error',
  'no-use-before-define': ['error', { functions: false }],
  'no-unused-vars': ['error', { caughtErrors: 'none' }],
};

export default [
  // worker/sw.js is a template: its file list is filled in at build time.
  { ignores: ['node_modules/', 'worker/sw.js'] },
  js.configs.recommended,
  {
    files: ['page/**/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
    rules: care,
  },
  {
    // Node programs; the tests' and benchmarks' page.evaluate code runs in the page.
    files: ['tools/**/*.mjs', 'tests/**/*.mjs', 'bench/**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
    rules: care,
  },
];
