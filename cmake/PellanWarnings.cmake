# Warnings that every target of the project builds with.
add_library(pellan_warnings INTERFACE)
target_compile_options(pellan_warnings INTERFACE -Wall -Wextra)
