// The web game in Debian's headless Chromium, driven over the DevTools protocol (through a pipe: no
// WebSocket library, no browser download). Checks: the page loads with no console error, the menu shows, a
// tap on its start control starts play, the tap the solver gives for level 1 clears it, after a reload the
// game starts at level 2, a second tab holds back with a notice while the first plays, a touch on the
// settings control opens the panel without sending a pair, the panel closes by touch on its dimmed ground
// and its close control, the language list scrolls under a drag that picks nothing and a tap picks a
// language, and the board's screenshot has the circles' colours at their places; and the phone page's
// checks (tools/web/phone-checks.mjs), with their figures printed.
//
//   node tools/web/browser-test.mjs URL [--shots DIR] [--chromium PATH] [--tap-frames FIRST-LAST]
//                                       [--baseline BARE_URL (may be relative to URL)] [--lang LANGUAGE]
//                                       [--daily-line LINE]
//
// --tap-frames is the window of frames after play starts in which level 1's single tap clears it (from
// `duovex levels solve 1`). --shots saves the phone (390x844) and desktop (1280x720) screenshots there and
// prints timings; --baseline also times the first frame of the bare SDL2 page (tools/web/bare/) against the
// game's, five loads each with the browser's cache off. Also checks that the sound runs after the first
// touch. --daily-line (a line of `duovex daily --date D`) also checks that the page makes the same daily
// level for D and plays today's from the menu. Exits 0 when every check passes, 1 with the failed check's
// line otherwise.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launchChromium } from "./devtools.mjs";
import * as phone from "./phone-checks.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const url = args[0];
const shots = option("--shots", "");
if (shots) mkdirSync(shots, { recursive: true });  // a new folder is what a first run asks for
const baseline = option("--baseline", "");
const lang = option("--lang", "");  // the browser's language (the game's first language follows it)
const chromium = option("--chromium", "/usr/bin/chromium");
const [tapFirst, tapLast] = option("--tap-frames", "14-81").split("-").map(Number);
const dailyLine = option("--daily-line", "");  // the native `duovex daily --date` line of one day
if (!url) {
  console.error("usage: browser-test.mjs URL [--shots DIR] [--chromium PATH] [--tap-frames FIRST-LAST]");
  process.exit(2);
}

const browser = launchChromium({ chromium, args: lang ? [`--lang=${lang}`, `--accept-lang=${lang}`] : [] });
const { send, listeners } = browser;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(line) {
  console.error(`web test: ${line}`);
  finish(1);
}

browser.onExit((code, signal) => {
  console.error(`web test: the browser quit during the test (${signal ?? code})`);
  process.exit(1);
});

function finish(code) {
  browser.close().then(() => process.exit(code));
}

const consoleErrors = [];
let session = "";
listeners.push((m) => {
  if (m.sessionId !== session) return;
  if (m.method === "Runtime.consoleAPICalled") {
    const text = m.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
    if (m.params.type === "error" || m.params.type === "assert") consoleErrors.push(text);
    if (process.env.DUOVEX_WEB_TEST_VERBOSE) console.log(`console.${m.params.type}: ${text}`);
  } else if (m.method === "Runtime.exceptionThrown") {
    consoleErrors.push(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text);
  } else if (m.method === "Log.entryAdded" && m.params.entry.level === "error") {
    consoleErrors.push(`${m.params.entry.text} ${m.params.entry.url ?? ""}`);
  }
});

async function evaluate(expression) {
  const r = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true }, session);
  if (r.exceptionDetails)
    throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}

// Null while the page (re)loads and the game is not running yet.
let lastStateError = "";
async function state() {
  try {
    return await evaluate("typeof Module !== 'undefined' && Module.duovexState ? Module.duovexState() : null");
  } catch (e) {
    lastStateError = e.message;
    return null;
  }
}

