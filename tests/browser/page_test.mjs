// The browser build in headless Chromium, one case per run (node page_test.mjs CASE):
//   question  the full-screen question is a confirm dialog with the program's text
//   frame40   frame 40 of the page (?frames=40) matches the desktop showcase's frame 40
//   arrows    hovering the right arrow lights it; a click steps the label
//   escape    Escape ends the program, the page says so and the frame count stops
//   viewer    the viewer page shows its model; a drag turns it and the wheel zooms
//   nowebgl   without WebGL the page says so instead of starting the program
// Environment: WEB_BUILD (the build-web folder), OUT (folder for the pictures taken),
// DESKTOP_FRAME (frame40: the desktop's frame 40 as PPM).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  serve, launch, open, until, canvasPixels, readPPM, mean, differing, litFraction, writePNG, compareFrames,
} from './lib.mjs';

const QUESTION = 'Settare lo schermo intero?  ';
// Regions of the 800 x 600 window: the arrows' squares, the label, the car.
const LEFT_ARROW = { x: 70, y: 260, w: 80, h: 80 };
const RIGHT_ARROW = { x: 650, y: 260, w: 80, h: 80 };
const LABEL = { x: 330, y: 445, w: 300, h: 40 };
const CAR = { x: 250, y: 160, w: 300, h: 280 };
const WHOLE = { x: 0, y: 0, w: 800, h: 600 };

// Fraction of a rectangle whose colour differs from the background (the top-left pixel's).
function covered(picture, r) {
  const bg = picture.data.subarray(0, 3);
  let n = 0;
  for (let y = r.y; y < r.y + r.h; y++)
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * picture.width + x) * 4;
      if (Math.max(...[0, 1, 2].map((c) => Math.abs(picture.data[i + c] - bg[c]))) > 24) n++;
    }
  return n / (r.w * r.h);
}

const build = process.env.WEB_BUILD;
const out = process.env.OUT || '.';
fs.mkdirSync(out, { recursive: true });
const keep = (name, picture) => writePNG(path.join(out, name + '.png'), picture);

