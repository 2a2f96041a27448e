// The browser build in a real browser: the system chromium, headless, driven by puppeteer-core,
// against the page served on 127.0.0.1 by scripts/web-serve.py.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = process.env.KORVALE_WEB_DIR || path.join(root, 'build', 'web', 'bin');
const badSaves = path.join(root, 'tests', 'data', 'nrbf', 'bad');
const W = 540;
const H = 960;

function findChromium() {
  if (process.env.KORVALE_CHROMIUM) return process.env.KORVALE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (or set KORVALE_CHROMIUM)');
}

let server;
let origin;
let scriptsDir;
const profiles = [];

async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvale-chromium-'));
  profiles.push(userDataDir);
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', `--window-size=${W},${H}`, ...extraArgs];
  // Chromium refuses to start as root with its sandbox; other users keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), userDataDir, args, headless: true,
    defaultViewport: { width: W, height: H, deviceScaleFactor: 1 } });
}

// A page of the game with its console kept: the game's log lines arrive there.
async function open(browser, query = '') {
  const page = await browser.newPage();
  page.log = [];
  page.errors = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(String(e.message || e)));
  await page.goto(`${origin}/${query}`);
  return page;
}

async function frames(page, n) {
  const start = await page.evaluate(() => (window.korvale ? korvale.frameMs.length : 0));
  await page.waitForFunction((s, k) => window.korvale && korvale.frameMs.length >= s + k, { timeout: 90000 }, start, n);
}

async function tap(page, x, y, settle = 30) {
  await page.mouse.click(x, y);
  await frames(page, settle);
}

// The canvas as the player sees it: RGBA rows, top row first.
async function pixels(page) {
  const png = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
  const decoded = await page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    return { w: bmp.width, h: bmp.height, data: Array.from(g.getImageData(0, 0, bmp.width, bmp.height).data) };
  }, png);
  return {
    ...decoded,
    at(x, y) {
      const i = (Math.round(y) * decoded.w + Math.round(x)) * 4;
      return { r: decoded.data[i], g: decoded.data[i + 1], b: decoded.data[i + 2] };
    },
    // The median colour of a square patch: stars in the sky do not move it.
    median(x, y, r = 3) {
      const rs = [], gs = [], bs = [];
      for (let dy = -r; dy <= r; ++dy)
        for (let dx = -r; dx <= r; ++dx) {
          const p = this.at(x + dx, y + dy);
          rs.push(p.r); gs.push(p.g); bs.push(p.b);
        }
      const mid = (a) => a.sort((p, q) => p - q)[a.length >> 1];
      return { r: mid(rs), g: mid(gs), b: mid(bs) };
    },
    png: Buffer.from(png, 'base64'),
  };
}

const difference = (a, b) => Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b);

function bandDifference(a, b, y0, y1) {
  let sum = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = 0; x < W; ++x) sum += difference(a.at(x, y), b.at(x, y));
  return sum / ((y1 - y0) * W);
}

// The game's work per frame, and the gaps between frames (what the browser managed to show).
async function frameReport(page) {
  const { ms, at, first } = await page.evaluate(() => ({ ms: korvale.frameMs.slice(10), at: korvale.frameAt.slice(-120),
    first: korvale.firstFrameMs }));
  const gaps = at.slice(1).map((t, i) => t - at[i]);
  return `first frame ${first.toFixed(0)} ms after the page began to load; work ${frameStats(ms)}; frame interval ${frameStats(gaps)}`;
}

function frameStats(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  return `mean ${mean.toFixed(2)} ms, median ${sorted[sorted.length >> 1].toFixed(2)} ms over ${ms.length} frames`;
}

async function readDataFile(page, name) {
  return page.evaluate((n) => {
    try {
      return Array.from(FS.readFile('/korvale/' + n));
    } catch {
      return null;
    }
  }, name);
}

// Puts a file into the data folder and into IndexedDB, as an earlier visit would have left it.
async function seedDataFile(page, name, bytes) {
  await page.evaluate(async (n, b) => {
    FS.writeFile('/korvale/' + n, new Uint8Array(b));
    Module.korvalePersist();
    await korvale.whenStored();
  }, name, Array.from(bytes));
}

