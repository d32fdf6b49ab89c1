// The main-thread dispatcher on the virtual clock.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game_object.h"
#include "game/services/main_thread.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {
namespace {

class MainThreadTest : public kel::test::EngineTest {};

TEST_F(MainThreadTest, WorkFromOtherThreadsRunsOnTheMainThreadInQueueOrderCallsFirst) {
  LoadScene("Dispatch");
  kel::GameObject::Create("PluginManager")->AddComponent<MainThread>();
  std::vector<std::string> journal;
  std::vector<std::thread::id> threads;
  auto note = [&](std::string what) {
    journal.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  };
  std::thread worker([&] {
    MainThread::Call([&] { note("f1"); });
    MainThread::Call([&](std::any a) { note("c" + std::to_string(std::any_cast<int>(a))); }, 1);
    MainThread::Call([&] {
      note("f2");
      MainThread::Call([&] { note("f3"); });  // queued by queued work: runs in the same pass
    });
    MainThread::Call([&](std::any a) { note(std::any_cast<std::string>(a)); }, std::string("c2"));
  });
  worker.join();

  Frames(1);  // the dispatcher starts and waits its first 0.01 s
  EXPECT_TRUE(journal.empty());
  Frames(1);  // 1/60 s later
  EXPECT_EQ(journal, (std::vector<std::string>{"c1", "c2", "f1", "f2", "f3"}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace kelvora
