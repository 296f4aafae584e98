// ESLint's flat config for the tree's JavaScript, run from the tree's root
// by tests/style/eslint.sh (eslint --config tests/style/eslint/eslint.config.js):
// its patterns are the root's. ESLint's recommended rules, with each kind of
// file's own globals.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  {
    // Emscripten's library files are JavaScript with its {{{ }}} macros,
    // which no JavaScript parser reads; the build (emcc) checks them.
    ignores: ['app/web/shell_library.js', 'core/platform_web.js', '**/node_modules/', 'build/'],
  },
  js.configs.recommended,
  {
    rules: {
      // A name left unused is a leftover or a slip; a caught error may be
      // left unnamed, and arguments before a used one keep their place.
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always'],
      'no-var': 'off',
    },
  },
  {
    // The page's modules, joined into page.js (tools/minify.js --modules).
    files: ['app/web/*.js'],
    languageOptions: { sourceType: 'module', ecmaVersion: 2020, globals: { ...globals.browser } },
  },
  {
    // Node's scripts: the page's server, the tools, the web tests and the
    // benchmark's driver.
    files: ['app/web/server/**/*.js', 'tools/**/*.js', 'tests/**/*.js', 'bench/**/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node } },
  },
  {
    // What the tests, the benchmark and the demo's screenshot run inside the
    // page (page.evaluate, evaluateOnNewDocument) sees the browser's globals
    // and the page's module (window.Module, Emscripten's).
    files: ['tests/web/**/*.js', 'bench/web/**/*.js', 'tools/lib/web-demo.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser, Module: 'readonly' } },
  },
  {
    // The benchmark's hand-written pages are scripts of the browser's.
    files: ['bench/web/bare/*.js', 'bench/web/hand/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
  },
  {
    // The web tests take describe, it, before and after from support.js,
    // whose failures say what the page's console said.
    files: ['tests/web/*.test.js'],
    rules: {
      'no-restricted-syntax': ['error', {
        selector: "CallExpression[callee.name='require'][arguments.0.value='node:test']",
        message: "take describe, it, before and after from support.js's testing, whose failures show the page's console",
      }],
    },
  },
];
