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

  const child = frame(false);
  assert.ok(child.error, 'the bridge stops in a child frame');
  assert.strictEqual(child.window.__ORVEL_BRIDGE__, undefined);
  assert.strictEqual(child.window.ipc, undefined);
  console.log('transport_webview2: ok');
})().catch((e) => { console.error(e); process.exit(1); });