async function waitFor(what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state();
    if (s && test(s)) return s;
    if (consoleErrors.length) fail(`console error while waiting for ${what}: ${consoleErrors.join(" | ")}`);
    if (Date.now() > until) fail(`timed out waiting for ${what} (last state ${JSON.stringify(s)} ${lastStateError})`);
    await sleep(20);
  }
}

async function tap(x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point }, session);
  await sleep(60);  // a finger rests a few frames
  await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }, session);
}

async function viewport(width, height, mobile) {
  await send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile }, session);
  await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 }, session);
}

// The page from its first request to the first presented frame (the game's own log line).
async function load() {
  const started = Date.now();
  await send("Page.navigate", { url }, session);
  const s = await waitFor("the first frame", (s) => s.frames >= 1, 60);
  return { state: s, ms: Date.now() - started };
}

// The menu once its controls have flown in: the start control takes presses and stays put for half a
// second of game time.
async function settledMenu() {
  let last = null;
  let since = 0;
  for (;;) {
    const s = await waitFor("the menu", (s) => s.screen === "menu" && s.start && s.start.ready, 30);
    if (!last || Math.abs(s.start.x - last.x) > 0.5 || Math.abs(s.start.y - last.y) > 0.5) {
      last = s.start;
      since = s.time;
    } else if (s.time - since >= 0.5) {
      return s;
    }
    await sleep(50);
  }
}

// Milliseconds from the navigation's start to the page's "first-frame" mark, the median of five cold loads.
async function firstFrameMs(pageUrl) {
  await send("Network.enable", {}, session);
  await send("Network.setCacheDisabled", { cacheDisabled: true }, session);
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await send("Page.navigate", { url: pageUrl }, session);
    const until = Date.now() + 60000;
    for (;;) {
      let t = null;
      try {
        t = await evaluate("(performance.getEntriesByName('first-frame')[0] || {}).startTime ?? null");
      } catch (e) {}
      if (t !== null) {
        times.push(t);
        break;
      }
      if (Date.now() > until) fail(`no first frame on ${pageUrl}`);
      await sleep(10);
    }
  }
  await send("Network.setCacheDisabled", { cacheDisabled: false }, session);
  return times.sort((a, b) => a - b)[2];
}

async function screenshot() {
  const r = await send("Page.captureScreenshot", { format: "png" }, session);
  return Buffer.from(r.data, "base64");
}

// The pixel at (x, y) of the page's canvas as it shows now, read back through a 2D canvas from a
// screenshot (the WebGL canvas itself keeps no drawing buffer to read).
async function pixelsAt(points) {
  const png = (await screenshot()).toString("base64");
  return evaluate(`new Promise((resolve) => {
    const img = new Image();
    img.onload = () => {
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      resolve(${JSON.stringify(points)}.map(([x, y]) => Array.from(g.getImageData(Math.round(x), Math.round(y), 1, 1).data).slice(0, 3)));
    };
    img.src = "data:image/png;base64,${png}";
  })`);
}

// A second tab beside a playing one: it holds back (the first tab keeps the browser's lock on the saved
// progress), shows the notice in place of the game, starts no game and so writes nothing.
async function secondTab() {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId: other } = await send("Target.attachToTarget", { targetId, flatten: true });
  await send("Runtime.enable", {}, other);
  await send("Page.navigate", { url }, other);
  const probe = "typeof Module === 'undefined' ? null : ({ lock: Module.duovexTabLock ?? null, " +
                "game: !!Module.duovexPage, status: document.getElementById('label').textContent })";
  const until = Date.now() + 60000;
  let seen = null;
  for (;;) {
    const r = await send("Runtime.evaluate", { expression: probe, returnByValue: true }, other);
    seen = r.result?.value ?? null;
    if (seen && seen.lock === "taken" && seen.status.includes("Duovex")) break;
    if (Date.now() > until) fail(`the second tab shows no notice (last ${JSON.stringify(seen)})`);
    await sleep(50);
  }
  await sleep(500);  // long enough for a game that should not start to show itself
  const settled = (await send("Runtime.evaluate", { expression: probe, returnByValue: true }, other)).result.value;
  if (shots) {
    await send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 1, mobile: true }, other);
    await sleep(200);
    const r = await send("Page.captureScreenshot", { format: "png" }, other);
    writeFileSync(join(shots, "second-tab-390x844.png"), Buffer.from(r.data, "base64"));
  }
  await send("Target.closeTarget", { targetId });
  if (settled.game) fail("a second tab started the game beside the first");
  if (!settled.status.startsWith("Duovex is already open."))
    fail(`the second tab's notice reads '${settled.status}'`);
  const own = await evaluate("Module.duovexTabLock");
  if (own !== "held") fail(`the first tab's lock is '${own}', not 'held'`);
}

