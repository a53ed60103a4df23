# The layers of src/, bottom to top: each folder, and the folders its sources may include
# from. An include that points up (the runtime including the game, a family including the
# level) stops the configuration with the file and the include; so does a folder of sources
# that is not in the table. "settings" is the generated game_settings.hpp.
#
# Included by the top CMakeLists.txt (checked at every configuration), and run as a script by
# the test `layers_point_down`:  cmake -DSS_LAYERS_ROOT=<folder of src/> -P cmake/layers.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22)
endif()

set(SS_LAYERS
  "platform: platform"
  "platform/sdl: platform platform/sdl"
  "platform/web: platform platform/sdl platform/web"
  "services: platform services"
  "services/sdl: platform services services/sdl"
  "services/web: platform services services/web"
  "shell: platform services shell settings"
  "screens: platform services shell screens settings"
  "stages: platform stages"
  "stages/facecare: platform stages stages/facecare"
  "stages/cosmetics: platform stages stages/cosmetics"
  "stages/wardrobe: platform stages stages/wardrobe"
  "makeover: platform services shell stages stages/facecare stages/cosmetics stages/wardrobe makeover settings"
  "app: platform platform/sdl platform/web services services/sdl services/web shell screens stages stages/facecare stages/cosmetics stages/wardrobe makeover app settings"
)

# Sets `result` to the faults found under `root` (the folder that holds the layers), one per
# list entry; empty when every include points down.
function(ss_layer_faults root result)
  set(faults "")
  set(known "")
  foreach(entry IN LISTS SS_LAYERS)
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${entry}")
    set(folder "${CMAKE_MATCH_1}")
    set(allowedText "${CMAKE_MATCH_2}")
    string(REPLACE " " ";" allowed "${allowedText}")
    list(APPEND known "${folder}")
    file(GLOB sources "${root}/${folder}/*.cpp" "${root}/${folder}/*.hpp")
    foreach(file IN LISTS sources)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
        get_filename_component(from "${header}" DIRECTORY)
        if(from STREQUAL "" AND header STREQUAL "game_settings.hpp")
          set(from settings)
        endif()
        if(NOT from IN_LIST allowed)
          file(RELATIVE_PATH name "${root}" "${file}")
          list(APPEND faults "${name} includes \"${header}\", but ${folder}/ may include only from: ${allowedText}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(GLOB_RECURSE all RELATIVE "${root}" "${root}/*.cpp" "${root}/*.hpp")
  foreach(file IN LISTS all)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder IN_LIST known)
      list(APPEND faults "${file}: its folder ${folder}/ is not in the table of layers (cmake/layers.cmake)")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES faults)
  set(${result} "${faults}" PARENT_SCOPE)
endfunction()

function(ss_check_layers root)
  ss_layer_faults("${root}" faults)
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes that point up the layers:\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SS_LAYERS_ROOT)
  ss_check_layers("${SS_LAYERS_ROOT}")
endif()
