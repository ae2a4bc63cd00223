// Runs before the game's main(): the saves folder is kept in the browser's IndexedDB, mounted at /data and
// read back from there first, so the game opens the progress of the last visit; and the late files the
// game reads from its start (web/loader.js fetches them with the module) are put in place.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (!Module.duovexFirstFiles) return;
  addRunDependency("duovex-first-files");
  Module.duovexFirstFiles.then(function (list) {
    Module.duovexPutFiles(list);
    removeRunDependency("duovex-first-files");
  }, function () {});  // the page reports it and shows the loading screen's failure
});
Module.preRun.push(function () {
  FS.mkdir("/data");
  var mount = FS.mount(IDBFS, {}, "/data").mount;
  addRunDependency("duovex-saves");
  function started(err) {
    if (err) console.error("Saved progress: cannot read it back from the browser's storage: " + err);
    Module.duovexSaves.start(mount);
    removeRunDependency("duovex-saves");
  }
  function readHere() { FS.syncfs(true, started); }
  // The page read the database while the files downloaded (web/loader.js), if its format is this IDBFS's.
  var early = Module.duovexSavesRead;
  if (!early || IDBFS.DB_VERSION !== 21 || IDBFS.DB_STORE_NAME !== "FILE_DATA") return readHere();
  early.then(function (read) {
    IDBFS.dbs[mount.mountpoint] = read.db;
    var failed = null;
    // Folders before what is in them, as IDBFS puts them.
    read.entries.sort(function (a, b) { return a.path < b.path ? -1 : a.path > b.path ? 1 : 0; });
    read.entries.forEach(function (e) {
      IDBFS.storeLocalEntry(e.path, e.entry, function (err) { failed = failed || err; });
    });
    started(failed);
  }, readHere);
});

// The copy of the saves folder in IndexedDB (the IDBFS mount's own database and records, so a page of an
// earlier build reads it as before). A copy puts every file that changed since the last one, and deletes
// every file gone, in one transaction that is opened at once: a copy made as the page goes (pagehide) is
// already on its way when the page stops running scripts. (FS.syncfs would first read the database's
// listing, and the page may be gone before that answer comes.) `copying` and `copies` tell the page and
// the browser test how far the copies are.
Module.duovexSaves = {
  copying: 0,
  copies: 0,
  mount: null,
  stored: {},  // path -> modification time (ms) of the copy IndexedDB holds
  lastCopy: 0, // when the last copy was made (ms): a file changed in that same millisecond is put again
  start: function (mount) {
    this.mount = mount;
    var self = this;
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return;
      Object.keys(local.entries).forEach(function (path) { self.stored[path] = local.entries[path].timestamp.getTime(); });
    });
  },
  copy: function () {
    var self = this;
    var db = this.mount && IDBFS.dbs[this.mount.mountpoint];
    if (!db) return;
    IDBFS.getLocalSet(this.mount, function (err, local) {
      if (err) return console.error("Saved progress: cannot list the saves folder: " + err);
      var put = [];
      var gone = [];
      Object.keys(local.entries).forEach(function (path) {
        var time = local.entries[path].timestamp.getTime();
        if (self.stored[path] !== time || time >= self.lastCopy) put.push(path);
      });
      Object.keys(self.stored).forEach(function (path) { if (!local.entries[path]) gone.push(path); });
      self.lastCopy = Date.now();
      if (!put.length && !gone.length) return;
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (e) {
        return console.error("Saved progress: cannot copy it to the browser's storage: " + e);
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var wrote = {};
      put.sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (e, entry) {
          if (e) return;
          store.put(entry, path);
          wrote[path] = entry.timestamp.getTime();
        });
      });
      gone.sort().reverse().forEach(function (path) { store.delete(path); });
      self.copying++;
      transaction.oncomplete = function () {
        Object.keys(wrote).forEach(function (path) { self.stored[path] = wrote[path]; });
        gone.forEach(function (path) { delete self.stored[path]; });
        self.copying--;
        self.copies++;
      };
      transaction.onerror = transaction.onabort = function (e) {
        // What the failed copy held is put again at the next one.
        put.forEach(function (path) { delete self.stored[path]; });
        self.copying--;
        console.error("Saved progress: cannot copy it to the browser's storage: " + (transaction.error || e));
        if (e && e.preventDefault) e.preventDefault();
      };
    });
  },
};

// Files the page fetched itself, [{path, bytes}], put where the game reads them.
Module.duovexPutFiles = function (list) {
  list.forEach(function (file) {
    FS.mkdirTree(file.path.substring(0, file.path.lastIndexOf("/")));
    FS.writeFile(file.path, file.bytes);
  });
};

// The game's state as an object (see src/app/page_state.hpp); null until the game runs (main() hands the
// page's handle over as Module.duovexPage).
Module.duovexState = function () {
  return Module.duovexPage ? JSON.parse(UTF8ToString(Module._duovex_state(Module.duovexPage))) : null;
};
// The shown control at a path (as a script's press names it): {x, y, ready} in screen pixels, or null.
Module.duovexControl = function (path) {
  if (!Module.duovexPage) return null;
  var text = withStackSave(function () {
    var size = lengthBytesUTF8(path) + 1;
    var text = stackAlloc(size);
    stringToUTF8(path, text, size);
    return UTF8ToString(Module._duovex_control(Module.duovexPage, text));
  });
  return JSON.parse(text);
};

// The daily challenge's level line of a date "YYYY-MM-DD" on this page's board (see src/app/page_state.hpp).
Module.duovexDailyLevel = function (date) {
  const [year, month, day] = date.split("-").map(Number);
  return Module.duovexPage ? UTF8ToString(Module._duovex_daily_level(Module.duovexPage, year, month, day)) : null;
};
