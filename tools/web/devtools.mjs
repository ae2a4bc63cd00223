// Debian's headless Chromium driven over its DevTools protocol through a pipe (no WebSocket library, no
// browser download), for the web tools' scripts.
//
//   const browser = launchChromium({ chromium, args });
//   await browser.send(method, params, sessionId);   // the command's result, or a thrown error
//   browser.listeners.push((message) => ...);         // every event, with its sessionId
//   browser.onExit((code, signal) => ...);            // the browser quit before close()
//   await browser.close();                            // quits it and removes its profile
//   const tab = await openFreshTab(browser.send, { width, height });  // a first visit's tab
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// The flags every script runs the browser with: headless, software WebGL, and a phone's autoplay policy
// (no sound before the user's first gesture).
export const CHROMIUM_FLAGS = [
  "--headless", "--no-sandbox", "--remote-debugging-pipe", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--no-first-run", "--disable-gpu-sandbox", "--autoplay-policy=document-user-activation-required",
];

export function launchChromium({ chromium = "/usr/bin/chromium", args = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "duovex-chromium-"));
  const browser = spawn(chromium, [...CHROMIUM_FLAGS, `--user-data-dir=${profile}`, ...args],
                        { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
  const toBrowser = browser.stdio[3];
  const fromBrowser = browser.stdio[4];
  // The pipes break when the browser is closed at the end.
  fromBrowser.on("error", () => {});
  toBrowser.on("error", () => {});

  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let buffered = "";
  fromBrowser.on("data", (chunk) => {
    buffered += chunk.toString("utf8");
    let end;
    while ((end = buffered.indexOf("\0")) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject, method } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of listeners) listener(message);
      }
    }
  });

  function send(method, params = {}, sessionId = undefined) {
    const id = nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    toBrowser.write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
  }

  const removeProfile = () => {
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch (e) {
      console.error(`cannot remove the browser's profile ${profile}: ${e.message}`);
    }
  };
  let closing = false;
  const exitHandlers = [];
  browser.on("exit", (code, signal) => {
    if (closing) return;
    removeProfile();
    for (const handler of exitHandlers) handler(code, signal);
  });

  function close() {
    closing = true;
    return new Promise((resolve) => {
      browser.once("exit", () => {
        removeProfile();
        resolve();
      });
      browser.kill();
    });
  }

  return { send, listeners, close, onExit: (handler) => exitHandlers.push(handler) };
}

// A tab at a phone's size and touch in a browser context of its own, with no cache and no service worker:
// each load in it is a first visit. Returns its browserContextId, targetId and sessionId.
export async function openFreshTab(send, { width = 390, height = 844 } = {}) {
  const { browserContextId } = await send("Target.createBrowserContext", { disposeOnDetach: true });
  const { targetId } = await send("Target.createTarget", { url: "about:blank", browserContextId });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  await send("Network.enable", {}, sessionId);
  await send("Network.setCacheDisabled", { cacheDisabled: true }, sessionId);
  await send("Network.setBypassServiceWorker", { bypass: true }, sessionId);
  await send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: true }, sessionId);
  await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 }, sessionId);
  return { browserContextId, targetId, sessionId };
}
