// Start-up of the browser build: the options from the address, the renderer choice, the
// loading bar, the record's folder kept in IndexedDB, the canvas fitted to the page, and the
// page's background events. Read by index.html before fowlnet.js.
"use strict";

(function () {
  const DESIGN_WIDTH = 1136;
  const DESIGN_HEIGHT = 640;
  const DATA_DIR = "/fowlnet";
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const statusLine = document.getElementById("status");

  // What the page knows of the game, for people and for the browser test.
  // persisted counts the copies of the record stored in IndexedDB, persisting those under way.
  const state = (window.fowlnet = { log: [], started: false, persisted: 0, persisting: 0, error: "" });

  function log(line) {
    state.log.push(line);
    console.log(line);
  }

  function fail(text) {
    state.error = text;
    loading.style.display = "flex";
    loading.classList.add("failed");
    statusLine.textContent = text;
    console.error(text);
  }

  // The desktop's options by their page names: ?lang=, ?config=, ?renderer=.
  function gameArguments() {
    const params = new URLSearchParams(location.search);
    const args = ["--resources", "/Resources/", "--data-dir", DATA_DIR + "/"];
    const lang = params.get("lang");
    if (lang) args.push("--lang", lang);
    const config = params.get("config");
    if (config) args.push("--config-url", new URL(config, location.href).href);
    args.push("--renderer", chooseRenderer(params.get("renderer")));
    return args;
  }

  // WebGL where the browser draws it on a GPU; our CPU compositor where WebGL is missing or is
  // itself a software rasterizer (it is faster there). A canvas keeps the first kind of
  // context it gets, so the question is asked on a spare one.
  function chooseRenderer(asked) {
    if (asked) {
      log("page: renderer " + asked + " (asked for in the address)");
      return asked;
    }
    let name = "";
    try {
      const gl = document.createElement("canvas").getContext("webgl");
      if (gl) {
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
      }
    } catch (e) {
      name = "";
    }
    if (!name) {
      log("page: renderer cpu (no WebGL)");
      return "cpu";
    }
    if (/swiftshader|llvmpipe|softpipe|software/i.test(name)) {
      log("page: renderer cpu (WebGL is drawn on the CPU by " + name + ")");
      return "cpu";
    }
    log("page: renderer gl (WebGL on " + name + ")");
    return "gl";
  }

  // The canvas at the largest size that fits the page with the game's shape kept.
  function fit() {
    const scale = Math.min(window.innerWidth / DESIGN_WIDTH, window.innerHeight / DESIGN_HEIGHT);
    const width = Math.floor(DESIGN_WIDTH * scale) + "px";
    const height = Math.floor(DESIGN_HEIGHT * scale) + "px";
    if (canvas.style.width !== width || canvas.style.height !== height) {
      canvas.style.width = width;
      canvas.style.height = height;
    }
  }
  window.addEventListener("resize", fit);

  // Copies the record's folder to IndexedDB in one transaction, made at once: a page that is
  // going away (pagehide) still gets its last save stored, which emscripten's own sync, whose
  // writes wait for a read of the store first, cannot promise. Files removed since go too.
  function persist() {
    if (!state.started) return;
    const FS = Module.FS;
    const IDBFS = FS.filesystems.IDBFS;
    const db = IDBFS.dbs[DATA_DIR];
    let transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      log("page: the record could not be kept in IndexedDB: " + e);
      return;
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    IDBFS.getLocalSet(FS.lookupPath(DATA_DIR).node.mount, function (error, local) {
      if (error) {
        log("page: the record folder could not be read: " + error);
        transaction.abort();
        return;
      }
      Object.keys(local.entries).forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (failure, entry) {
          if (!failure) store.put(entry, path);
        });
      });
      store.openKeyCursor().onsuccess = function (event) {
        const cursor = event.target.result;
        if (!cursor) return;
        if (!(cursor.primaryKey in local.entries)) store.delete(cursor.primaryKey);
        cursor.continue();
      };
    });
    state.persisting++;
    const started = Date.now();
    transaction.oncomplete = function () {
      state.persisting--;
      state.persisted++;
      dropSnapshot(started);
    };
    transaction.onabort = function () {
      state.persisting--;
      log("page: the record could not be kept in IndexedDB: " + transaction.error);
    };
  }

  // A page that closes or reloads aborts the IndexedDB writes still under way, so its last save
  // is also kept, synchronously, in localStorage; the next start puts it back over what
  // IndexedDB holds, and the first copy stored in IndexedDB after it drops it.
  const SNAPSHOT_KEY = "fowlnet-record-on-close";
  const SNAPSHOT_MAX_BYTES = 1 << 20;

  function keepSnapshot() {
    const FS = Module.FS;
    const files = {};
    let total = 0;
    for (const name of FS.readdir(DATA_DIR)) {
      const path = DATA_DIR + "/" + name;
      if (name === "." || name === ".." || name === "fowlnet.lock" || !FS.isFile(FS.stat(path).mode)) continue;
      const bytes = FS.readFile(path);
      total += bytes.length;
      if (total > SNAPSHOT_MAX_BYTES) return;  // pictures are not the record; IndexedDB has them
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      files[name] = btoa(text);
    }
    try {
      localStorage.setItem(SNAPSHOT_KEY, JSON.stringify({ stamp: Date.now(), files: files }));
    } catch (e) {
      log("page: the record could not be kept in localStorage: " + e);
    }
  }

  function restoreSnapshot() {
    let snapshot = null;
    try {
      snapshot = JSON.parse(localStorage.getItem(SNAPSHOT_KEY) || "null");
    } catch (e) {
      log("page: a damaged copy of the record in localStorage is ignored: " + e);
    }
    if (!snapshot || typeof snapshot.files !== "object" || snapshot.files === null) return;
    for (const name of Object.keys(snapshot.files)) {
      if (name.indexOf("/") >= 0 || name === "." || name === "..") continue;
      try {
        const text = atob(snapshot.files[name]);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        Module.FS.writeFile(DATA_DIR + "/" + name, bytes);
      } catch (e) {
        log("page: " + name + " could not be restored from localStorage: " + e);
      }
    }
    log("page: the record saved as the page last closed is back");
  }

  function dropSnapshot(storedFrom) {
    try {
      const snapshot = JSON.parse(localStorage.getItem(SNAPSHOT_KEY) || "null");
      if (snapshot && !(snapshot.stamp > storedFrom)) localStorage.removeItem(SNAPSHOT_KEY);
    } catch (e) {
      localStorage.removeItem(SNAPSHOT_KEY);
    }
  }

  function pageHidden(event) {
    if (!state.started) return;
    Module._fowlnetPageHidden();
    if (event.type === "pagehide") keepSnapshot();
    persist();
  }
  document.addEventListener("visibilitychange", function (event) {
    if (!state.started) return;
    if (document.visibilityState === "hidden") pageHidden(event);
    else Module._fowlnetPageShown();
  });
  window.addEventListener("pagehide", pageHidden);

  // The audio context may only start after a gesture; the first click or key resumes it.
  function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true });
  });

  function start() {
    const FS = Module.FS;
    try {
      FS.mkdir(DATA_DIR);
    } catch (e) {
      // already there
    }
    FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
    statusLine.textContent = "Reading your record…";
    FS.syncfs(true, function (error) {
      if (error) log("page: no record could be read from IndexedDB (" + error + "); starting afresh");
      restoreSnapshot();
      loading.style.display = "none";
      canvas.style.display = "block";
      fit();
      canvas.focus();
      state.started = true;
      const args = gameArguments();
      log("page: starting with " + args.join(" "));
      try {
        Module.callMain(args);
      } catch (e) {
        if (e !== "unwind" && !(e && e.name === "ExitStatus")) fail("The game stopped: " + e);
      }
      fit();
    });
  }

  window.Module = {
    canvas: canvas,
    print: log,
    printErr: log,
    noInitialRun: true,
    fowlnetPersist: persist,
    fowlnetEnded: function () {
      persist();
      fail("The game has ended. Reload the page to play again.");
    },
    setStatus: function (text) {
      // emscripten reports "Downloading data... (done/total)" while the bundle arrives.
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (parts) {
        fill.style.width = Math.min(100, (100 * Number(parts[1])) / Number(parts[2])).toFixed(1) + "%";
        statusLine.textContent = "Loading " + Math.round(Number(parts[2]) / 1048576) + " MB of birds and sky…";
      } else if (text) {
        statusLine.textContent = text.replace(/\.\.\./g, "…");
      }
    },
    onRuntimeInitialized: function () {
      fill.style.width = "100%";
      start();
    },
    onAbort: function (what) {
      fail("The game stopped: " + what);
    },
  };
  // Where the game stands: its scene, gold and tutorial.
  state.describe = function () {
    return state.started ? Module.UTF8ToString(Module._fowlnetState()) : "";
  };
  // Frames the game has drawn, for the browser test and for anyone watching the console.
  Object.defineProperty(state, "frames", {
    get: function () {
      return state.started ? Module._fowlnetFrames() : 0;
    },
  });
  window.addEventListener("error", function (event) {
    fail("The game could not start: " + event.message);
  });
})();
