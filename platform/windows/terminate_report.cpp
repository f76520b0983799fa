// What std::terminate reports before the process aborts. This takes the
// place of the C++ library's own handler, which would link its whole symbol
// demangler (about 45 KB) only to spell the exception's type name.
#include <cstdlib>
#include <exception>

#include "fatal.h"

// Declared by <exception>.
namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::exception_ptr active = std::current_exception();
    if (!active) {
        orvel::report_fatal("terminate called without an active exception");
    } else {
        try {
            std::rethrow_exception(active);
        } catch (const std::exception& e) {
            orvel::report_fatal(std::string("terminate called after throwing an exception: ") + e.what());
        } catch (...) {
            orvel::report_fatal("terminate called after throwing a value that is not a std::exception");
        }
    }
    std::abort();
}

}  // namespace __gnu_cxx
