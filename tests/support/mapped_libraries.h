// Whether a shared library is mapped into the test process, for the libraries the engine opens
// only on first use.
#pragma once

#include <string_view>

namespace kel::test {

/// True when a file whose name starts with `prefix` (e.g. "libcurl.so") is mapped into this
/// process (read from /proc/self/maps).
bool LibraryMapped(std::string_view prefix);

}  // namespace kel::test
