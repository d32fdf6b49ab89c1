// The desktop store takes "market:" addresses from OpenURL, keeps the visits, and shows the
// page until its close button is pressed.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/ui/event_system.h"
#include "sdk/store/local_store.h"
#include "tests/support/engine_fixture.h"

namespace kel::sdk {
namespace {

// Covers the desktop store in two stages: reading a "market:" address, and showing the page it
// names. The first test calls the parser alone and needs no engine. The second installs the scheme
// handler, so that an address given to Application::OpenURL reaches the store, which records the
// visit and marks the page as shown. The screen follows that state frame by frame, and its close
// button clears it.
TEST(LocalStoreTest, ReadsGamePagesAndPublisherLists) {
  struct Case {
    const char* url;
    // Empty for an address that must be refused, such as a details link without an id; the name is
    // then not compared.
    std::optional<StorePage::Kind> kind;
    const char* name;
  } cases[] = {
      {"market://details?id=com.vantrel.kelvora", StorePage::Kind::Game, "com.vantrel.kelvora"},
      {"market://search?q=pub:Vantrel Games", StorePage::Kind::Publisher, "Vantrel Games"},
      {"market://details?id=", std::nullopt, ""},
      {"https://example.test/", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto page = LocalStore::Parse(c.url);
    // Stops the test on a mismatch, so the kind below is read only when both sides have one.
    ASSERT_EQ(page.has_value(), c.kind.has_value()) << c.url;
    if (page) {
      EXPECT_EQ(page->kind, *c.kind);
      EXPECT_EQ(page->name, c.name);
    }
  }
}

class StoreScreenTest : public test::EngineTest {
 protected:
  void SetUp() override {
    events = &engine->AddSystem(std::make_unique<EventSystem>());
    screen = &engine->AddSystem(std::make_unique<StoreScreen>());
    // Has to be installed before the first OpenURL, since it is what leads "market:" addresses to
    // the store.
    LocalStore::InstallSchemeHandler();
    LoadScene("Game");
  }
  EventSystem* events = nullptr;
  StoreScreen* screen = nullptr;
};

TEST_F(StoreScreenTest, OpenUrlShowsThePageUntilClosed) {
  Frames(1);
  Application::OpenURL("market://details?id=com.example.other");
  Frames(1);
  ASSERT_EQ(LocalStore::Get().visits.size(), 1u);
  EXPECT_EQ(LocalStore::Get().visits[0].name, "com.example.other");
  // Checked first because the lines below go through this pointer.
  ASSERT_NE(screen->closeButton, nullptr);
  EXPECT_TRUE(screen->closeButton->gameObject().ActiveInHierarchy());
  events->Click(screen->closeButton->gameObject());
  Frames(1);
  EXPECT_FALSE(LocalStore::Get().shown);
  EXPECT_FALSE(screen->closeButton->gameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace kel::sdk
