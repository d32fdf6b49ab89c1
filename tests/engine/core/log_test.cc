// The log's file sink on a disk that refuses writes: the game never sees an exception, the
// failure is told once on stderr, and the file comes back once it can be written again.
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int CountOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Sends stderr to a file while it lives.
class StderrToFile {
 public:
  explicit StderrToFile(const fs::path& path) {
    fflush(stderr);
    saved_ = dup(2);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrToFile() {
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_;
};

class LogFileTest : public ::testing::Test {
 protected:
  ~LogFileTest() override {
    Log::OpenFile({});
    Log::SetStderr(false);
  }
  test::TempDir dir;
};

TEST_F(LogFileTest, FullDiskNeitherThrowsNorStopsTheLinesAndIsToldOnce) {
  const fs::path err = dir / "stderr.txt";
  LogCapture capture;
  {
    StderrToFile redirect(err);
    Log::SetStderr(true);
    Log::OpenFile("/dev/full");  // every write: "No space left on device"
    for (int i = 0; i < 1000; ++i) EXPECT_NO_THROW(Log::Error("GAME: line " + std::to_string(i)));
    Log::SetStderr(false);
  }
  EXPECT_TRUE(capture.Contains("GAME: line 999"));  // listeners still get every line
  const std::string told = ReadAll(err);
  EXPECT_EQ(CountOf(told, "LOG: Cannot write log file /dev/full"), 1) << told;
  EXPECT_EQ(CountOf(told, "GAME: line 999"), 1);  // stderr keeps the lines
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsTriedAgainLater) {
  const fs::path blocker = dir / "logs";
  std::ofstream(blocker) << "a file where the log folder should be";
  Log::OpenFile(blocker / "kelvora.log");
  EXPECT_NO_THROW(Log::Info("GAME: before"));
  fs::remove(blocker);
  fs::create_directories(blocker);
  for (int i = 0; i < 600; ++i) Log::Info("GAME: after " + std::to_string(i));
  const std::string written = ReadAll(blocker / "kelvora.log");
  EXPECT_NE(written.find("GAME: after 599"), std::string::npos);
  EXPECT_EQ(written.find("GAME: before"), std::string::npos);
}

}  // namespace
}  // namespace kel