const saveDir = process.env.KORVALE_WEB_SHOTS || path.join(root, 'build', 'web', 'shots');

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'korvale.wasm')), `no browser build in ${site}`);
  fs.mkdirSync(saveDir, { recursive: true });
  scriptsDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvale-scripts-'));
  server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), '0', '--dir', site, '--scripts', scriptsDir],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  origin = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
});

after(() => {
  server?.kill();
  for (const d of [...profiles, scriptsDir]) fs.rmSync(d, { recursive: true, force: true });
});

describe('the check screens and the hub draw in the browser', () => {
  let browser;
  before(async () => (browser = await launch()));
  after(async () => browser?.close());

  test('RenderCheck: every body stands out from the sky, the black hole is black', async () => {
    const page = await open(browser, '?screen=RenderCheck');
    await frames(page, 3);  // the burst fades: look early, as the desktop check does
    const img = await pixels(page);
    fs.writeFileSync(path.join(saveDir, 'RenderCheck.png'), img.png);
    assert.equal(img.w, W);
    assert.equal(img.h, H);
    // The check screen's camera: at z -14 looking along +z, 60 degrees high.
    const t = Math.tan((30 * Math.PI) / 180);
    const screen = ([x, y]) => [W / 2 + ((x / 14 / t) * (H / W) * W) / 2, H / 2 - ((y / 14 / t) * H) / 2];
    const bg = img.median(...screen([0, 3.3]));
    assert.ok(bg.r + bg.g + bg.b < 120, `the sky is dark: ${JSON.stringify(bg)}`);
    const bodies = { star: [-2.2, 5.2], 'neutron star': [2.3, 5.2], 'gas planet': [-2.3, 1.4],
      'ringed planet': [2.2, 1.4], 'rock planet': [-2.2, -2.6], sprite: [2.3, -6.3] };
    for (const [name, at] of Object.entries(bodies)) {
      const p = img.at(...screen(at));
      assert.ok(difference(p, bg) > 60, `${name} centre ${JSON.stringify(p)} against the sky ${JSON.stringify(bg)}`);
    }
    // The burst runs on the page's real frame times, so it may be between two bursts: it must
    // show within a few seconds.
    let burst = img.median(...screen([-2.3, -6.3]), 2);
    for (let i = 0; i < 12 && difference(burst, bg) <= 60; ++i) {
      await frames(page, 10);
      burst = (await pixels(page)).median(...screen([-2.3, -6.3]), 2);
    }
    assert.ok(difference(burst, bg) > 60, `burst centre ${JSON.stringify(burst)}`);
    const hole = img.at(...screen([2.3, -2.6]));
    assert.ok(hole.r + hole.g + hole.b < 40, `black hole centre ${JSON.stringify(hole)}`);
    await frames(page, 120);
    console.log(`RenderCheck in headless chromium: ${await frameReport(page)}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the hub: its menu is drawn', async () => {
    const page = await open(browser, '?screen=MainScene');
    await frames(page, 90);
    const img = await pixels(page);
    fs.writeFileSync(path.join(saveDir, 'hub.png'), img.png);
    const sky = img.median(270, 560);
    const create = img.median(150, 683);  // the wide "Create Solar System" button: orange
    assert.ok(create.r > 200 && create.g > 90 && create.g < 200 && create.b < 110, `button ${JSON.stringify(create)}`);
    for (const [x, y] of [[40, 768], [550 - 140, 768], [180, 870]]) {  // three tiles: blue
      const p = img.median(x, y);
      assert.ok(p.b > p.r + 60 && difference(p, sky) > 80, `tile at ${x},${y}: ${JSON.stringify(p)}`);
    }
    // The system's name in white letters on the top panel.
    let white = 0;
    for (let y = 35; y < 75; ++y)
      for (let x = 180; x < 360; ++x) {
        const p = img.at(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      }
    assert.ok(white > 300, `${white} white pixels of the title`);
    console.log(`hub in headless chromium: ${await frameReport(page)}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('an input script from the page\'s own site plays to its end', async () => {
    fs.writeFileSync(path.join(scriptsDir, 'back.txt'), 'wait 20\nkey back\n');
    const page = await open(browser, '?screen=RenderCheck&script=scripts/back.txt');
    await page.waitForFunction(() => window.korvale && korvale.exitCode !== null, { timeout: 90000 });
    assert.equal(await page.evaluate(() => korvale.exitCode), 0);
    const n = await page.evaluate(() => korvale.frameMs.length);
    assert.ok(n >= 20 && n < 40, `the script's key came at its frame: ${n} frames ran`);
    await page.close();
  });

  test('the back key (Escape on the keyboard) ends a check screen', async () => {
    const page = await open(browser, '?screen=RenderCheck');
    await frames(page, 10);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => korvale.exitCode !== null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => korvale.exitCode), 0);
    await page.close();
  });

  test('a wide high-density screen: the canvas fills the height in 9:16, at the device\'s pixels', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 2 });
    await page.goto(`${origin}/?screen=MainScene`);
    await frames(page, 5);
    const box = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { left: r.left, width: r.width, height: r.height, pixelsWide: c.width, pixelsHigh: c.height };
    });
    assert.equal(box.height, 720);
    assert.equal(box.width, 405);
    assert.equal(box.left, (1280 - 405) / 2, 'centred between two bars');
    assert.deepEqual([box.pixelsWide, box.pixelsHigh], [810, 1440]);
    await page.close();
  });

  test('URL parameters that could reach elsewhere are refused', async () => {
    const cases = [
      { query: '?script=http://example.invalid/x.txt', refused: /own site/ },
      { query: '?script=//example.invalid/x.txt', refused: /own site/ },
      { query: '?script=javascript:alert(1)', refused: /own site/ },
    ];
    for (const c of cases) {
      const page = await open(browser, c.query);
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
      assert.match(await page.$eval('#message', (e) => e.textContent), c.refused, c.query);
      assert.equal(await page.evaluate(() => typeof window.Module?.FS), 'undefined', `${c.query}: the game did not start`);
      await page.close();
    }
    // A screen name that is not a name is ignored: the game starts on its own first screen.
    const page = await open(browser, '?screen=../../etc&language=7&frames=-3');
    await frames(page, 5);
    assert.ok(page.log.some((l) => /ignoring the screen parameter/.test(l)));
    assert.ok(page.log.some((l) => /ignoring the language parameter/.test(l)));
    assert.ok(page.log.some((l) => /ignoring the frames parameter/.test(l)));
    await page.close();
  });
});

