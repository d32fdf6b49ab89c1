// SharedLibrary on the dynamic loader (dlopen).
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace kel {

SharedLibrary::SharedLibrary(const std::string& soname) {
  // RTLD_NODELETE: the library stays mapped after the handle goes (see the header).
  handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "cannot open " + soname;
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}

void* SharedLibrary::Address(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) {
    const char* why = dlerror();
    error_ = why ? why : std::string("no symbol ") + name;
  }
  return address;
}

}  // namespace kel
