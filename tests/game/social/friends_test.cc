// The friends page: requests grouped by sender and payload, the list built from the social
// stand-in's files, selection one by one and all at once, and taking received gifts.
#include "game/social/facebook_friends_handler.h"

#include <gtest/gtest.h>

#include "engine/net/net.h"
#include "game/core/pref_keys.h"
#include "game/social/facebook_request_friends_handler.h"
#include "game/social/user_item.h"
#include "tests/game/social/social_fixture.h"
#include "tests/support/loopback/loopback_server.h"
#include "tests/support/pictures.h"

namespace kelvora {
namespace {

// The pointers below stay null until OpenPage has run, and LogIn and Items dereference them, so a
// test calls OpenPage first. The files a test needs are written before the login, which is when
// the page reads them.
class FriendsTest : public SocialTest {
 protected:
  // The page as its scene wires it, with a row template of a name, a check box and the two
  // buttons, all not interactable.
  void OpenPage() {
    Open([this] {
      auto* root = kel::GameObject::Create("FriendsPage");
      page = root->AddComponent<FacebookRequestFriendsHandler>();
      list = root->AddComponent<FacebookFriendsHandler>();
      loginButton = kel::GameObject::Create("LoginButton");
      requestButton = kel::GameObject::Create("RequestButton");
      // Starts hidden so that a test can see the login swap it with the login button.
      requestButton->SetActive(false);
      page->m_FacebookLoginButton = loginButton;
      page->m_FacebookRequestButton = requestButton;
      selectAll = kel::GameObject::Create("SelectAll")->AddComponent<kel::Toggle>();
      // Set without notifying, so that building the page does not count as a selection.
      selectAll->SetIsOnWithoutNotify(false);
      selectAll->SetInteractable(false);
      page->SelectAll = selectAll;
      ask = kel::GameObject::Create("AskSelected")->AddComponent<kel::Button>();
      ask->SetInteractable(false);
      page->AskSelectedButton = ask;
      list->Content = kel::GameObject::Create("Content");

      auto* row = kel::GameObject::Create("Item");
      auto* item = row->AddComponent<UserItem>();
      // The parts become children of the row, so they belong to the template instead of standing
      // alone in the scene.
      auto part = [row](const char* name) {
        auto* go = kel::GameObject::Create(name);
        go->transform().SetParent(&row->transform());
        return go;
      };
      item->Name = part("Name")->AddComponent<kel::Text>();
      kel::Toggle* box = part("CheckBox")->AddComponent<kel::Toggle>();
      box->SetIsOnWithoutNotify(false);
      item->checkBox = box;
      item->SendButton = part("Send")->AddComponent<kel::Button>();
      item->ReceiveButton = part("Receive")->AddComponent<kel::Button>();
      // Both buttons start off, so one that is on in a finished row was turned on by the page
      // because of that friend's requests.
      item->SendButton->SetInteractable(false);
      item->ReceiveButton->SetInteractable(false);
      // The template is inactive and is not placed under Content, so Items never counts it as a
      // friend.
      row->SetActive(false);
      list->ItemTemplate = row;
    });
  }
  // Reads the rows afresh from Content in child order, so index i is the i-th friend shown. Call
  // it again once the list has been rebuilt, since pointers from an earlier call may belong to
  // rows that are gone.
  std::vector<UserItem*> Items() {
    std::vector<UserItem*> out;
    for (kel::Transform* row : list->Content->transform().Children()) out.push_back(row->gameObject().GetComponent<UserItem>());
    return out;
  }
  // Stores the social login type before pressing the button, then runs one frame, after which the
  // tests read the finished list.
  void LogIn() {
    store->SetInt(kKeyLoginAuthenticationType, 1);
    page->LoginButton();
    Frames(1);
  }

