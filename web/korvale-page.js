// The page around the game: checks WebGL2, turns URL parameters into the command line, keeps
// the data folder in IndexedDB, shows the loading progress, then starts korvale.js.
'use strict';

(function () {
  const DATA_DIR = '/korvale';
  const SCRIPT_PATH = '/tmp/korvale-script.txt';
  const MAX_SCRIPT_BYTES = 1 << 20;

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const label = document.getElementById('label');
  const bar = document.querySelector('#bar > div');
  const message = document.getElementById('message');

  function fail(text) {
    label.textContent = 'Korvale cannot start';
    message.textContent = text;
    message.hidden = false;
    bar.parentElement.hidden = true;
    status.hidden = false;
    console.error('korvale: ' + text);
  }

  // What the tests and the page read back.
  const korvale = (window.korvale = {
    started: performance.now(),
    firstFrameMs: null,
    frameMs: [],  // the game's own work in each frame
    frameAt: [],  // when each frame ran: the gaps are the frame rate the player gets
    exitCode: null,
    storageError: null,
    whenStored: null,
  });

  // Only these parameters, each checked; anything else in the address is ignored.
  function commandLine(params) {
    const args = ['--data-dir', DATA_DIR];
    const screen = params.get('screen');
    if (screen !== null) {
      if (/^[A-Za-z0-9_]{1,64}$/.test(screen)) args.push('--screen', screen);
      else console.warn('korvale: ignoring the screen parameter: not a screen name');
    }
    const language = params.get('language');
    if (language !== null) {
      if (/^[0-2]$/.test(language)) args.push('--language', language);
      else console.warn('korvale: ignoring the language parameter: 0, 1 or 2');
    }
    const frames = params.get('frames');
    if (frames !== null) {
      if (/^[1-9][0-9]{0,6}$/.test(frames)) args.push('--frames', frames);
      else console.warn('korvale: ignoring the frames parameter: a whole number from 1 to 9999999');
    }
    return args;
  }

  // A script comes only from this page's own origin, and only up to a bound.
  function scriptUrl(params) {
    const value = params.get('script');
    if (value === null) return null;
    let url;
    try {
      url = new URL(value, location.href);
    } catch (e) {
      return { error: 'the script address is not an address' };
    }
    if (url.origin !== location.origin || !/^https?:$/.test(url.protocol)) {
      return { error: 'the script must come from this page\'s own site' };
    }
    return { url: url.href };
  }

  async function fetchScript(url) {
    const response = await fetch(url, { credentials: 'same-origin', redirect: 'error' });
    if (!response.ok) throw new Error('HTTP ' + response.status);
    const length = Number(response.headers.get('content-length') || 0);
    if (length > MAX_SCRIPT_BYTES) throw new Error('larger than ' + MAX_SCRIPT_BYTES + ' bytes');
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > MAX_SCRIPT_BYTES) throw new Error('larger than ' + MAX_SCRIPT_BYTES + ' bytes');
    return bytes;
  }

  // 9:16 filling the window's height, narrower windows fill their width; CSS pixels (the game
  // draws at the device's pixel ratio).
  function fitSize() {
    let h = window.innerHeight;
    let w = Math.round((h * 9) / 16);
    if (w > window.innerWidth) {
      w = window.innerWidth;
      h = Math.round((w * 16) / 9);
    }
    return { w: Math.max(90, w), h: Math.max(160, h) };
  }
  function fitCanvas() {
    const { w, h } = fitSize();
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('This browser has no WebGL2, which Korvale needs to draw. Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.');
    return;
  }

  const params = new URLSearchParams(location.search);
  const args = commandLine(params);
  const script = scriptUrl(params);
  if (script && script.error) {
    fail('The script parameter was refused: ' + script.error + '.');
    return;
  }
  const size = fitSize();
  args.push('--width', String(size.w), '--height', String(size.h));
  if (script) args.push('--script', SCRIPT_PATH);

  // Copies of the data folder to IndexedDB: one at a time; a request during a copy runs
  // another right after, so the last save is always in the last copy.
  let syncing = false;
  let again = false;
  let idleWaiters = [];
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        korvale.storageError = String(err);
        console.error('korvale: cannot store the data folder in IndexedDB: ' + err);
      }
      if (again) {
        again = false;
        persist();
        return;
      }
      const waiters = idleWaiters;
      idleWaiters = [];
      waiters.forEach((w) => w());
    });
  }
  korvale.whenStored = function () {
    if (!syncing) return Promise.resolve();
    return new Promise((resolve) => idleWaiters.push(resolve));
  };

  const Module = (window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    korvalePersist: persist,
    korvaleFrame: function (ms) {
      if (korvale.firstFrameMs === null) {
        korvale.firstFrameMs = performance.now();  // since the page began to load
        status.hidden = true;
      }
      korvale.frameMs.push(ms);
      korvale.frameAt.push(performance.now());
      if (korvale.frameAt.length > 2000) korvale.frameAt.shift();
    },
    korvaleExited: function (code) {
      korvale.exitCode = code;
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * Number(m[1])) / Number(m[2]) + '%';
    },
    monitorRunDependencies: function () {},
    onAbort: function (what) {
      fail('The game stopped: ' + what);
    },
    preRun: [
      function () {
        const FS = Module.FS;
        FS.mkdir(DATA_DIR);
        FS.mount(IDBFS, {}, DATA_DIR);  // a global of korvale.js (-lidbfs.js)
        Module.addRunDependency('korvale-data');
        FS.syncfs(true, function (err) {
          if (err) console.error('korvale: cannot read the data folder from IndexedDB: ' + err + '; starting with an empty one');
          Module.removeRunDependency('korvale-data');
        });
        if (script) {
          Module.addRunDependency('korvale-script');
          fetchScript(script.url).then(
            (bytes) => {
              FS.writeFile(SCRIPT_PATH, bytes);
              Module.removeRunDependency('korvale-script');
            },
            (err) => fail('Cannot load the script ' + script.url + ': ' + err.message)
          );
        }
      },
    ],
  });

  // Hidden or closed: store what is not stored yet.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.FS) persist();
  });
  window.addEventListener('pagehide', function () {
    if (Module.FS) persist();
  });
  window.addEventListener('resize', fitCanvas);

  // Browsers start sound only after a touch, a click or a key.
  function startSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (ctx && ctx.state !== 'suspended') {
      ['pointerdown', 'touchend', 'keydown'].forEach((t) => window.removeEventListener(t, startSound, true));
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach((t) => window.addEventListener(t, startSound, true));
  canvas.addEventListener('pointerdown', () => canvas.focus());

  label.textContent = 'Loading…';
  const tag = document.createElement('script');
  tag.src = 'korvale.js';
  tag.onerror = () => fail('korvale.js could not be loaded.');
  document.body.appendChild(tag);
})();
