// Fatal reports: one per failure, on standard error, naming the thread and
// the source position of the failing step. There is no log file.
#pragma once

#include "source_position.h"
#include <string>
#include <string_view>

namespace orvel {

inline constexpr int kFatalExitStatus = 101;

// The name fatal reports give the calling thread ("main" for the main thread).
void set_thread_role(std::string role);
const std::string& thread_role();

// Writes the report and returns; for a thread that hands the failure on.
void report_fatal(std::string_view message, SourcePosition where = SourcePosition::current());

// Writes the report and ends the process with status 101.
[[noreturn]] void die(std::string_view message, SourcePosition where = SourcePosition::current());

}  // namespace orvel
