// WebView2: page messages go out through window.chrome.webview.postMessage;
// the native side answers each call with a text web message holding the
// answer, which settles the pending call.
var webview = window.chrome.webview;
var post = webview.postMessage;
var apply = Reflect.apply;
apply(webview.addEventListener, webview, ['message', function (event) {
  if (typeof event.data === 'string') settleText(event.data);
}]);
return {
  post: function (text) {
    apply(post, webview, [text]);
  }
};
