# The external libraries of the web build, under the same target names as the desktop's
# (Dependencies.cmake), so src/ builds unchanged. SDL2, SDL2_mixer and Bullet come from
# GATEWARDEN_WEB_DEPS, where scripts/web.sh builds them for the web from Debian's sources; the
# header-only ones are Debian's own, reached through a folder of links so that the compiler never
# sees /usr/include, whose system headers are not Emscripten's.
set(GATEWARDEN_WEB_DEPS "" CACHE PATH "Prefix of SDL2, SDL2_mixer and Bullet built for the web")
if(NOT EXISTS ${GATEWARDEN_WEB_DEPS}/lib/libSDL2.a)
    message(FATAL_ERROR "GATEWARDEN_WEB_DEPS (${GATEWARDEN_WEB_DEPS}) holds no libSDL2.a: build with scripts/web.sh")
endif()

set(gw_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${gw_web_headers})
foreach(entry glm nlohmann stb tiny_gltf.h)
    if(NOT EXISTS /usr/include/${entry})
        message(FATAL_ERROR "/usr/include/${entry} is missing: scripts/setup.sh installs it")
    endif()
    file(CREATE_LINK /usr/include/${entry} ${gw_web_headers}/${entry} SYMBOLIC)
endforeach()

function(gw_web_target name)
    cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
    target_link_libraries(${name} INTERFACE ${arg_LIBRARIES})
    target_compile_options(${name} INTERFACE ${arg_OPTIONS})
endfunction()

set(deps ${GATEWARDEN_WEB_DEPS})
# The web build has no threads: std::thread is never started there (LocalReportQueue.h).
gw_web_target(Threads::Threads)
gw_web_target(glm::glm INCLUDES ${gw_web_headers})
gw_web_target(nlohmann_json::nlohmann_json INCLUDES ${gw_web_headers})
# Debian ships stb's and tinygltf's code as shared libraries; the page compiles it in.
add_library(gw_web_third_party STATIC ${PROJECT_SOURCE_DIR}/web/ThirdPartyCode.cpp)
target_include_directories(gw_web_third_party SYSTEM PRIVATE ${gw_web_headers} ${gw_web_headers}/stb)
target_compile_options(gw_web_third_party PRIVATE -fexceptions -w)
gw_web_target(PkgConfig::STB INCLUDES ${gw_web_headers}/stb LIBRARIES gw_web_third_party)
gw_web_target(TinyGLTF::TinyGLTF INCLUDES ${gw_web_headers} ${gw_web_headers}/stb
    LIBRARIES nlohmann_json::nlohmann_json gw_web_third_party)
gw_web_target(PkgConfig::BULLET INCLUDES ${deps}/include/bullet
    LIBRARIES ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a ${deps}/lib/libLinearMath.a)
gw_web_target(SDL2::SDL2 INCLUDES ${deps}/include/SDL2 LIBRARIES ${deps}/lib/libSDL2.a)
gw_web_target(SDL2_mixer::SDL2_mixer INCLUDES ${deps}/include/SDL2 LIBRARIES ${deps}/lib/libSDL2_mixer.a SDL2::SDL2)
# WebGL2 is OpenGL ES 3.0 itself: the renderer's <epoxy/gl.h> is a shim over Emscripten's GLES3.
gw_web_target(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/web/gl-shim)

# nlohmann-json reports malformed content by throwing: without exceptions a throw aborts the page.
add_compile_options(-fexceptions -Wno-unknown-warning-option)
add_link_options(-fexceptions)
