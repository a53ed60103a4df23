#pragma once

#include <curl/curl.h>

#include <string>

namespace services {

// libcurl, opened when the first fetch starts rather than with the program: it and the TLS,
// Kerberos, LDAP and SSH libraries it brings hold about 5.5 MB from the moment they are
// mapped, which a run that fetches nothing (or has not fetched yet: the intro, the title)
// never needs. Its functions, as the program would call them linked.
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  void (*global_cleanup)();
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int* running);
  CURLMsg* (*multi_info_read)(CURLM*, int* left);
  CURLMcode (*multi_timeout)(CURLM*, long* ms);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU*);
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
  void (*free)(void*);

  // The library, opened on the first call and kept for the rest of the process; null, with
  // why in `error`, when it cannot be opened or lacks a function.
  static const CurlLibrary* get(std::string& error);
  // Opens the library of that file name (kept open when it has every function): false, with
  // why in `error`, otherwise.
  static bool open(const char* file, CurlLibrary& out, std::string& error);
};

}  // namespace services