  FacebookRequestFriendsHandler* page = nullptr;
  FacebookFriendsHandler* list = nullptr;
  kel::GameObject* loginButton = nullptr;
  kel::GameObject* requestButton = nullptr;
  kel::Toggle* selectAll = nullptr;
  kel::Button* ask = nullptr;
};

std::vector<std::string> Ids(const std::vector<AppRequest>& requests) {
  std::vector<std::string> out;
  for (const AppRequest& r : requests) out.push_back(r.id);
  return out;
}

// The payload match is exact and case-sensitive. Of the requests from A, "ask" goes to asks and
// "give" to gives, while "Ask" lands in no group at all.
TEST_F(FriendsTest, RequestsAreGroupedBySenderAndExactPayload) {
  OpenPage();
  // "absent" is a request whose answer had no payload member: read as empty.
  page->AppRequests = ParseAppRequests(R"({"data": [
      {"id": "r1", "from": {"id": "A"}, "data": "ask"},
      {"id": "r2", "from": {"id": "A"}, "data": "Ask"},
      {"id": "r3", "from": {"id": "A"}, "data": "give"},
      {"id": "r4", "from": {"id": "B"}, "data": ""},
      {"id": "r5", "from": {"id": "B"}},
      {"id": "r6", "from": {"id": "B"}, "data": "gift"},
      {"id": "r7", "from": {"id": "C"}, "data": "GIVE"}]})");
  // All seven are parsed, including r5, which has no payload member. The requests are set by hand,
  // so the grouping runs without a login.
  ASSERT_EQ(page->AppRequests.data.size(), 7u);
  page->DivideAppRequestByFriend({});
  const auto& byFriend = page->AppRequestsByFriend;
  // Stops the test when a sender is missing, because at() below would throw.
  ASSERT_EQ(byFriend.size(), 3u);
  EXPECT_EQ(Ids(byFriend.at("A").asks), std::vector<std::string>{"r1"});
  EXPECT_EQ(Ids(byFriend.at("A").gives), std::vector<std::string>{"r3"});
  // The first "empty" is the group of requests without a payload, the second asks whether that
  // group has no entries.
  EXPECT_TRUE(byFriend.at("A").empty.empty());
  EXPECT_EQ(Ids(byFriend.at("B").empty), (std::vector<std::string>{"r4", "r5"}));
  EXPECT_TRUE(byFriend.at("B").asks.empty() && byFriend.at("B").gives.empty());
  // A sender whose only request has an unknown payload still gets an (empty) entry.
  EXPECT_TRUE(byFriend.at("C").asks.empty() && byFriend.at("C").gives.empty() && byFriend.at("C").empty.empty());
}

TEST_F(FriendsTest, TheListIsBuiltInOrderFromTheFilesWithTheButtonsTheRequestsEarn) {
  WriteFile("friends.json", R"({"data": [{"name": "Ivo Brandt", "id": "11"}, {"name": "Lena Ross", "id": "22"},
                                          {"name": "Sam Okafor", "id": "33"}]})");
  // q1 carries the full set of members and q2 only the few the page needs; both must load.
  WriteFile("apprequests.json", R"({"data": [
      {"id": "q1", "from": {"name": "Ivo Brandt", "id": "11"}, "to": {"id": "me"}, "data": "ask",
       "application": {"id": "app", "name": "Kelvora", "category": "Games", "link": "https://kelvora.example"},
       "created_time": "2026-12-20T10:00:00+0000", "message": "Send me fuel!"},
      {"id": "q2", "from": {"name": "Lena Ross", "id": "22"}, "data": "give"}]})");
  OpenPage();
  LogIn();
  EXPECT_FALSE(loginButton->ActiveSelf());
  EXPECT_TRUE(requestButton->ActiveSelf());
  std::vector<UserItem*> items = Items();
  ASSERT_EQ(items.size(), 3u);
  const char* names[] = {"Ivo Brandt", "Lena Ross", "Sam Okafor"};
  const char* ids[] = {"11", "22", "33"};
  // An "ask" from a friend turns on Send, a "give" turns on Receive. Ivo asked, Lena gave and Sam
  // sent nothing, so Sam's row keeps both buttons off.
  const bool send[] = {true, false, false}, receive[] = {false, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(items[i]->itemIndex, static_cast<int>(i));
    EXPECT_EQ(items[i]->Name->text, names[i]);
    EXPECT_EQ(items[i]->userID, ids[i]);
    EXPECT_EQ(items[i]->SendButton->Interactable(), send[i]);
    EXPECT_EQ(items[i]->ReceiveButton->Interactable(), receive[i]);
  }
  EXPECT_TRUE(selectAll->Interactable());
  EXPECT_TRUE(ask->Interactable());
  EXPECT_EQ(page->AppRequests.data[0].application.category, "Games");
}