const cases = {
  async question(url, browser) {
    const { tab, dialogs } = await open(browser, url + 'showcase.html?frames=3');
    await until(tab, () => window.showcaseFrames >= 3);
    assert.equal(dialogs.length, 1, 'one dialog before the first frame');
    assert.equal(dialogs[0].type, 'confirm');
    assert.equal(dialogs[0].message, QUESTION);
    // Cancel: the window's size, not full screen.
    assert.equal(await tab.evaluate(() => !!document.fullscreenElement), false);
    assert.deepEqual(await tab.evaluate(() => [canvas.width, canvas.height]), [800, 600]);
  },

  async frame40(url, browser) {
    const desktop = readPPM(process.env.DESKTOP_FRAME);
    assert.deepEqual([desktop.width, desktop.height], [800, 600]);
    const { tab } = await open(browser, url + 'showcase.html?frames=40');
    await until(tab, () => window.showcaseState === 'held');
    assert.equal(await tab.evaluate(() => window.showcaseFrames), 40);
    const page = await canvasPixels(tab);
    keep('page-frame40', page);
    keep('desktop-frame40', desktop);
    // The frame is held: a later look shows the same pixels and the count stays.
    const again = await canvasPixels(tab);
    assert.equal(differing(page, again, WHOLE, 0), 0, 'the held frame changed');
    assert.equal(await tab.evaluate(() => window.showcaseFrames), 40);
    // The portable-GL pixel proof's tolerance: away from edges (where two rasterisers may
    // differ by a pixel) no pixel differs by more than 4 levels.
    const c = compareFrames(page, desktop);
    console.log(`frame 40: ${c.differ} pixels differ, ${c.offEdge} of them by more than 4 levels away from ` +
                `edges (largest difference there ${c.maxOff})`);
    assert.ok(litFraction(page, CAR) > 0.15, 'no car in the middle of the page');
    assert.equal(c.offEdge, 0, 'the page\'s frame 40 differs from the desktop\'s away from edges');
  },

  async arrows(url, browser) {
    const { tab } = await open(browser, url + 'showcase.html');
    await until(tab, () => window.showcaseFrames >= 5);
    const box = await (await tab.$('#canvas')).boundingBox();
    const at = (x, y) => tab.mouse.move(box.x + x, box.y + y);
    await at(400, 20);
    const framesNow = () => tab.evaluate(() => window.showcaseFrames);
    const later = async (n) => {
      const f = await framesNow();
      await until(tab, (g) => window.showcaseFrames >= g, f + n);
      return canvasPixels(tab);
    };
    const rest = await later(3);
    keep('page-rest', rest);
    const restRight = mean(rest, RIGHT_ARROW);
    assert.ok(restRight.b > restRight.r, 'the right arrow at rest shows its rest image');
    await at(690, 300);
    // Hover: the right arrow's hover image (red over blue); the left one stays at rest.
    let hover;
    for (let tries = 0; tries < 200; tries++) {
      hover = await later(1);
      const m = mean(hover, RIGHT_ARROW);
      if (m.r > m.b) break;
    }
    keep('page-hover', hover);
    const lit = mean(hover, RIGHT_ARROW), left = mean(hover, LEFT_ARROW);
    assert.ok(lit.r > lit.b, 'hovering did not light the right arrow');
    assert.ok(left.b > left.r, 'the left arrow lit up too');
    assert.ok(differing(rest, hover, LABEL, 25) < 50, 'hovering changed the label');
    await tab.mouse.down();
    await tab.mouse.up();
    let stepped;
    for (let tries = 0; tries < 200; tries++) {
      stepped = await later(1);
      if (differing(rest, stepped, LABEL, 25) > 300) break;
    }
    keep('page-stepped', stepped);
    assert.ok(differing(rest, stepped, LABEL, 25) > 300, 'a click on the right arrow did not step the label');
  },

  async escape(url, browser) {
    const { tab } = await open(browser, url + 'showcase.html');
    await until(tab, () => window.showcaseFrames >= 5);
    await tab.keyboard.press('Escape');
    await until(tab, () => window.showcaseState === 'ended');
    assert.equal(await tab.evaluate(() => window.showcaseExitStatus), 0);
    assert.match(await tab.$eval('#message', (m) => m.textContent), /ended/);
    const frames = await tab.evaluate(() => window.showcaseFrames);
    // The count stays once the program has ended: a few animation frames later it is the same.
    await tab.evaluate(() => new Promise((r) => {
      let n = 0;
      const step = () => (++n < 10 ? requestAnimationFrame(step) : r());
      requestAnimationFrame(step);
    }));
    assert.equal(await tab.evaluate(() => window.showcaseFrames), frames);
  },

  async viewer(url, browser) {
    const { tab } = await open(browser, url + 'viewer.html?model=modelli/mini00.vorm&image=immagini/mini00.bmp');
    await until(tab, () => window.showcaseFrames >= 5);
    const box = await (await tab.$('#canvas')).boundingBox();
    const framesNow = () => tab.evaluate(() => window.showcaseFrames);
    const later = async (n) => {
      const f = await framesNow();
      await until(tab, (g) => window.showcaseFrames >= g, f + n);
      return canvasPixels(tab);
    };
    const first = await later(2);
    keep('viewer-first', first);
    const still = await later(3);
    const middle = { x: 200, y: 150, w: 400, h: 300 };
    assert.ok(covered(first, middle) > 0.2, 'no model in the middle of the viewer');
    assert.ok(differing(first, still, WHOLE, 8) < 100, 'the viewer moved without input');
    // A left drag turns the model.
    await tab.mouse.move(box.x + 400, box.y + 300);
    await tab.mouse.down();
    for (let x = 400; x <= 560; x += 20) await tab.mouse.move(box.x + x, box.y + 300);
    await tab.mouse.up();
    const turned = await later(3);
    keep('viewer-turned', turned);
    assert.ok(differing(still, turned, WHOLE, 24) > 2000, 'a drag did not turn the model');
    // Wheel towards the model: it grows.
    const before = covered(turned, WHOLE);
    for (let i = 0; i < 4; i++) await tab.mouse.wheel({ deltaY: -100 });
    const zoomed = await later(3);
    keep('viewer-zoomed', zoomed);
    assert.ok(covered(zoomed, WHOLE) > before * 1.2, 'the wheel did not zoom in');
  },

  async nowebgl(url, browser) {
    const { tab } = await open(browser, url + 'showcase.html');
    await until(tab, () => window.showcaseState === 'no-webgl');
    assert.match(await tab.$eval('#message', (m) => m.textContent), /WebGL/);
  },
};

const name = process.argv[2];
if (!cases[name]) {
  console.error('usage: node page_test.mjs ' + Object.keys(cases).join('|'));
  process.exit(2);
}
const server = await serve(build);
const browser = await launch(name === 'nowebgl' ? ['--disable-webgl', '--disable-3d-apis'] : []);
try {
  await cases[name](server.url, browser);
  console.log(name + ': ok');
} finally {
  await browser.close();
  await server.close();
}
