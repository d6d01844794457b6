// The page's side of the browser build: loads the program named by its script tag, shows the
// loading progress, queues the canvas's input for the program's message pump, paces its
// frames to the browser's and says when the program ended or stopped, or cannot run here.
'use strict';
(function () {
  const program = document.currentScript.dataset.program;
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const progress = document.getElementById('progress');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');

  // Frames presented so far; it stops growing when the program ends.
  window.showcaseFrames = 0;
  // ?frames=N: after presenting frame N the program advances no further and that frame stays.
  const frameLimit = Math.max(0, parseInt(params.get('frames') || '0', 10) || 0);

  function say(text, kind) {
    message.textContent = text;
    message.className = kind || '';
  }

  function webglAvailable() {
    const probe = document.createElement('canvas');
    try {
      return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  if (!webglAvailable()) {
    loading.hidden = true;
    window.showcaseState = 'no-webgl';
    say('This browser offers no WebGL, which the program draws with: it cannot run here.', 'missing');
    return;
  }

  // --- Input: records the backend takes one by one (toolkit/winsys/web/web_backend.cpp) ---
  const MOVE = 1, BUTTON = 2, WHEEL = 3, KEY = 4, CHAR = 5;
  const WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205;
  const WM_MBUTTONDOWN = 0x207, WM_MBUTTONUP = 0x208;
  const input = [];
  let inputWaiter = null;
  const pointer = { x: 0, y: 0, inside: false };
  let running = false;
  let buttonsDownOnCanvas = 0;

  function queue(record) {
    if (!running) return;
    input.push(record);
    if (inputWaiter) {
      const wake = inputWaiter;
      inputWaiter = null;
      wake();
    }
  }

  // The pointer in canvas pixels (the canvas may be shown larger, as in full screen).
  function canvasPoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * canvas.width / Math.max(1, r.width));
    const y = Math.floor((e.clientY - r.top) * canvas.height / Math.max(1, r.height));
    return { x, y, inside: x >= 0 && y >= 0 && x < canvas.width && y < canvas.height };
  }

  function buttonFlags(buttons) {
    return (buttons & 1 ? 0x1 : 0) | (buttons & 2 ? 0x2 : 0) | (buttons & 4 ? 0x10 : 0);
  }

  function track(e) {
    const p = canvasPoint(e);
    pointer.x = p.x;
    pointer.y = p.y;
    pointer.inside = p.inside;
    return p;
  }

  // Moves reach the program inside the canvas, and outside it while a button pressed on the
  // canvas is held (as a captured pointer does).
  window.addEventListener('mousemove', (e) => {
    const p = track(e);
    if (p.inside || buttonsDownOnCanvas) queue([MOVE, p.x, p.y, buttonFlags(e.buttons)]);
  });
  canvas.addEventListener('mousedown', (e) => {
    const p = track(e);
    const down = [WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN][e.button];
    if (down === undefined) return;
    buttonsDownOnCanvas |= 1 << e.button;
    canvas.focus();
    e.preventDefault();
    queue([BUTTON, down, p.x, p.y, buttonFlags(e.buttons)]);
  });
  window.addEventListener('mouseup', (e) => {
    const p = track(e);
    const up = [WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP][e.button];
    if (up === undefined || !(p.inside || buttonsDownOnCanvas & (1 << e.button))) return;
    buttonsDownOnCanvas &= ~(1 << e.button);
    queue([BUTTON, up, p.x, p.y, buttonFlags(e.buttons)]);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY !== 0) queue([WHEEL, e.deltaY < 0 ? 120 : -120]);
  }, { passive: false });

  // Key codes are the virtual-key numbers the program's key table uses (Escape 27, letters
  // 65-90, digits 48-57, arrows 37-40, F1 112 ...). Keys the page would scroll or move focus
  // with go to the program alone.
  const keptKeys = new Set([8, 9, 32, 33, 34, 35, 36, 37, 38, 39, 40, 121]);
  function key(e, down) {
    if (!running) return;
    const alt = e.altKey && !e.ctrlKey;
    if (keptKeys.has(e.keyCode) || alt) e.preventDefault();
    queue([KEY, down ? 1 : 0, e.keyCode, alt ? 1 : 0, e.shiftKey ? 1 : 0]);
    // A key that types one character hands over its code point (Ctrl with Alt is AltGr).
    const altGr = e.ctrlKey && e.altKey;
    if (down && [...e.key].length === 1 && (!e.ctrlKey || altGr) && !alt)
      queue([CHAR, e.key.codePointAt(0)]);
  }
  window.addEventListener('keydown', (e) => key(e, true));
  window.addEventListener('keyup', (e) => key(e, false));

  // --- What the backend asks of the page ---
  let imageCursors = [];
  let frames = 0;
  const palvento = {
    pointer,
    takeInput: () => input.shift(),
    inputArrived: () => new Promise((resolve) => {
      if (input.length) resolve();
      else inputWaiter = resolve;
    }),
    openCanvas(width, height, fullScreen) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      if (fullScreen) {
        canvas.requestFullscreen().catch(() => {
          say('The browser refused full screen: the program runs in the page at the screen\'s size.');
        });
      }
    },
    closeCanvas() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    canvasRect() {
      const r = canvas.getBoundingClientRect();
      return [Math.round(r.left + scrollX), Math.round(r.top + scrollY), canvas.width, canvas.height];
    },
    imageCursor(width, height, bgra) {
      const c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      const g = c.getContext('2d');
      const image = g.createImageData(width, height);
      for (let i = 0; i < width * height * 4; i += 4) {
        image.data[i] = bgra[i + 2];
        image.data[i + 1] = bgra[i + 1];
        image.data[i + 2] = bgra[i];
        image.data[i + 3] = bgra[i + 3];
      }
      g.putImageData(image, 0, 0);
      imageCursors.push('url(' + c.toDataURL() + ') 0 0, auto');
      return imageCursors.length;
    },
    useImageCursor(id) {
      canvas.style.cursor = imageCursors[id - 1] || 'default';
    },
    // A frame was drawn: count it, then wait for the browser's next frame (it shows this one
    // meanwhile), or for ever once the frame limit is reached.
    present() {
      frames += 1;
      if (frames === 1) window.showcaseFirstFrameMs = performance.now();
      window.showcaseFrames = frames;
      if (frameLimit && frames >= frameLimit) {
        window.showcaseState = 'held';
        return new Promise(() => {});
      }
      return new Promise((resolve) => requestAnimationFrame(() => resolve()));
    },
  };

  // --- Loading and the program's end ---
  // The program's exit unwinds out of the browser's callback that resumed it: that is its end,
  // reported by onExit, not a page error.
  window.addEventListener('error', (e) => {
    if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
  });
  let lastErrorLine = '';
  function ended(status) {
    running = false;
    window.showcaseState = status === 0 ? 'ended' : 'stopped';
    window.showcaseExitStatus = status;
    if (status === 0) say('The program ended.', 'ended');
    else say('The program stopped: ' + (lastErrorLine || 'exit code ' + status), 'stopped');
  }

  const args = [];
  if (params.get('model')) args.push(params.get('model'));
  if (params.get('image')) args.push(params.get('image'));

  window.Module = {
    canvas,
    palvento,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (text.trim()) lastErrorLine = text;
    },
    setStatus: (text) => {
      // The file packager reports "Downloading data... (done/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.max = Number(m[2]);
        progress.value = Number(m[1]);
        loadingText.textContent = 'Loading ' + Math.round(100 * m[1] / m[2]) + '%';
      }
    },
    onRuntimeInitialized: () => {
      loading.hidden = true;
      running = true;
      window.showcaseState = 'running';
    },
    onExit: ended,
    onAbort: (what) => {
      running = false;
      window.showcaseState = 'stopped';
      say('The program stopped: ' + (lastErrorLine || String(what)), 'stopped');
    },
  };
  window.showcaseState = 'loading';

  const script = document.createElement('script');
  script.src = program + '.js';
  script.onerror = () => say('The program\'s file ' + program + '.js could not be loaded.', 'stopped');
  document.body.appendChild(script);
})();
