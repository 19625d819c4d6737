// Starts the game on the page: one tab at a time, saves on IndexedDB, offline after the first
// visit through the service worker.
'use strict';

(function () {
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var messageTimer = 0;

  function showStatus(text) {
    status.textContent = text;
    status.style.display = text ? '' : 'none';
  }

  // A line for the player that fades after a while.
  function say(text) {
    message.textContent = text;
    message.style.opacity = '1';
    clearTimeout(messageTimer);
    messageTimer = setTimeout(function () { message.style.opacity = '0'; }, 6000);
  }

  // Options a link may pass (?seed=3&autoplay): only those that change how a run plays.
  function argumentsFromQuery() {
    var query = new URLSearchParams(location.search);
    var args = [];
    var flags = ['autoplay', 'headless', 'mute'];
    var values = ['seed', 'seconds', 'frames', 'speed', 'scene', 'set'];
    flags.forEach(function (name) { if (query.has(name)) args.push('--' + name); });
    values.forEach(function (name) {
      query.getAll(name).forEach(function (value) { args.push('--' + name, value); });
    });
    return args;
  }

  var storageSaid = false;
  window.ragmerge = {
    frames: 0,
    firstFrameMs: null,
    storageErrors: 0,  // reported by the module
    storageSaid: 0,  // told the player
    exited: null,
    lines: [],
  };

  function start() {
    showStatus('Loading…');
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: ['--content', '/content', '--data-dir', '/save'].concat(argumentsFromQuery()),
      print: function (text) { window.ragmerge.lines.push(text); console.log(text); },
      printErr: function (text) { window.ragmerge.lines.push(text); console.warn(text); },
      setStatus: function (text) {
        // "Downloading data... (n/m)" while the content arrives.
        var m = /\((\d+)\/(\d+)\)/.exec(text || '');
        if (m && window.ragmerge.frames === 0)
          showStatus('Loading… ' + Math.round(100 * m[1] / Math.max(1, m[2])) + '%');
      },
      // The game plays on without saving; the player is told once.
      ragmergeStorageError: function (text) {
        console.warn('ragmerge: ' + text);
        window.ragmerge.storageErrors++;
        if (storageSaid) return;
        storageSaid = true;
        window.ragmerge.storageSaid++;
        say('Progress cannot be saved in this browser (' + text.replace(/^.*?: /, '') +
            '). The game plays on.');
      },
      ragmergeFrameShown: function () {
        var state = window.ragmerge;
        if (state.frames++ === 0) {
          state.firstFrameMs = performance.now();
          showStatus('');
        }
      },
      // A tool driving the page (tests/web/bench.mjs) may add content before the game starts.
      onRuntimeInitialized: function () {
        if (window.ragmergeSetup) window.ragmergeSetup(window.Module.FS);
      },
      onExit: function (code) { window.ragmerge.exited = code; },
      onAbort: function (what) {
        showStatus('The game stopped: ' + what + '. Reload the page to play again.');
      },
    };
    var script = document.createElement('script');
    script.src = 'ragmerge.js';
    script.onerror = function () { showStatus('Cannot load the game. Check the connection and reload.'); };
    document.body.appendChild(script);
  }

  // The service worker keeps the whole build for offline starts (sw.js). The game starts once
  // the build is in its cache, so a first visit downloads each file once, and every start reads
  // one build's files: a new build found on this visit takes over first, with a fresh page.
  function startWhenCached() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return start();
    var started = false;
    var hadController = !!navigator.serviceWorker.controller;
    function go() {
      if (!started) {
        started = true;
        start();
      }
    }
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (started) return;  // a build that arrives during a game is for the next visit
      if (hadController) location.reload();
      else go();
    });
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      if (!hadController) return;
      // Offline, the check fails and the kept build starts.
      return registration.update().then(function () {
        if (!registration.installing && !registration.waiting) go();
      }, go);
    }).catch(function (e) {
      console.warn('ragmerge: no offline start: ' + e);
      go();
    });
    // Never wait on a service worker that does not come.
    setTimeout(go, 20000);
  }

  // Two tabs would write the same saves: the second waits for the first to close.
  if (navigator.locks && navigator.locks.request) {
    var waiting = setTimeout(function () {
      showStatus('Ragmerge is already open in another tab. Close it there to play here.');
    }, 300);
    navigator.locks.request('ragmerge-saves', function () {
      clearTimeout(waiting);
      startWhenCached();
      return new Promise(function () {});  // held for the life of the page
    });
  } else {
    startWhenCached();
  }
})();