// Where the shown control `path` is, once it takes presses and has come to rest: still for a third of a
// second of game time (a window's slide is over).
async function settledControl(path) {
  let last = null;
  let since = 0;
  for (;;) {
    const s = await state();
    const c = await evaluate(`Module.duovexControl(${JSON.stringify(path)})`);
    if (!c || !c.ready || !s || !last || Math.abs(c.x - last.x) > 0.5 || Math.abs(c.y - last.y) > 0.5) {
      last = c && c.ready ? c : null;
      since = s ? s.time : 0;
    } else if (s.time - since >= 0.3) {
      return { control: c, state: s };
    }
    if (consoleErrors.length) fail(`console error while waiting for ${path}: ${consoleErrors.join(" | ")}`);
    await sleep(30);
  }
}

// A touch on the settings control during play opens the panel and sends no pair: the board's tap test
// never sees a touch that lands on a control. The panel closes with its home control, and a touch on the
// board then shoots.
async function touchTheSettingsControl(startX, startY) {
  await tap(startX, startY);
  await waitFor("play to start", (s) => s.screen === "playing", 15);
  const gear = await settledControl("GameUI/BtnSetting");
  await tap(gear.control.x, gear.control.y);
  const home = await settledControl("SettingUI/BtnHome");
  if (home.state.queued !== gear.state.queued)
    fail(`a touch on the settings control sent a pair (${gear.state.queued} dots queued, then ${home.state.queued})`);
  if (home.state.level !== gear.state.level) fail(`a touch on the settings control ended level ${gear.state.level}`);
  if (shots) writeFileSync(join(shots, "settings-390x844.png"), await screenshot());
  await tap(home.control.x, home.control.y);
  const until = Date.now() + 5000;
  while (await evaluate("(Module.duovexControl('SettingUI/BtnHome') || {}).ready === true")) {
    if (Date.now() > until) fail("the settings panel did not close");
    await sleep(30);
  }
  const board = await state();
  await tap(195, 600);
  await waitFor("a touch on the board to send a pair", (s) => s.queued < board.queued || s.level !== board.level, 5);
}

// A finger that goes down at (x, y), moves `dy` pixels down in `steps` moves a frame apart, and lifts.
async function drag(x, y, dy, steps = 10) {
  const at = (yy) => [{ x, y: yy, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(y) }, session);
  for (let i = 1; i <= steps; ++i) {
    await sleep(17);
    await send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(y + (dy * i) / steps) }, session);
  }
  await sleep(60);
  await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }, session);
  await sleep(100);  // a few frames for the list to show where it went
}

const control = (path) => evaluate(`Module.duovexControl(${JSON.stringify(path)})`);
const LIST = "TransUI/Backdrop/Window/TransList";

async function waitClosed(path, what) {
  const until = Date.now() + 5000;
  while ((await control(path))?.ready === true) {
    if (Date.now() > until) fail(what);
    await sleep(30);
  }
}

