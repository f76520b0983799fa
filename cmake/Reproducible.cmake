# Reproducible builds: the same commit gives the same bytes whatever folder
# it is built in and whenever.

# File names in __FILE__, std::source_location, debug information and
# assertions are written relative to the source root (and generated files
# relative to the build root under "build/"), never as the build machine's
# absolute paths. The later option wins, so a build folder inside the
# source tree still maps as a build folder.
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/")

# The PE linker writes the link time into the header; Windows executables
# carry none (zero), like the header checksum.
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()

# The one time stamp a build may carry is the commit's: SOURCE_DATE_EPOCH
# from the environment when the caller sets it, else the time of the
# checked-out commit, else none (a source tree outside git).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ORVEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE ORVEL_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    # A new commit configures again, so the time follows the commit.
    execute_process(
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
      OUTPUT_VARIABLE git_dir
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    if(EXISTS "${git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    endif()
  endif()
endif()
if(NOT ORVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(ORVEL_SOURCE_DATE_EPOCH "")
endif()
# Kept in the cache so that a second build can be given the same time.
set(ORVEL_SOURCE_DATE_EPOCH "${ORVEL_SOURCE_DATE_EPOCH}" CACHE INTERNAL "Time stamp of this build's sources")
