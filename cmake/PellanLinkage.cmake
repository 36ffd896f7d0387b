# How the shared libraries bind their own functions. Nothing in the project replaces a
# library's functions from outside it, so a call from one function of a library to another goes
# straight to it instead of through the library's call table (PLT) and a symbol lookup: within
# one source file the compiler may then also inline it, and across the library's files the
# linker binds it. Data symbols stay interposable, so objects shared with the host, the plug-in
# and the tests (type information, statics of inline functions) keep one address.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-semantic-interposition PELLAN_HAVE_NO_SEMANTIC_INTERPOSITION)
if(PELLAN_HAVE_NO_SEMANTIC_INTERPOSITION)
    add_compile_options(-fno-semantic-interposition)
endif()
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)
