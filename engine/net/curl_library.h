// The libcurl functions the network worker calls, looked up in the library at run time, so a
// run that never goes online does not map libcurl and the TLS, compression and name libraries
// it pulls in. Private to engine/net.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/core/shared_library.h"

namespace kel {

#define KEL_CURL_FUNCTIONS(X)                                                                        \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_cleanup) \
  X(curl_easy_strerror) X(curl_multi_init) X(curl_multi_add_handle) X(curl_multi_remove_handle)      \
  X(curl_multi_perform) X(curl_multi_info_read) X(curl_multi_poll) X(curl_multi_wakeup)              \
  X(curl_multi_cleanup)

/// libcurl and the functions of KEL_CURL_FUNCTIONS, each a member of its name.
struct Curl {
#define KEL_CURL_POINTER(name) decltype(&::name) name = nullptr;
  KEL_CURL_FUNCTIONS(KEL_CURL_POINTER)
#undef KEL_CURL_POINTER

  /// Opens libcurl (the soname the game was built against) and looks every function up; null,
  /// with `error` set, when it cannot.
  static std::unique_ptr<Curl> Load(std::string* error);

 private:
  std::unique_ptr<SharedLibrary> library;
};

}  // namespace kel
