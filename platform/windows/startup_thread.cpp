#include "startup_thread.h"

#include <windows.h>

#include <memory>

#include "os_error.h"
#include "thread_description.h"
#include "wide_text.h"

namespace orvel::win {

Result<void> run_on_thread(const shell::ThreadOptions& options, std::function<void()> job) {
    auto heap_job = std::make_unique<std::function<void()>>(std::move(job));
    auto entry = [](void* arg) -> DWORD {
        std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(arg));
        (*owned)();
        return 0;
    };
    // A reservation: the pages are committed only as the stack grows. The
    // thread starts suspended so that it carries its name before its first
    // instruction; named after it starts, the job could see no name yet.
    HANDLE thread = CreateThread(nullptr, options.stack_size, entry, heap_job.get(),
                                 CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return make_error(ErrorKind::os, describe_os_error(GetLastError()));
    describe_thread(thread, to_wide(options.name));
    if (ResumeThread(thread) == static_cast<DWORD>(-1)) {
        // It never ran, so the job is still ours to free.
        auto error = describe_os_error(GetLastError());
        TerminateThread(thread, 1);
        CloseHandle(thread);
        return make_error(ErrorKind::os, error);
    }
    heap_job.release();  // the thread owns it now
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return {};
}

}  // namespace orvel::win
