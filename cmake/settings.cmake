# The game's build-time settings: the advertising key and the pages it links to. Each is a cache
# variable, checked here, and reaches the code as a constant of the generated header
# game_settings.hpp (target ss_settings, namespace settings).
#
#   cmake -S . -B build -DSS_AD_APP_KEY=0123abcd -DSS_PRIVACY_POLICY_URL=https://...

set(SS_AD_APP_KEY "5eb1c0de" CACHE STRING
  "Advertising app key: exactly 8 lowercase hexadecimal characters")
set(SS_PUBLISHER_PAGE_URL "https://play.store.example/store/apps/developer?id=Glowberry+Games"
  CACHE STRING "The publisher's developer page on the app store")
set(SS_APP_STORE_PAGE_URL
  "https://play.store.example/store/apps/details?id=com.glowberry.starlightsalon"
  CACHE STRING "This game's details page on the app store")
set(SS_PRIVACY_POLICY_URL "https://www.glowberrygames.example/privacy" CACHE STRING
  "The privacy policy page")
set(SS_EXIT_PROMO_CONTENT_URL "https://www.glowberrygames.example/promo/exit.png" CACHE STRING
  "Image shown by the exit screen's promotion")
set(SS_EXIT_PROMO_GAME_URL1
  "https://play.store.example/store/apps/details?id=com.glowberry.cupcakebakery"
  CACHE STRING "Details page of the exit screen's first promoted game")
set(SS_EXIT_PROMO_GAME_URL2
  "https://play.store.example/store/apps/details?id=com.glowberry.nailstudio"
  CACHE STRING "Details page of the exit screen's second promoted game")
set(SS_EXIT_PROMO_GAME_URL3
  "https://play.store.example/store/apps/details?id=com.glowberry.petsalon"
  CACHE STRING "Details page of the exit screen's third promoted game")
set(SS_EXIT_PROMO_GAME_URL4
  "https://play.store.example/store/apps/details?id=com.glowberry.bridalboutique"
  CACHE STRING "Details page of the exit screen's fourth promoted game")
set(SS_FINALE_PROMO_CONTENT_URL "https://www.glowberrygames.example/promo/finale.png" CACHE STRING
  "Image shown by the finale's promotion")

# CMake regular expressions have no {n} repeats.
set(_ss_hex "[0-9a-f]")
if(NOT SS_AD_APP_KEY MATCHES "^${_ss_hex}${_ss_hex}${_ss_hex}${_ss_hex}${_ss_hex}${_ss_hex}${_ss_hex}${_ss_hex}$")
  message(FATAL_ERROR
    "SS_AD_APP_KEY is \"${SS_AD_APP_KEY}\": it must be exactly 8 lowercase hexadecimal "
    "characters (0-9, a-f), for example 0123abcd.")
endif()

# Printable ASCII without space, quotes or backslash: safe inside a C++ string literal.
set(_ss_url_chars "[]!#-&(-[^-~]")
# host[:port], then the path and query of a page kind. The id is a package id (details) or a
# developer id (developer) and must be the value of the query key "id".
set(_ss_authority "[A-Za-z0-9.-]+(:[0-9]+)?")
set(_ss_package_id "[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+")
set(_ss_developer_id "[A-Za-z0-9._~+%-]+")
set(_ss_details_page
  "^https://${_ss_authority}/store/apps/details\\?([^#]*&)?id=${_ss_package_id}(&[^#]*)?$")
set(_ss_developer_page
  "^https://${_ss_authority}/store/apps/developer\\?([^#]*&)?id=${_ss_developer_id}(&[^#]*)?$")

