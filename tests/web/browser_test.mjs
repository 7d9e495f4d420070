// The browser test: serves the web build on 127.0.0.1, drives it in
// Chromium through playwright-core and holds it against the native build.
// It plays two walkthroughs undrawn and compares their reports with the
// native ones, compares a drawn main menu with the native screenshot, checks
// that a reload finds what the first load stored in IndexedDB, and saves
// screenshots of the page playing at 4:3 and 16:9.
//
// Settings (environment): WEB_BUILD (default build-web/), NATIVE_BUILD
// (default build/), WEB_TEST_OUT (default <NATIVE_BUILD>/web-test),
// CHROMIUM (default: chromium on PATH), WEB_TEST_LEVEL (default level4).
// `--mock` tests the harness itself against mock/ instead of the web build;
// MOCK_FAULT=NAME makes the mock break one thing on purpose.
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { comparePngs, distinctColours } from './png_compare.mjs';
import { startServer } from './static_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const mock = process.argv.includes('--mock');
const webBuild = path.resolve(mock ? path.join(here, 'mock') : process.env.WEB_BUILD || path.join(root, 'build-web'));
const nativeBuild = path.resolve(process.env.NATIVE_BUILD || path.join(root, 'build'));
const outDir = path.resolve(process.env.WEB_TEST_OUT || path.join(nativeBuild, 'web-test'));
const nativeOut = path.join(outDir, 'native');
const browserOut = path.join(outDir, 'browser');
const mockFault = process.env.MOCK_FAULT || '';

// A level that crosses real gameplay: a dragged basket, the bread falling
// under Box2D, a win that stores its score.
const levelWalkthrough = process.env.WEB_TEST_LEVEL || 'level4';

// The main menu has faded in and the soldier's wave is under way by then;
// the same frame count natively gives the same animation phase.
const kMenuFrames = 180;
// A pixel differs when some channel is off by more than this (of 255):
// above the rasterisers' rounding of edges and gradients.
const kChannelThreshold = 24;
// Share of the menu's pixels allowed to differ. Measured: Chromium's
// SwiftShader against the native llvmpipe shot of the same frame, 0.014 %
// (edges of the speech bubble's text, at most 53/255 off); the native shot
// one frame early differs on 0.025 %, three frames early on 0.13 %, half a
// second early on 0.44 %. The bound takes seven times the measured figure
// and still catches the animation a few frames off.
const kMaxDifferingShare = 0.001;

// Wall-clock bounds in seconds: generous, so a loaded two-core machine does
// not fail the test, yet a hung page ends it within minutes.
const kStartTimeoutSeconds = 60;
const kRunTimeoutSeconds = 120;
const kNativeTimeoutSeconds = 120;
const kStoreSyncTimeoutSeconds = 10;
// The page playing drawn: the main menu must come within this (the start
// scene first plays its loading bar), and is left this long to fade in
// before the page's screenshots.
const kMenuTimeoutSeconds = 30;
const kMenuSettleSeconds = 2;
const kMenuLoaded = "scene 'MainMenu' loaded";
// A page screenshot showing a scene of the game has this many colours at
// least: the native main menu has about 22000 (14500 while it still fades
// in), the page's loading screen 2100, a blank canvas under the page's
// button 230.
const kMinSceneColours = 5000;

// Report fields that are readings of the machine, not of the game, and so
// are left out of the comparison.
const kPlatformFields = {
  wallSeconds: 'wall-clock time of the run: the machine and the browser set it',
  residentMegabytes: 'the process memory: a wasm heap in a browser tab is not a native process',
  peakResidentMegabytes: 'the process memory: a wasm heap in a browser tab is not a native process',
};

// Console errors the page may print that say nothing about the game.
const kHarmlessConsole = [
  // Chromium asks for a page icon the page does not ship.
  { pattern: /Failed to load resource.*404/, when: (run) => run.missing.length > 0 && run.missing.every((p) => p === '/favicon.ico') },
];

const chromiumFlags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const results = [];

function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'}  ${name}${detail ? `\n      ${detail.split('\n').join('\n      ')}` : ''}`);
  return ok;
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no chromium on PATH; set CHROMIUM to the browser to use');
}

