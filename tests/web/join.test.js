// The page's script is ES modules joined into one page.js by following their
// imports (tools/minify.js --modules): each module runs after those it
// imports, whatever order its imports are written in, and a graph the
// joining cannot stand for fails the build with a sentence naming the
// module, not later in the browser as an undefined name.
'use strict';

const { describe, it } = require('./support.js').testing;
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const vm = require('node:vm');

const repoRoot = path.resolve(__dirname, '..', '..');

// The terser and acorn the build uses: Emscripten's, and Debian's node-acorn.
function emscriptenRoot() {
  const asked = spawnSync('em-config', ['EMSCRIPTEN_ROOT'], { encoding: 'utf8' });
  return asked.status === 0 ? asked.stdout.trim() : '/usr/share/emscripten';
}
const terser = path.join(emscriptenRoot(), 'third_party', 'terser', 'terser.js');
const nodePath = [process.env.NODE_PATH, '/usr/share/nodejs'].filter(Boolean).join(path.delimiter);

// Writes the modules (name: text) to a folder of their own and joins them
// from entry.js: the exit status, what the joining said and the script.
function join(modules) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorrelin-join-'));
  try {
    for (const [name, text] of Object.entries(modules)) fs.writeFileSync(path.join(folder, name), text);
    const out = path.join(folder, 'joined.js');
    const run = spawnSync(process.execPath,
      [path.join(repoRoot, 'tools', 'minify.js'), terser, '--modules', path.join(folder, 'entry.js'), out,
       path.join(folder, 'joined.d')],
      { encoding: 'utf8', env: { ...process.env, NODE_PATH: nodePath } });
    const script = run.status === 0 ? fs.readFileSync(out, 'utf8') : '';
    const depfile = run.status === 0 ? fs.readFileSync(path.join(folder, 'joined.d'), 'utf8') : '';
    return { status: run.status, said: run.stderr, script, depfile };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Runs a joined script with a log each module writes to as it runs.
function runJoined(script) {
  const context = { log: [] };
  vm.runInNewContext(script, context);
  return context.log;
}

describe('joining the page\'s modules', () => {
  it('runs each module once, after the modules it imports, in whatever order they are imported', () => {
    // entry imports the page first and the helper second; the page imports
    // the helper too, under another name: the helper runs first, once.
    const joined = join({
      'entry.js': "import { Page } from './page.js';\nimport { Helper } from './helper.js';\n" +
        "log.push('entry ' + Page() + ' ' + Helper.name);\n",
      'page.js': "import { Helper as Ask } from './helper.js';\n" +
        "log.push('page');\nexport function Page() { return Ask.name; }\n",
      'helper.js': "log.push('helper');\nexport const Helper = { name: 'helped' };\n",
      'unused.js': "log.push('unused');\nexport const Unused = 1;\n",
    });
    assert.equal(joined.status, 0, joined.said);
    assert.deepEqual(runJoined(joined.script), ['helper', 'page', 'entry helped helped']);
    // The build joins again when any module read changes, and only those.
    for (const name of ['entry.js', 'page.js', 'helper.js']) assert.match(joined.depfile, new RegExp(`/${name}\\b`));
    assert.doesNotMatch(joined.depfile, /unused\.js/);
  });

  // Each graph the joining refuses, and the sentence that names its fault.
  const refused = [
    { name: 'a name another module declares, used without importing it',
      modules: { 'entry.js': "import { Helper } from './helper.js';\nimport { Page } from './page.js';\nPage(Helper);\n",
        'helper.js': 'export const Helper = 1;\n', 'page.js': 'export function Page() { return Helper; }\n' },
      said: /page\.js uses Helper, which helper\.js exports, without importing it/ },
    { name: 'an import of a file that is not there',
      modules: { 'entry.js': "import { Helper } from './helpers.js';\nHelper();\n" },
      said: /entry\.js imports helpers\.js, which is not there/ },
    { name: 'an import of a name the module does not export',
      modules: { 'entry.js': "import { Helper } from './helper.js';\nHelper();\n", 'helper.js': 'export const Helpers = 1;\n' },
      said: /entry\.js imports Helper from helper\.js, which does not export it/ },
    { name: 'a loop of imports',
      modules: { 'entry.js': "import { A } from './a.js';\nA();\n",
        'a.js': "import { B } from './b.js';\nexport function A() { return B; }\n",
        'b.js': "import { A } from './a.js';\nexport const B = A;\n" },
      said: /a loop of imports: a\.js imports b\.js imports a\.js/ },
    { name: 'two modules that declare one name',
      modules: { 'entry.js': "import { A } from './a.js';\nconst Size = 2;\nA(Size);\n", 'a.js': 'const Size = 1;\nexport function A() { return Size; }\n' },
      said: /(a|entry)\.js and (a|entry)\.js both declare Size/ },
    { name: 'a script that is no module',
      modules: { 'entry.js': 'with (Math) { max(1, 2); }\n' },
      said: /entry\.js: / },
  ];
  for (const testCase of refused) {
    it(`fails on ${testCase.name}, naming it`, () => {
      const joined = join(testCase.modules);
      assert.equal(joined.status, 1, `joined: ${joined.script}`);
      assert.match(joined.said, testCase.said);
    });
  }
});
