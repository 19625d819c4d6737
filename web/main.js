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
        if (storageSaid) return;
        storageSaid = true;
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

  // Two tabs would write the same saves: the second waits for the first to close.
  if (navigator.locks && navigator.locks.request) {
    var waiting = setTimeout(function () {
      showStatus('Ragmerge is already open in another tab. Close it there to play here.');
    }, 300);
    navigator.locks.request('ragmerge-saves', function () {
      clearTimeout(waiting);
      start();
      return new Promise(function () {});  // held for the life of the page
    });
  } else {
    start();
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('ragmerge: no offline start: ' + e);
    });
  }
})();