function(_ss_check_url variable kind)
  set(value "${${variable}}")
  if(NOT value MATCHES "^${_ss_url_chars}+$")
    message(FATAL_ERROR
      "${variable} is \"${value}\": a URL may hold only printable ASCII characters, without "
      "spaces, quotes (\" or ') or backslashes.")
  endif()
  if(NOT value MATCHES "^https://${_ss_authority}(/|$)")
    message(FATAL_ERROR
      "${variable} is \"${value}\": it must be an https:// URL with a host name.")
  endif()
  if(kind STREQUAL "details" AND NOT value MATCHES "${_ss_details_page}")
    message(FATAL_ERROR
      "${variable} is \"${value}\": it must be an app store details page, "
      "https://<store host>/store/apps/details?id=<package id> (a package id such as "
      "com.example.game).")
  endif()
  if(kind STREQUAL "developer" AND NOT value MATCHES "${_ss_developer_page}")
    message(FATAL_ERROR
      "${variable} is \"${value}\": it must be an app store developer page, "
      "https://<store host>/store/apps/developer?id=<developer id>.")
  endif()
endfunction()

_ss_check_url(SS_PUBLISHER_PAGE_URL developer)
_ss_check_url(SS_APP_STORE_PAGE_URL details)
_ss_check_url(SS_PRIVACY_POLICY_URL page)
_ss_check_url(SS_EXIT_PROMO_CONTENT_URL page)
foreach(_ss_i 1 2 3 4)
  _ss_check_url(SS_EXIT_PROMO_GAME_URL${_ss_i} details)
endforeach()
_ss_check_url(SS_FINALE_PROMO_CONTENT_URL page)

# The checks above leave only characters that need no escaping in a C++ string literal except
# '?', escaped so that no two of them can ever read as a trigraph.
function(_ss_literal out variable)
  string(REPLACE "?" "\\?" escaped "${${variable}}")
  set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

foreach(_ss_var SS_AD_APP_KEY SS_PUBLISHER_PAGE_URL SS_APP_STORE_PAGE_URL SS_PRIVACY_POLICY_URL
                SS_EXIT_PROMO_CONTENT_URL SS_EXIT_PROMO_GAME_URL1 SS_EXIT_PROMO_GAME_URL2
                SS_EXIT_PROMO_GAME_URL3 SS_EXIT_PROMO_GAME_URL4 SS_FINALE_PROMO_CONTENT_URL)
  _ss_literal(_SS_LIT_${_ss_var} ${_ss_var})
endforeach()

file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/game_settings.hpp" @ONLY CONTENT [=[
// Generated by cmake/settings.cmake from the SS_* cache variables; do not edit.
#pragma once

#include <string_view>

namespace settings {

inline constexpr std::string_view adAppKey = @_SS_LIT_SS_AD_APP_KEY@;
inline constexpr std::string_view publisherPageUrl = @_SS_LIT_SS_PUBLISHER_PAGE_URL@;
inline constexpr std::string_view appStorePageUrl = @_SS_LIT_SS_APP_STORE_PAGE_URL@;
inline constexpr std::string_view privacyPolicyUrl = @_SS_LIT_SS_PRIVACY_POLICY_URL@;
inline constexpr std::string_view exitPromoContentUrl = @_SS_LIT_SS_EXIT_PROMO_CONTENT_URL@;
inline constexpr std::string_view exitPromoGameUrl1 = @_SS_LIT_SS_EXIT_PROMO_GAME_URL1@;
inline constexpr std::string_view exitPromoGameUrl2 = @_SS_LIT_SS_EXIT_PROMO_GAME_URL2@;
inline constexpr std::string_view exitPromoGameUrl3 = @_SS_LIT_SS_EXIT_PROMO_GAME_URL3@;
inline constexpr std::string_view exitPromoGameUrl4 = @_SS_LIT_SS_EXIT_PROMO_GAME_URL4@;
inline constexpr std::string_view finalePromoContentUrl = @_SS_LIT_SS_FINALE_PROMO_CONTENT_URL@;

}  // namespace settings
]=])

add_library(ss_settings INTERFACE)
target_include_directories(ss_settings INTERFACE "${CMAKE_BINARY_DIR}/generated")
