# The browser build: included by the top level when the compiler is emscripten's (emcmake).
# SDL2 and its libraries come from tools/web/build-deps.sh, which prints the folder to pass as
# SS_WEB_DEPS; tools/web/build.sh does all of it. Every library is linked by its path: a plain
# -lSDL2_mixer would make emscripten fetch its own port from the network instead.
set(SS_PLATFORM_WEB ON)
set(SS_WEB_DEPS "" CACHE PATH "SDL2 and its libraries built for the browser (tools/web/build-deps.sh)")
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype)
  if(NOT EXISTS "${SS_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "SS_WEB_DEPS (\"${SS_WEB_DEPS}\") has no lib/lib${lib}.a: pass the folder "
      "tools/web/build-deps.sh prints, or build with tools/web/build.sh.")
  endif()
endforeach()

# No threads in the browser: with them the page would need cross-origin isolation, which a
# plain static server does not give. The pieces that use threads elsewhere work on the loop.
add_compile_definitions(SS_PLATFORM_WEB=1 SS_NO_THREADS=1)
# -O2: measured on the game, -O3 made a .wasm 3 % larger for no speed, -Os one 2 % smaller
# and 40 % slower in a headless autoplay round.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The browser draws with WebGL: the software compositor's pixman is not needed there.
set(SS_USE_PIXMAN OFF CACHE BOOL "Composite with pixman when it is installed" FORCE)

# Tests and the headless game run under node. Its built-in fetch would make emscripten's
# loader fetch the .wasm by URL instead of reading the file.
find_program(SS_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SS_NODE};--no-experimental-fetch")

function(_ss_web_import target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${SS_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${SS_WEB_DEPS}/include/SDL2;${SS_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
_ss_web_import(SDL2::SDL2 libSDL2.a)
_ss_web_import(ss_web_freetype libfreetype.a)
_ss_web_import(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
_ss_web_import(SDL2_ttf::SDL2_ttf libSDL2_ttf.a ss_web_freetype SDL2::SDL2)
_ss_web_import(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
# What pkg-config gives a native build of the SDL backend.
add_library(PkgConfig::SS_SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SS_SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES
  "SDL2_mixer::SDL2_mixer;SDL2_ttf::SDL2_ttf;SDL2_image::SDL2_image;SDL2::SDL2")

# nlohmann's JSON is headers only: the system's copy, seen alone (not all of /usr/include).
set(_ss_json_include "${CMAKE_BINARY_DIR}/web-include")
file(COPY /usr/include/nlohmann DESTINATION "${_ss_json_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_ss_json_include}")

# GoogleTest from Debian's sources, built for the browser.
if(SS_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# Tests and tools that run under node read and write the real file system.
add_library(ss_web_node INTERFACE)
target_link_options(ss_web_node INTERFACE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The game for the page: starlight-salon.js, .wasm and .data (the asset folder, preloaded into
# /assets, where the game looks beside its base path). The page (tools/web/page) sets up
# `Module` before it loads the script.
function(ss_web_package target)
  target_link_libraries(${target} PRIVATE ss_web)
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${SS_ASSET_DIR}@/assets"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1 -sENVIRONMENT=web,node
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_ss_back_key")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${SS_ASSET_DIR}")
endfunction()

# The folder of static files any web host can serve: the page's files (tools/web/page) and the
# game's three, side by side.
function(ss_web_dist target)
  set(dist "${CMAKE_BINARY_DIR}/dist")
  set(out "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>")
  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/page/*")
  add_custom_target(web_dist ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dist}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${out}.js" "${out}.wasm" "${out}.data"
            ${page_files} "${dist}"
    DEPENDS ${target} ${page_files}
    COMMENT "The web build's files in ${dist}"
    VERBATIM)
endfunction()
