// WebKitGTK: the script message handler "ipc", registered with a reply, so
// posting returns a promise of the native side's answer.
var handler = window.webkit.messageHandlers.ipc;
var post = handler.postMessage;
var apply = Reflect.apply;
return {
  repliesToEachMessage: true,
  post: function (text) {
    return apply(post, handler, [text]);
  }
};
