// What the page tests share: a static server of the browser build, headless Chromium with
// its software WebGL, waiting for a page condition, and the pixels of PNG and PPM pictures.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

// Generous: a busy two-core machine loads and compiles the program slowly.
export const LIMIT_MS = 180000;

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `root` on a free local port; resolves to { url, close }.
export function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

// Headless Chromium with WebGL rasterised on the CPU, in a fresh profile, never calling home.
export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'palvento-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-default-apps', '--mute-audio', '--window-size=1024,768',
      ...extraArgs,
    ],
    defaultViewport: { width: 1000, height: 720 },
    protocolTimeout: LIMIT_MS,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens `page` of the build in a new tab; every dialog is recorded and answered with
// `answer` (true: OK).
export async function open(browser, url, answer = false) {
  const tab = await browser.newPage();
  const dialogs = [];
  const console_lines = [];
  tab.on('dialog', async (d) => {
    dialogs.push({ type: d.type(), message: d.message() });
    if (answer) await d.accept();
    else await d.dismiss();
  });
  tab.on('console', (m) => console_lines.push(m.text()));
  tab.on('pageerror', (e) => console_lines.push('page error: ' + e.message));
  await tab.goto(url, { waitUntil: 'load', timeout: LIMIT_MS });
  return { tab, dialogs, console_lines };
}

// Waits until `fn` (run in the page) is true, within the generous limit.
export function until(tab, fn, ...args) {
  return tab.waitForFunction(fn, { timeout: LIMIT_MS, polling: 50 }, ...args);
}

// The canvas as shown, RGBA pixels.
export async function canvasPixels(tab) {
  const canvas = await tab.$('#canvas');
  const png = await canvas.screenshot({ type: 'png' });
  return decodePNG(Buffer.from(png));
}

// 8-bit RGB or RGBA PNG, not interlaced, to { width, height, data: RGBA }.
export function decodePNG(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unsupported PNG');
      type = body[9];
    } else if (kind === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? out[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0, j = 0; i < width * height; i++, j += bpp) {
    data[i * 4] = rows[j];
    data[i * 4 + 1] = rows[j + 1];
    data[i * 4 + 2] = rows[j + 2];
    data[i * 4 + 3] = bpp === 4 ? rows[j + 3] : 255;
  }
  return { width, height, data };
}

// Binary PPM (P6, 8 bits) to { width, height, data: RGBA }.
export function readPPM(file) {
  const buf = fs.readFileSync(file);
  const m = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(buf.toString('latin1', 0, 64));
  if (!m) throw new Error(file + ' is not a binary PPM');
  const width = Number(m[1]), height = Number(m[2]);
  const px = buf.subarray(m[0].length);
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    data[i * 4] = px[i * 3];
    data[i * 4 + 1] = px[i * 3 + 1];
    data[i * 4 + 2] = px[i * 3 + 2];
    data[i * 4 + 3] = 255;
  }
  return { width, height, data };
}

// Mean of each channel over a rectangle { x, y, w, h }.
export function mean(picture, r) {
  const sum = [0, 0, 0];
  for (let y = r.y; y < r.y + r.h; y++)
    for (let x = r.x; x < r.x + r.w; x++)
      for (let c = 0; c < 3; c++) sum[c] += picture.data[(y * picture.width + x) * 4 + c];
  const n = r.w * r.h;
  return { r: sum[0] / n, g: sum[1] / n, b: sum[2] / n };
}

// Pixels of a rectangle whose largest channel difference between the two pictures exceeds `step`.
export function differing(a, b, r, step) {
  let n = 0;
  for (let y = r.y; y < r.y + r.h; y++)
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * a.width + x) * 4, j = (y * b.width + x) * 4;
      let d = 0;
      for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[i + c] - b.data[j + c]));
      if (d > step) n++;
    }
  return n;
}

// The portable-GL pixel proof's measure of two frames of one size, for frames of two different
// rasterisers: pixels that differ, and those that differ by more than `tolerance` levels where
// the difference is not a rasteriser's choice of pixel. A pixel on an edge (a step of more than
// `edge` levels to a neighbour in either frame) may differ; so may one whose colour in either
// frame is, within `tolerance`, the colour of a neighbour in the other frame (the two put a
// boundary between surfaces one pixel apart, however alike the surfaces' shades); so may a lone
// pixel whose neighbours all agree (a sliver thinner than a pixel that one rasteriser covers).
export function compareFrames(a, b, edge = 24, tolerance = 4) {
  const w = a.width, h = a.height;
  const near = (p, i, q, j, limit) => [0, 1, 2].every((c) => Math.abs(p.data[i + c] - q.data[j + c]) <= limit);
  const neighbours = (x, y, f) => {
    for (let dy = -1; dy <= 1; dy++)
      for (let dx = -1; dx <= 1; dx++) {
        const nx = x + dx, ny = y + dy;
        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h && f((ny * w + nx) * 4)) return true;
      }
    return false;
  };
  let differ = 0, offEdge = 0, maxOff = 0;
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const i = (y * w + x) * 4;
      const d = Math.max(...[0, 1, 2].map((c) => Math.abs(a.data[i + c] - b.data[i + c])));
      if (d === 0) continue;
      differ++;
      if (neighbours(x, y, (j) => !near(a, i, a, j, edge) || !near(b, i, b, j, edge))) continue;
      if (neighbours(x, y, (j) => near(a, i, b, j, tolerance) || near(b, i, a, j, tolerance))) continue;
      if (!neighbours(x, y, (j) => !near(a, j, b, j, tolerance))) continue;
      if (d > tolerance) offEdge++;
      maxOff = Math.max(maxOff, d);
    }
  return { differ, offEdge, maxOff };
}

// Fraction of a rectangle brighter than `level` (0..255) in its mean channel.
export function litFraction(picture, r, level = 20) {
  let n = 0;
  for (let y = r.y; y < r.y + r.h; y++)
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * picture.width + x) * 4;
      if ((picture.data[i] + picture.data[i + 1] + picture.data[i + 2]) / 3 > level) n++;
    }
  return n / (r.w * r.h);
}

// Writes RGBA pixels as a PNG (for the pictures kept beside the tests' results).
export function writePNG(file, picture) {
  const { width, height, data } = picture;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) data.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => {
    let c = 0xffffffff;
    for (const v of b) c = crcTable[(c ^ v) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (kind, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(kind, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
  ]));
}
