// The phone page's checks of the browser test (tools/web/browser-test.mjs runs them in its own session):
// sound held back until the first touch, haptics, a quiet console, no reminders switch, the Back button
// kept in the game, a language kept across a reload made at once, a reload with the network off that
// reaches play, installability, and the first download's size and time to a tappable Start on a phone's
// network. Each takes the test's page handle `p`: { send, evaluate, state, waitFor, tap, sleep, fail,
// listeners, session(), url }.

// A phone network: DevTools throttling of 9 Mbit/s down, 1 Mbit/s up, 170 ms round trip.
const PHONE_NETWORK = { offline: false, latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 1e6 / 8 };
const OPEN_NETWORK = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
export const LIMITS = { downloadBytes: 2.0e6, tappableMs: 2500 };

// Before the first page load: navigator.vibrate records its patterns (a headless browser has no motor),
// and the game's console lines are counted.
export async function setUp(p) {
  await p.send("Page.addScriptToEvaluateOnNewDocument", {
    source: "window.duovexVibrations = []; navigator.vibrate = (pattern) => " +
            "(window.duovexVibrations.push([].concat(pattern)), true);",
  }, p.session());
  const counts = { log: 0 };
  p.listeners.push((m) => {
    if (m.sessionId === p.session() && m.method === "Runtime.consoleAPICalled" && m.params.type === "log") counts.log++;
  });
  return counts;
}

const audioState = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";

// On the menu, before anything was touched: the audio context is made and held, there is no reminders
// switch, and the game wrote nothing but errors to the console.
export async function checkUntouched(p, counts) {
  const s = await p.waitFor("the sound to open", (s) => s.frames >= 5, 15);
  const sound = await p.evaluate(audioState);
  if (sound !== "suspended") p.fail(`before the first touch the sound is '${sound}', not 'suspended'`);
  if (counts.log > 0) p.fail(`${counts.log} console lines besides errors without ?verbose`);
  const reminders = await p.evaluate("JSON.stringify(Module.duovexControl('SettingUI/Backdrop/Window/Extras/BtnReminders'))");
  if (reminders !== "null") p.fail(`the web offers a reminders switch (${reminders})`);
  return s;
}

// After level 1 was cleared by a touch: a tick for the pair that landed, a double tick for the clear.
export async function checkHaptics(p) {
  const got = await p.evaluate("JSON.stringify(window.duovexVibrations)");
  const patterns = JSON.parse(got);
  const has = (want) => patterns.some((x) => JSON.stringify(x) === JSON.stringify(want));
  if (!has([14]) || !has([14, 70, 14])) p.fail(`vibrations of level 1: ${got}, not a tick [14] and a double tick [14,70,14]`);
  return got;
}

// Touches the control once it takes presses and has come to rest (pop-ups slide in).
async function pressControl(p, path, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    const c = await p.evaluate(`Module.duovexControl(${JSON.stringify(path)})`);
    if (c && c.ready && last && Math.abs(c.x - last.x) < 0.5 && Math.abs(c.y - last.y) < 0.5) {
      await p.tap(c.x, c.y);
      return;
    }
    last = c && c.ready ? c : null;
    if (Date.now() > until) p.fail(`'${path}' did not become pressable (${JSON.stringify(c)})`);
    await p.sleep(150);
  }
}

async function waitShown(p, path, shown, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const c = await p.evaluate(`Module.duovexControl(${JSON.stringify(path)})`);
    if (!!(c && c.ready) === shown) return;
    if (Date.now() > until) p.fail(what);
    await p.sleep(50);
  }
}

// On the board: the settings panel, opened by touch, closes with the browser's Back button, and the page
// stays where it is.
export async function checkBack(p) {
  const before = await p.evaluate("location.href");
  await pressControl(p, "GameUI/BtnSetting");
  await waitShown(p, "SettingUI/Backdrop/Window/Actions/BtnHome", true, "the settings panel did not open");
  await p.evaluate("history.back()");
  await waitShown(p, "SettingUI/Backdrop/Window/Actions/BtnHome", false, "Back did not close the settings panel");
  await p.sleep(200);
  const after = await p.evaluate("location.href");
  if (after !== before) p.fail(`Back left the game for ${after}`);
}

// On the menu: a language picked by touch and the page reloaded at once comes back in that language. The
// list opens scrolled to the current language (English); German is a row near it, in view without a drag.
export async function checkLanguageKept(p, settledMenu) {
  await pressControl(p, "MainUI/BtnLanguage");
  await pressControl(p, "TransUI/Backdrop/Window/TransList/German");
  await p.waitFor("German", (s) => s.language === "German", 10);
  await p.send("Page.reload", {}, p.session());
  const back = await settledMenu();
  if (back.language !== "German") p.fail(`after a reload right after picking German the game is in ${back.language}`);
}

// With the network off, a reload comes from the offline copy and reaches play.
export async function checkOffline(p, settledMenu) {
  await p.evaluate("navigator.serviceWorker.ready.then(() => true)");
  await p.send("Network.enable", {}, p.session());
  await p.send("Network.emulateNetworkConditions", { ...OPEN_NETWORK, offline: true }, p.session());
  await p.send("Page.reload", {}, p.session());
  const menu = await settledMenu();
  await p.tap(menu.start.x, menu.start.y);
  await p.waitFor("play to start offline", (s) => s.screen === "playing", 15);
  await p.send("Network.emulateNetworkConditions", OPEN_NETWORK, p.session());
}

export async function checkInstallable(p) {
  const { installabilityErrors } = await p.send("Page.getInstallabilityErrors", {}, p.session());
  if (installabilityErrors.length)
    p.fail(`not installable: ${installabilityErrors.map((e) => e.errorId).join(", ")}`);
}

// One cold load on the phone network, past the offline copy and the browser's cache: the bytes that came
// (as sent, compressed), the first frame and the moment Start takes a touch.
export async function coldLoad(p, network = PHONE_NETWORK, url = p.url) {
  await p.send("Network.enable", {}, p.session());
  await p.send("Network.setBypassServiceWorker", { bypass: true }, p.session());
  await p.send("Network.setCacheDisabled", { cacheDisabled: true }, p.session());
  await p.send("Network.emulateNetworkConditions", network, p.session());
  let bytes = 0;
  const count = (m) => {
    if (m.sessionId === p.session() && m.method === "Network.loadingFinished") bytes += m.params.encodedDataLength;
  };
  p.listeners.push(count);
  const started = Date.now();
  await p.send("Page.navigate", { url }, p.session());
  let firstMs = null;
  for (;;) {
    const s = await p.state();
    if (s && s.frames >= 1 && firstMs === null) firstMs = Date.now() - started;
    if (s && s.start && s.start.ready) break;
    if (Date.now() - started > 60000) p.fail("no tappable Start within a minute on the phone network");
    await p.sleep(20);
  }
  const tappableMs = Date.now() - started;
  p.listeners.splice(p.listeners.indexOf(count), 1);
  await p.send("Network.emulateNetworkConditions", OPEN_NETWORK, p.session());
  await p.send("Network.setCacheDisabled", { cacheDisabled: false }, p.session());
  await p.send("Network.setBypassServiceWorker", { bypass: false }, p.session());
  return { bytes, firstMs, tappableMs };
}
