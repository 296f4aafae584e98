// The page as outside auditors see it: Lighthouse's accessibility, best
// practices and SEO, on a phone and on a desktop, over the page as our own
// server sends it (Chromium only: Lighthouse drives Chromium), and
// html-validate over index.html as it ships. Performance is the
// benchmark's (bench/web), not a test's.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const Categories = ['accessibility', 'best-practices', 'seo'];

// The file alone, with no browser: read once, in the Chromium pass.
describe('the page as html-validate reads it', { skip: web.browserName !== 'chromium' && 'read in the Chromium pass' }, () => {
  it('has no error and no warning in index.html', async () => {
    const { HtmlValidate } = require('html-validate');
    const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
    const report = await validator.validateFile(path.join(web.pageDir, 'index.html'));
    const found = report.results.flatMap((file) => file.messages.map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
    assert.deepEqual(found, []);
  });
});

describe('the page as Lighthouse audits it', { skip: web.browserName !== 'chromium' && 'Lighthouse drives Chromium' }, () => {
  let server, browser;
  before(async () => {
    server = await web.servePage();
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // One run per form factor, of these three categories only: each is
  // seconds of the test command.
  for (const form of ['mobile', 'desktop']) {
    it(`scores 100 in ${Categories.join(', ')} on ${form}`, async () => {
      const lhr = await web.lighthouseReport(browser, server.url, form, Categories);
      assert.equal(lhr.configSettings.formFactor, form);
      const failing = [];
      for (const id of Categories) {
        const category = lhr.categories[id];
        for (const ref of category.auditRefs) {
          const audit = lhr.audits[ref.id];
          if (ref.weight > 0 && audit.score !== null && audit.score < 1) failing.push(`${id}: ${audit.id} ${audit.score}`);
        }
      }
      const scores = Object.fromEntries(Categories.map((id) => [id, Math.round(lhr.categories[id].score * 100)]));
      assert.deepEqual({ scores, failing }, { scores: { accessibility: 100, 'best-practices': 100, seo: 100 }, failing: [] });
    });
  }
});
