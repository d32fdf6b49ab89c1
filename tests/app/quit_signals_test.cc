// Ctrl-C and SIGTERM end the game's executable as its window's close button does: the quit
// runs through the engine (the record is saved), the run report is written, the status is 0.
// Built twice: headless, and (KELVORA_QUIT_WINDOWED) with the game's window on the display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/loopback/loopback_server.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class QuitSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignalTest, TheGameQuitsThroughTheEngineAndReportsTheRun) {
#ifdef KELVORA_QUIT_WINDOWED
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const char* mode = "--max-fps=60";
#else
  const char* mode = "--headless";
#endif
  kel::test::TempDir dir;
  const auto data = dir / "data";
  const auto report = dir / "report.json";
  // Offline at once: nothing answers on the probe's port.
  const std::string probe =
      "InternetHandler.probeURL=http://127.0.0.1:" + std::to_string(kel::test::LoopbackServer::ClosedPort()) + "/probe";
  // A bound far beyond the test, so that the run goes on until the signal (an unbounded headless
  // run would play the autoplay and end by itself).
  std::vector<std::string> args = {KELVORA_BINARY, mode, "--frames", "1000000000", "--data-dir", data.string(), "--report",
                                   report.string(), "--set", probe};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The game's own output (its log lines, a sanitizer's report) goes to a file, shown when the
  // game does not end as it should.
  const auto output = dir / "output.txt";
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&quiet, 1, 2);
  // The windowed game's display and sound drivers keep a few allocations for the process (no
  // frame of ours on their stacks), so leak checking is off in that variant as in the drawing
  // tests; address errors are still caught, and the headless variant checks for leaks.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 13) != "ASAN_OPTIONS=") env.emplace_back(*e);
#ifdef KELVORA_QUIT_WINDOWED
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
#else
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
#endif
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, KELVORA_BINARY, &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  ASSERT_EQ(spawned, 0);

  // Wait (in real time) until start-up has reached the menu.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ReadAll(report).find("\"Menu\"") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(ReadAll(report).find("\"Menu\""), std::string::npos);
  // What the quit writes, removed so that it shows when it comes back.
  std::filesystem::remove(report);
  std::filesystem::remove(data / "GameData.dat");

  ASSERT_EQ(kill(pid, GetParam()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "; its output:\n"
                                 << ReadAll(output);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);
  EXPECT_TRUE(std::filesystem::exists(data / "GameData.dat"));  // saved by the application's quit
  EXPECT_NE(ReadAll(report).find("\"Menu\""), std::string::npos);
  EXPECT_NE(ReadAll(data / "kelvora.log").find("received; quitting"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

}  // namespace