// With the language list open, drags it by a finger, 300 pixels at a time across its middle, until the row
// of `name` takes a tap; no drag may pick a language. Returns how far the rows moved under the first drag,
// for each pixel the finger went (null when no drag was needed).
async function dragListTo(name) {
  const opened = await settledControl("TransUI/BtnClose");  // the window has come to rest
  const list = await control(LIST);
  let moved = null;
  for (let i = 0; i < 10; ++i) {
    const row = await control(`${LIST}/${name}`);
    if (!row) fail(`no row ${name} in the language list`);
    if (row.ready) return moved;
    const dy = row.y > list.y ? -300 : 300;  // the finger goes up to bring a lower row up
    await drag(list.x, list.y - dy / 2, dy);
    const s = await state();
    if (s.language !== opened.state.language) fail(`a drag of the language list picked ${s.language}`);
    moved ??= ((await control(`${LIST}/${name}`)).y - row.y) / dy;
  }
  fail(`ten drags did not bring ${name} into the language list's view`);
}

// By touch on the board: the settings panel closes with a tap on its dimmed ground and with its close
// control, and its share control closes it before the browser shares (no panel stays over another). The
// language list, opened from the settings panel, follows a finger's drag without picking the language under
// it, and a tap then picks a language that the drags brought into view.
async function touchThePanelsAndTheLanguageList() {
  const gear = await settledControl("GameUI/BtnSetting");
  await tap(gear.control.x, gear.control.y);
  const close = await settledControl("SettingUI/BtnClose");
  await tap(close.control.x, 12);  // the dimmed ground above the window
  await waitClosed("SettingUI/BtnClose", "a tap on the dimmed ground did not close the settings panel");
  await tap(gear.control.x, gear.control.y);
  const closeAgain = await settledControl("SettingUI/BtnClose");
  await tap(closeAgain.control.x, closeAgain.control.y);
  await waitClosed("SettingUI/BtnClose", "the settings panel's close control did not close it");
  await tap(gear.control.x, gear.control.y);
  const share = await settledControl("SettingUI/BtnShare");
  await tap(share.control.x, share.control.y);
  await waitClosed("SettingUI/BtnClose", "the share control left the settings panel open");

  await tap(gear.control.x, gear.control.y);
  const language = await settledControl("SettingUI/BtnLanguage");
  await tap(language.control.x, language.control.y);
  // The list's first or last row, whichever lies farther from the current language it opens on.
  await settledControl("TransUI/BtnClose");
  const list = await control(LIST);
  const ends = await Promise.all(["Indonesian", "ChineseTW"].map((n) => control(`${LIST}/${n}`)));
  const first = Math.abs(ends[0].y - list.y) > Math.abs(ends[1].y - list.y) ? "Indonesian" : "ChineseTW";
  const moved = await dragListTo(first);
  if (moved === null) fail(`the language list opened on ${first}, not on ${language.state.language}`);
  if (Math.abs(moved - 1) > 0.1) fail(`the language list moved ${moved.toFixed(2)} pixels for each pixel of a drag`);
  const target = await settledControl(`${LIST}/${first}`);
  if (shots) writeFileSync(join(shots, "languages-390x844.png"), await screenshot());
  await tap(target.control.x, target.control.y);
  await waitFor(`${first} picked by a tap`, (s) => s.language === first, 10);
  console.log(`language list: the rows moved ${moved.toFixed(2)} pixels for each pixel a finger dragged them, ` +
              `no drag picked a language, a tap picked ${first}; the settings panel closed by touch three ways`);
}

// The page's tab closed at once and the page opened in a new one, which the test goes on in.
let target = "";
async function openTab() {
  ({ targetId: target } = await send("Target.createTarget", { url: "about:blank" }));
  ({ sessionId: session } = await send("Target.attachToTarget", { targetId: target, flatten: true }));
  await send("Runtime.enable", {}, session);
  await send("Log.enable", {}, session);
  await send("Page.enable", {}, session);
  await viewport(390, 844, true);
}
async function reopen() {
  await send("Target.closeTarget", { targetId: target });
  await openTab();
  await phone.stubTab(page);
  await send("Page.navigate", { url }, session);
}

// What the phone page's checks drive the page with.
const page = { send, evaluate, state, waitFor, tap, sleep, fail, listeners, session: () => session, url,
               scrollLanguagesTo: dragListTo, reopen };

