// The phone page's checks of the browser test (tools/web/browser-test.mjs runs them in its own session):
// sound held back until the first touch, haptics, a quiet console, no reminders switch, the Back button
// kept in the game, a language kept across a reload made at once and across a tab closed at once, the
// sound suspended while the page is hidden, lasting storage asked for, the safe area kept clear, a reload
// with the network off that reaches play with every late file, installability, and the first download's
// size and time to a tappable Start on a phone's network. Each takes the test's page handle `p`: { send,
// evaluate, state, waitFor, tap, sleep, fail, listeners, session(), url, reopen() }.

// A phone network: DevTools throttling of 9 Mbit/s down, 1 Mbit/s up, 170 ms round trip.
const PHONE_NETWORK = { offline: false, latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 1e6 / 8 };
const OPEN_NETWORK = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
export const LIMITS = { downloadBytes: 2.0e6, tappableMs: 2500 };

// Before a tab's first page load: navigator.vibrate records its patterns (a headless browser has no motor),
// and the page's requests for lasting storage are counted.
export async function stubTab(p) {
  await p.send("Page.addScriptToEvaluateOnNewDocument", {
    source: "window.duovexVibrations = []; navigator.vibrate = (pattern) => " +
            "(window.duovexVibrations.push([].concat(pattern)), true); window.duovexPersistAsked = 0; " +
            "if (navigator.storage && navigator.storage.persist) { const persist = navigator.storage.persist.bind(navigator.storage); " +
            "navigator.storage.persist = () => (window.duovexPersistAsked++, persist()); }",
  }, p.session());
}

// Before the first page load: the tab's stubs, and the game's console lines are counted.
export async function setUp(p) {
  await stubTab(p);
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

// With the network off, a reload comes from the offline copy and reaches play, and the files the page
// fetches after its first frame come from the copy too.
export async function checkOffline(p, settledMenu) {
  await p.evaluate("navigator.serviceWorker.ready.then(() => true)");
  await p.send("Network.enable", {}, p.session());
  await p.send("Network.emulateNetworkConditions", { ...OPEN_NETWORK, offline: true }, p.session());
  await p.send("Page.reload", {}, p.session());
  const menu = await settledMenu();
  await p.tap(menu.start.x, menu.start.y);
  await p.waitFor("play to start offline", (s) => s.screen === "playing", 15);
  await waitLateFiles(p, "offline");
  await p.send("Network.emulateNetworkConditions", OPEN_NETWORK, p.session());
}

async function waitLateFiles(p, how) {
  const until = Date.now() + 30000;
  while (!(await p.evaluate("Module.duovexLateDone === true"))) {
    if (Date.now() > until) p.fail(`the sounds and the other scripts' faces did not arrive ${how}`);
    await p.sleep(50);
  }
}

// On the menu, with a language other than German picked and the tab closed the moment the game shows it:
// a new tab opens in that language (the page copies the change to IndexedDB as it goes, and as it is
// closed). Continues in the new tab.
export async function checkClosedTabKeeps(p, settledMenu, language = "French") {
  await pressControl(p, "MainUI/BtnLanguage");
  await pressControl(p, `TransUI/Backdrop/Window/TransList/${language}`);
  await p.waitFor(language, (s) => s.language === language, 10);
  await p.reopen();
  const back = await settledMenu();
  if (back.language !== language) p.fail(`a tab closed right after picking ${language} reopens in ${back.language}`);
}

// During play, after a touch: the page hidden suspends the sound and shown again resumes it (the page
// sees its visibility change as a phone's app switch makes it).
export async function checkHiddenSound(p) {
  const setHidden = (hidden) => p.evaluate(`(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${hidden ? "hidden" : "visible"}" });
    document.dispatchEvent(new Event("visibilitychange"));
  })()`);
  const soundIs = async (want, what) => {
    const until = Date.now() + 5000;
    let got = "";
    while ((got = await p.evaluate(audioState)) !== want) {
      if (Date.now() > until) p.fail(`${what} the sound is '${got}', not '${want}'`);
      await p.sleep(30);
    }
  };
  await soundIs("running", "before the page is hidden");
  await setHidden(true);
  await soundIs("suspended", "with the page hidden");
  await setHidden(false);
  await soundIs("running", "with the page shown again");
}

// Once the page ran: it asked the browser to keep its storage for good (or the browser already does).
export async function checkPersistAsked(p) {
  const asked = await p.evaluate("navigator.storage.persisted().then((kept) => kept || window.duovexPersistAsked > 0)");
  if (!asked) p.fail("the page did not ask for lasting storage (navigator.storage.persist)");
}

// On the menu: a notch and a home indicator (DevTools' safe-area insets) move the menu's top controls
// below the notch and the banner's download control above the indicator, and back when they go. Returns
// the screenshot with the insets when asked.
export async function checkSafeArea(p, screenshot = null) {
  const yOf = async (path) => (await p.evaluate(`Module.duovexControl(${JSON.stringify(path)})`)).y;
  const top = "MainUI/BtnLanguage", banner = "AdBanner/Open";
  const insets = (t, b) => p.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: t, bottom: b } }, p.session())
    .then(() => p.evaluate("window.dispatchEvent(new Event('resize'))"));
  const movesTo = async (path, test, what) => {
    const until = Date.now() + 5000;
    let y = 0;
    while (!test((y = await yOf(path)))) {
      if (Date.now() > until) p.fail(`${what} ${path} is at y ${y.toFixed(1)}`);
      await p.sleep(30);
    }
  };
  const plainTop = await yOf(top), plainBanner = await yOf(banner);
  await insets(47, 34);
  await movesTo(top, (y) => y >= plainTop + 30, `under a 47 px notch (at ${plainTop.toFixed(1)} without one)`);
  await movesTo(banner, (y) => y <= plainBanner - 20, `over a 34 px home indicator (at ${plainBanner.toFixed(1)} without one)`);
  const shot = screenshot ? await screenshot() : null;
  await insets(0, 0);
  await movesTo(top, (y) => Math.abs(y - plainTop) < 1, `without a notch again (at ${plainTop.toFixed(1)} before)`);
  await movesTo(banner, (y) => Math.abs(y - plainBanner) < 1, `without a home indicator again (at ${plainBanner.toFixed(1)} before)`);
  return shot;
}

export async function checkInstallable(p) {
  const { installabilityErrors } = await p.send("Page.getInstallabilityErrors", {}, p.session());
  if (installabilityErrors.length)
    p.fail(`not installable: ${installabilityErrors.map((e) => e.errorId).join(", ")}`);
}

// One cold load on the phone network as a new player's first visit (the origin's storage, offline copy
// and cache cleared): the bytes that came (as sent, compressed) until Start takes a touch, the first frame,
// that moment, and when the files fetched after the first frame were all in.
export async function coldLoad(p, network = PHONE_NETWORK, url = p.url) {
  await p.send("Storage.clearDataForOrigin", { origin: new URL(url).origin, storageTypes: "all" }, p.session());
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
  await waitLateFiles(p, "on the phone network");
  const lateMs = Date.now() - started;
  await p.send("Network.emulateNetworkConditions", OPEN_NETWORK, p.session());
  await p.send("Network.setCacheDisabled", { cacheDisabled: false }, p.session());
  await p.send("Network.setBypassServiceWorker", { bypass: false }, p.session());
  return { bytes, firstMs, tappableMs, lateMs };
}
