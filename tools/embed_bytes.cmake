# Build-time generator: writes a C++ source file that defines one function
# returning the bytes of INPUT. A missing INPUT gives an empty span, which
# the caller treats like any other unusable file.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<qualified name> -DHEADER=<include> -P embed_bytes.cmake
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" hex HEX)
else()
  set(hex "")
endif()
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the array into lines of 16 bytes so compilers and editors cope.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" _ "${FUNCTION}")
set(namespace "${CMAKE_MATCH_1}")
set(name "${CMAKE_MATCH_2}")
if(size EQUAL 0)
  set(body "    return {};")
else()
  set(body "    static constexpr std::uint8_t bytes[${size}] = {\n  ${bytes}\n    };\n    return bytes;")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated at build time from ${INPUT}. Do not edit.
#include \"${HEADER}\"

namespace ${namespace} {

std::span<const std::uint8_t> ${name}() {
${body}
}

}  // namespace ${namespace}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
