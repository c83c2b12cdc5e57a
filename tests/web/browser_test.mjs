// Plays the browser build in headless Chromium (WebGL through SwiftShader): a picture of the start
// panel against the stored one, the mouse on a desktop page, the first level played by touch drags
// that copy the built-in player's aim, progress kept across a reload, a reload during a save, and
// a pause while hidden.
//
//   node tests/web/browser_test.mjs [site folder, default build/web]
// VANTOR_UPDATE_PICTURES=1 stores the start-panel picture instead of comparing with it.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const modules = process.env.VANTOR_WEB_TEST_MODULES || path.join(root, 'build/web-test/node_modules');
const { chromium } = createRequire(path.join(modules, 'x.js'))('playwright-core');
const picture = path.join(here, 'golden/start-panel.png');
const viewport = { width: 390, height: 844 };  // a phone, upright
const startPanelFrame = 300;  // five seconds of game time: past the logo and loading screens

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// The page over loopback, as a static server would give it.
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// What the game shows the page; null while the page is (re)loading.
async function state(page) {
  try {
    return await page.evaluate(() => (window.vantor ? window.vantor.state() : null));
  } catch (e) {
    if (/context was destroyed|navigat/i.test(String(e))) return null;
    throw e;
  }
}

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (s && test(s)) return s;
    if (Date.now() > until) throw new Error(`waited ${seconds} s for ${what}; the game is at ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

// Animation frames the page itself runs, so "the game did not move" is counted in frames, not time.
function pageFrames(page, count) {
  return page.evaluate(n => new Promise(done => {
    const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// The pixels of a PNG, decoded by the browser.
function decode(page, png) {
  return page.evaluate(async b64 => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, data: Array.from(g.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, png.toString('base64'));
}

async function newPhone(browser) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push(e.message));
  page.on('console', m => { if (m.type() === 'error' && !/favicon|404/.test(m.text())) problems.push(m.text()); });
  return { context, page, problems };
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log(`ok: ${name}`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAILED: ${name}\n  ${String(e.stack || e).split('\n').join('\n  ')}`);
  }
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
const browser = await chromium.launch({ executablePath: process.env.VANTOR_CHROMIUM || '/usr/bin/chromium', headless: true, args });

await check('the start panel looks as stored on an upright phone screen', async () => {
  const { context, page, problems } = await newPhone(browser);
  await page.goto(`${base}?fixedstep&stopat=${startPanelFrame}`);
  const s = await waitFor(page, 'the start panel', s => s.frame >= startPanelFrame, 120);
  assert.equal(s.scene, 'GameScene');
  assert.equal(s.gameState, 'Init');
  const nav = await page.evaluate(() => performance.getEntriesByType('navigation')[0].startTime);
  console.log(`  first frame drawn ${Math.round(s.firstFrameMs - nav)} ms after navigation`);
  const box = await page.locator('#canvas').boundingBox();
  assert.deepEqual([box.width, box.height], [viewport.width, viewport.height], 'the canvas fills an upright phone screen');
  const shot = await page.locator('#canvas').screenshot();
  if (process.env.VANTOR_UPDATE_PICTURES === '1') {
    fs.mkdirSync(path.dirname(picture), { recursive: true });
    fs.writeFileSync(picture, shot);
    console.log(`  stored ${picture}`);
  } else {
    const got = await decode(page, shot);
    const want = await decode(page, fs.readFileSync(picture));
    assert.deepEqual([got.width, got.height], [want.width, want.height]);
    // SwiftShader's output is the same run to run; a few edge pixels may differ between CPUs.
    let differing = 0;
    let total = 0;
    for (let i = 0; i < got.data.length; i += 4) {
      const d = Math.max(Math.abs(got.data[i] - want.data[i]), Math.abs(got.data[i + 1] - want.data[i + 1]),
                         Math.abs(got.data[i + 2] - want.data[i + 2]));
      total += d;
      if (d > 24) differing++;
    }
    const pixels = got.data.length / 4;
    console.log(`  ${differing} of ${pixels} pixels differ, mean difference ${(total / pixels).toFixed(3)}`);
    assert.ok(differing <= pixels * 0.002, `${differing} pixels differ from the stored start panel`);
    assert.ok(total / pixels < 1.0, 'the picture is close to the stored start panel');
  }
  assert.deepEqual(problems, []);
  await context.close();
});

await check('on a desktop page the mouse starts the level, on an upright strip in the middle', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(base);
  await waitFor(page, 'the start panel', s => s.scene === 'GameScene' && s.startPanel, 120);
  const box = await page.locator('#canvas').boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [437, 0, 405, 720]);
  await page.mouse.move(box.x + box.width / 2, box.y + box.height * 0.6);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(box.x + box.width / 2 + i * 4, box.y + box.height * 0.6);
  const s = await waitFor(page, 'the run to start', x => x.gameState === 'InGame', 30);
  await page.mouse.up();
  assert.equal(s.gameState, 'InGame');
  await context.close();
});

