#pragma once

#include <curl/curl.h>

#include <string>

namespace services {

// libcurl, opened when a fetch starts rather than with the program: it and the TLS, Kerberos,
// LDAP and SSH libraries it brings hold about 5.5 MB from the moment they are mapped, which a
// run that fetches nothing (or has not fetched yet: the intro) never needs, and closed again
// once no fetch has been under way for a while (CurlFetcher). Its functions, as the program
// would call them linked.
struct CurlLibrary {
  // libcurl's file name on Linux (its soname, the one a program linked with -lcurl asks for).
  static constexpr const char* kFile = "libcurl.so.4";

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

  void* handle = nullptr;  // dlopen's, while open

  // Opens the library of that file name (kept open when it has every function): false, with
  // why in `error`, otherwise.
  static bool open(const char* file, CurlLibrary& out, std::string& error);
  // Lets go of what open() opened (the system unmaps it once nobody else holds it). No
  // handle, callback or thread of libcurl's may be left when it is called.
  static void close(CurlLibrary& library);
};

}  // namespace services
