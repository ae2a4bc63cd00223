// One tab per saved progress: the page holds the browser's lock "duovex-saves" (the Web Locks API) for as
// long as it is open, so that two tabs never write over each other's progress in IndexedDB. The game's
// main() reads the outcome from Module.duovexTabLock: "held" (this tab plays), "taken" (another tab holds
// the lock: this one shows a notice and writes nothing), or "none" (a browser without Web Locks: every tab
// plays, as before).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (!navigator.locks) {
    Module.duovexTabLock = "none";
    console.warn("Saved progress: this browser cannot lock it to one tab; play in one tab at a time");
    return;
  }
  addRunDependency("duovex-tab-lock");
  navigator.locks.request("duovex-saves", { ifAvailable: true }, function (lock) {
    Module.duovexTabLock = lock ? "held" : "taken";
    removeRunDependency("duovex-tab-lock");
    // Kept until the page goes: the promise never settles.
    return lock ? new Promise(function () {}) : undefined;
  });
});
