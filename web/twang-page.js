// The page around the game: it checks for WebGL 2, shows the download's progress, passes the
// address's options to the game, pauses it while the page is hidden and offers the game's
// state to scripts (window.twangState()).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');

  function say(text) {
    loading.hidden = true;
    notice.textContent = text;
    notice.hidden = false;
  }

  // The game draws with WebGL 2 (OpenGL ES 3.0); without it there is nothing to show.
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    say('This browser cannot show Twang: it needs WebGL 2, which is off or missing here. ' +
        'Try an up-to-date Chrome, Firefox or Safari, or turn on hardware acceleration.');
    return;
  }
  // ...and WebAssembly tail calls: a module of one return_call.
  var tailCall = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 127, 3, 3, 2, 0, 0,
                                 10, 11, 2, 4, 0, 65, 0, 11, 4, 0, 18, 0, 11]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCall)) {
    say('This browser is too old for Twang. Chrome 112, Firefox 121 or Safari 18.2 and later can play it.');
    return;
  }

  // ?language=German&ads=test -> --language German --ads test. Only the options a player or a
  // tester may set from the address.
  var allowed = {language: true, ads: true, log: true, 'offline-network': false, 'no-video-fill': false};
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!(key in allowed)) return;
    args.push('--' + key);
    if (allowed[key]) args.push(value);
  });

  var started = false;
  window.Module = {
    canvas: canvas,
    arguments: args,
    // "Downloading data... (1234/5678)" while the bundle comes.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        var part = parseFloat(m[1]) / parseFloat(m[2]);
        progress.style.width = Math.round(100 * part) + '%';
        status.textContent = 'Loading… ' + Math.round(100 * part) + '%';
      } else if (text) {
        status.textContent = text.replace(/\.\.\./g, '…');
      }
    },
    twangNotice: function (what, message) {
      if (what === 'started') {
        started = true;
        loading.hidden = true;
        canvas.focus();
      } else if (what === 'failed') {
        say(message);
      } else if (what === 'ended') {
        say('Thanks for playing! Reload the page to play again.');
      }
    },
    printErr: function (text) { console.warn(text); },
    onAbort: function () { say('Twang stopped unexpectedly. Reload the page to go on: your progress is kept.'); }
  };

  // The game's state, as the desktop runner's --dump-state writes it.
  window.twangState = function () {
    if (!started) return null;
    return JSON.parse(Module.UTF8ToString(Module._twang_state()));
  };
  // Whether every committed write has reached the browser's store.
  window.twangSaved = function () { return started && Module._twang_saved() === 1; };

  // A hidden page (another app, the tab in the background, the screen off) pauses the game as a
  // phone's background does; the progress is already kept.
  document.addEventListener('visibilitychange', function () {
    if (started) Module._twang_set_hidden(document.hidden ? 1 : 0);
  });

  var script = document.createElement('script');
  script.src = 'twang.js';
  script.async = true;
  script.onerror = function () { say('The game could not be downloaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
