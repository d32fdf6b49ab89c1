// Opening libcurl by the soname of the library the build found (KEL_CURL_SONAME).
#include "engine/net/curl_library.h"

namespace kel {

std::unique_ptr<Curl> Curl::Load(std::string* error) {
  auto curl = std::make_unique<Curl>();
  curl->library = std::make_unique<SharedLibrary>(KEL_CURL_SONAME);
  if (!curl->library->IsOpen()) {
    if (error) *error = "the network library cannot be loaded: " + curl->library->Error();
    return nullptr;
  }
  bool found = true;
#define KEL_CURL_LOOKUP(name) found = found && curl->library->Resolve(curl->name, #name);
  KEL_CURL_FUNCTIONS(KEL_CURL_LOOKUP)
#undef KEL_CURL_LOOKUP
  if (!found) {
    if (error) *error = "the network library is incomplete: " + curl->library->Error();
    return nullptr;
  }
  return curl;
}

}  // namespace kel
