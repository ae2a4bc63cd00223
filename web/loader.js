// The page's start: fetches the game's three files at once (the module's code streams into the compiler as
// it arrives), with the font face of the language it starts in, reads the saved progress meanwhile, shows
// the progress on the loading screen in that language, and runs the game's script once its code and data
// are in. The files the first frame does without (the sounds, the faces of other scripts) follow once the
// game shows, and the game is told when they are in. Also what a phone page needs around the game: sound that starts with the first touch, saves
// copied before the tab goes, the Back button kept inside the game, the installed app's offline copy, and
// a quiet console (every line with ?verbose). Inlined into index.html by tools/web/stage-page.py.
(function () {
  "use strict";
  var verbose = /[?&]verbose\b/.test(location.search);
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");

  // The module, its data and script are asked for first: nothing that follows is worth their waiting.
  var wasmModule = fetchFile(duovexFiles.wasm).then(function (r) {
    var two = r.body.tee();
    var counted = readCounted(two[0], duovexFiles.wasm);
    var streamed = new Response(two[1], { headers: { "Content-Type": "application/wasm" } });
    return Promise.all([WebAssembly.compileStreaming(streamed), counted]).then(function (done) { return done[0]; });
  });
  var data = duovexFiles.data
    ? fetchFile(duovexFiles.data).then(function (r) { return readCounted(r.body, duovexFiles.data); })
    : Promise.resolve(null);
  var code = fetchFile(duovexFiles.js).then(function (r) { return readCounted(r.body, duovexFiles.js); });
  wasmModule.catch(function (e) { fail(e.message || String(e)); });

  // The language the game starts in: the one it was left in (the page notes it as it goes), else the first
  // of the browser's languages that the game speaks, as the game itself picks.
  var LANGUAGE_KEY = "duovex.language";
  var startLanguage = null;
  try {
    startLanguage = localStorage.getItem(LANGUAGE_KEY);
  } catch (e) {}
  var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  for (var i = 0; i < langs.length && !startLanguage; ++i) {
    var tag = String(langs[i] || "").toLowerCase();
    startLanguage = duovexLanguages[tag] || duovexLanguages[tag.split("-")[0]] || null;
  }
  startLanguage = startLanguage || "English";
  // The loading text in that language.
  Object.keys(duovexLanguages).some(function (code) {
    if (duovexLanguages[code] !== startLanguage || !duovexLoadingTexts[code]) return false;
    document.getElementById("label").textContent = duovexLoadingTexts[code];
    document.documentElement.lang = code;
    return true;
  });

  // The late files: the faces of the starting language come with the module, the rest after.
  var late = duovexFiles.late || [];
  late.forEach(function (f) { f.got = 0; });
  var firstLate = late.filter(function (f) { return f.first.indexOf(startLanguage) >= 0; });
  var laterLate = late.filter(function (f) { return firstLate.indexOf(f) < 0; });
  // (A page without packed data, as the bare baseline page, has no data file.)
  var files = [duovexFiles.js, duovexFiles.wasm, duovexFiles.data].filter(Boolean).concat(firstLate);
  var total = files.reduce(function (sum, f) { return sum + f.size; }, 0);
  files.forEach(function (f) { f.got = 0; });
  function progress() {
    var got = files.reduce(function (sum, f) { return sum + Math.min(f.got, f.size); }, 0);
    var percent = Math.round((100 * got) / total);
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
  }
  var failed = false;
  function fail(why) {
    if (failed) return;
    failed = true;
    console.error("Duovex could not load: " + why);
    loading.classList.add("failed");
  }

  // Reads a response body to its end, counting what has arrived.
  function readCounted(body, file) {
    var reader = body.getReader();
    var parts = [];
    function next() {
      return reader.read().then(function (chunk) {
        if (chunk.done) {
          var all = new Uint8Array(file.got);
          var at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.length; });
          return all;
        }
        parts.push(chunk.value);
        file.got += chunk.value.length;
        progress();
        return next();
      });
    }
    return next();
  }
  function fetchFile(file) {
    return fetch(file.url).then(function (r) {
      if (!r.ok) throw new Error(file.url + ": HTTP " + r.status);
      return r;
    });
  }

  // The saved progress, read from the browser's storage while the files download: the IndexedDB database
  // of emscripten's IDBFS mount at /data, in its format (web/pre.js puts it in place, and reads it itself
  // when this failed or the format is not this one). Opening the database creates it as IDBFS would.
  var SAVES = { name: "/data", version: 21, store: "FILE_DATA" };
  var savesRead = new Promise(function (resolve, reject) {
    var open = indexedDB.open(SAVES.name, SAVES.version);
    open.onupgradeneeded = function (e) {
      var db = e.target.result;
      var store = db.objectStoreNames.contains(SAVES.store) ? e.target.transaction.objectStore(SAVES.store)
                                                            : db.createObjectStore(SAVES.store);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    open.onerror = function (e) {
      reject(open.error);
      e.preventDefault();
    };
    open.onsuccess = function () {
      var db = open.result;
      var entries = [];
      var read = db.transaction([SAVES.store], "readonly");
      read.onerror = function (e) {
        reject(read.error);
        e.preventDefault();
      };
      read.objectStore(SAVES.store).openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (!cursor) return resolve({ db: db, entries: entries });
        entries.push({ path: cursor.primaryKey, entry: cursor.value });
        cursor.continue();
      };
    };
  });
  savesRead.catch(function () {});  // web/pre.js reads them itself then

  function fetchLate(file) {
    return fetchFile(file).then(function (r) { return readCounted(r.body, file); })
      .then(function (bytes) { return { path: file.path, bytes: bytes }; });
  }

  var Module = (window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (line) { if (verbose) console.log(line); },
    printErr: function (line) { if (verbose) console.warn(line); },
    verbose: verbose,
    // The packed data, already fetched (the data loader asks for it by name).
    getPreloadedPackage: function () { return Module.duovexData; },
    instantiateWasm: function (imports, receive) {
      wasmModule.then(function (compiled) {
        return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
      }).catch(function (e) { fail(e.message || String(e)); });
      return {};
    },
    onRuntimeInitialized: function () { Module.canvas.focus(); },
    // The late files the game reads from its start (web/pre.js puts them in place before main()).
    duovexFirstFiles: Promise.all(firstLate.map(fetchLate)),
    duovexSavesRead: savesRead,
    // Called by the game in place of its first frame when another tab holds the saved progress
    // (web/tab_lock.js): the loading screen stays, with the game's notice for its text.
    duovexNotice: function (text) {
      var label = document.getElementById("label");
      label.textContent = text;
      label.style.cssText = "max-width: min(86vw, 420px); text-align: center; line-height: 1.4";
      document.getElementById("bar").style.display = "none";
    },
    // Called by the game once its first frame is on screen.
    duovexShown: function () {
      sendSafeInsets();
      window.addEventListener("resize", sendSafeInsets);
      loading.classList.add("gone");
      setTimeout(function () { loading.style.display = "none"; }, 300);
      var manifest = document.createElement("link");
      manifest.rel = "manifest";
      manifest.href = "manifest.webmanifest";
      document.head.appendChild(manifest);
      shown();
    },
  });
  var shown;
  var gameShown = new Promise(function (resolve) { shown = resolve; });
  Module.duovexFirstFiles.catch(function (e) { fail(e.message || String(e)); });
  window.addEventListener("error", function (e) { fail(e.message || "script error"); });

  // The game's script runs as soon as it and the data are in, as a page's own script would (its names
  // global): through a script element it would first be loaded again from a blob, a dozen milliseconds.
  Promise.all([data, code]).then(function (got) {
    if (got[0]) Module.duovexData = got[0].buffer;
    (0, eval)(new TextDecoder().decode(got[1]));
  }).catch(function (e) { fail(e.message || String(e)); });

  // The rest of the late files, once the game shows (nothing then competes with what its first frame
  // needs), each put in place as it comes, and the game told. A file that cannot be had (the network
  // went) is asked for again when the browser is back online. The offline copy is made when all are in:
  // its downloads then come from the browser's cache.
  gameShown.then(function () {
    var waiting = laterLate.slice();
    function fetchWaiting() {
      var asked = waiting.slice();
      waiting = [];
      return Promise.all(asked.map(function (file) {
        return fetchLate(file).then(function (got) {
          putArrived([got]);
        }, function (e) {
          console.error("Duovex could not load " + file.url + ": " + (e.message || e));
          file.got = 0;
          waiting.push(file);
        });
      })).then(function () {
        if (waiting.length) window.addEventListener("online", fetchWaiting, { once: true });
        else registerOfflineCopy();
      });
    }
    fetchWaiting();
  });
  // Files that come together are told of once; Module.duovexLateDone says (to the browser test) that the
  // game was told of the last one.
  var arrivedNotice = null;
  var latePending = laterLate.length;
  Module.duovexLateDone = latePending === 0;
  function putArrived(list) {
    Module.duovexPutFiles(list);
    latePending -= list.length;
    arrivedNotice = arrivedNotice || setTimeout(function () {
      arrivedNotice = null;
      if (Module.duovexPage && Module._duovex_files_arrived) Module._duovex_files_arrived(Module.duovexPage);
      Module.duovexLateDone = latePending === 0;
    }, 30);
  }

  // The safe area (viewport-fit=cover puts the canvas under a notch): the insets the browser gives, in the
  // canvas's pixels, keep the game's controls clear of it.
  var insetProbe = document.createElement("div");
  insetProbe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
    "top:env(safe-area-inset-top);bottom:env(safe-area-inset-bottom);left:0;width:1px";
  document.body.appendChild(insetProbe);
  function sendSafeInsets() {
    if (!Module.duovexPage || !Module._duovex_safe_insets) return;
    var probe = getComputedStyle(insetProbe);
    var scale = Module.canvas.height / Math.max(1, Module.canvas.clientHeight);
    Module._duovex_safe_insets(Module.duovexPage, (parseFloat(probe.top) || 0) * scale,
                               (parseFloat(probe.bottom) || 0) * scale);
  }

  // Sound: browsers start an audio context only inside a handler of an event they count as the user's
  // gesture, and a touch's start is none of them. Each such event resumes a suspended context; a hidden
  // page's sound is suspended and comes back when the page is shown.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resumeSound() {
    var ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
    keepBackInGame();
  }
  ["touchend", "pointerup", "click", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // Saves: the game's store is flushed and the saves folder copied to IndexedDB whenever the page may be
  // about to go (hidden, or left), and the browser is asked to keep that storage for good.
  function saveNow() {
    if (Module.duovexPage && Module._duovex_flush) Module._duovex_flush(Module.duovexPage);
    if (Module.duovexSaves) Module.duovexSaves.copy();
    // The language the game is left in: the next start fetches its font face first.
    try {
      var state = Module.duovexState && Module.duovexState();
      if (state && state.language) localStorage.setItem(LANGUAGE_KEY, state.language);
    } catch (e) {}
  }
  document.addEventListener("visibilitychange", function () {
    var ctx = audioContext();
    if (document.hidden) {
      saveNow();
      if (ctx && ctx.state === "running") ctx.suspend();
    } else if (ctx && ctx.state === "suspended" && navigator.userActivation && navigator.userActivation.hasBeenActive) {
      ctx.resume();
    }
  });
  window.addEventListener("pagehide", saveNow);
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (kept) {
      if (verbose) console.log("saved progress " + (kept ? "is kept" : "may be cleared") + " by the browser");
    }).catch(function () {});
  }

  // The Back button: one entry of our own stays on top of the page's history; going back from it acts
  // as Escape does in the game (closes the top pop-up) and puts it back, so the page itself stays. The
  // entry is made on the first gesture: a browser skips history entries that a page adds unprompted.
  var backKept = false;
  function keepBackInGame() {
    if (backKept) return;
    backKept = true;
    history.pushState({ duovex: "game" }, "");
  }
  window.addEventListener("popstate", function () {
    backKept = false;
    keepBackInGame();
    if (Module.duovexPage && Module._duovex_back) Module._duovex_back(Module.duovexPage);
  });

  // The offline copy: a service worker keeps every file of the page, registered once the game shows and
  // every file is in, so that its downloads never compete with the page's own (they come from the
  // browser's cache).
  function registerOfflineCopy() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      if (verbose) console.warn("no offline copy: " + e);
    });
  }
})();
