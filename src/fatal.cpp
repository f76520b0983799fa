#include "fatal.h"

#include <cstdio>
#include <cstdlib>

namespace orvel {
namespace {
thread_local std::string current_role = "<unnamed>";
}

void set_thread_role(std::string role) { current_role = std::move(role); }
const std::string& thread_role() { return current_role; }

void report_fatal(std::string_view message, SourcePosition where) {
    // One write per line keeps reports from two threads apart.
    std::string report = "thread '" + current_role + "' failed at " + where.file_name() + ":" +
                         std::to_string(where.line()) + ":" + std::to_string(where.column()) + ":\n";
    report.append(message);
    report += '\n';
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
}

void die(std::string_view message, SourcePosition where) {
    report_fatal(message, where);
    std::exit(kFatalExitStatus);
}

}  // namespace orvel
