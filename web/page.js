// The page side of the browser build: the command line from the address
// (each a= parameter is one argument), the loading bar, the settings store's
// IndexedDB folder synced in before main() runs, the fullscreen button, and
// the signals a test waits for: window.gameStarted, then window.gameResult
// with the 'game-exit' event when a run ends.
'use strict';

// The package is about nine tenths of what a first visit downloads; the rest
// of the bar fills when the runtime is ready and main() begins.
const kDataShareOfBar = 0.9;
// Where the settings store lives; the engine syncs it back after each commit.
const kStoreMount = '/data';
// Reported when the runtime aborts (a trap or abort()), as a native crash by
// SIGABRT would be: 128 + 6.
const kAbortExitCode = 134;

var Module = (() => {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const fill = loading.querySelector('.fill');
  const fullscreenButton = document.getElementById('fullscreen');

  function showProgress(fraction) {
    const percent = Math.round(Math.min(Math.max(fraction, 0), 1) * 100);
    fill.style.width = `${percent}%`;
    bar.setAttribute('aria-valuenow', String(percent));
  }

  // The file packager reports "Downloading data... (loaded/total)".
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) showProgress(kDataShareOfBar * (Number(m[1]) / Number(m[2])));
  }

  // The store's folder comes from IndexedDB before main() opens it. A failed
  // sync is logged and the game starts with what there is (a fresh store).
  function mountStore() {
    const fs = Module.FS;
    fs.mkdir(kStoreMount);
    fs.mount(fs.filesystems.IDBFS, {}, kStoreMount);
    Module.addRunDependency('store');
    fs.syncfs(true, (err) => {
      if (err) console.error(`settings store: could not read ${kStoreMount} from IndexedDB: ${err}`);
      Module.removeRunDependency('store');
    });
  }

  let exited = false;
  // Called by the game when a run ends (and by the runtime's own exit and
  // abort hooks), once: the result stays readable, files stay in Module.FS.
  function gameExit(code) {
    if (exited) return;
    exited = true;
    window.gameResult = { exitCode: code };
    window.dispatchEvent(new CustomEvent('game-exit', { detail: { exitCode: code } }));
  }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function toggleFullscreen() {
    const root = document.documentElement;
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).catch((err) => console.log(`fullscreen refused: ${err}`));
    } else if (root.webkitRequestFullscreen) {
      root.webkitRequestFullscreen();
    }
  }
  if (document.fullscreenEnabled || document.webkitFullscreenEnabled) {
    fullscreenButton.addEventListener('click', () => {
      toggleFullscreen();
      // Keys go back to the game, not to the button.
      fullscreenButton.blur();
    });
  }

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('webglcontextlost', (e) => {
    console.error('WebGL context lost');
    e.preventDefault();
  });

  return {
    canvas,
    arguments: new URLSearchParams(window.location.search).getAll('a'),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus,
    preRun: [mountStore],
    onRuntimeInitialized() {
      showProgress(1);
      loading.classList.add('done');
      if (document.fullscreenEnabled || document.webkitFullscreenEnabled) fullscreenButton.hidden = false;
      // main() is called right after this hook returns, in the same task.
      window.gameStarted = true;
    },
    gameExit,
    onExit: gameExit,
    onAbort(what) {
      console.error(`the game stopped: ${what}`);
      gameExit(kAbortExitCode);
    },
  };
})();
