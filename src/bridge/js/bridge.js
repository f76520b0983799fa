// The page bridge, run at the start of every top-level document before the
// page's own scripts. The configuration and the transport are filled in by
// the native side when the web view is created.
(function () {
  'use strict';
  // Everything the bridge relies on is taken now, before a page script can
  // replace it.
  var config = __ORVEL_CONFIG__;
  var transport = (function () {
    /*__ORVEL_TRANSPORT__*/
  })();
  var O = Object;
  var defineProperty = O.defineProperty;
  var freeze = O.freeze;
  var create = O.create;
  var apply = Reflect.apply;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var PromiseCtor = Promise;
  var then = Promise.prototype.then;
  var StringCtor = String;
  var key = config.key;
  config.key = null;

  if (config.freezePrototype) freeze(O.prototype);

  // Dictionaries without a prototype: a page cannot reach them through
  // Object.prototype getters or setters.
  var callbacks = create(null);
  var pending = create(null);
  var nextId = 1;

  function transformCallback(fn, once) {
    var id = nextId++;
    callbacks[id] = { fn: fn, once: !!once };
    return id;
  }

  function unregisterCallback(id) {
    delete callbacks[id];
  }

  function runCallback(id, data) {
    var entry = callbacks[id];
    if (!entry) return;
    if (entry.once) delete callbacks[id];
    apply(entry.fn, undefined, [data]);
  }

  function settleText(text) {
    var answer;
    try {
      answer = parse(text);
    } catch (e) {
      return;
    }
    var call = pending[answer.id];
    if (!call) return;
    delete pending[answer.id];
    if (answer.ok) call.resolve(answer.value);
    else call.reject(answer.value);
  }

  // The message is put together as text: no page-defined toJSON ever sees
  // an object that holds the key.
  function send(id, cmd, args) {
    var argsText = args === undefined ? 'null' : stringify(args);
    if (argsText === undefined) argsText = 'null';
    var text = '{"id":' + id + ',"cmd":' + stringify(StringCtor(cmd)) + ',"args":' + argsText +
        ',"key":' + stringify(key) + '}';
    var reply = transport.post(text);
    // A transport that answers the message hands back a promise of the
    // answer text; one that answers with a script calls settle() instead.
    if (reply && typeof reply === 'object') {
      apply(then, reply, [function (answer) {
        if (typeof answer === 'string') settleText(answer);
      }, function () {}]);
    }
  }

  function invoke(cmd, args) {
    return new PromiseCtor(function (resolve, reject) {
      var id = nextId++;
      pending[id] = { resolve: resolve, reject: reject };
      try {
        send(id, cmd, args);
      } catch (e) {
        delete pending[id];
        reject(e);
      }
    });
  }

  defineProperty(window, '__ORVEL_SHELL__', { value: true, writable: false, enumerable: false, configurable: false });
  defineProperty(window, 'ipc', {
    value: freeze({
      postMessage: function (text) {
        transport.post(StringCtor(text));
      }
    }),
    writable: false,
    enumerable: false,
    configurable: false
  });
  defineProperty(window, '__ORVEL_BRIDGE__', {
    value: freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
      settle: settleText,
      pattern: freeze({ pattern: 'brownfield' }),
      os: config.os,
      metadata: freeze({
        currentWindow: freeze({ label: config.windowLabel }),
        currentWebview: freeze({ windowLabel: config.windowLabel, label: config.webviewLabel })
      })
    }),
    writable: false,
    enumerable: false,
    configurable: false
  });
})();