// Runs the native game with a store of its own; resolves with its exit code
// and everything it logged.
function runNative(args) {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'web-test-store-'));
  const env = { ...process.env, ALSOFT_DRIVERS: 'null', SDL_VIDEODRIVER: 'offscreen', LP_NUM_THREADS: '2' };
  return new Promise((resolve) => {
    execFile(
      path.join(nativeBuild, 'game'),
      [...args, '--data-dir', dataDir],
      { env, timeout: kNativeTimeoutSeconds * 1000, maxBuffer: 64 << 20 },
      (error, stdout, stderr) => {
        rmSync(dataDir, { recursive: true, force: true });
        const exitCode = error ? (typeof error.code === 'number' ? error.code : -1) : 0;
        resolve({ exitCode, log: stdout + stderr });
      },
    );
  });
}

async function nativeWalkthrough(name) {
  const reportFile = path.join(nativeOut, `${name}.report.json`);
  const run = await runNative(['--headless', '--walkthrough', name, '--report', reportFile]);
  writeFileSync(path.join(nativeOut, `${name}.log`), run.log);
  if (!existsSync(reportFile)) throw new Error(`the native ${name} walkthrough wrote no report (exit ${run.exitCode})`);
  return { ...run, report: JSON.parse(readFileSync(reportFile, 'utf8')) };
}

async function nativeMenuShot() {
  const file = path.join(nativeOut, 'menu.png');
  const run = await runNative(['--headless', '--scene', 'Start', '--frames', String(kMenuFrames), '--screenshot', file]);
  if (run.exitCode !== 0 || !existsSync(file))
    throw new Error(`the native menu screenshot failed (exit ${run.exitCode}):\n${run.log}`);
  return readFileSync(file);
}

function pageUrl(base, args) {
  const query = args.map((a) => `a=${encodeURIComponent(a)}`);
  if (mockFault) query.push(`mockFault=${encodeURIComponent(mockFault)}`);
  return `${base}index.html${query.length ? '?' + query.join('&') : ''}`;
}

function withTimeout(promise, seconds, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} within ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// One load of the page in the shared profile, seen from its console.
class PageRun {
  constructor(page, server, label) {
    this.page = page;
    this.server = server;
    this.label = label;
    this.lines = [];
    this.errors = [];
    this.missing = [];
  }

  attach() {
    this.requestsBefore = this.server.requests.length;
    this.onConsole = (msg) => {
      this.lines.push(msg.text());
      if (msg.type() === 'error') this.errors.push(msg.text());
    };
    this.onError = (error) => this.errors.push(`uncaught: ${error.message}`);
    this.page.on('console', this.onConsole);
    this.page.on('pageerror', this.onError);
  }

  detach() {
    this.page.off('console', this.onConsole);
    this.page.off('pageerror', this.onError);
    this.missing = this.server.requests
      .slice(this.requestsBefore)
      .filter((r) => r.status !== 200)
      .map((r) => r.path);
  }

  tail() {
    return this.lines.slice(-12).join('\n') || '(nothing in the console)';
  }

  async open(url, reload = false) {
    this.attach();
    if (reload) await this.page.reload({ waitUntil: 'load', timeout: kStartTimeoutSeconds * 1000 });
    else await this.page.goto(url, { waitUntil: 'load', timeout: kStartTimeoutSeconds * 1000 });
    try {
      await this.page.waitForFunction(() => window.gameStarted === true, null, {
        timeout: kStartTimeoutSeconds * 1000,
        polling: 100,
      });
    } catch {
      throw new Error(`${this.label}: the game did not start (window.gameStarted) within ${kStartTimeoutSeconds} s; the console's last lines:\n${this.tail()}`);
    }
  }

  async waitForLine(text, seconds) {
    const deadline = Date.now() + seconds * 1000;
    while (!this.lines.some((l) => l.includes(text))) {
      if (Date.now() > deadline)
        throw new Error(`${this.label}: no '${text}' in the console within ${seconds} s; its last lines:\n${this.tail()}`);
      await this.page.waitForTimeout(100);
    }
  }

