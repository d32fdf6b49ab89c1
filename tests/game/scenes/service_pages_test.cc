// The star pop-up, the level offers, the store links and the exit page, played through their
// buttons.
#include "game/scenes/service_pages.h"

#include <gtest/gtest.h>

#include "engine/net/net.h"
#include "engine/render/bitmap.h"
#include "game/native/rate_offers.h"
#include "game/record/game_constants_vantrel.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/game/scenes/pages_fixture.h"

namespace kelvora {
namespace {

using kel::sdk::NativeDevice;

class RatePopUpTest : public PagesTest {
 protected:
  void SetUp() override {
    Open([this](kel::Transform& canvas) { parts = BuildRatePopUp(canvas); });
    // Levels 2 and 4 are the listed ones throughout these tests. Both switches start on, so a test
    // that needs one off changes the document before its next showing.
    data->BaseData->RatePopUp = {.isEnabled = true, .levelNumbers = {2, 4}, .isNotNowButton = true};
  }
  void Show() {
    parts.root->SetActive(true);
    Frames(1);
  }
  // The index counts from 0 while selectedStars counts from 1: StarButton(2) is the third star and
  // gives 3.
  kel::Button& StarButton(int index) { return *parts.popUp->Stars[static_cast<std::size_t>(index)]->GetComponent<kel::Button>(); }
  // A star counts as lit when its first child is active, so each star needs a child at index 0.
  // The result keeps the order of the stars.
  std::vector<bool> Lit() {
    std::vector<bool> lit;
    for (auto& star : parts.popUp->Stars) lit.push_back(star->transform().GetChild(0).gameObject().ActiveSelf());
    return lit;
  }
  bool Shown(kel::Button* b) { return b->gameObject().ActiveSelf(); }

  RatePopUpParts parts;
};

TEST_F(RatePopUpTest, ThirdStarThenFifthLightsThemAndPicksTheAnswer) {
  Show();
  EXPECT_EQ(Lit(), std::vector<bool>(5, false));
  EXPECT_TRUE(Shown(parts.later));
  // Three stars stay below the limit of four, so the answer offered is the thank-you button and
  // not the store.
  Tap(StarButton(2));
  EXPECT_EQ(parts.popUp->selectedStars, 3);
  EXPECT_TRUE(Shown(parts.thankYou));
  EXPECT_FALSE(Shown(parts.rate));
  EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false, false}));
  // A second tap replaces the first choice: five stars reach the limit, and the two answer buttons
  // change places.
  Tap(StarButton(4));
  EXPECT_EQ(parts.popUp->selectedStars, 5);
  EXPECT_TRUE(Shown(parts.rate));
  EXPECT_FALSE(Shown(parts.thankYou));
  EXPECT_EQ(Lit(), std::vector<bool>(5, true));
}

TEST_F(RatePopUpTest, EachShowingStartsDarkAndAsksTheDocumentAboutTheLaterButton) {
  Show();
  Tap(StarButton(3));
  // Closing the pop-up first makes the next Show a real activation; setting an already active root
  // active would start no new showing.
  Tap(*parts.later);
  // Changed between two showings of the same pop-up, so the button can only disappear if the flag
  // is read at each showing and not once at building.
  data->BaseData->RatePopUp.isNotNowButton = false;
  Show();
  EXPECT_EQ(parts.popUp->selectedStars, 0);
  EXPECT_EQ(Lit(), std::vector<bool>(5, false));
  EXPECT_FALSE(Shown(parts.later));
}

TEST_F(RatePopUpTest, ThankYouMarksTheGameRatedWithoutTheStore) {
  Show();
  Tap(StarButton(2));
  Tap(*parts.thankYou);
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Record().isRated);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(NativeDevice::Get().toasts, std::vector<std::string>{"Thank You for Your Feedback"});
  EXPECT_EQ(ReachedPages(), std::vector<std::string>{"New_RatePop_Thankyou_Button_Clicked"});
  EXPECT_TRUE(Stack().pages.empty());
  // Level 4 is in the list and offers are enabled, so the refusal comes from isRated alone.
  EXPECT_FALSE(RateOfferedAt(4)) << "a rated game is never offered the rating again";
}

