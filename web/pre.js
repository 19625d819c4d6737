// Runs inside the module before main: the saved state on IndexedDB and the sound's start.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  var report = Module['ragmergeStorageError'] || function (text) { err(text); };
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    report('storage unavailable: ' + e);
    return;
  }
  addRunDependency('ragmerge-save');
  FS.syncfs(true, function (error) {
    if (error) report('cannot read the saved progress: ' + error);
    removeRunDependency('ragmerge-save');
  });
});

// Writes /save through to IndexedDB; a write asked for while one runs follows it.
(function () {
  var running = false, again = false, failed = false;
  Module['ragmergePersist'] = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      // The list of files is taken before IndexedDB answers; a file the game removed meanwhile
      // (SQLite's journal) is gone by the time it is copied: that write is simply done again.
      var vanished = error && error.errno === 44;  // ENOENT
      if (error && !vanished && !failed) {
        failed = true;
        (Module['ragmergeStorageError'] || err)('cannot save progress: ' + (error.message || error));
      }
      if (!error) failed = false;
      if (again || vanished) { again = false; Module['ragmergePersist'](); }
    });
  };
})();

// Browsers keep audio suspended until the player touches the page.
(function () {
  function resume() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state !== 'running') context.audioCtx.resume();
    }
  }
  ['touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// A saved whole number, for the page and its tests. Called directly: while the game waits for
// the next frame, ccall would take any call for an asynchronous one.
Module['ragmergePrefInt'] = function (key, fallback) {
  var text = allocateUTF8(key);
  try {
    return Module['_ragmerge_pref_int'](text, fallback);
  } finally {
    _free(text);
  }
};
