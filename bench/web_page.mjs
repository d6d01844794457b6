// The browser build's budgets, measured in headless Chromium (software WebGL) beside the
// desktop showcase (Mesa's software rasteriser): the page's transferred size, plain and
// gzip-compressed; navigation to the first presented frame against the desktop's spawn to
// first frame; frames per second of each, both unpaced.
// Usage: node bench/web_page.mjs BUILD_WEB SHOWCASE PROBE SOURCE_DIR [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { serve, launch, open, until } from '../tests/browser/lib.mjs';

const [buildWeb, showcase, probe, sourceDir, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// What the showcase page loads: the page, its glue, the program and its packed data.
const files = ['showcase.html', 'page.js', 'page.css', 'showcase.js', 'showcase.wasm', 'showcase.data'];
let plain = 0, compressed = 0;
for (const f of files) {
  const body = fs.readFileSync(path.join(buildWeb, f));
  plain += body.length;
  compressed += zlib.gzipSync(body, { level: 9 }).length;
}

// Desktop: the showcase with the frame probe, ended at frame `n`; milliseconds from spawn.
function desktopMs(n) {
  const ppm = path.join(os.tmpdir(), `palvento-bench-${process.pid}.ppm`);
  const t0 = performance.now();
  const r = spawnSync(showcase, [], {
    cwd: sourceDir,
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', LD_PRELOAD: probe, PALVENTO_CAPTURE_FRAME: String(n),
           PALVENTO_CAPTURE_PPM: ppm, vblank_mode: '0' },
  });
  const ms = performance.now() - t0;
  fs.rmSync(ppm, { force: true });
  if (r.status !== 0) throw new Error('desktop showcase failed: ' + r.stderr);
  return ms;
}

const server = await serve(buildWeb);
// Unpaced: no frame-rate limit, no vertical sync.
const browser = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
const pageFirst = [], pageFps = [], desktopFirst = [], desktopFps = [];
try {
  for (let i = 0; i < runs; i++) {
    const { tab } = await open(browser, server.url + 'showcase.html');
    await until(tab, () => window.showcaseFrames >= 1);
    // From navigation start to the first frame's swap, less the time the question was open.
    pageFirst.push(await tab.evaluate(() => window.showcaseFirstFrameMs - (window.showcaseDialogMs || 0)));
    await until(tab, () => window.showcaseFrames >= 30);
    const [f0, t0] = await tab.evaluate(() => [window.showcaseFrames, performance.now()]);
    await until(tab, (f) => window.showcaseFrames >= f + 300, f0);
    const [f1, t1] = await tab.evaluate(() => [window.showcaseFrames, performance.now()]);
    pageFps.push((f1 - f0) / ((t1 - t0) / 1000));
    await tab.close();
    desktopFirst.push(desktopMs(1));
    desktopFps.push(300 / ((desktopMs(330) - desktopMs(30)) / 1000));
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify({
  transferred_bytes: plain, transferred_gzip_bytes: compressed,
  page_first_frame_ms: median(pageFirst), desktop_first_frame_ms: median(desktopFirst),
  page_fps: median(pageFps), desktop_fps: median(desktopFps), runs,
}));
