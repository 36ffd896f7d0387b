# pellan_embed_file(<target> <file> <symbol>): compiles the bytes of a file (one the data
# pipeline makes, or any other) into target, as
#   extern const unsigned char <symbol>[];      // the bytes, then one zero byte
#   extern const std::size_t <symbol>_size;     // the number of bytes, without that zero
# The file is read again whenever it changes.
#
# Run as a script (cmake -DIN=... -DOUT=... -DSYMBOL=... -P PellanEmbed.cmake) it writes the
# source file.
if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${IN}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR count "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Sixteen bytes a line keeps the generated file readable.
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
    file(WRITE "${OUT}.new"
"// Generated from ${IN}; do not edit.
#include <cstddef>
alignas(16) extern const unsigned char ${SYMBOL}[] = {
    ${bytes}0x00};
extern const std::size_t ${SYMBOL}_size = ${count};
")
    file(RENAME "${OUT}.new" "${OUT}")
    return()
endif()

set(PELLAN_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(pellan_embed_file target file symbol)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embed/${symbol}.cpp")
    add_custom_command(OUTPUT "${out}"
        COMMAND "${CMAKE_COMMAND}" -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
                -P "${PELLAN_EMBED_SCRIPT}"
        DEPENDS "${file}" "${PELLAN_EMBED_SCRIPT}"
        COMMENT "Embedding ${file}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
