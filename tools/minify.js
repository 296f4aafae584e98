// Writes a page's script or style without what is there for its readers
// alone (comments, layout, long local names): the page weighs that much less.
//   node tools/minify.js TERSER_JS IN OUT                a script or a style
//   node tools/minify.js TERSER_JS --modules ENTRY OUT [DEPFILE]
// The page's script is written as ES modules of one idea each, each
// importing what it uses of the others; --modules joins them into the one
// script the page loads, so that a visit costs one request and gzip finds
// what the files share. The joining follows the imports from ENTRY: each
// module runs once, after the modules it imports, all of them in one
// function (so that their names, all local, are shortened). Nothing is joined
// in an order given by hand, so none can be wrong; what the joining cannot
// stand for fails the build, naming the file: an import of a file that is
// not there, of a name the file does not export, a loop of imports, two
// modules that declare one name, and a module that uses a name another
// declares without importing it (which, joined, would work by chance, and
// as a module in the browser fail). DEPFILE lists the modules for
// the build, which joins them again when one changes.
// A script (the page's own, or the module's glue from Emscripten) is parsed
// (acorn, found through NODE_PATH, as the newest script its version knows:
// each Emscripten writes its glue in the script of its day, Debian 13's with
// ES2021's `??=`, and the acorn of the same release reads it), its local
// names shortened and printed
// again, compact, by the terser that Emscripten ships (TERSER_JS), the one
// it prints its glue with. Global names and properties stay as they are, so
// the page and the module still find each other. A style loses its
// comments and the white space that separates nothing. What cannot be
// parsed fails the build rather than being copied unchanged. An input may
// be the output.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [terserFile, ...rest] = process.argv.slice(2);
const modules = rest[0] === '--modules';
const files = modules ? rest.slice(1) : rest;
if (files.length !== 2 && !(modules && files.length === 3)) {
  process.stderr.write('usage: node tools/minify.js TERSER_JS IN OUT\n' +
    '       node tools/minify.js TERSER_JS --modules ENTRY OUT [DEPFILE]\n');
  process.exit(2);
}
const [input, output, depfile] = files;

function fail(text) {
  process.stderr.write(`minify.js: ${text}\n`);
  process.exit(1);
}

function parse(text, sourceType, file) {
  const acorn = require('acorn');
  try {
    return acorn.parse(text, { ecmaVersion: 'latest', sourceType });
  } catch (error) {
    return fail(`${file}: ${error.message}`);
  }
}

// The names a script uses without declaring them, by terser's scopes.
function freeNames(text) {
  const terser = require(path.resolve(terserFile));
  const tree = terser.AST_Node.from_mozilla_ast(parse(text, 'script'));
  tree.figure_out_scope({});
  const names = [];
  // Terser 3.14 (Debian 12's Emscripten) keeps them in a Dictionary, with
  // each; terser 5.18 (Debian 13's) in a Map, with forEach.
  const globals = tree.globals;
  const visit = typeof globals.each === 'function' ? globals.each : globals.forEach;
  visit.call(globals, (symbol) => names.push(symbol.name));
  return names;
}

function script(text) {
  const terser = require(path.resolve(terserFile));
  const tree = terser.AST_Node.from_mozilla_ast(parse(text, 'script', input));
  tree.figure_out_scope({});
  // Short names go to the letters the text already uses most, which gzip likes.
  tree.compute_char_frequency({});
  tree.mangle_names({});
  return `${tree.print_to_string({ beautify: false })}\n`;
}

