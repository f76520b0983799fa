# Libraries that Debian packages for Linux only, compiled here with the
# mingw-w64 toolchain from Debian's sources. The sources are fetched once per
# build directory at configure time (cmake/fetch_debian_source.sh) and are
# never part of the repository. Each becomes a static library under the
# target name the rest of the build links: orvel_uriparser, orvel_brotlidec.

function(orvel_fetch_debian_source package out_var)
  set(dest ${CMAKE_BINARY_DIR}/_deps/${package})
  set(stamp ${dest}.source-dir)
  if(EXISTS ${stamp})
    file(READ ${stamp} source_dir)
    if(EXISTS ${source_dir})
      set(${out_var} ${source_dir} PARENT_SCOPE)
      return()
    endif()
  endif()
  message(STATUS "Fetching the Debian source of ${package}")
  execute_process(
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/fetch_debian_source.sh ${package} ${dest} ${ARGN}
    OUTPUT_VARIABLE source_dir
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not fetch the source of ${package} (run scripts/setup.sh first)")
  endif()
  file(WRITE ${stamp} ${source_dir})
  set(${out_var} ${source_dir} PARENT_SCOPE)
endfunction()

# uriparser (RFC 3986). The archive of this release may not serve the source
# of its own version; the upstream tarball of the next release is the
# fallback, checked by its SHA-256.
orvel_fetch_debian_source(uriparser uriparser_src
  uriparser_0.9.8+dfsg.orig.tar.xz cccb1fc1184b0f79fe164131dc73634997ecaf225186691bda3af84dee7809be)
file(GLOB uriparser_sources ${uriparser_src}/src/*.c)
file(READ ${uriparser_src}/CMakeLists.txt uriparser_cmake)
string(REGEX MATCH "project\\(uriparser[ \t\r\n]+VERSION[ \t\r\n]+([0-9.]+)" _ "${uriparser_cmake}")
set(uriparser_version ${CMAKE_MATCH_1})
set(uriparser_config_dir ${CMAKE_BINARY_DIR}/_deps/uriparser-config)
file(WRITE ${uriparser_config_dir}/UriConfig.h.new
  "#pragma once\n#define PACKAGE_VERSION \"${uriparser_version}\"\n")
file(COPY_FILE ${uriparser_config_dir}/UriConfig.h.new ${uriparser_config_dir}/UriConfig.h ONLY_IF_DIFFERENT)
add_library(orvel_uriparser STATIC ${uriparser_sources})
target_include_directories(orvel_uriparser SYSTEM PUBLIC ${uriparser_src}/include PRIVATE ${uriparser_config_dir})
target_compile_definitions(orvel_uriparser PUBLIC URI_STATIC_BUILD URI_NO_UNICODE PRIVATE URI_LIBRARY_BUILD)

# The Brotli decoder (RFC 7932): the common and decoder parts only.
orvel_fetch_debian_source(brotli brotli_src)
file(GLOB brotli_sources ${brotli_src}/c/common/*.c ${brotli_src}/c/dec/*.c)
add_library(orvel_brotlidec STATIC ${brotli_sources})
target_include_directories(orvel_brotlidec SYSTEM PUBLIC ${brotli_src}/c/include)

# Header-only libraries come from the build machine's own packages: the same
# headers serve the cross build (only these folders, not all of /usr/include).
set(host_headers ${CMAKE_BINARY_DIR}/_deps/host-headers)
foreach(folder nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing (run scripts/setup.sh first)")
  endif()
  file(MAKE_DIRECTORY ${host_headers})
  file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${host_headers})
