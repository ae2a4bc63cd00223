// Runs before the game's main(): the saves folder is kept in the browser's IndexedDB, mounted at /data and
// read back from there first, so the game opens the progress of the last visit.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("duovex-saves");
  FS.syncfs(true, function (err) {
    if (err) console.error("Saved progress: cannot read it back from the browser's storage: " + err);
    removeRunDependency("duovex-saves");
  });
});

// The game's state as an object (see src/app/page_state.hpp); null until the game runs (main() hands the
// page's handle over as Module.duovexPage).
Module.duovexState = function () {
  return Module.duovexPage ? JSON.parse(UTF8ToString(Module._duovex_state(Module.duovexPage))) : null;
};

// The daily challenge's level line of a date "YYYY-MM-DD" on this page's board (see src/app/page_state.hpp).
Module.duovexDailyLevel = function (date) {
  const [year, month, day] = date.split("-").map(Number);
  return Module.duovexPage ? UTF8ToString(Module._duovex_daily_level(Module.duovexPage, year, month, day)) : null;
};
