// SharedLibrary: a system library opened at run time, for the heavy outside libraries a run
// may never need (the video codecs, the HTTP client). Linking them would map them, and all
// they pull in, into every run; opened on first use they cost only the runs that use them.
//
//   SharedLibrary lib("libz.so.1");
//   auto* crc = lib.Symbol<decltype(&::crc32)>("crc32");
//
// A library once opened stays mapped until the process ends (closing it would unload code
// that its own threads and exit handlers still run), so a handle may be dropped at any time.
#pragma once

#include <string>

namespace kel {

class SharedLibrary {
 public:
  /// Opens the library by its file name (its soname, e.g. "libcurl.so.4"), resolving all its
  /// symbols now. When it cannot, IsOpen is false and Error says why.
  explicit SharedLibrary(const std::string& soname);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  /// Why the library or the latest symbol could not be had; empty when all went well.
  const std::string& Error() const { return error_; }

  /// The address of `name` as a function pointer of type `F`; null (and Error set) when the
  /// library is not open or has no such symbol.
  template <class F>
  F Symbol(const char* name) {
    return reinterpret_cast<F>(Address(name));
  }
  /// Sets `slot` to the function `name` (see Symbol); false when there is none.
  template <class F>
  bool Resolve(F& slot, const char* name) {
    slot = Symbol<F>(name);
    return slot != nullptr;
  }

 private:
  void* Address(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kel
