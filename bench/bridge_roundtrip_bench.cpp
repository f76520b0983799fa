// A page call's round trip through the real Linux bridge (init scripts,
// message handler, key check, admission, dispatch to plugin:app|version,
// answer) against a bare message handler that echoes the same text back,
// measured by the page in the same run, sequentially and with many calls in
// flight. A third figure posts the same text straight to the bridge's
// handler (its native side alone, without the bridge script); a fourth
// answers by running a script instead of replying, the transport the reply
// variant replaced. Needs a display (Xvfb will do).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "bridge/json.h"
#include "headless_window_loop.h"
#include "shell/window_host.h"
#include "web_view_parts.h"

namespace {

using namespace orvel;

constexpr int kCalls = 2000;
const std::string kBenchKey(20, 'k');
constexpr int kInFlight = 1000;  // the bridge script's limit of calls waiting for an answer

const char* const kPage = R"(<!doctype html><meta charset="utf-8"><script>
"use strict";
const N = %CALLS%, ROUNDS = %ROUNDS%, IN_FLIGHT = %IN_FLIGHT%, ONLY = "%ONLY%";
const echo = window.webkit.messageHandlers.echo;
const scripted = window.webkit.messageHandlers.echo_script;
const pendingScripted = new Map();
let nextScripted = 1;
window.__echoSettle = (text) => { const a = JSON.parse(text); const p = pendingScripted.get(a.id); pendingScripted.delete(a.id); p(a); };
const key = "%KEY%";  // the bench's own bridge key
const text = (id) => '{"id":' + id + ',"cmd":"plugin:app|version","args":null,"key":"' + key + '"}';
const bridgeHandler = window.webkit.messageHandlers.ipc;
const allVariants = {
  bridge: () => window.__ORVEL_BRIDGE__.invoke("plugin:app|version", null),
  echo: () => echo.postMessage(text(1)).then((reply) => JSON.parse(reply)),
  script: () => new Promise((resolve) => { const id = nextScripted++; pendingScripted.set(id, resolve); scripted.postMessage(text(id)); }),
  // The bridge's native side alone: the same text posted straight to its handler.
  native: () => bridgeHandler.postMessage(text(1)).then((reply) => JSON.parse(reply)),
};
const variants = ONLY ? { [ONLY]: allVariants[ONLY] } : allVariants;
async function sequential(call) { const t = performance.now(); for (let i = 0; i < N; i++) await call(); return N / ((performance.now() - t) / 1000); }
// The bridge refuses calls beyond its limit of calls waiting for an answer,
// so the concurrent figure keeps that many in flight at a time.
async function concurrent(call) {
  const t = performance.now();
  for (let done = 0; done < N; done += IN_FLIGHT) {
    const all = [];
    for (let i = done; i < Math.min(N, done + IN_FLIGHT); i++) all.push(call());
    await Promise.all(all);
  }
  return N / ((performance.now() - t) / 1000);
}
(async () => {
  const results = { error: null };
  for (const name of Object.keys(variants)) results[name] = { sequential: [], concurrent: [] };
  for (let round = 0; round < ROUNDS; round++)
    for (const [name, call] of Object.entries(variants)) {  // interleaved rounds
      results[name].sequential.push(await sequential(call));
      results[name].concurrent.push(await concurrent(call));
    }
  return results;
})().catch((error) => ({ error: String(error) })).then((results) => window.webkit.messageHandlers.result.postMessage(JSON.stringify(results)));
</script>)";

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

gboolean on_echo(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
    char* text = jsc_value_to_string(value);
    JSCValue* out = jsc_value_new_string(jsc_value_get_context(value), text);
    g_free(text);
    webkit_script_message_reply_return_value(reply, out);
    g_object_unref(out);
    return TRUE;
}

