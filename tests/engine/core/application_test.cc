// The default data folder without HOME or XDG variables: the account's home from the password
// database, and no folder at all (never a temporary one) when the account has none.
#include "engine/app/application.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kel {
namespace {

// Unsets a variable while it lives.
class Unset {
 public:
  explicit Unset(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~Unset() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(ApplicationFolders, WithoutHomeOrXdgTheAccountsHomeIsUsed) {
  const passwd* entry = getpwuid(getuid());
  if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') GTEST_SKIP() << "this account has no home folder";
  const std::string home = entry->pw_dir;
  Unset noHome("HOME"), noData("XDG_DATA_HOME");
  EXPECT_EQ(Application::HomeFolder(), home);
  EXPECT_EQ(Application::DefaultPersistentDataPath("Kelvora"), std::filesystem::path(home) / ".local/share/Kelvora");
  setenv("HOME", "relative/path", 1);  // not a folder one can rely on
  EXPECT_EQ(Application::HomeFolder(), home);
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(Application::DefaultPersistentDataPath("Kelvora"), "/srv/data/Kelvora");
  unsetenv("XDG_DATA_HOME");
}

TEST(ApplicationFolders, AnAccountWithoutAHomeGetsNoFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become an account without a password entry";
  pid_t child = fork();
  if (child == 0) {
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    if (setuid(54321) != 0 || getpwuid(54321)) _exit(3);  // no such account on this machine
    _exit(Application::DefaultPersistentDataPath("Kelvora").empty() && Application::HomeFolder().empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "uid 54321 exists here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kel
