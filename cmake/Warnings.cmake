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