// One module as the joining needs it: what it imports (file, and each
// imported name with the local name it takes), what it exports (each name
// with its local), and its text without import and export.
function readModule(file) {
  const text = fs.readFileSync(file, 'utf8');
  const tree = parse(text, 'module', file);
  const imports = [];
  const exports = new Map();
  const cuts = [];
  const declared = [];
  const name = path.basename(file);
  for (const node of tree.body) {
    const declaration = node.type === 'ExportNamedDeclaration' ? node.declaration : node;
    if (declaration && declaration.type === 'VariableDeclaration')
      declared.push(...declaration.declarations.map((item) => item.id.name ||
        fail(`${name} declares a pattern at its top level: declare each name`)));
    else if (declaration && /^(Function|Class)Declaration$/.test(declaration.type)) declared.push(declaration.id.name);
    if (node.type === 'ImportDeclaration') {
      const from = node.source.value;
      if (!/^\.\.?\//.test(from)) fail(`${name} imports "${from}": only the page's own files, as ./name.js`);
      const names = node.specifiers.map((specifier) => {
        if (specifier.type !== 'ImportSpecifier')
          fail(`${name} imports ${from} whole or by default: name what it uses, as import { Name } from '${from}'`);
        return { imported: specifier.imported.name, local: specifier.local.name };
      });
      imports.push({ file: path.resolve(path.dirname(file), from), from, names });
      cuts.push([node.start, node.end, '']);
    } else if (node.type === 'ExportNamedDeclaration') {
      if (node.source) fail(`${name} exports from ${node.source.value}: import it, then export it`);
      const declaration = node.declaration;
      if (declaration) {
        if (declaration.type === 'VariableDeclaration' && declaration.kind !== 'const')
          fail(`${name} exports a ${declaration.kind}: an export is a const or a function, never changed`);
        const declared = declaration.type === 'VariableDeclaration'
          ? declaration.declarations.map((item) => item.id.name) : [declaration.id.name];
        for (const local of declared) exports.set(local, local);
        cuts.push([node.start, declaration.start, '']);
      } else {
        for (const specifier of node.specifiers) exports.set(specifier.exported.name, specifier.local.name);
        cuts.push([node.start, node.end, '']);
      }
    } else if (node.type === 'ExportDefaultDeclaration' || node.type === 'ExportAllDeclaration') {
      fail(`${name} has an export default or export *: export each name`);
    }
  }
  let body = '';
  let at = 0;
  for (const [start, end, replacement] of cuts) {
    body += text.slice(at, start) + replacement;
    at = end;
  }
  body += text.slice(at);
  return { file, name, imports, exports, declared, body };
}

// The modules from the entry, each after those it imports.
function moduleOrder(entry) {
  const read = new Map();
  const order = [];
  const open = [];
  function visit(file, importer) {
    if (read.has(file)) return;
    if (open.includes(file)) {
      const loop = [...open.slice(open.indexOf(file)), file].map((item) => path.basename(item));
      fail(`a loop of imports: ${loop.join(' imports ')}`);
    }
    if (!fs.existsSync(file)) fail(`${path.basename(importer)} imports ${path.basename(file)}, which is not there (${file})`);
    const module = readModule(file);
    open.push(file);
    for (const dependency of module.imports) visit(dependency.file, file);
    open.pop();
    read.set(file, module);
    order.push(module);
  }
  visit(path.resolve(entry), entry);
  return order;
}

// The modules' texts one after another, in one function: a module's names
// at its top level are the ones it exports or keeps, an import of a name
// under another (import { A as b }) a const of its own, so that two modules
// that declare one name cannot be joined (either would see the other's).
function joined(entry) {
  const order = moduleOrder(entry);
  const byFile = new Map(order.map((module) => [module.file, module]));
  const exportedBy = new Map();
  const declaredBy = new Map();
  for (const module of order) {
    for (const exported of module.exports.keys()) exportedBy.set(exported, module.name);
    for (const declared of module.declared) {
      if (declaredBy.has(declared))
        fail(`${module.name} and ${declaredBy.get(declared)} both declare ${declared}: rename one`);
      declaredBy.set(declared, module.name);
    }
  }
  const parts = order.map((module) => {
    const imported = new Set();
    const head = module.imports.map((dependency) => {
      const from = byFile.get(dependency.file);
      return dependency.names.map(({ imported: name, local }) => {
        if (!from.exports.has(name)) fail(`${module.name} imports ${name} from ${from.name}, which does not export it`);
        imported.add(local);
        const exported = from.exports.get(name);
        if (local === exported) return '';
        if (declaredBy.has(local)) fail(`${module.name} imports ${name} as ${local}, which ${declaredBy.get(local)} declares`);
        imported.add(exported);
        return `const ${local} = ${exported};\n`;
      }).join('');
    }).join('');
    const text = head + module.body;
    for (const free of freeNames(`'use strict';\n${text}`)) {
      if (declaredBy.has(free) && !imported.has(free)) {
        const owner = declaredBy.get(free);
        fail(`${module.name} uses ${free}, which ${owner} ${exportedBy.get(free) === owner ? 'exports' : 'keeps to itself'}, ` +
          'without importing it');
      }
    }
    return text;
  });
  return { text: `(function () {\n'use strict';\n${parts.join('\n')}})();\n`, files: order.map((module) => module.file) };
}

// Spaces only where a space separates two values or words; the page's
// style has no strings that hold comment marks, braces or semicolons.
function style(text) {
  return `${text
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,>])\s*/g, '$1')
    .replace(/;}/g, '}')
    .trim()}\n`;
}

if (modules) {
  const { text, files: read } = joined(input);
  fs.writeFileSync(output, script(text));
  if (depfile) fs.writeFileSync(depfile, `${output}: ${read.map((file) => file.replace(/ /g, '\\ ')).join(' ')}\n`);
} else {
  const source = fs.readFileSync(input, 'utf8');
  fs.writeFileSync(output, path.extname(input) === '.css' ? style(source) : script(source));
}
