#include "shell/offline_page.h"

namespace orvel::shell {
namespace {

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The script counts down to the next check and then by the steady period,
// as the session's timer does; it reads its numbers and the address from the
// markup, so no value is ever written into script text.
constexpr std::string_view kTemplate = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; form-action 'none'; base-uri 'none'">
<meta name="viewport" content="width=device-width">
<title>Orvel is offline</title>
<style>
html { color-scheme: light dark; }
body { font: 16px/1.5 system-ui, sans-serif; margin: 0; min-height: 100vh; display: flex; align-items: center; justify-content: center; }
main { max-width: 32em; padding: 2em; }
h1 { font-size: 1.4em; margin: 0 0 .5em; }
button { font: inherit; padding: .5em 1.5em; margin-top: 1em; border-radius: 6px; border: 1px solid #7c3aed; background: #7c3aed; color: #fff; cursor: pointer; }
button:focus-visible { outline: 3px solid #5cc8ff; outline-offset: 2px; }
</style>
</head>
<body>
<main>
<h1>Orvel cannot reach the chat service</h1>
<p>Orvel cannot connect to <strong>@HOST@</strong>. Your device may be offline, or the service may be down for a moment.</p>
<p id="next" data-next="@NEXT@" data-every="@EVERY@">Orvel checks again in @NEXT@ s and opens the chat as soon as @HOST@ answers.</p>
<button id="retry" type="button" autofocus data-address="@ADDRESS@">Try again</button>
</main>
<script>
(function () {
  var next = document.getElementById('next'), retry = document.getElementById('retry');
  var left = +next.dataset.next, every = +next.dataset.every, host = @HOST_TEXT@;
  function show() {
    next.textContent = left > 0 ? 'Orvel checks again in ' + left + ' s and opens the chat as soon as ' + host + ' answers.'
                                : 'Checking whether ' + host + ' answers\u2026';
  }
  setInterval(function () { left = left > 0 ? left - 1 : every - 1; show(); }, 1000);
  retry.addEventListener('click', function () { location.replace(retry.dataset.address); });
})();
</script>
</body>
</html>
)";

void replace_all(std::string& text, std::string_view marker, std::string_view value) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}  // namespace

std::string offline_page_html(const OfflinePage& page) {
    std::string html(kTemplate);
    // The host goes into the script only through the markup it reads.
    replace_all(html, "@HOST_TEXT@", "document.querySelector('strong').textContent");
    replace_all(html, "@HOST@", escaped(page.host));
    replace_all(html, "@ADDRESS@", escaped(page.address));
    replace_all(html, "@NEXT@", std::to_string(page.next_check.count()));
    replace_all(html, "@EVERY@", std::to_string(page.check_every.count()));
    return html;
}

}  // namespace orvel::shell
