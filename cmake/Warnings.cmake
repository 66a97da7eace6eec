# Project-wide compile settings, applied through the interface target every project target links.
add_library(gw_options INTERFACE)
target_compile_options(gw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local)
if(GATEWARDEN_WERROR)
    target_compile_options(gw_options INTERFACE -Werror)
endif()
if(GATEWARDEN_SANITIZE)
    target_compile_options(gw_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(gw_options INTERFACE -fsanitize=address,undefined)
endif()
# GCC 12's optimiser reports -Wrestrict inside libstdc++'s own string copies (assigning or
# prepending a short literal), a known false positive of that release; it says nothing about our
# code, and an optimised build would otherwise print it on every rebuild.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(gw_options INTERFACE -Wno-restrict)
endif()