TEST_F(FriendsTest, ADamagedFriendsFileGivesAnEmptyListAndLeavesThePageAsItWas) {
  // Four kinds of damage: text cut off midway, a name that is a number, a top level that is not an
  // object, and a "data" that is not a list.
  const char* damaged[] = {R"({"data": [{"name": "Ivo", "id": )", R"({"data": [{"name": 7, "id": "1"}]})", R"([1, 2])",
                           R"({"data": "everyone"})"};
  OpenPage();
  LogIn();
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    WriteFile("friends.json", text);
    // Fetches the friends again on the same page without a new login, so each damaged text is read
    // in turn.
    page->GetGameAuthenticatedAllFriends();
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(page->FacebookFriends.data.empty());
    EXPECT_FALSE(selectAll->Interactable());
    EXPECT_FALSE(ask->Interactable());
    ASSERT_FALSE(log.lines.empty());
    // rfind with position 0 can match only at the start, so this checks the prefix of the newest
    // line. The assertion before it keeps back() off an empty list.
    EXPECT_EQ(log.lines.back().text.rfind("SOCIAL: the friends answer", 0), 0u) << log.lines.back().text;
  }
}

TEST_F(FriendsTest, SelectAllThenOneOffLeavesTheOthersSelected) {
  WriteFile("friends.json", R"({"data": [{"name": "A", "id": "1"}, {"name": "B", "id": "2"}, {"name": "C", "id": "3"}]})");
  OpenPage();
  LogIn();
  // Nobody is selected yet, so asking only shows the toast.
  page->AskSelected();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Please Select At Least One Friend"});
  // SetIsOn notifies, unlike the call used when building the page, and that is what ticks every
  // row.
  selectAll->SetIsOn(true);
  EXPECT_EQ(page->selectedFriends, (std::vector<std::string>{"1", "2", "3"}));
  // Unticking B removes "2" alone; the other two stay selected and in order.
  Items()[1]->checkBox->SetIsOn(false);
  EXPECT_EQ(page->selectedFriends, (std::vector<std::string>{"1", "3"}));
  page->AskSelected();
  // Still the one toast from before: asking with two friends selected adds none.
  EXPECT_EQ(Toasts().size(), 1u);
  selectAll->SetIsOn(false);
  EXPECT_TRUE(page->selectedFriends.empty());
}

// Lena has sent two gifts and one ask. One press takes both gifts and turns the button off, so
// they cannot be taken again from this row.
TEST_F(FriendsTest, ReceivingTakesTheFriendsGiftsOnce) {
  WriteFile("friends.json", R"({"data": [{"name": "Lena", "id": "22"}]})");
  WriteFile("apprequests.json", R"({"data": [{"id": "g1", "from": {"id": "22"}, "data": "give"},
                                             {"id": "g2", "from": {"id": "22"}, "data": "give"},
                                             {"id": "a1", "from": {"id": "22"}, "data": "ask"}]})");
  OpenPage();
  LogIn();
  // at() throws on an empty list instead of reading past its end.
  UserItem* item = Items().at(0);
  ASSERT_TRUE(item->ReceiveButton->Interactable());
  item->Receive();
  EXPECT_FALSE(item->ReceiveButton->Interactable());
  // The taken gifts are recognised by their ids in error-level lines. The ask must not show up,
  // since receiving concerns gifts only.
  EXPECT_TRUE(log.Contains(kel::LogLevel::Error, "g1"));
  EXPECT_TRUE(log.Contains(kel::LogLevel::Error, "g2"));
  EXPECT_FALSE(log.Contains("a1"));
}