TEST_F(RatePopUpTest, FourStarsOrMoreGoToTheStorePage) {
  Show();
  // Index 3 is the fourth star, the lowest choice that leads to the store button.
  Tap(StarButton(3));
  Tap(*parts.rate);
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Record().isRated);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.vantrel.kelvora"});
  EXPECT_EQ(ReachedPages(), std::vector<std::string>{"New_RatePop_Rate_Button_Clicked"});
}

TEST_F(RatePopUpTest, LaterLeavesTheOfferForTheNextListedLevel) {
  auto* handler = kel::GameObject::Create("ResultPage")->AddComponent<RatePopHandler>();
  // The handler sits on an object of its own and reaches the pop-up only through this pointer, so
  // it is set before the first offer.
  handler->RatePopObj = parts.root;
  // Level 1 is outside the list {2, 4} and level 2 is in it.
  for (int level : {1, 2}) handler->ShowRatePopUp(level);
  ASSERT_TRUE(parts.root->ActiveSelf());
  Frames(1);
  Tap(*parts.later);
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_FALSE(Record().isRated);
  EXPECT_EQ(ReachedPages(), std::vector<std::string>{"New_RatePop_later_Button_Clicked"});
  handler->ShowRatePopUp(3);
  EXPECT_FALSE(parts.root->ActiveSelf());
  // The later button left isRated false, so the next listed level opens the pop-up again; level 3
  // just before it did not.
  handler->ShowRatePopUp(4);
  EXPECT_TRUE(parts.root->ActiveSelf());
}

TEST_F(RatePopUpTest, TheBackButtonAnswersLater) {
  Show();
  // A showing puts exactly one page on the stack. The back button acts through that stack, so the
  // entry has to be there before the call below.
  ASSERT_EQ(Stack().pages.size(), 1u);
  VantrelLibHandler_Vantrel::Instance->OnBackButton();
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Stack().pages.empty());
  EXPECT_FALSE(Record().isRated);
  EXPECT_FALSE(NativeDevice::Get().alert) << "the back button closed the pop-up, not the game";
}

TEST_F(RatePopUpTest, LevelOffersFollowTheDocument) {
  const struct {
    const char* name;
    bool enabled, rated, document;
    int level;
    bool rate, share;
  } cases[] = {
      {"listed for both", true, false, true, 2, true, true},
      {"not listed", true, false, true, 3, false, false},
      {"rate offers off", false, false, true, 2, false, true},
      {"already rated", true, true, true, 4, false, false},
      {"no document", true, false, false, 2, false, false},
  };
  for (const auto& c : cases) {
    // A case without a document destroys BaseData, so it is created again here before the next
    // lines write into it.
    if (!data->BaseData) data->BaseData = std::make_unique<BaseData>();
    data->BaseData->RatePopUp = {.isEnabled = c.enabled, .levelNumbers = {2, 4}};
    // The two lists differ so that each offer can be told apart: level 2 is in both, 3 in neither,
    // and 4 only in the rating list. In the "already rated" case the rating is therefore stopped
    // by the record and the share by its list. "rate offers off" still shares, because isEnabled
    // belongs to the rating alone.
    data->BaseData->SharePopUp = {.levelNumbers = {2, 5}, .message = "Share Kelvora!"};
    Record().isRated = c.rated;
    // Dropped only after the lists are written, since those assignments need the object.
    if (!c.document) data->BaseData.reset();
    NativeDevice::Get().Reset({});
    hub->ShowRatePopUp(c.level);
    EXPECT_EQ(NativeDevice::Get().alert && NativeDevice::Get().alert->message == "Please Rate this game", c.rate) << c.name;
    // Clears the alert left by the rating offer, so the share check sees only what its own call
    // raised.
    NativeDevice::Get().Reset({});
    hub->ShowSharePopUp(c.level);
    EXPECT_EQ(NativeDevice::Get().alert && NativeDevice::Get().alert->message == "Share Kelvora!", c.share) << c.name;
  }
}

