// JavaScript the browser build links in.
mergeInto(LibraryManager.library, {
  // SQLite syncs the prefs file at every commit (synchronous=FULL); in the browser the files live
  // in memory, and this is where they are written through to IndexedDB (see pre.js).
  fd_sync: function (fd) {
    if (Module['ragmergePersist']) Module['ragmergePersist']();
    return 0;
  },
});
