// WebView2: page messages go out through window.chrome.webview.postMessage;
// the native side answers each call with a text web message holding the
// answer, which settles the pending call.
//
// WebView2 runs document-creation scripts in child frames too, while only
// the top-level document's messages are listened to. Stopping here in a
// child frame leaves it without the bridge, and without the key, as on
// platforms that inject into the top frame only.
if (window.top !== window) throw new Error('the Orvel bridge serves the top-level document only');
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