void on_echo_script(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::string script = "window.__echoSettle(" + bridge::to_json_text(Json(std::string(text)), true) + ");";
    g_free(text);
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

double median(const Json& values) {
    std::vector<double> v = values.get<std::vector<double>>();
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Options {
    int rounds = 5;
    bool json = false;         // one JSON line of medians and ratios, for bench/linux_bench_table.py
    std::string only;          // one variant alone, to profile it
};
Options options;

void print_table(const Json& r) {
    std::printf("page calls per second, median of %d interleaved rounds of %d calls:\n", options.rounds, kCalls);
    std::printf("  %-36s %12s %12s\n", "", "sequential", "concurrent");
    const std::pair<const char*, const char*> rows[] = {{"echo", "bare handler echo (reply)"},
                                                        {"bridge", "bridge, plugin:app|version"},
                                                        {"native", "  its native side alone (no script)"},
                                                        {"script", "echo answered by a script"}};
    for (const auto& [name, label] : rows)
        std::printf("  %-36s %12.0f %12.0f\n", label, median(r[name]["sequential"]), median(r[name]["concurrent"]));
    for (const char* mode : {"sequential", "concurrent"}) {
        double echo = median(r["echo"][mode]);
        std::printf("  bridge / bare echo, %-10s %6.2fx   (target: at least 0.95x)\n", mode, median(r["bridge"][mode]) / echo);
        std::printf("  native side / bare echo, %-10s%6.2fx\n", mode, median(r["native"][mode]) / echo);
        std::printf("  script / reply echo, %-10s%6.2fx\n", mode, median(r["script"][mode]) / echo);
    }
}

void on_result(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    Json r = Json::parse(text);
    g_free(text);
    if (!r["error"].is_null()) {
        std::fprintf(stderr, "bridge_roundtrip_bench: a call failed: %s\n", r["error"].get<std::string>().c_str());
        std::exit(1);
    }
    r.erase("error");
    if (!options.only.empty()) {
        for (auto& [name, figures] : r.items())
            std::printf("%s: sequential %.0f, concurrent %.0f calls per second\n", name.c_str(),
                        median(figures["sequential"]), median(figures["concurrent"]));
    } else if (options.json) {
        Json out = Json::object();
        for (auto& [name, figures] : r.items())
            out[name] = {{"sequential", median(figures["sequential"])}, {"concurrent", median(figures["concurrent"])}};
        out["rounds"] = options.rounds;
        out["calls"] = kCalls;
        std::printf("%s\n", out.dump().c_str());
    } else {
        print_table(r);
    }
    gtk_main_quit();
}

bool parse_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
        } else if (arg == "--only" && i + 1 < argc) {
            options.only = argv[++i];
        } else {
            return false;
        }
    }
    static const char* const kVariants[] = {"", "echo", "bridge", "native", "script"};
    return options.rounds >= 1 && std::find(std::begin(kVariants), std::end(kVariants), options.only) != std::end(kVariants);
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_options(argc, argv)) {
        std::fprintf(stderr, "usage: orvel_bridge_roundtrip_bench [--rounds N] [--json] [--only echo|bridge|native|script]\n");
        return 2;
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "bridge_roundtrip_bench: needs a display (run it under xvfb-run)\n");
        return 1;
    }
    shell::Platform platform = shell::native_platform();
    platform.create_window_loop = []() -> Result<std::unique_ptr<shell::WindowLoop>> {
        return std::unique_ptr<shell::WindowLoop>(std::make_unique<shell::HeadlessWindowLoop>());
    };
    auto context = build_app_context(EmbeddedAssets{}, {}).value();
    auto app = assemble(std::move(context), AssemblySettings{.bridge_key = kBenchKey}, platform)
                   .value();
    const WindowSpec& spec = app->config.windows.front();
    auto plan = shell::plan_window(*app, spec).value();
    // The window's reports, for its session alone: nothing here closes.
    struct BenchReports final : shell::WindowReports {
        App& app;
        const WindowSpec& spec;
        shell::MenuHost menus;
        BenchReports(App& a, const WindowSpec& s) : app(a), spec(s) {}
        std::unique_ptr<shell::WebViewSession> open_session(shell::WebViewPort& port) override {
            return std::make_unique<shell::WebViewSession>(app, spec, port);
        }
        bool close_requested() override { return true; }
        void destroyed() override {}
        const shell::MenuHost& menu_host() const override { return menus; }
    } reports(*app, spec);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    // A script error in the page shows on stdout rather than as a silent hang.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
    // The view's session, without the navigation signals: the page below is
    // loaded as HTML, and its address is the committed one from the start.
    auto* port = new linux_shell::WebKitViewPort(reports, spec.label, view);
    port->session().document_committed("orvel://localhost/bench.html");
    if (auto installed = linux_shell::install_page_bridge(*port, content, plan.init_scripts); !installed) {
        std::fprintf(stderr, "%s\n", installed.error().describe().c_str());
        return 1;
    }
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "echo_script");
    g_signal_connect(content, "script-message-received::echo_script", G_CALLBACK(on_echo_script), view);
    webkit_user_content_manager_register_script_message_handler(content, "result");
    g_signal_connect(content, "script-message-received::result", G_CALLBACK(on_result), nullptr);

    GtkWidget* window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    std::string page = kPage;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"%CALLS%", std::to_string(kCalls)},
                                      {"%ROUNDS%", std::to_string(options.rounds)},
                                      {"%IN_FLIGHT%", std::to_string(kInFlight)},
                                      {"%ONLY%", options.only},
                                      {"%KEY%", kBenchKey}})
        page = replace_all(page, name, value);
    // Served as a page of the local origin, so the bridge admits its calls.
    webkit_web_view_load_html(view, page.c_str(), "orvel://localhost/bench.html");
    gtk_main();
    return 0;
}
