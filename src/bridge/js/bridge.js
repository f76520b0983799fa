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
  var charCodeAt = String.prototype.charCodeAt;
  var key = config.key;
  config.key = null;

  if (config.freezePrototype) freeze(O.prototype);

  // Dictionaries without a prototype: a page cannot reach them through
  // Object.prototype getters or setters.
  var callbacks = create(null);
  var pending = create(null);
  var pendingCount = 0;
  var nextId = 1;

  // The native side's limits, checked here too: a call over them goes
  // without its arguments, marked, and the native side answers it as the
  // caller's access has it (a refusal, or the limits).
  var MAX_MESSAGE_BYTES = 1024 * 1024;
  var MAX_DEPTH = 64;
  // Calls waiting for an answer; beyond this a new call is refused at once.
  var MAX_PENDING = 1000;

  function utf8Length(text) {
    var bytes = 0;
    for (var i = 0; i < text.length; i++) {
      var unit = apply(charCodeAt, text, [i]);
      if (unit < 0x80) bytes += 1;
      else if (unit < 0x800) bytes += 2;
      else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.length &&
               (apply(charCodeAt, text, [i + 1]) & 0xFC00) === 0xDC00) { bytes += 4; i++; }
      else bytes += 3;
    }
    return bytes;
  }

  // The walk is skipped when the length alone settles it: a UTF-16 unit is
  // at most 3 bytes of UTF-8.
  function tooLong(text) {
    return text.length * 3 > MAX_MESSAGE_BYTES && utf8Length(text) > MAX_MESSAGE_BYTES;
  }

  // Depth of [ and { outside strings, counted as the native side counts it.
  function nestingWithinLimit(text) {
    var depth = 0, inString = false, escaped = false;
    for (var i = 0; i < text.length; i++) {
      var c = apply(charCodeAt, text, [i]);
      if (inString) {
        if (escaped) escaped = false;
        else if (c === 0x5C) escaped = true;
        else if (c === 0x22) inString = false;
      } else if (c === 0x22) {
        inString = true;
      } else if (c === 0x5B || c === 0x7B) {
        if (++depth > MAX_DEPTH) return false;
      } else if ((c === 0x5D || c === 0x7D) && depth > 0) {
        depth--;
      }
    }
    return true;
  }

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

  function finish(id, ok, value) {
    var call = pending[id];
    if (!call) return;
    delete pending[id];
    pendingCount--;
    if (ok) call.resolve(value);
    else call.reject(value);
  }

  // The answer an answer text holds, or null when it holds none.
  function readAnswer(text) {
    var answer;
    try {
      answer = parse(text);
    } catch (e) {
      return null;
    }
    return answer !== null && typeof answer === 'object' ? answer : null;
  }

  function settleText(text) {
    var answer = readAnswer(text);
    if (answer) finish(answer.id, !!answer.ok, answer.value);
  }

  // The message is put together as text: no page-defined toJSON ever sees
  // an object that holds the key. Returns the text, or { problem } when the
  // call cannot be sent.
  function envelope(id, cmd, argsText, marks) {
    return '{"id":' + id + ',"cmd":' + stringify(StringCtor(cmd)) + ',"args":' + argsText + marks + ',"key":' + keyText + '}';
  }
  var keyText = stringify(key);
  var repliesToEachMessage = !!transport.repliesToEachMessage;
  function messageText(id, cmd, args) {
    var argsText;
    try {
      argsText = args === undefined ? 'null' : stringify(args);
    } catch (e) {
      return { problem: 'the arguments of ' + StringCtor(cmd) + ' cannot be sent: they are not JSON (a cycle or a BigInt?)' };
    }
    if (argsText === undefined) argsText = 'null';
    var text = envelope(id, cmd, argsText, '');
    // The nesting walk is skipped when the size alone settles it: only the
    // arguments can nest (the envelope adds one level).
    if (!tooLong(text) && !(argsText.length >= MAX_DEPTH && !nestingWithinLimit(text))) return text;
    text = envelope(id, cmd, 'null', ',"overLimit":true');
    // A command name over the limits is no command the native side could read.
    if (tooLong(text))
      return { problem: 'the call is over the bridge\'s limits (' + MAX_MESSAGE_BYTES + ' bytes, ' + MAX_DEPTH +
          ' levels of nesting)' };
    return text;
  }

  function refused(reason) {
    return new PromiseCtor(function (resolve, reject) { reject(reason); });
  }

  // The value of the answer to call `id`, thrown when the answer refuses
  // the call. No answer, or one to another call, means the native side
  // dropped the message: the call is refused rather than left waiting.
  function answerValue(text, id) {
    var answer = typeof text === 'string' ? readAnswer(text) : null;
    if (!answer || answer.id !== id) throw 'the call got no answer';
    if (!answer.ok) throw answer.value;
    return answer.value;
  }

  function lostReply() {
    pendingCount--;
    throw 'the call got no answer';
  }

  function invoke(cmd, args) {
    if (pendingCount >= MAX_PENDING) return refused('too many calls are waiting for an answer');
    var id = nextId++;
    var text;
    try {
      text = messageText(id, cmd, args);
    } catch (e) {
      text = { problem: 'the call could not be sent' };
    }
    if (typeof text !== 'string') return refused(text.problem);
    pendingCount++;
    if (repliesToEachMessage) {
      // The answer comes back as the reply to this very message: the
      // call's promise follows the reply's, with no table entry.
      try {
        return apply(then, transport.post(text), [function (answer) {
          pendingCount--;
          return answerValue(answer, id);
        }, lostReply]);
      } catch (e) {
        pendingCount--;
        return refused('the call could not be sent');
      }
    }
    // Answered later by a text message, which the transport hands to settleText().
    return new PromiseCtor(function (resolve, reject) {
      pending[id] = { resolve: resolve, reject: reject };
      try {
        transport.post(text);
      } catch (e) {
        finish(id, false, 'the call could not be sent');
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
