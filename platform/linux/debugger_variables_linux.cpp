#include "debugger_variables_linux.h"

#include <cstdlib>
#include <string>

#include "shell/debugger_variables.h"
#include "stderr_note.h"

namespace orvel::linux_shell {

void ignore_debugger_variables() {
#ifndef ORVEL_TEST_PAGES
    for (std::string_view variable : shell::kDebuggerVariables) {
        const std::string name(variable);
        if (!std::getenv(name.c_str())) continue;
        unsetenv(name.c_str());
        write_note(name + " is ignored: this build opens no debugger");
    }
#endif
}

}  // namespace orvel::linux_shell