const phone = await newPhone(browser);
const { page } = phone;
const cdp = await phone.context.newCDPSession(page);
let won = null;

await check('the first level is won by touch drags that copy the built-in player', async () => {
  await page.goto(`${base}?aim`);
  await waitFor(page, 'the first level', s => s.scene === 'GameScene' && s.gameState === 'Init', 120);
  const s0 = await state(page);
  assert.equal(s0.levelNumber, 0, 'a new browser starts at the first level');
  let down = false;
  let presses = 0;
  let last = null;
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const until = Date.now() + 240 * 1000;
  let s = s0;
  while (!s.winShown && !s.failShown) {
    if (Date.now() > until) throw new Error(`the level did not end: ${JSON.stringify(s)}`);
    const aim = s.aim;
    const at = [{ x: aim.x, y: aim.y, id: 1 }];
    if (down && (!aim.down || aim.presses !== presses)) {
      await touch('touchEnd', []);
      down = false;
    }
    if (aim.down && !down) {
      await touch('touchStart', at);
      down = true;
      presses = aim.presses;
    } else if (aim.down && (aim.x !== last.x || aim.y !== last.y)) {
      await touch('touchMove', at);
    }
    last = aim;
    await page.waitForTimeout(8);
    s = await state(page);
  }
  if (down) await touch('touchEnd', []);
  assert.ok(s.winShown, `the level was lost: ${JSON.stringify(s)}`);
  console.log(`  won at frame ${s.frame}: money ${s.money}, loudest sample ${s.audio.peak.toFixed(3)}`);
  assert.equal(s.levelNumber, 1, 'the win counts');
  assert.ok(s.money > 0, 'the bonus section paid');
  assert.equal(s.audio.state, 'running', 'the first touch started the sound');
  assert.ok(s.audio.pulledFrames > 0, 'the mixer feeds the page');
  assert.ok(s.audio.peak > 0.01, `the game's sounds reach the page (loudest sample ${s.audio.peak})`);
  won = await waitFor(page, 'the save to reach the browser', x => x.storage.syncs > 0 && !x.storage.pending, 30);
  assert.deepEqual(phone.problems, []);
});

await check('a reload keeps the level and the money', async () => {
  assert.ok(won, 'needs the won level');
  await page.reload();
  const s = await waitFor(page, 'the next level', x => x.scene === 'GameScene' && x.gameState === 'Init', 120);
  assert.equal(s.levelNumber, won.levelNumber);
  assert.equal(s.money, won.money);
  assert.equal(s.storage.loaded, true);
});

await check('a reload in the middle of a save loses nothing saved before it', async () => {
  assert.ok(won, 'needs the won level');
  // The game's way of writing, done by the page: a temporary file renamed over the save, then the
  // copy to IndexedDB; the page reloads while that copy is still under way.
  await page.evaluate(() => {
    const file = '/data/SaveFile.vantor';
    const save = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    save.score += 1000;
    FS.writeFile(file + '.tmp-page', JSON.stringify(save));
    FS.rename(file + '.tmp-page', file);
    Module.vantorWeb.storage.flush();
    location.reload();
  });
  const s = await waitFor(page, 'the game after the reload', x => x.scene === 'GameScene' && x.gameState === 'Init', 120);
  assert.equal(s.levelNumber, won.levelNumber);
  assert.ok(s.money === won.money || s.money === won.money + 1000, `money ${s.money}: neither the old save nor the new one`);
  const folder = await page.evaluate(() => FS.readdir('/data'));
  assert.deepEqual(folder.filter(n => /broken|tmp/.test(n)), [], 'no save was set aside as unreadable, no temporary is left');
});

await check('a hidden tab pauses the game and its sound', async () => {
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 100, y: 700, id: 2 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await setHidden(true);
  const before = await state(page);
  await pageFrames(page, 20);
  const after = await state(page);
  assert.equal(after.frame, before.frame, 'no game frame runs while hidden');
  assert.equal(after.audio.state, 'suspended');
  await setHidden(false);
  await pageFrames(page, 20);
  const back = await state(page);
  assert.ok(back.frame > after.frame, 'the game goes on when shown again');
});

await phone.context.close();
await browser.close();
server.close();
const failed = results.filter(([, ok]) => !ok).length;
console.log(`browser test: ${results.length - failed} of ${results.length} passed`);
process.exit(failed ? 1 : 0);
