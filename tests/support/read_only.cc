// The effective user changes for the whole process (every thread); the saved user stays root,
// so the guard can change back.
#include "tests/support/read_only.h"

#include <unistd.h>

#include <cstdlib>

namespace kel::test {

namespace fs = std::filesystem;

WithoutWriteAccess::WithoutWriteAccess(fs::path folder) : folder_(std::move(folder)) {
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (auto& entry : fs::directory_iterator(folder_))
    fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
  wasRoot_ = geteuid() == 0;
  if (wasRoot_ && (setegid(65534) != 0 || seteuid(65534) != 0)) std::abort();
}

WithoutWriteAccess::~WithoutWriteAccess() {
  if (wasRoot_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace kel::test
