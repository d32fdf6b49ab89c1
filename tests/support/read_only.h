// A folder the test process cannot write while a guard lives.
#pragma once

#include <filesystem>

namespace kel::test {

/// While it lives, `folder` cannot be written by this process: the folder loses its write
/// permission (its files stay readable to all), and a root test run (root writes anywhere)
/// takes the "nobody" account as its effective user. Both come back when it goes. No other
/// process is involved, so threads the test already runs are unaffected.
class WithoutWriteAccess {
 public:
  explicit WithoutWriteAccess(std::filesystem::path folder);
  ~WithoutWriteAccess();
  WithoutWriteAccess(const WithoutWriteAccess&) = delete;
  WithoutWriteAccess& operator=(const WithoutWriteAccess&) = delete;

 private:
  std::filesystem::path folder_;
  bool wasRoot_ = false;
};

}  // namespace kel::test