  // Waits for 'game-exit' (the listener is in place from the document's
  // start, so an early end is not missed) and checks the event and
  // window.gameResult agree.
  async finish() {
    let detail;
    try {
      detail = await withTimeout(this.page.evaluate(() => window.__gameExit), kRunTimeoutSeconds, 'no game-exit');
    } catch (error) {
      throw new Error(`${this.label}: ${error.message}; the console's last lines:\n${this.tail()}`);
    }
    const result = await this.page.evaluate(() => window.gameResult);
    if (!result || result.exitCode !== detail.exitCode)
      throw new Error(`${this.label}: game-exit said ${JSON.stringify(detail)} but window.gameResult is ${JSON.stringify(result)}`);
    return detail.exitCode;
  }

  async readText(file) {
    return this.page.evaluate((f) => window.Module.FS.readFile(f, { encoding: 'utf8' }), file);
  }

  async readBinary(file) {
    const base64 = await this.page.evaluate((f) => {
      const bytes = window.Module.FS.readFile(f);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, file);
    return Buffer.from(base64, 'base64');
  }

  // Console errors beyond the known harmless ones and beyond the game's own
  // error lines that the native run of the same thing logs too.
  unexpectedErrors(nativeLog = '') {
    this.detach();
    const unexpected = this.errors.filter(
      (e) => !kHarmlessConsole.some((h) => h.pattern.test(e) && h.when(this)) && !(nativeLog && nativeLog.includes(e.trim())),
    );
    const letThrough = this.errors.filter((e) => !unexpected.includes(e));
    if (letThrough.length) console.log(`      ${this.label}: console errors let through: ${letThrough.join(' | ')}`);
    return unexpected;
  }
}

// Waits (briefly) for the engine's background copies of the store into
// IndexedDB to end; a page without window.gameStoreSync (the mock) has none.
async function waitForStoreSync(page) {
  try {
    await page.waitForFunction(() => !window.gameStoreSync || !window.gameStoreSync.running, null, {
      timeout: kStoreSyncTimeoutSeconds * 1000,
      polling: 50,
    });
  } catch {
    return { ok: false, text: `still copying after ${kStoreSyncTimeoutSeconds} s` };
  }
  const state = await page.evaluate(() => window.gameStoreSync || null);
  if (!state) return { ok: true, text: 'the page keeps no copy state' };
  return { ok: state.failed === 0 && state.done > 0, text: `${state.done} copies, ${state.failed} failed` };
}

// Equal as JSON values, whatever the order of an object's keys.
function deepEqual(a, b) {
  const canonical = (v) =>
    v && typeof v === 'object' && !Array.isArray(v)
      ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, canonical(v[k])]))
      : Array.isArray(v)
        ? v.map(canonical)
        : v;
  return JSON.stringify(canonical(a)) === JSON.stringify(canonical(b));
}

// Every field but the platform ones, both ways, so one missing on either
// side counts too.
function reportDifferences(native, web) {
  const names = [...new Set([...Object.keys(native), ...Object.keys(web)])].sort();
  const differences = [];
  const compared = [];
  for (const name of names) {
    if (name in kPlatformFields) continue;
    compared.push(name);
    if (!deepEqual(native[name], web[name]))
      differences.push(`${name}: native ${JSON.stringify(native[name])}, browser ${JSON.stringify(web[name])}`);
  }
  return { differences, compared };
}

async function walkthroughInBrowser(page, server, name, { reload = false } = {}) {
  const reportFile = `/tmp/${name}.report.json`;
  const args = ['--walkthrough', name, '--headless', '--report', reportFile];
  const run = new PageRun(page, server, `${name}${reload ? ' (reloaded)' : ''}`);
  await run.open(pageUrl(server.url, args), reload);
  const exitCode = await run.finish();
  let report;
  try {
    report = JSON.parse(await run.readText(reportFile));
  } catch (error) {
    throw new Error(`${run.label}: no report at ${reportFile} in Module.FS (${error.message})`);
  }
  writeFileSync(path.join(browserOut, `${name}${reload ? '.reloaded' : ''}.report.json`), JSON.stringify(report, null, 2));
  writeFileSync(path.join(browserOut, `${name}${reload ? '.reloaded' : ''}.log`), run.lines.join('\n') + '\n');
  return { run, exitCode, report };
}

