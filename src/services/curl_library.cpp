/*
 * Loads libcurl at run time and fills a table of function pointers from it, so that callers reach
 * it through the table instead of being linked to it. open() looks up each entry and hands over
 * the library handle only when none is missing; close() gives the handle back and empties the
 * table.
 */
#include "services/curl_library.hpp"

#include <dlfcn.h>

namespace services {
namespace {

// The symbol is cast to the type of the field it fills, so each field's declaration must match
// libcurl's own signature. Only the first absent name is kept for the error.
template <typename F>
bool find(void* library, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out && missing.empty()) missing = name;
  return out != nullptr;
}

}  // namespace

bool CurlLibrary::open(const char* file, CurlLibrary& f, std::string& error) {
  // RTLD_NOW binds the library's functions here, so an unresolved one fails in open() and not at a
  // later call.
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("cannot open ") + file + ": " + (why ? why : "not found");
    return false;
  }
  std::string missing;
  find(library, "curl_global_init", f.global_init, missing);
  find(library, "curl_global_cleanup", f.global_cleanup, missing);
  find(library, "curl_multi_init", f.multi_init, missing);
  find(library, "curl_multi_cleanup", f.multi_cleanup, missing);
  find(library, "curl_multi_add_handle", f.multi_add_handle, missing);
  find(library, "curl_multi_remove_handle", f.multi_remove_handle, missing);
  find(library, "curl_multi_perform", f.multi_perform, missing);
  find(library, "curl_multi_info_read", f.multi_info_read, missing);
  find(library, "curl_multi_timeout", f.multi_timeout, missing);
  find(library, "curl_easy_init", f.easy_init, missing);
  find(library, "curl_easy_cleanup", f.easy_cleanup, missing);
  find(library, "curl_easy_setopt", f.easy_setopt, missing);
  find(library, "curl_easy_getinfo", f.easy_getinfo, missing);
  find(library, "curl_easy_strerror", f.easy_strerror, missing);
  find(library, "curl_url", f.url, missing);
  find(library, "curl_url_cleanup", f.url_cleanup, missing);
  find(library, "curl_url_get", f.url_get, missing);
  find(library, "curl_url_set", f.url_set, missing);
  find(library, "curl_free", f.free, missing);
  if (!missing.empty()) {
    error = std::string(file) + " lacks " + missing;
    dlclose(library);
    return false;
  }
  // Set last, so that after a failed open() a fresh table still has a null handle and close()
  // unloads nothing.
  f.handle = library;
  return true;
}

void CurlLibrary::close(CurlLibrary& library) {
#ifndef __SANITIZE_ADDRESS__
  if (library.handle) dlclose(library.handle);
#endif
  // Under the address sanitizer it stays mapped: its leak check at the exit, stopping the
  // threads to scan them, crashes on thread-local storage of a library that was unloaded.
  library = CurlLibrary{};
}

}  // namespace services
