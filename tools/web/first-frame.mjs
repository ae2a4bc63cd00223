// The game page's first frame against the bare SDL2 page's (tools/web/bare/): milliseconds from the
// navigation's start to each page's "first-frame" mark in its performance timeline, the median of several
// loads with nothing cached, in two kinds of tab:
//   fresh: each load in a browser context of its own (a new renderer process: the module is compiled
//          and first runs in the browser's baseline code, as on a player's first visit);
//   warm:  every load in one tab (the process has compiled the same module before and may reuse it).
// The pages' loads take turns, so that what else the machine does falls on both alike. It
// also prints, for each page, when its files were in and the medians of the other marks it made.
//
//   node tools/web/first-frame.mjs GAME_URL BARE_URL [--loads N] [--chromium PATH] [--width W --height H]
//                                  [--browser-arg ARG]...
// --browser-arg passes a flag to Chromium, e.g. --browser-arg=--js-flags=--no-wasm-lazy-compilation (every
// function of the module compiled before it starts rather than at its first call: how much of a fresh tab's
// start goes to compiling the code it runs).
import { launchChromium, openFreshTab } from "./devtools.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const [gameUrl, bareUrl] = args;
if (!gameUrl || !bareUrl || gameUrl.startsWith("--") || bareUrl.startsWith("--")) {
  console.error("usage: first-frame.mjs GAME_URL BARE_URL [--loads N] [--chromium PATH] [--width W --height H] " +
                "[--browser-arg ARG]...");
  process.exit(2);
}
const loads = Number(option("--loads", "7"));
const width = Number(option("--width", "390"));
const height = Number(option("--height", "844"));
const browserArgs = args.filter((a) => a.startsWith("--browser-arg=")).map((a) => a.slice("--browser-arg=".length));
// No back-forward cache: a page left for the blank one is gone, with what it holds.
const browser = launchChromium({ chromium: option("--chromium", "/usr/bin/chromium"),
                                 args: ["--disable-features=BackForwardCache", ...browserArgs] });
browser.onExit((code, signal) => {
  console.error(`first frame: the browser quit (${signal ?? code})`);
  process.exit(1);
});
const { send } = browser;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const openTab = () => openFreshTab(send, { width, height });

async function closeTab(tab) {
  await send("Target.closeTarget", { targetId: tab.targetId });
  await send("Target.disposeBrowserContext", { browserContextId: tab.browserContextId }).catch(() => {});
}

// What the page's timeline says once it has its first frame: that mark, the page's other marks, and when
// each of its files was in (by the file's kind: js, wasm, data).
const TIMELINE = `(() => {
  const first = performance.getEntriesByName("first-frame")[0];
  if (!first) return null;
  const marks = {};
  for (const m of performance.getEntriesByType("mark")) marks[m.name] = m.startTime;
  for (const r of performance.getEntriesByType("resource")) {
    const kind = (r.name.match(/\\.(js|wasm|data)$/) || [])[1];
    if (kind) marks[kind + " in"] = r.responseEnd;
  }
  return { first: first.startTime, marks };
})()`;

// A load of `url` in `tab`, after a blank page: what the page before it leaves behind (a running game and its
// downloads to end) is not counted.
async function loadOnce(tab, url) {
  await send("Page.navigate", { url: "about:blank" }, tab.sessionId);
  await sleep(100);
  await send("Page.navigate", { url }, tab.sessionId);
  const until = Date.now() + 60000;
  for (;;) {
    await sleep(20);
    const r = await send("Runtime.evaluate", { expression: TIMELINE, returnByValue: true }, tab.sessionId)
      .catch(() => null);  // the page is between documents
    const got = r?.result?.value;
    if (got) return got;
    if (Date.now() > until) throw new Error(`no first frame on ${url}`);
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function main() {
  const pages = { game: gameUrl, bare: bareUrl };
  const got = { fresh: { game: [], bare: [] }, warm: { game: [], bare: [] } };
  const warm = { game: await openTab(), bare: await openTab() };
  // A warm tab's first load is its process's first: not counted.
  for (const name of Object.keys(pages)) await loadOnce(warm[name], pages[name]);
  for (let i = 0; i < loads; ++i) {
    for (const name of Object.keys(pages)) {
      const tab = await openTab();
      got.fresh[name].push(await loadOnce(tab, pages[name]));
      await closeTab(tab);
      got.warm[name].push(await loadOnce(warm[name], pages[name]));
    }
  }
  const firsts = (list) => list.map((t) => t.first);
  console.log(`first frame at ${width}x${height}, ms from the navigation's start, median of ${loads} loads with ` +
              `nothing cached (range)${browserArgs.length ? `, Chromium with ${browserArgs.join(" ")}` : ""}:`);
  for (const kind of ["fresh", "warm"]) {
    const game = firsts(got[kind].game);
    const bare = firsts(got[kind].bare);
    const range = (v) => `${Math.min(...v).toFixed(0)}-${Math.max(...v).toFixed(0)}`;
    console.log(`  ${kind} tab: game ${median(game).toFixed(0)} (${range(game)}), bare SDL2 page ` +
                `${median(bare).toFixed(0)} (${range(bare)}): ${(median(game) / median(bare)).toFixed(2)}x`);
    for (const name of Object.keys(pages)) {
      const runs = got[kind][name];
      const names = [...new Set(runs.flatMap((t) => Object.keys(t.marks)))].filter((n) => n !== "first-frame");
      const at = names.map((n) => [n, median(runs.map((t) => t.marks[n]).filter((v) => v !== undefined))]);
      at.sort((a, b) => a[1] - b[1]);
      console.log(`    ${name}: ${at.map(([n, v]) => `${n} ${v.toFixed(0)}`).join(", ")}`);
    }
  }
  await browser.close();
}

main().catch(async (e) => {
  console.error(`first frame: ${e.stack || e}`);
  await browser.close();
  process.exit(1);
});
