#include "system_random.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdlib>

#include "system_function.h"

namespace orvel::win {
namespace {

using ProcessPrngFn = BOOL(WINAPI*)(PBYTE, SIZE_T);

// ProcessPrng is the generator behind every other system RNG API on
// Windows 10 and later; bcryptprimitives.dll exports it but no import
// library declares it, so it is looked up at run time. Older systems and
// Wine (up to at least 8.x) lack the DLL or the export: there the same
// system-preferred generator is reached through BCryptGenRandom.
ProcessPrngFn process_prng() {
    static const auto fn = system_function<ProcessPrngFn>(L"bcryptprimitives.dll", "ProcessPrng");
    return fn;
}

}  // namespace

RandomGenerator random_generator() {
    return process_prng() ? RandomGenerator::ProcessPrng : RandomGenerator::BCryptGenRandom;
}

void fill_random(std::span<std::uint8_t> out) {
    if (auto prng = process_prng()) {
        prng(out.data(), out.size());  // documented never to fail; the result is not examined
        return;
    }
    fill_random_from_bcrypt(out);
}

void fill_random_from_bcrypt(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        auto chunk = static_cast<ULONG>(std::min<std::size_t>(out.size() - done, 0x10000000));
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out.data() + done, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            std::abort();  // no key without randomness
        done += chunk;
    }
}

}  // namespace orvel::win
