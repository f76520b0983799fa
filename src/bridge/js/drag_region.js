// Presses on elements marked data-orvel-drag-region move or maximise the
// window instead of reaching the page: one primary press starts a drag, a
// double press toggles maximise.
(function () {
  'use strict';
  var bridge = window.__ORVEL_BRIDGE__;
  if (!bridge) return;
  var invoke = bridge.invoke;
  function ignore() {}
  window.addEventListener('mousedown', function (event) {
    if (event.button !== 0) return;
    var target = event.target;
    if (!target || typeof target.hasAttribute !== 'function' || !target.hasAttribute('data-orvel-drag-region')) return;
    var command = event.detail === 2 ? 'plugin:window|internal_toggle_maximize'
        : event.detail === 1 ? 'plugin:window|start_dragging' : null;
    event.preventDefault();
    event.stopPropagation();
    if (command) invoke(command).then(ignore, ignore);
  }, true);
})();
