// The page side of the browser platform, run before the program starts: the data folder kept in
// IndexedDB, the audio output, the canvas's place on the page.
var vantorWeb = Module['vantorWeb'] = {};

vantorWeb.storage = {
  mounted: false,
  loaded: false,
  inFlight: false,
  again: false,
  syncs: 0,
  failures: 0,
  lastError: '',
  // Copies the data folder to IndexedDB. One copy at a time: a write during a copy queues one more,
  // so the last state always lands. Each copy is one IndexedDB transaction, whole or not at all.
  flush: function () {
    var s = vantorWeb.storage;
    if (!s.mounted) return;
    if (s.inFlight) {
      s.again = true;
      return;
    }
    s.inFlight = true;
    s.again = false;
    FS.syncfs(false, function (err) {
      s.inFlight = false;
      if (err) {
        s.failures++;
        s.lastError = String(err);
        console.warn('saving to the browser failed: ' + err);
      } else {
        s.syncs++;
      }
      if (s.again) s.flush();
    });
  },
  pending: function () {
    var s = vantorWeb.storage;
    return s.inFlight || s.again;
  }
};

Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  var s = vantorWeb.storage;
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
    s.mounted = true;
  } catch (e) {
    s.lastError = String(e);
    console.warn('no browser storage, progress will not be kept: ' + e);
    return;
  }
  // The game starts once the saved files are back in the folder.
  addRunDependency('vantor-data');
  FS.syncfs(true, function (err) {
    if (err) {
      s.lastError = String(err);
      s.mounted = false;
      console.warn('no browser storage, progress will not be kept: ' + err);
    } else {
      s.loaded = true;
    }
    removeRunDependency('vantor-data');
  });
}]);

window.addEventListener('pagehide', function () { vantorWeb.storage.flush(); });

vantorWeb.placeCanvas = function (left, top, width, height) {
  var canvas = document.getElementById('canvas');
  canvas.style.left = left + 'px';
  canvas.style.top = top + 'px';
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
};

// Web Audio output: a script node pulls interleaved samples from the program's mixer block by block.
// Browsers start audio suspended until the page is touched; the first touch, click or key resumes it.
vantorWeb.audio = {
  context: null,
  node: null,
  touched: false,
  hidden: false,
  pulledFrames: 0,
  peak: 0,  // the loudest sample played so far, for the page's own checks
  state: function () {
    var a = vantorWeb.audio;
    return a.context ? a.context.state : 'closed';
  },
  unlock: function () {
    var a = vantorWeb.audio;
    a.touched = true;
    if (a.context && !a.hidden && a.context.state !== 'running') a.context.resume();
  },
  open: function (rate, channels, owner) {
    var a = vantorWeb.audio;
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return 0;
    var context;
    try {
      context = new AudioContextType({ sampleRate: rate });
    } catch (e) {
      try {
        context = new AudioContextType();
      } catch (e2) {
        return 0;
      }
    }
    // Mixer frames per output frame: 1 unless the browser kept its own rate.
    var ratio = rate / context.sampleRate;
    var node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (e) {
      var out = e.outputBuffer;
      var frames = out.length;
      var want = ratio === 1 ? frames : Math.max(2, Math.ceil(frames * ratio) + 1);
      var ptr = _vantor_web_audio_pull(owner, want);
      a.pulledFrames += want;
      for (var c = 0; c < out.numberOfChannels; c++) {
        var dst = out.getChannelData(c);
        if (!ptr) {
          dst.fill(0);
          continue;
        }
        var base = ptr >> 2;
        var ch = Math.min(c, channels - 1);
        var loudest = a.peak;
        if (ratio === 1) {
          for (var i = 0; i < frames; i++) {
            var v = HEAPF32[base + i * channels + ch];
            dst[i] = v;
            if (v > loudest) loudest = v;
            else if (-v > loudest) loudest = -v;
          }
          a.peak = loudest;
        } else {
          for (var j = 0; j < frames; j++) {
            var pos = j * ratio;
            var i0 = Math.min(pos | 0, want - 1);
            var i1 = Math.min(i0 + 1, want - 1);
            var f = pos - (pos | 0);
            dst[j] = HEAPF32[base + i0 * channels + ch] * (1 - f) + HEAPF32[base + i1 * channels + ch] * f;
          }
        }
      }
    };
    node.connect(context.destination);
    a.context = context;
    a.node = node;
    ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
      window.addEventListener(type, a.unlock, true);
    });
    if (a.touched) a.unlock();
    return 1;
  },
  close: function () {
    var a = vantorWeb.audio;
    if (!a.context) return;
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.context.close();
    a.context = null;
    a.node = null;
  },
  // A hidden tab is paused: the sound stops with it and comes back with it.
  setHidden: function (hidden) {
    var a = vantorWeb.audio;
    a.hidden = hidden;
    if (!a.context) return;
    if (hidden) a.context.suspend();
    else if (a.touched) a.context.resume();
  }
};
