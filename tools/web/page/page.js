// Starlight Salon in a browser. The page downloads the game with a progress bar, fits its
// 800 x 480 stage to the screen, and turns what a phone's browser does (the first touch, the
// back gesture, a hidden tab, leaving) into what the game expects. The game itself (SDL
// through emscripten) reads the touches and the mouse on the canvas.
'use strict';

(function () {
  const STAGE_W = 800;
  const STAGE_H = 480;
  const GAME_JS = 'starlight-salon.js';
  const GAME_WASM = 'starlight-salon.wasm';
  const GAME_DATA = 'starlight-salon.data';
  // Flags the address may pass to the game (?autoplay=3&rounds=1), whole numbers only.
  const QUERY_FLAGS = ['autoplay', 'rounds', 'seed'];
  // How long leaving waits for the history to go back before it shows the closing card.
  const LEAVE_WAIT_MS = 700;
  const KEPT_LINES = 20000;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  // What the page saw, for the console and for tests: the game's log lines and a few times.
  const lines = [];
  const times = { start: performance.now() };
  window.ssPage = { lines, times, args: [], leaving: false, guarded: false };

  function keep(text) {
    lines.push(text);
    if (lines.length > KEPT_LINES) lines.splice(0, lines.length - KEPT_LINES);
  }

  function gameArguments(search) {
    const params = new URLSearchParams(search);
    const args = [];
    for (const flag of QUERY_FLAGS) {
      const value = params.get(flag);
      if (value !== null && /^[0-9]{1,9}$/.test(value)) args.push('--' + flag, value);
    }
    return args;
  }

  // ---- The stage: the largest 800 x 480 box that fits, the page's colour around it.
  function fit() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    const scale = Math.max(0.01, Math.min(w / STAGE_W, h / STAGE_H));
    canvas.style.width = Math.floor(STAGE_W * scale) + 'px';
    canvas.style.height = Math.floor(STAGE_H * scale) + 'px';
  }
  // Registered before the game's own listener, so SDL reads the new size on the same event.
  window.addEventListener('resize', fit);
  fit();

  // ---- Cards over the stage.
  function showOnly(id) {
    for (const card of ['loading', 'problem', 'thanks']) $(card).hidden = card !== id;
  }
  function problem(text) {
    $('problem-text').textContent = text;
    showOnly('problem');
  }

  // ---- Loading, with progress over the files that matter.
  const progress = { got: 0, total: 0, unknown: false };
  function showProgress() {
    const bar = document.querySelector('#loading .bar');
    const mb = (progress.got / 1e6).toFixed(1);
    if (progress.unknown || progress.total <= 0) {
      bar.classList.add('unknown');
      $('loading-text').textContent = 'Loading… ' + mb + ' MB';
    } else {
      const part = Math.min(1, progress.got / progress.total);
      $('loading-fill').style.width = (part * 100).toFixed(1) + '%';
      $('loading-text').textContent = 'Loading… ' + Math.round(part * 100) + '%';
    }
  }

  // A file's response, its length counted into the progress. A compressed response's length
  // is not the length of what its stream gives, so its share is unknown.
  async function request(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    const length = Number(response.headers.get('Content-Length')) || 0;
    if (response.headers.get('Content-Encoding') || length === 0) progress.unknown = true;
    progress.total += length;
    showProgress();
    return response;
  }

  // Reads a stream to its end, counting what comes; keeps the bytes when asked.
  async function drain(stream, keep) {
    const reader = stream.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (keep) chunks.push(value);
      size += value.length;
      progress.got += value.length;
      showProgress();
    }
    if (!keep) return null;
    const whole = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      whole.set(c, at);
      at += c.length;
    }
    return whole.buffer;
  }

  async function download(name) {
    const response = await request(name);
    if (response.body && response.body.getReader) return drain(response.body, true);
    const whole = await response.arrayBuffer();
    progress.got += whole.byteLength;
    showProgress();
    return whole;
  }

  // The game's code, compiled while it downloads (and while the data still comes).
  async function compileGame() {
    const response = await request(GAME_WASM);
    if (WebAssembly.compileStreaming && response.body && response.body.tee) {
      const [toCompile, toCount] = response.body.tee();
      const counted = drain(toCount, false);
      const compiled = WebAssembly.compileStreaming(
        new Response(toCompile, { headers: { 'Content-Type': 'application/wasm' } }));
      await counted;
      return compiled;
    }
    const bytes = response.body && response.body.getReader ? await drain(response.body, true)
      : await response.arrayBuffer();
    return WebAssembly.compile(bytes);
  }

  // ---- The game's module: set up before its script runs.
  let runtimeReady = false;
  const Module = {
    canvas,
    arguments: gameArguments(location.search),
    print(text) {
      keep(text);
      console.log(text);
    },
    printErr(text) {
      keep(text);
      console.warn(text);
    },
    setStatus(text) {
      if (text) $('loading-text').textContent = text.replace(/\.\.\. \(.*\)$/, '…');
    },
    monitorRunDependencies() {},
    onRuntimeInitialized() {
      runtimeReady = true;
      times.runtime = performance.now();
      showOnly(null);
    },
    onAbort(what) {
      problem('The game stopped (' + what + '). Reload the page to play again.');
    },
    // Called by the game at the run's end (Yes on the exit dialog, or a run that stops): a
    // normal end leaves as Yes does; any other says the game stopped.
    ssLeave: ended,
    onExit: ended,
    ssOpenLink: openLink,
    ssSavePhoto: savePhoto,
  };
  function ended(status) {
    if (status === 0 || status === undefined) leave();
    else problem('The game stopped (status ' + status + '). Reload the page to play again.');
  }
  window.Module = Module;
  window.ssPage.args = Module.arguments;
  // The game's own time: the clock less what the game lost while the browser could not keep up
  // with its animations (tests pace their touches by it), -1 when it is not running.
  window.ssPage.gameMs = () => {
    if (!runtimeReady || window.ssPage.leaving || typeof Module._ss_game_ms !== 'function') return -1;
    try {
      return Module._ss_game_ms();
    } catch (e) {
      return -1;  // the run has ended
    }
  };

  async function start() {
    if (location.protocol === 'file:') {
      problem('Open this page through a web server, for example: python3 -m http.server');
      return;
    }
    let code, data;
    try {
      [code, data] = await Promise.all([compileGame(), download(GAME_DATA)]);
    } catch (e) {
      problem('The game could not be loaded (' + e.message + '). Check the connection and try again.');
      return;
    }
    times.files = performance.now();
    $('loading-text').textContent = 'Starting…';
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(code, imports)
        .then((instance) => receive(instance, code))
        .catch((e) => problem('The game could not start (' + e.message + ').'));
      return {};
    };
    Module.getPreloadedPackage = (name) => (name.endsWith(GAME_DATA) ? data : null);
    const script = document.createElement('script');
    script.src = GAME_JS;
    script.onerror = () => problem('The game could not be downloaded (' + GAME_JS + '). Check the connection and try again.');
    document.body.appendChild(script);
  }

  // ---- Sound: browsers start audio only after a touch, a click or a key.
  let gestured = false;
  function audioContext() {
    const sdl = Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext : null;
  }
  function resumeAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume().catch(() => {});
  }
  // A hidden tab is the game's deactivate: its music stops, and comes back when it is shown.
  document.addEventListener('visibilitychange', () => {
    const ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend().catch(() => {});
    else if (gestured && !window.ssPage.leaving) resumeAudio();
  });

  // ---- The first touch: full screen (phones), sound, and the entry the back gesture pops.
  function requestFullScreen() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    try {
      const done = request.call(root, { navigationUI: 'hide' });
      if (done && done.then) {
        done
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
          .catch(() => {});
      }
    } catch (e) {
      // Refused (an embedded frame, an old browser): the game plays in the page as it is.
    }
  }
  function onGesture(event) {
    if (!event.isTrusted) return;
    gestured = true;
    resumeAudio();
    guard();
    if (event.pointerType === 'touch' || event.pointerType === 'pen') requestFullScreen();
  }
  window.addEventListener('pointerup', onGesture, true);
  window.addEventListener('keydown', onGesture, true);

  // On the stage a finger scrolls, zooms and selects nothing, and the browser makes up no
  // mouse events from it: the game reads the touches themselves.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    canvas.addEventListener(type, (e) => e.cancelable && e.preventDefault(), { passive: false });
  }
  document.addEventListener('dblclick', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  // ---- The back gesture: an entry of our own on the history, pushed on a touch (browsers
  // skip entries a page pushed without one); popping it is the back key, and it goes back on.
  function guard() {
    if (window.ssPage.guarded || window.ssPage.leaving) return;
    history.pushState({ starlightSalon: 'game' }, '');
    window.ssPage.guarded = true;
  }
  window.addEventListener('popstate', (e) => {
    if (window.ssPage.leaving || (e.state && e.state.starlightSalon === 'game')) return;
    window.ssPage.guarded = false;
    guard();
    backKey();
  });
  function backKey() {
    if (!runtimeReady) return;
    if (typeof Module._ss_back_key === 'function') {
      Module._ss_back_key();
      return;
    }
    // Without the hook: the browser's own back key, which SDL reads as a phone's back.
    for (const type of ['keydown', 'keyup'])
      window.dispatchEvent(new KeyboardEvent(type, { key: 'BrowserBack', code: 'BrowserBack' }));
  }

  // ---- Leaving (Yes on the exit dialog): back past the game's entries to the page before
  // it; in a tab that opened on the game there is none, and a closing card stays.
  function leave() {
    if (window.ssPage.leaving) return;
    window.ssPage.leaving = true;
    const ctx = audioContext();
    if (ctx) ctx.suspend().catch(() => {});
    const depth = window.ssPage.guarded ? 2 : 1;
    window.ssPage.guarded = false;
    setTimeout(() => {
      canvas.style.visibility = 'hidden';
      showOnly('thanks');
    }, LEAVE_WAIT_MS);
    history.go(-depth);
  }

  // ---- Links open in a new tab that cannot reach back into the game.
  function openLink(url) {
    if (typeof url !== 'string' || !/^https:\/\//.test(url)) return false;
    window.open(url, '_blank', 'noopener');
    return true;
  }

  // ---- A photo of the models: PNG bytes in the game's memory and a file name (a C string),
  // handed to the player as a download.
  function savePhoto(pointer, length, namePointer) {
    const heap = Module.HEAPU8;
    if (!heap || !(length > 0) || pointer + length > heap.length) return false;
    let end = namePointer;
    while (namePointer && end < heap.length && heap[end] !== 0) end++;
    const name = namePointer ? new TextDecoder().decode(heap.subarray(namePointer, end)) : '';
    const blob = new Blob([heap.slice(pointer, pointer + length)], { type: 'image/png' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = /^[\w.-]{1,80}\.png$/.test(name) ? name : 'starlight-salon.png';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    return true;
  }

  start();
})();
