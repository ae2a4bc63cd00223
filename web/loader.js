// The page's start: fetches the game's three files at once (the module's code streams into the compiler as
// it arrives), shows their progress on the loading screen in the device's language, and runs the game's
// script once its code and data are in. Also what a phone page needs around the game: sound that starts
// with the first touch, saves copied before the tab goes, the Back button kept inside the game, the
// installed app's offline copy, and a quiet console (every line with ?verbose). Inlined into index.html
// by tools/web/stage-page.py.
(function () {
  "use strict";
  var verbose = /[?&]verbose\b/.test(location.search);
  var loading = document.getElementById("loading");
  var fill = document.getElementById("fill");

  // The loading text in the first of the browser's languages that the game speaks.
  var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  for (var i = 0; i < langs.length; ++i) {
    var code = String(langs[i] || "").toLowerCase();
    var text = duovexLoadingTexts[code] || duovexLoadingTexts[code.split("-")[0]];
    if (text) {
      document.getElementById("label").textContent = text;
      document.documentElement.lang = code;
      break;
    }
  }

  // (A page without packed data, as the bare baseline page, has no data file.)
  var files = [duovexFiles.js, duovexFiles.wasm, duovexFiles.data].filter(Boolean);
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

  var Module = (window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (line) { if (verbose) console.log(line); },
    printErr: function (line) { if (verbose) console.warn(line); },
    verbose: verbose,
    setStatus: function () {},
    // The packed data, already fetched (the data loader asks for it by name).
    getPreloadedPackage: function () { return Module.duovexData; },
    instantiateWasm: function (imports, receive) {
      wasmModule.then(function (compiled) {
        return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
      }).catch(function (e) { fail(e.message || String(e)); });
      return {};
    },
    onRuntimeInitialized: function () { Module.canvas.focus(); },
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
      registerOfflineCopy();
    },
  });
  window.addEventListener("error", function (e) { fail(e.message || "script error"); });

  Promise.all([data, code]).then(function (got) {
    if (got[0]) Module.duovexData = got[0].buffer;
    var script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([got[1]], { type: "text/javascript" }));
    document.body.appendChild(script);
  }).catch(function (e) { fail(e.message || String(e)); });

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

  // The offline copy: a service worker keeps every file of the page, registered once the game shows so
  // that its downloads never compete with the first ones (they come from the browser's cache).
  function registerOfflineCopy() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      if (verbose) console.warn("no offline copy: " + e);
    });
  }
})();