// The daily challenge: the level the page makes for the date of --daily-line is the very level the native
// build makes, and the menu's daily control leaves the menu for today's level on the board. On the menu;
// leaves the daily running.
async function checkDaily() {
  const date = dailyLine.split("\t")[0];
  const line = await evaluate(`Module.duovexDailyLevel(${JSON.stringify(date)})`);
  if (line !== dailyLine) fail(`the page's daily level of ${date} is\n  ${line}\nnot the native build's\n  ${dailyLine}`);
  await waitFor("the menu", (s) => s.screen === "menu", 30);
  const control = await evaluate(`Module.duovexControl("MainUI/BtnDaily")`);
  if (!control || !control.ready) fail(`the menu's daily control does not take a touch (${JSON.stringify(control)})`);
  await tap(control.x, control.y);
  const daily = await waitFor("the daily to start", (s) => s.screen === "daily" && s.daily && s.daily.line, 20);
  const today = await evaluate(`Module.duovexDailyLevel(${JSON.stringify(daily.daily.date)})`);
  if (daily.daily.line !== today) fail(`the board plays ${daily.daily.line}, not the day's level ${today}`);
  return `; the daily of ${date} as the native build makes it, today's played offline`;
}

async function main() {
  await openTab();
  const consoleCounts = await phone.setUp(page);

  const first = await load();
  const menu = await settledMenu();
  if (menu.level !== 1) fail(`a fresh page starts at level ${menu.level}, not 1`);
  if (shots) writeFileSync(join(shots, "menu-390x844.png"), await screenshot());

  await phone.checkUntouched(page, consoleCounts);
  await phone.checkPersistAsked(page);
  const notched = await phone.checkSafeArea(page, shots ? screenshot : null);
  if (notched) writeFileSync(join(shots, "menu-notch-390x844.png"), notched);
  const audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
  const silent = await evaluate(audio);
  await tap(menu.start.x, menu.start.y);
  const playing = await waitFor("play to start after the tap", (s) => s.screen === "playing", 15);
  // The browser holds the sound back until the first touch; the game's audio then runs.
  const sounding = await evaluate(audio);
  if (sounding !== "running") fail(`the sound is '${sounding}' after the first touch (before it: '${silent}')`);
  // Level 1 clears with one tap inside its window; aim for the middle (frames are 1/60 s of game time).
  const aim = playing.time + ((tapFirst + tapLast) / 2) / 60;
  const board = await waitFor("the moment to tap", (s) => s.time >= aim, 15);
  const colours = await pixelsAt(board.circles.map((c) => [c.x, c.y]));
  board.circles.forEach((c, i) => {
    const got = colours[i];
    if (got.some((v, k) => Math.abs(v - c.rgb[k]) > 24))
      fail(`circle ${i} at (${c.x.toFixed(0)}, ${c.y.toFixed(0)}) shows rgb(${got}), not rgb(${c.rgb})`);
  });
  if (board.circles.length !== 2) fail(`${board.circles.length} circles on the board, not 2`);
  if (shots) writeFileSync(join(shots, "board-390x844.png"), await screenshot());
  const tapped = Date.now();
  await tap(195, 600);
  await waitFor("level 1 to clear", (s) => s.level === 2, 20);
  // The progress reaches IndexedDB a moment after the store's write.
  await waitFor("the save to reach IndexedDB", () => true, 1);
  const saved = Date.now();
  for (;;) {
    const idle = await evaluate("!!Module.duovexSaves && !Module.duovexSaves.copying && Module.duovexSaves.copies > 0");
    if (idle) break;
    if (Date.now() - saved > 10000) fail("the saves were not copied to IndexedDB");
    await sleep(20);
  }
  const cleared = Date.now() - tapped;
  const vibrations = await phone.checkHaptics(page);
  await phone.checkBack(page);

  const again = await load();
  const back = await settledMenu();
  if (back.level !== 2) fail(`after the reload the game is at level ${back.level}, not 2`);
  await secondTab();
  if ((await state()).level !== 2) fail("the first tab left level 2 while a second one opened");

  // The phone page: a language kept across a reload made at once, installable, offline, and one cold
  // load on a phone's network.
  await phone.checkLanguageKept(page, settledMenu);
  await phone.checkClosedTabKeeps(page, settledMenu);
  await phone.checkInstallable(page);
  await phone.checkOffline(page, settledMenu);
  await phone.checkHiddenSound(page);
  const cold = await phone.coldLoad(page);
  console.log(`phone page: sound 'suspended' before the first touch, 'running' after it, suspended while hidden; ` +
              `vibrations ${vibrations}; lasting storage asked; the menu clear of a notch and the banner of a home indicator; Back closes the settings panel; ` +
              "a language kept across an immediate reload and a tab closed at once; installable; offline reload reaches play with every file");
  console.log(`phone network (9 Mbit/s, 170 ms), a first visit: first download ${(cold.bytes / 1e6).toFixed(2)} MB as sent ` +
              `(at most ${phone.LIMITS.downloadBytes / 1e6}), first frame ${cold.firstMs} ms, Start tappable ${cold.tappableMs} ms ` +
              `(goal ${phone.LIMITS.tappableMs}), sounds and other scripts' faces in at ${cold.lateMs} ms`);
  if (cold.bytes > phone.LIMITS.downloadBytes) fail(`the first download is ${cold.bytes} bytes`);
  if (cold.tappableMs > 2 * phone.LIMITS.tappableMs) fail(`Start took ${cold.tappableMs} ms to take a touch on a phone network`);

  // Frame time of the board: the game's own mean work per frame, and the time between frames.
  let frameMs = 0;
  let framePeriodMs = 0;
  if (shots) {
    await viewport(1280, 720, false);
    await sleep(500);
    writeFileSync(join(shots, "menu-1280x720.png"), await screenshot());
    const s = await settledMenu();
    await tap(s.start.x, s.start.y);
    await waitFor("play at 1280x720", (s) => s.screen === "playing", 15);
    await sleep(400);
    writeFileSync(join(shots, "board-1280x720.png"), await screenshot());
    const a = await state();
    const b = await waitFor("two means of the frame time", (s) => s.frames >= a.frames + 240, 30);
    frameMs = b.frameMs;
    framePeriodMs = ((b.time - a.time) * 1000) / (b.frames - a.frames);
  }
  await viewport(390, 844, true);
  await load();
  const menuAgain = await settledMenu();
  await touchTheSettingsControl(menuAgain.start.x, menuAgain.start.y);
  await touchThePanelsAndTheLanguageList();
  let daily = "";
  if (dailyLine) {
    // Offline, from the page's own copy: the day's level needs nothing from the network.
    const network = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
    await viewport(390, 844, true);
    await evaluate("navigator.serviceWorker.ready.then(() => true)");
    await send("Network.enable", {}, session);
    await send("Network.emulateNetworkConditions", { ...network, offline: true }, session);
    await send("Page.reload", {}, session);
    await settledMenu();
    daily = await checkDaily();
    await send("Network.emulateNetworkConditions", network, session);
  }
  if (consoleErrors.length) fail(`console errors: ${consoleErrors.join(" | ")}`);
  if (baseline) {
    await viewport(390, 844, true);
    const bare = await firstFrameMs(new URL(baseline, url).href);
    const game = await firstFrameMs(url);
    console.log(`first frame (median of 5 cold loads at 390x844): game ${game.toFixed(0)} ms, bare SDL2 page ${bare.toFixed(0)} ms`);
  }
  const timing = shots ? ` (first frame after ${first.ms} ms, ${again.ms} ms on reload; ` +
                         `board frame ${frameMs.toFixed(2)} ms of work every ${framePeriodMs.toFixed(1)} ms; level cleared ${cleared} ms after the tap)` : "";
  console.log(`web test: passed${timing}${daily}`);
  finish(0);
}

main().catch((e) => fail(e.stack || String(e)));
