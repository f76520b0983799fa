// The bridge script with the WebView2 transport, run in node against a
// stand-in for window.chrome.webview: a call goes out as one message with
// the key and is settled by the text web message that answers it; a child
// frame gets no bridge (and so no key).
//   node tests/windows/transport_webview2_test.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const js = (name) => fs.readFileSync(path.join(__dirname, '../../src/bridge/js', name), 'utf8');
const script = js('bridge.js')
    .replace('__ORVEL_CONFIG__', JSON.stringify({key: 'k'.repeat(20), windowLabel: 'main', webviewLabel: 'main'}))
    .replace('/*__ORVEL_TRANSPORT__*/', js('transport_webview2.js'));

function frame(isTop) {
  const window = {posted: [], listeners: []};
  window.top = isTop ? window : {};
  window.chrome = {webview: {
    postMessage(text) { window.posted.push(text); },
    addEventListener(type, listener) { if (type === 'message') window.listeners.push(listener); },
  }};
  const context = vm.createContext({window, Reflect, JSON, Object, Promise, String, Error});
  let error = null;
  try { vm.runInContext(script, context); } catch (e) { error = e; }
  return {window, error};
}

(async () => {
  const {window} = frame(true);
  const answered = window.__ORVEL_BRIDGE__.invoke('plugin:app|version', {});
  assert.strictEqual(window.posted.length, 1);
  const sent = JSON.parse(window.posted[0]);
  assert.deepStrictEqual(sent, {id: sent.id, cmd: 'plugin:app|version', args: {}, key: 'k'.repeat(20)});
  // The native side's answer text, as PostWebMessageAsString delivers it.
  window.listeners.forEach((l) => l({data: JSON.stringify({id: sent.id, ok: false, value: 'refused'})}));
  await assert.rejects(answered, (value) => value === 'refused');

  // Arguments that are not JSON are refused here, at once, and never sent.
  const cyclic = {};
  cyclic.self = cyclic;
  for (const args of [{a: cyclic}, {n: BigInt(1)}]) {
    await assert.rejects(window.__ORVEL_BRIDGE__.invoke('plugin:path|join', args), (value) => /not JSON/.test(value));
  }
  assert.strictEqual(window.posted.length, 1, 'nothing that is not JSON was sent');
  // A call over the native side's limits goes without its arguments, marked,
  // so that the native side answers it by the caller's access.
  let deep = 0;
  for (let i = 0; i < 63; i++) deep = [deep];
  const overLimits = [{text: 'x'.repeat(1024 * 1024)}, {text: '\u00e9'.repeat(512 * 1024)}, [deep]];
  for (const args of overLimits) {
    const call = window.__ORVEL_BRIDGE__.invoke('plugin:path|join', args);
    const stub = window.posted[window.posted.length - 1];
    assert.ok(stub.length < 200, 'the arguments stay in the page');
    const marked = JSON.parse(stub);
    assert.deepStrictEqual(marked, {id: marked.id, cmd: 'plugin:path|join', args: null, overLimit: true, key: 'k'.repeat(20)});
    assert.ok(stub.endsWith(',"key":"' + 'k'.repeat(20) + '"}'), 'the key ends the message, as the native side reads it');
    window.listeners.forEach((l) => l({data: JSON.stringify({id: marked.id, ok: false, value: 'Command plugin:path|join not allowed by ACL'})}));
    await assert.rejects(call, (value) => value === 'Command plugin:path|join not allowed by ACL');
  }
  assert.strictEqual(window.posted.length, 4);
  // A command name over the limits cannot be read there: refused here.
  await assert.rejects(window.__ORVEL_BRIDGE__.invoke('x'.repeat(1024 * 1024), null), (value) => /over the bridge's limits/.test(value));
  assert.strictEqual(window.posted.length, 4);
  // Up to the limits the arguments go out: 63 levels inside the message's own object.
  window.__ORVEL_BRIDGE__.invoke('plugin:path|join', deep);
  window.__ORVEL_BRIDGE__.invoke('plugin:path|join', {text: 'x'.repeat(1024 * 1024 - 200)});
  assert.strictEqual(window.posted.length, 6);
  assert.ok(window.posted.slice(4).every((text) => !JSON.parse(text).overLimit));

  // The table of calls waiting for an answer is bounded: past it a call is
  // refused at once, and an answer makes room again.
  const waiting = [];
  while (true) {
    const before = window.posted.length;
    const call = window.__ORVEL_BRIDGE__.invoke('plugin:app|version', null);
    if (window.posted.length === before) {
      await assert.rejects(call, (value) => /too many calls/.test(value));
      break;
    }
    waiting.push(JSON.parse(window.posted[window.posted.length - 1]).id);
    assert.ok(waiting.length < 5000, 'the table has a bound');
  }
  assert.strictEqual(waiting.length, 998);  // with the two calls above, never answered
  window.listeners.forEach((l) => l({data: JSON.stringify({id: waiting[0], ok: true, value: '1.0.0'})}));
  window.__ORVEL_BRIDGE__.invoke('plugin:app|version', null);
  assert.strictEqual(JSON.parse(window.posted[window.posted.length - 1]).cmd, 'plugin:app|version');

  const child = frame(false);
  assert.ok(child.error, 'the bridge stops in a child frame');
  assert.strictEqual(child.window.__ORVEL_BRIDGE__, undefined);
  assert.strictEqual(child.window.ipc, undefined);
  console.log('transport_webview2: ok');
})().catch((e) => { console.error(e); process.exit(1); });
