// fork, then setuid when root: the parent's files stay as they were.
#include "tests/support/read_only.h"

#include <sys/wait.h>
#include <unistd.h>

namespace kel::test {

int InReadOnlyFolder(const std::filesystem::path& folder, const std::function<int()>& body) {
  namespace fs = std::filesystem;
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (auto& entry : fs::directory_iterator(folder))
    fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

}  // namespace kel::test
