# Sanitizer and fuzzing flags, applied to the whole build so that the shared library, the
# plug-in, the host and the tests agree on one runtime.
if(PELLAN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

set(PELLAN_HAVE_LIBFUZZER OFF)
if(PELLAN_FUZZ)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # Coverage feedback for the library code the fuzz targets reach.
        add_compile_options(-fsanitize=fuzzer-no-link)
        set(PELLAN_HAVE_LIBFUZZER ON)
    else()
        message(STATUS "PELLAN_FUZZ needs clang; fuzz targets run over their seeds only")
    endif()
endif()
