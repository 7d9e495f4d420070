// Pretends to be the game's web build. It answers the page interface with
// the native build's own outputs, which the test serves under native/: a
// walkthrough's report is the native one, the screenshot is the native
// one, and a won level's score goes into a store kept in IndexedDB, so the
// reload check has something real to find. ?mockFault=NAME breaks one thing
// on purpose (frames, pixels, store, console, hang, nostart) to see the test
// catch it.
'use strict';

(() => {
  const query = new URLSearchParams(location.search);
  const args = query.getAll('a');
  const fault = query.get('mockFault') || '';
  const files = new Map();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  const FS = {
    writeFile(path, data) {
      files.set(path, typeof data === 'string' ? encoder.encode(data) : new Uint8Array(data));
    },
    readFile(path, opts = {}) {
      const bytes = files.get(path);
      if (!bytes) throw new Error(`FS error: no such file ${path}`);
      return opts.encoding === 'utf8' ? decoder.decode(bytes) : bytes;
    },
  };
  window.Module = { FS };

  const option = (name) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : undefined;
  };
  const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);

  // The store: one JSON object under a key of its own in IndexedDB.
  const kStoreFile = '/data/settings.json';
  function openDb() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('mock-store', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function syncFromDb() {
    const db = await openDb();
    const value = await new Promise((resolve, reject) => {
      const request = db.transaction('files').objectStore('files').get(kStoreFile);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    if (value) FS.writeFile(kStoreFile, value);
  }
  async function syncToDb() {
    const db = await openDb();
    await new Promise((resolve, reject) => {
      const tx = db.transaction('files', 'readwrite');
      tx.objectStore('files').put(FS.readFile(kStoreFile), kStoreFile);
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
  }
  function readStore() {
    try {
      return JSON.parse(FS.readFile(kStoreFile, { encoding: 'utf8' }));
    } catch {
      return {};
    }
  }

  function exit(exitCode) {
    window.gameResult = { exitCode };
    window.dispatchEvent(new CustomEvent('game-exit', { detail: { exitCode } }));
  }

  async function fetchNative(name) {
    const response = await fetch('native/' + name, { cache: 'no-store' });
    if (!response.ok) throw new Error(`mock: no native/${name}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // Replays the native run's store write: the first win logs its score and
  // stores it, a win found in the store logs nothing, as the game does.
  async function replayStore(name) {
    let log = '';
    try {
      log = decoder.decode(await fetchNative(name + '.log'));
    } catch {
      return;
    }
    const line = log.split('\n').find((l) => l.includes('tallscore'));
    if (!line) return;
    const store = readStore();
    if (store[name]) return;
    console.log(line.slice(line.indexOf(']') + 1).trim());
    store[name] = true;
    FS.writeFile(kStoreFile, JSON.stringify(store));
    if (fault !== 'store') await syncToDb();
  }

  async function spoil(png) {
    const bitmap = await createImageBitmap(new Blob([png], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    context.fillStyle = '#ff00ff';
    context.fillRect(0, 0, bitmap.width / 4, bitmap.height / 4);
    const blob = await canvas.convertToBlob({ type: 'image/png' });
    return new Uint8Array(await blob.arrayBuffer());
  }

  // Plays "drawn": the native menu shot blitted through WebGL2, stretched
  // to the window, every animation frame.
  async function playDrawn() {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2', { antialias: false });
    if (!gl) {
      console.error('mock: no WebGL2 context');
      return;
    }
    const bitmap = await createImageBitmap(new Blob([await fetchNative('menu.png')], { type: 'image/png' }));
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, gl.createFramebuffer());
    gl.framebufferTexture2D(gl.READ_FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
    const frame = () => {
      canvas.width = innerWidth;
      canvas.height = innerHeight;
      gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, null);
      const [w, h] = [bitmap.width, bitmap.height];
      gl.blitFramebuffer(0, 0, w, h, 0, canvas.height, canvas.width, 0, gl.COLOR_BUFFER_BIT, gl.LINEAR);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    console.log("scene 'MainMenu' loaded");
  }

  async function run() {
    const walkthrough = option('--walkthrough');
    const report = option('--report');
    const screenshot = option('--screenshot');
    if (args.length === 0) return playDrawn();
    if (fault === 'console') console.error('mock: something went wrong');
    if (fault === 'hang') return;
    let exitCode = 0;
    if (walkthrough) {
      await replayStore(walkthrough);
      if (report) {
        const native = JSON.parse(decoder.decode(await fetchNative(baseName(report))));
        if (fault === 'frames') native.frames += 1;
        native.wallSeconds = 0.01;
        FS.writeFile(report, JSON.stringify(native));
        exitCode = native.script && native.script.result === 'passed' ? 0 : 1;
      }
    }
    if (screenshot) {
      let png = await fetchNative(baseName(screenshot));
      if (fault === 'pixels') png = await spoil(png);
      FS.writeFile(screenshot, png);
    }
    exit(exitCode);
  }

  (async () => {
    await syncFromDb();
    if (fault === 'nostart') return;
    window.gameStarted = true;
    console.log('mock: main() has begun');
    try {
      await run();
    } catch (error) {
      console.error(String(error));
      exit(4);
    }
  })();
})();
