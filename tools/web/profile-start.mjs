// A CPU profile of the game page's start in a fresh tab (a browser context of its own, nothing cached, no
// service worker), from the navigation to the first frame: the functions that took the most time of their
// own and with what they called, and the profile itself for DevTools. Build the page with
// --profiling-funcs in its link options for the module's function names.
//
//   node tools/web/profile-start.mjs URL OUT.cpuprofile [--top N] [--interval MICROSECONDS]
import { writeFileSync } from "node:fs";
import { launchChromium, openFreshTab } from "./devtools.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const [url, out] = args;
if (!url || !out) {
  console.error("usage: profile-start.mjs URL OUT.cpuprofile [--top N] [--interval MICROSECONDS]");
  process.exit(2);
}
const top = Number(option("--top", "40"));
const browser = launchChromium();
const { send } = browser;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const openTab = () => openFreshTab(send);

async function firstFrame(sessionId) {
  for (;;) {
    await sleep(20);
    const r = await send("Runtime.evaluate", {
      expression: "(performance.getEntriesByName('first-frame')[0] || {}).startTime ?? null", returnByValue: true,
    }, sessionId).catch(() => null);
    if (r?.result?.value) return r.result.value;
  }
}

async function main() {
  // A first load, not profiled: the browser's own start (its GPU process) is no part of the page's.
  const warmUp = await openTab();
  await send("Page.navigate", { url }, warmUp.sessionId);
  await firstFrame(warmUp.sessionId);
  await send("Target.closeTarget", { targetId: warmUp.targetId });
  const { sessionId } = await openTab();
  await send("Profiler.enable", {}, sessionId);
  await send("Profiler.setSamplingInterval", { interval: Number(option("--interval", "100")) }, sessionId);
  await send("Profiler.start", {}, sessionId);
  await send("Page.navigate", { url }, sessionId);
  console.log(`first frame at ${(await firstFrame(sessionId)).toFixed(0)} ms`);
  const { profile } = await send("Profiler.stop", {}, sessionId);
  writeFileSync(out, JSON.stringify(profile));
  // Self time by function, and total time (the function and what it called, counted once a sample).
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const self = new Map();
  const total = new Map();
  const deltas = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const ms = (deltas[i + 1] ?? 0) / 1000;
    const name = (n) => `${n.callFrame.functionName || "(anonymous)"} ${n.callFrame.url.split("/").pop()}`;
    self.set(name(byId.get(id)), (self.get(name(byId.get(id))) ?? 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const key = name(byId.get(at));
      if (seen.has(key)) continue;
      seen.add(key);
      total.set(key, (total.get(key) ?? 0) + ms);
    }
  });
  const list = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, top).map(([k, v]) => `  ${v.toFixed(1).padStart(7)} ms  ${k}`).join("\n");
  console.log(`self time:\n${list(self)}\ntotal time:\n${list(total)}`);
  await browser.close();
}

main().catch(async (e) => {
  console.error(e.stack || String(e));
  await browser.close();
  process.exit(1);
});