TEST_F(FriendsTest, AStoredSocialLoginLogsInAgainAtStart) {
  WriteFile("friends.json", R"({"data": [{"name": "A", "id": "1"}]})");
  // Must be stored before the page opens, because the page looks at it on starting. LogIn is not
  // called here: the one login request comes from the page itself.
  store->SetInt(kKeyLoginAuthenticationType, 1);
  OpenPage();
  EXPECT_EQ(Social().loginRequests, 1);
  EXPECT_EQ(Items().size(), 1u);
  EXPECT_TRUE(log.Contains(kel::LogLevel::Error, "Kelvora Driver"));  // the name, logged
}

TEST_F(FriendsTest, AProfilePictureIsShownWhole) {
  OpenPage();
  auto* holder = kel::GameObject::Create("Row");
  auto* item = holder->AddComponent<UserItem>();
  item->ProfilePicture = kel::GameObject::Create("Picture")->AddComponent<kel::Image>();
  // Hands the texture straight to the callback, with no download. The sprite must cover all 40 ×
  // 30 pixels and share the texture the item keeps.
  item->MyPictureCallback(std::make_shared<kel::Texture>(40, 30));
  ASSERT_TRUE(item->ProfilePicture->sprite);
  EXPECT_EQ(item->ProfilePicture->sprite->GetTexture(), item->PlayerProfilePic);
  EXPECT_FLOAT_EQ(item->ProfilePicture->sprite->TextureRect().width, 40);
  EXPECT_FLOAT_EQ(item->ProfilePicture->sprite->TextureRect().height, 30);
}

// A picture fetched from the network: red on top, blue below, as the sender drew it.
TEST_F(FriendsTest, ADownloadedPictureIsShownTheRightWayUpAndAFailedOneChangesNothing) {
  kel::test::LoopbackServer server;
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // 1 × 2, top row first
  const auto png = kel::test::PngBytes(1, 2, rgba);
  server.Serve("/me.png", std::string(png.begin(), png.end()), 200, "image/png");
  server.Serve("/gone.png", "missing", 404);
  OpenPage();
  auto* item = kel::GameObject::Create("Row")->AddComponent<UserItem>();
  item->ProfilePicture = kel::GameObject::Create("Picture")->AddComponent<kel::Image>();
  // Runs at most 600 rounds of a frame and a wait of up to 1/60 s, about ten seconds of waiting.
  // It returns silently when the condition never holds, so the checks after each call decide the
  // outcome.
  auto runUntil = [this](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      Frames(1);
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
  };

  // The failing download goes first, while texture and sprite are still null, so any change it
  // made would show.
  item->StartCoroutine(item->DownloadPicture(server.Url("/gone.png"), &UserItem::MyPictureCallback));
  // A hit only proves that the request reached the server. Waiting for the log line as well makes
  // sure the item has dealt with the 404 before the checks.
  runUntil([&] { return server.Hits("/gone.png") > 0 && !log.lines.empty() && log.lines.back().text.rfind("SOCIAL:", 0) == 0; });
  EXPECT_EQ(item->PlayerProfilePic, nullptr);
  EXPECT_EQ(item->ProfilePicture->sprite, nullptr);

  item->StartCoroutine(item->DownloadPicture(server.Url("/me.png"), &UserItem::MyPictureCallback));
  runUntil([&] { return item->PlayerProfilePic != nullptr; });
  // The wait may have run out, so this stops the test before the null pointer is used.
  ASSERT_NE(item->PlayerProfilePic, nullptr);
  EXPECT_EQ(item->PlayerProfilePic->Width(), 1);
  EXPECT_EQ(item->PlayerProfilePic->Height(), 2);
  // Texture rows run bottom-up: blue first, red last.
  EXPECT_EQ(item->PlayerProfilePic->Pixels(), (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
  EXPECT_EQ(item->ProfilePicture->sprite->GetTexture(), item->PlayerProfilePic);
}

}  // namespace
}  // namespace kelvora
