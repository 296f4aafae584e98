// Writes a page's script or style without what is there for its readers
// alone (comments, layout, long local names): the page weighs that much less.
//   node tools/minify.js TERSER_JS IN [IN ...] OUT
// Several inputs are joined, in order, into the one output: the page's
// script is written as files of one idea each and sent as one, so that a
// visit costs one request and gzip finds what the files share.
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

const [terserFile, ...files] = process.argv.slice(2);
const output = files.pop();
if (files.length === 0) {
  process.stderr.write('usage: node tools/minify.js TERSER_JS IN [IN ...] OUT\n');
  process.exit(2);
}
const input = files[0];
const source = files.map((file) => fs.readFileSync(file, 'utf8')).join('\n');

function script(text) {
  const acorn = require('acorn');
  const terser = require(path.resolve(terserFile));
  const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(text, { ecmaVersion: 'latest', sourceType: 'script' }));
  tree.figure_out_scope({});
  // Short names go to the letters the text already uses most, which gzip likes.
  tree.compute_char_frequency({});
  tree.mangle_names({});
  return `${tree.print_to_string({ beautify: false })}\n`;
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

const minified = path.extname(input) === '.css' ? style(source) : script(source);
fs.writeFileSync(output, minified);