// A package name opens that game's page, and a publisher's name opens a search for the publisher.
// The value goes into the URL as it is, with the space in "Vantrel Studio" kept.
TEST_F(RatePopUpTest, MoreGamesOpensAGamesPageOrThePublishersList) {
  const struct {
    const char* value;
    const char* url;
  } cases[] = {{"com.example.game", "market://details?id=com.example.game"},
               {"Vantrel Studio", "market://search?q=pub:Vantrel Studio"}};
  for (const auto& c : cases) {
    // The opened list grows with each call; emptied here, it must hold exactly one URL after the
    // tap.
    opened.clear();
    data->CommonData->MoreGames = c.value;
    hub->MoreGames();
    EXPECT_EQ(opened, std::vector<std::string>{c.url}) << c.value;
  }
  opened.clear();
  // Without the document there is no value to open, and the call has to return without touching
  // the store.
  data->CommonData.reset();
  hub->MoreGames();
  EXPECT_TRUE(opened.empty());
}

class ExitPageTest : public PagesTest {
 protected:
  void SetUp() override {
    Open([this](kel::Transform& canvas) { parts = BuildExitPage(canvas); });
    data->BaseData->ExitGame.gamePackage = "com.vantrel.offroadrally";
  }
  void Show() {
    parts.root->SetActive(true);
    Frames(1);
  }
  ExitPageParts parts;
};

TEST_F(ExitPageTest, StayClosesThePageLeavesTheBackStackAndGivesTheIconBack) {
  // One promoted game in the cache, its icon on disk; the icon is away while the page is open.
  kel::Bitmap(16, 16, {0.9f, 0.5f, 0.1f, 1}).Save(dir / "AD0_I.png");
  Record().miniMoregames.Add("com.example.other");
  // Hidden by hand, so finding it active later shows that leaving the page brought it back.
  iconFrame->SetActive(false);
  Show();
  ASSERT_EQ(Stack().pages.size(), 1u);
  Tap(*parts.stay);
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Stack().pages.empty());
  // The icon returns some frames after the tap, so the loop runs until it is active or 600 frames
  // have passed.
  for (int i = 0; i < 600 && !iconFrame->ActiveSelf(); ++i) {
    Frames(1);
    // Frames can run much faster than a transfer finishes. Waiting while one is in flight keeps
    // the 600 rounds from being used up before the answer arrives.
    if (kel::NetworkTransfersInFlight() > 0) kel::WaitForNetworkActivity(0.05);
  }
  EXPECT_TRUE(iconFrame->ActiveSelf()) << "the more-games icon is shown again";
  Show();
  VantrelLibHandler_Vantrel::Instance->OnBackButton();  // the back button stays too
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Stack().pages.empty());
}

TEST_F(ExitPageTest, ThePosterOpensThePromotedGame) {
  Show();
  Tap(*parts.poster);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.vantrel.offroadrally"});
}

TEST_F(ExitPageTest, QuitEndsTheGameWithTheRecordSaved) {
  Show();
  // Changed in memory only. Finding the value in the stored text after the tap shows that quitting
  // wrote the record out.
  Record().isRated = true;
  Tap(*parts.quit);
  Frames(1);
  EXPECT_TRUE(engine->QuitRequested());
  // A plain text search, so it depends on the record being written without a space after the
  // colon.
  EXPECT_NE(GameDataHandler::Instance->getLocalGameData(GameConstants_Vantrel::LocalGameDataPath).find("\"isRated\":true"),
            std::string::npos);
}

TEST_F(ExitPageTest, ThePageShowsTheDownloadedPictureUpright) {
  // Two rows, as a download gives them: red on top, blue below.
  hub->gameExitTexture = {.width = 1, .height = 2, .rgba = {255, 0, 0, 255, 0, 0, 255, 255}};
  Show();
  const auto& sprite = parts.page->exitTexture->sprite;
  ASSERT_TRUE(sprite);
  // The sprite covers the whole picture, 1 wide and 2 high, with its pivot at the lower left
  // corner.
  EXPECT_EQ(sprite->TextureRect(), (kel::Rect{0, 0, 1, 2}));
  EXPECT_EQ(sprite->Pivot(), (kel::Vector2{0, 0}));
  // Texture row 0 is the bottom one, while the download starts at the top, so the rows have to be
  // turned over. Row 0 comes from downloaded row 2 - 1 - 0 = 1, bytes 4 to 7, which are 0, 0, 255,
  // 255: blue with full alpha, or 0x0000FFFF.
  EXPECT_EQ(sprite->GetTexture()->PixelAt(0, 0), 0x0000FFFFu) << "the bottom row is blue";
}

}  // namespace
}  // namespace kelvora
