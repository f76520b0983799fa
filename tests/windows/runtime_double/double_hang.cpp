#include <cstdlib>

#include "double_log.h"
#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

UINT report_interval() {
    const char* set = std::getenv("ORVEL_RUNTIME_DOUBLE_HANG_REPORT_MS");
    return set ? static_cast<UINT>(std::atoi(set)) : 15000;
}

UINT_PTR report_timer = 0;

void stop_reports() {
    if (report_timer) KillTimer(nullptr, report_timer);
    report_timer = 0;
}

void CALLBACK report(HWND, UINT, UINT_PTR, DWORD) {
    Session& s = session();
    if (!s.renderer_hung || !s.input_waiting) return stop_reports();
    record("unresponsive-report", std::string_view(""));
    raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, s.process_failed, s.webview);
}

}  // namespace

void hang_renderer() {
    record("step", std::string_view("hang"));
    session().renderer_hung = true;
}

void input_waits() {
    record("step", std::string_view("input"));
    Session& s = session();
    s.input_waiting = true;
    if (s.renderer_hung && !report_timer) report_timer = SetTimer(nullptr, 0, report_interval(), report);
}

bool renderer_hung() { return session().renderer_hung; }

void renderer_replaced() {
    Session& s = session();
    s.renderer_hung = false;
    s.input_waiting = false;
    stop_reports();
}

}  // namespace orvel::win::runtime_double