test('a browser without WebGL2 gets a message, not a broken page', async () => {
  const browser = await launch(['--disable-3d-apis']);
  try {
    const page = await open(browser);
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    assert.match(await page.$eval('#message', (e) => e.textContent), /no WebGL2/);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

describe('saves live in IndexedDB', () => {
  test('a system founded from the star picker, the points and the language survive closing the page', async () => {
    const browser = await launch();
    try {
      let page = await open(browser, '?screen=RenderCheck');
      await frames(page, 2);
      // One star in the gallery, as growing one would have left it.
      await seedDataFile(page, 'PlanetGallery.bytes', fs.readFileSync(path.join(root, 'tests', 'data', 'nrbf', 'gallery.bytes')));
      await page.close();

      page = await open(browser, '?screen=MainScene');
      await frames(page, 60);
      await tap(page, 270, 683);  // Create Solar System: the star picker
      await tap(page, 106, 367);  // the star
      await tap(page, 157, 841, 60);  // Confirm
      assert.notEqual(await readDataFile(page, 'SolorSystem-001.bytes'), null, 'the slot is written');
      const english = await pixels(page);
      await tap(page, 206, 870);  // Options
      await tap(page, 147, 759);  // Language
      await tap(page, 270, 780);  // Traditional Chinese
      await tap(page, 58, 590);  // back to the options
      await tap(page, 58, 590, 40);  // back to the hub's menu
      const chinese = await pixels(page);
      fs.writeFileSync(path.join(saveDir, 'hub-founded-chinese.png'), chinese.png);
      const prefs = JSON.parse(Buffer.from(await readDataFile(page, 'preferences.json')).toString());
      assert.equal(prefs.GameLanguage, 1, 'the choice is stored');
      const slot = await readDataFile(page, 'SolorSystem-001.bytes');
      // The labels under the tiles changed language.
      assert.ok(bandDifference(english, chinese, 805, 830) > 8, 'the menu reads in the new language');
      // Closed at once: what the game saved must already be on its way to IndexedDB.
      await page.close({ runBeforeUnload: true });

      page = await open(browser, '?screen=MainScene');
      await frames(page, 90);
      assert.deepEqual(await readDataFile(page, 'SolorSystem-001.bytes'), slot, 'the slot is back');
      const back = JSON.parse(Buffer.from(await readDataFile(page, 'preferences.json')).toString());
      assert.equal(back.GameLanguage, 1);
      assert.equal(back.AP_Value, prefs.AP_Value);
      assert.equal(back.GP_Value, prefs.GP_Value);
      const again = await pixels(page);
      fs.writeFileSync(path.join(saveDir, 'hub-after-reload.png'), again.png);
      assert.ok(bandDifference(chinese, again, 805, 830) < 4, 'the hub reads in the stored language');
      assert.ok(bandDifference(chinese, again, 20, 90) < 6, 'the same points and system name at the top');
      assert.ok(!page.log.some((l) => /Data format changed|Load Data Error/.test(l)), page.log.join('\n'));
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  });

  test('a photo taken of the founded system shows in the album and Share downloads it as a JPEG', async () => {
    const browser = await launch();
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'korvale-downloads-'));
    profiles.push(downloads);
    try {
      let page = await open(browser, '?screen=RenderCheck');
      await frames(page, 2);
      await seedDataFile(page, 'PlanetGallery.bytes', fs.readFileSync(path.join(root, 'tests', 'data', 'nrbf', 'gallery.bytes')));
      await page.close();
      page = await open(browser, '?screen=MainScene');
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await frames(page, 60);
      await tap(page, 270, 683);  // Create Solar System
      await tap(page, 106, 367);  // the star
      await tap(page, 157, 841, 60);  // Confirm
      await tap(page, 461, 870);  // Photo
      await tap(page, 270, 847);  // Take Photo: the frame
      await tap(page, 270, 870);  // the shutter
      const taken = await readDataFile(page, 'CapturedImage-000000.jpg');
      assert.ok(taken && taken[0] === 0xff && taken[1] === 0xd8, 'a JPEG in the data folder');
      await tap(page, 500, 190);  // close the frame
      await tap(page, 482, 57);  // the album
      const album = await pixels(page);
      fs.writeFileSync(path.join(saveDir, 'album.png'), album.png);
      // The first slot shows the picture, the empty second one does not.
      const filled = album.median(150, 255, 6), empty = album.median(390, 255, 6);
      assert.ok(difference(filled, empty) > 60, `photo ${JSON.stringify(filled)} vs empty ${JSON.stringify(empty)}`);
      await tap(page, 150, 255);  // pick it
      await tap(page, 394, 877);  // Share, in the album's bottom row
      await tap(page, 157, 795);  // Share, confirmed
      const file = path.join(downloads, 'CapturedImage-000000.jpg');
      for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
      assert.deepEqual([...fs.readFileSync(file)], taken, 'the download is the picture');
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  });

  test('a damaged save in IndexedDB reads as absent with its log line, and the game goes on', async () => {
    const browser = await launch();
    try {
      let page = await open(browser, '?screen=RenderCheck');
      await frames(page, 2);
      const damaged = fs.readFileSync(path.join(badSaves, 'truncated-half.bytes'));
      await seedDataFile(page, 'PlanetGallery.bytes', damaged);
      await page.close();

      page = await open(browser, '?screen=MainScene');
      await frames(page, 30);
      await tap(page, 270, 683);  // the star picker reads the gallery
      await frames(page, 30);
      assert.ok(page.log.some((l) => /Data format changed! \(PlanetGallery\.bytes/.test(l)),
        'the log names the damaged file:\n' + page.log.join('\n'));
      assert.deepEqual(page.errors, []);
      assert.equal(await page.evaluate(() => korvale.exitCode), null, 'still running');
      // Nothing else was lost: the damaged file is left as it was, for the player to keep.
      assert.deepEqual(Buffer.from(await readDataFile(page, 'PlanetGallery.bytes')), damaged);
    } finally {
      await browser.close();
    }
  });
});
