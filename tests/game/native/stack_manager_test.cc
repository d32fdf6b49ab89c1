// The back stack: only the top page's action runs, by its kind, and the page's close removes it.
#include "game/native/stack_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {
namespace {

class StackManagerTest : public kel::test::EngineTest {
 protected:
  StackManagerTest() {
    LoadScene("Menu", [] { kel::GameObject::Create("UI")->AddComponent<StackManager>(); });
    Frames(1);
  }
  StackManager& Stack() { return *StackManager::Registered; }
  // A page that pushes its close action when it opens and pops when it closes.
  void OpenPage(const std::string& name) {
    Stack().Push({.MethodType = MethodType::NONPARAMETERIZED, .fun = [this, name] {
                    calls.push_back("close " + name);
                    Stack().RemoveLast();
                  }});
  }
  std::vector<std::string> calls;
};

TEST_F(StackManagerTest, BackRunsOnlyTheTopPageAndItsCloseRemovesIt) {
  OpenPage("language");
  OpenPage("rate");
  EXPECT_TRUE(Stack().RunTop());
  EXPECT_EQ(calls, std::vector<std::string>{"close rate"});
  ASSERT_EQ(Stack().pages.size(), 1u);
  EXPECT_TRUE(Stack().RunTop());
  EXPECT_TRUE(Stack().pages.empty());
  EXPECT_FALSE(Stack().RunTop());
  Stack().RemoveLast();  // closing with nothing stacked is harmless
  EXPECT_EQ(calls, (std::vector<std::string>{"close rate", "close language"}));
}

TEST_F(StackManagerTest, TheKindChoosesTheAction) {
  std::vector<std::string> seen;
  CallMethod entry{.parameter = "slider",
                   .fun = [&] { seen.push_back("fun"); },
                   .function = [&](const std::string& p) { seen.push_back("function " + p); },
                   .functionObject = [&](kel::GameObject* o) { seen.push_back("object " + o->Name()); }};
  for (MethodType kind : {MethodType::PARAMETERIZED, MethodType::NONPARAMETERIZED, MethodType::OBJECTPARAM}) {
    entry.MethodType = kind;
    Stack().Push(entry);
    Stack().RunTop();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"function slider", "fun", "object BTN_BACK"}));
  EXPECT_EQ(Stack().pages.size(), 3u);  // the back button never pops by itself
  EXPECT_EQ(CallMethod{}.MethodType, MethodType::NONPARAMETERIZED);
}

TEST_F(StackManagerTest, TheBackMarkerGoesAtTheEndOfTheFrame) {
  kel::Ref<kel::GameObject> marker;
  Stack().Push({.MethodType = MethodType::OBJECTPARAM, .functionObject = [&](kel::GameObject* o) { marker = o; }});
  Stack().RunTop();
  EXPECT_TRUE(marker);
  Frames(1);
  EXPECT_FALSE(marker);
}

}  // namespace
}  // namespace kelvora