function compareWalkthrough(label, native, web) {
  check(`${label}: the page started and ran without console errors`, web.errors.length === 0, web.errors.join('\n'));
  check(`${label}: exit code ${web.exitCode} (native ${native.exitCode})`, web.exitCode === native.exitCode);
  const { differences, compared } = reportDifferences(native.report, web.report);
  check(
    `${label}: report equal to the native one (${web.report.frames} frames, scene '${web.report.scene}', ` +
      `script ${web.report.script ? web.report.script.result : 'none'})`,
    differences.length === 0,
    (differences.length ? differences.join('\n') + '\n' : '') +
      `compared: ${compared.join(', ')}; left out: ${Object.keys(kPlatformFields).join(', ')}`,
  );
}

// The level's first win logs its score as it stores it; a win already in
// the store logs none.
const kScoreStored = 'tallscore';

async function main() {
  for (const dir of [nativeOut, browserOut]) {
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
  }
  if (!existsSync(path.join(nativeBuild, 'game'))) throw new Error(`no native game at ${nativeBuild}/game; build it first`);
  if (!existsSync(path.join(webBuild, 'index.html'))) throw new Error(`no web build at ${webBuild}; run scripts/web first`);
  console.log(`web: ${mock ? 'the mock page' : webBuild}${mockFault ? ` (fault '${mockFault}')` : ''} against ${nativeBuild}/game`);

  const native = Promise.all([nativeWalkthrough('menus'), nativeWalkthrough(levelWalkthrough), nativeMenuShot()]);
  // Keep a failed native run from being reported unhandled while the browser starts.
  native.catch(() => {});

  const server = await startServer(mock ? { '/': webBuild, '/native/': nativeOut } : { '/': webBuild });
  const profile = mkdtempSync(path.join(os.tmpdir(), 'web-test-profile-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      args: chromiumFlags,
      viewport: { width: 1280, height: 720 },
    });
    await context.addInitScript(() => {
      window.__gameExit = new Promise((resolve) => window.addEventListener('game-exit', (e) => resolve(e.detail)));
    });
    const [menusNative, levelNative, menuShotNative] = await native;

    // Each stage on its own, so one that breaks still lets the others say
    // what they see.
    const page = context.pages()[0] || (await context.newPage());
    const stage = async (name, fn) => {
      try {
        await fn();
      } catch (error) {
        check(`${name}: ran to its end`, false, error.message);
        page.removeAllListeners('console');
        page.removeAllListeners('pageerror');
      }
    };

    // The walkthroughs, undrawn.
    let level;
    await stage('menus', async () => {
      const menus = await walkthroughInBrowser(page, server, 'menus');
      compareWalkthrough('menus', menusNative, {
        exitCode: menus.exitCode,
        report: menus.report,
        errors: menus.run.unexpectedErrors(menusNative.log),
      });
    });
    await stage(levelWalkthrough, async () => {
      level = await walkthroughInBrowser(page, server, levelWalkthrough);
      compareWalkthrough(levelWalkthrough, levelNative, {
        exitCode: level.exitCode,
        report: level.report,
        errors: level.run.unexpectedErrors(levelNative.log),
      });
    });

    // The reload: the same profile, the same walkthrough; its win must find
    // the score the first load stored, read back from IndexedDB.
    await stage(`${levelWalkthrough} reloaded`, async () => {
      if (!level) throw new Error(`the first load of ${levelWalkthrough} did not end, so there is nothing to reload`);
      const scoreLine = levelNative.log.split('\n').find((l) => l.includes(kScoreStored));
      check(
        `${levelWalkthrough}: the native win stores its score from a fresh store ('${scoreLine || 'no such line'}')`,
        Boolean(scoreLine),
      );
      const storedFirst = level.run.lines.some((l) => l.includes(kScoreStored));
      check(`${levelWalkthrough}: the first load stored the score (logged '${kScoreStored}')`, storedFirst);
      // The engine copies the store into IndexedDB after each commit, in the
      // background; a reload before the copy lands is a closed tab, which
      // this does not test. window.gameStoreSync tells when it is done.
      const sync = await waitForStoreSync(page);
      check(
        `${levelWalkthrough}: the store's copy into IndexedDB settled before the reload (${sync.text})`,
        sync.ok,
      );
      const again = await walkthroughInBrowser(page, server, levelWalkthrough, { reload: true });
      const errorsAgain = again.run.unexpectedErrors(levelNative.log);
      const storedAgain = again.run.lines.filter((l) => l.includes(kScoreStored));
      check(
        `${levelWalkthrough}: after a reload the win finds its score in the store (won: ${again.report.isWin}, ` +
          `exit ${again.exitCode}, no '${kScoreStored}' line)`,
        again.report.isWin === true && again.exitCode === 0 && storedAgain.length === 0 && errorsAgain.length === 0,
        [...storedAgain.map((l) => `logged again: ${l}`), ...errorsAgain].join('\n'),
      );
    });

    // The main menu, drawn at the same frame as natively.
    await stage('menu screenshot', async () => {
      const shotFile = '/tmp/menu.png';
      const shotRun = new PageRun(page, server, 'menu screenshot');
      await shotRun.open(
        pageUrl(server.url, ['--headless', '--scene', 'Start', '--frames', String(kMenuFrames), '--screenshot', shotFile]),
      );
      const shotExit = await shotRun.finish();
      const shotErrors = shotRun.unexpectedErrors();
      check(
        `menu screenshot: exit code ${shotExit}, no console errors`,
        shotExit === 0 && shotErrors.length === 0,
        shotErrors.join('\n'),
      );
      const shot = await shotRun.readBinary(shotFile);
      writeFileSync(path.join(browserOut, 'menu.png'), shot);
      const cmp = comparePngs(menuShotNative, shot, kChannelThreshold);
      if (cmp.diffPng) writeFileSync(path.join(browserOut, 'menu.diff.png'), cmp.diffPng);
      check(
        `menu screenshot at frame ${kMenuFrames}: ${(cmp.share * 100).toFixed(3)} % of ${cmp.sizeA.join('x')} pixels ` +
          `differ by more than ${kChannelThreshold}/255 (bound ${(kMaxDifferingShare * 100).toFixed(2)} %)`,
        cmp.share <= kMaxDifferingShare && deepEqual(cmp.sizeA, cmp.sizeB),
        `native ${cmp.sizeA.join('x')}, browser ${cmp.sizeB.join('x')}; the differing pixels: ${path.join(browserOut, 'menu.diff.png')}`,
      );
    });

    // The page as a child gets it: drawn, no arguments, at 16:9 then 4:3.
    await stage('the page playing', async () => {
      const play = new PageRun(page, server, 'the page playing');
      await play.open(pageUrl(server.url, []));
      await play.waitForLine(kMenuLoaded, kMenuTimeoutSeconds);
      await page.waitForTimeout(kMenuSettleSeconds * 1000);
      const wide = await page.screenshot({ path: path.join(outDir, 'page-1280x720.png') });
      await page.setViewportSize({ width: 1024, height: 768 });
      await page.waitForTimeout(1000);
      const square = await page.screenshot({ path: path.join(outDir, 'page-1024x768.png') });
      await page.setViewportSize({ width: 1280, height: 720 });
      const playErrors = play.unexpectedErrors();
      const exited = await page.evaluate(() => window.gameResult);
      check(
        `the page playing: started, reached the main menu drawn and still runs, no console errors`,
        !exited && playErrors.length === 0,
        [exited ? `it ended: ${JSON.stringify(exited)}` : '', ...playErrors].filter(Boolean).join('\n'),
      );
      // Not a comparison (the page plays in real time): only that the game
      // draws a scene into the page at both shapes.
      const colours = [distinctColours(wide), distinctColours(square)];
      check(
        `the page playing shows a drawn scene: ${colours.join(' and ')} colours at 1280x720 and 1024x768 ` +
          `(at least ${kMinSceneColours}; screenshots in ${outDir})`,
        colours.every((n) => n >= kMinSceneColours),
      );
    });
  } finally {
    if (context) await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const started = Date.now();
try {
  await main();
} catch (error) {
  check('the browser test ran to its end', false, error.message);
}
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${((Date.now() - started) / 1000).toFixed(1)} s; outputs in ${outDir}`);
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
