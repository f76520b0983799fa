# Warnings for every target of ours. CI turns them into errors with ORVEL_WERROR=ON.
add_library(orvel_warnings INTERFACE)
target_compile_options(orvel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
  $<$<BOOL:${ORVEL_WERROR}>:-Werror>)

if(ORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The client exports the standard library's inline functions it holds
  # (shared_ptr's release among them), and WebKit's libraries bind to those
  # copies: instrumented, they check WebKit's own objects against type
  # information WebKit keeps hidden, and report an invalid vptr when
  # JavaScriptCore ends a VM. Hidden inlines are not exported.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORVEL_FUZZ)
  # Coverage feedback for libFuzzer in every library a fuzz target links.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
