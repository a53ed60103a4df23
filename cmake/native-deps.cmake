# SDL2 and its libraries for a build on this machine: PkgConfig::SS_SDL2, for every folder that
# uses them. Debian's SDL2_image and SDL2_mixer link every codec they know (libtiff and libwebp;
# FluidSynth, FLAC, mpg123, Opus, modplug, JACK), all loaded at start: about 2.5 MB of the game's
# resident memory.
# tools/native-deps.sh builds the two as static libraries with only the game's formats; passed as
# SS_NATIVE_DEPS (./play and ./test do), they are linked in place of Debian's. SDL2 and SDL2_ttf
# are Debian's shared ones either way.
set(SS_NATIVE_DEPS "" CACHE PATH
  "SDL2_image and SDL2_mixer with only the game's formats (the folder tools/native-deps.sh prints)")
if(NOT SS_NATIVE_DEPS)
  message(STATUS "SDL2_image and SDL2_mixer: Debian's shared libraries, with every codec they "
    "load (about 2.5 MB more resident); for ones with only the game's formats, pass "
    "-DSS_NATIVE_DEPS=\"$(tools/native-deps.sh)\" (./play and ./test do)")
  pkg_check_modules(SS_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2 SDL2_image SDL2_ttf SDL2_mixer)
  return()
endif()

foreach(lib SDL2_image SDL2_mixer)
  if(NOT EXISTS "${SS_NATIVE_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "SS_NATIVE_DEPS (\"${SS_NATIVE_DEPS}\") has no lib/lib${lib}.a: pass the "
      "folder tools/native-deps.sh prints, or leave SS_NATIVE_DEPS empty for Debian's libraries.")
  endif()
endforeach()
message(STATUS "SDL2_image and SDL2_mixer: built with only the game's formats, from ${SS_NATIVE_DEPS}")
# SDL_image decodes PNG with libpng and JPEG with libjpeg, linked.
pkg_check_modules(SS_SDL2_BASE REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
pkg_check_modules(SS_IMAGE_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg)
add_library(ss_native_sdl2_image STATIC IMPORTED)
set_target_properties(ss_native_sdl2_image PROPERTIES
  IMPORTED_LOCATION "${SS_NATIVE_DEPS}/lib/libSDL2_image.a"
  INTERFACE_LINK_LIBRARIES "PkgConfig::SS_IMAGE_CODECS;PkgConfig::SS_SDL2_BASE")
add_library(ss_native_sdl2_mixer STATIC IMPORTED)
set_target_properties(ss_native_sdl2_mixer PROPERTIES
  IMPORTED_LOCATION "${SS_NATIVE_DEPS}/lib/libSDL2_mixer.a"
  INTERFACE_LINK_LIBRARIES "PkgConfig::SS_SDL2_BASE;m")
add_library(PkgConfig::SS_SDL2 INTERFACE IMPORTED GLOBAL)
# The two headers come from the same sources as Debian's, found before /usr/include/SDL2.
set_target_properties(PkgConfig::SS_SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${SS_NATIVE_DEPS}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "ss_native_sdl2_image;ss_native_sdl2_mixer;PkgConfig::SS_SDL2_BASE")
