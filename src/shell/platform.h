// What the start-up sequence needs from the operating system. Each platform
// provides native_platform(); tests build their own with failing or
// headless parts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "icon/rgba_image.h"
#include "result.h"
#include "shell/image_decoder.h"
#include "shell/window_loop.h"

namespace orvel::shell {

struct ThreadOptions {
    std::string_view name;
    std::size_t stack_size = 0;  // a reservation, not a commitment
};

struct Platform {
    // Fills the buffer from the operating system's random generator.
    std::function<void(std::span<std::uint8_t>)> fill_random;
    // Creates a thread, runs `job` on it and joins it. Fails only when the
    // thread cannot be created; the error's detail is the OS description.
    std::function<Result<void>(const ThreadOptions&, std::function<void()> job)> run_on_thread;
    // The logo at the largest size the executable holds, or absent; each
    // window scales it to the sizes it shows (icon/icon_scaling.h).
    std::function<std::optional<RgbaImage>()> load_default_window_icon;
    // Creates the window loop; also makes the process DPI-aware and records
    // whether a web view runtime is present.
    std::function<Result<std::unique_ptr<WindowLoop>>()> create_window_loop;
    // Decodes PNG and ICO files for the image commands.
    ImageDecoder decode_image;
};

// The real platform of this build.
Platform native_platform();

}  // namespace orvel::shell
