#include "debugger_variables_linux.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/debugger_variables.h"

namespace orvel::linux_shell {

void ignore_debugger_variables() {
#ifndef ORVEL_TEST_PAGES
    for (std::string_view variable : shell::kDebuggerVariables) {
        const std::string name(variable);
        if (!std::getenv(name.c_str())) continue;
        unsetenv(name.c_str());
        std::fprintf(stderr, "orvel: %s is ignored: this build opens no debugger\n", name.c_str());
    }
#endif
}

}  // namespace orvel::linux_shell
