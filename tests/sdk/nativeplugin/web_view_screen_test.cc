// The exit web view on the desktop: the promoted game of the page it was given, buttons that
// answer the game, and what it makes of pages it cannot read.
#include "sdk/nativeplugin/web_view_screen.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/net/net.h"
#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback/loopback_server.h"
#include "tests/support/pictures.h"

namespace kel::sdk {
namespace {

// Hears the plug-in's callbacks on the object it was given.
class CallbackRecorder : public Behaviour {
 public:
  // Binds the message name the plug-in sends to the handler, since messages are delivered by name.
  CallbackRecorder() { RegisterMessage("WebViewCallback", &CallbackRecorder::OnWebView); }
  void OnWebView(const std::string& action) { heard.push_back(action); }
  // Actions in the order they arrived, so a test can compare the whole sequence with its clicks.
  std::vector<std::string> heard;
};

// Joins a real loopback web server, the plug-in and the web view screen. The server answers on its
// own threads in real time while the engine runs on virtual time, which is why pages are shown
// through ShowPage and not with a bare frame.
class WebViewScreenTest : public test::EngineTest {
 protected:
  WebViewScreenTest() {
    engine->AddSystem(std::make_unique<EventSystem>());
    screen = &engine->AddSystem(std::make_unique<WebViewScreen>("com.example.fallback"));
    // The scene builder creates the listening object during the load, so it exists before the
    // plug-in is told its name.
    LoadScene("Screens", [this] { recorder = GameObject::Create("PluginManager")->AddComponent<CallbackRecorder>(); });
    plugin.Call("Initilize", {std::string("PluginManager")});
    Frames(1);
  }

  // Prepares the page at `url` and shows it, giving the network real time between frames.
  void ShowPage(const std::string& url) {
    // The call with arguments hands over the address and the callback object; the one without
    // arguments brings the page up.
    plugin.Call("showWebView", {url, std::string("PluginManager")});
    plugin.Call("showWebView", {});
    // The loop always runs its 120 frames, two virtual seconds, which leaves room for the page and
    // then for the picture that is named in it.
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      WaitForNetworkActivity(1.0 / 60.0);
    }
  }
  std::string TextAt(const char* path) const {
    Transform* t = screen->Page()->transform().Find(path);
    // A missing path gives a readable "(none)" in the failed comparison instead of a null access.
    // An object that is found is expected to carry a Text.
    return t ? t->gameObject().GetComponent<Text>()->text : "(none)";
  }

  test::LoopbackServer server;
  LocalNativePlugin plugin;
  WebViewScreen* screen = nullptr;
  CallbackRecorder* recorder = nullptr;
};

TEST(ExitPageContentTest, TitlePictureAndStoreLinkAreReadFromThePage) {
  const char* html = R"(<html><head><TITLE> Mega Ramp Stunts </TITLE></head><body>
      <img alt="game" src="exit_game.png"><a href="market://details?id=com.vantrel.megarampstunts">Get</a>
      <img src="second.png"></body></html>)";
  ExitPageContent c = ParseExitPage(html, "http://127.0.0.1:8470/promotions/exitpage.html");
  // The tag is found in capitals too, and the spaces around the title are trimmed.
  EXPECT_EQ(c.title, "Mega Ramp Stunts");
  // The first picture on the page wins over second.png. Its relative name takes the place of
  // exitpage.html in the page's address.
  EXPECT_EQ(c.pictureUrl, "http://127.0.0.1:8470/promotions/exit_game.png");
  EXPECT_EQ(c.package, "com.vantrel.megarampstunts");
  // A path that starts with a slash is resolved from the host, so the page's own folder /x/ drops
  // out.
  EXPECT_EQ(ParseExitPage(R"(<img src="/art/a.png">)", "https://example.com/x/page.html").pictureUrl,
            "https://example.com/art/a.png");
  // A picture that names something other than a web address is not fetched.
  EXPECT_EQ(ParseExitPage(R"(<img src="file:///etc/passwd">)", "http://example.com/").pictureUrl, "");
  // Text without tags is no error; it simply yields an empty title.
  EXPECT_EQ(ParseExitPage("not a page at all", "http://example.com/").title, "");
}

TEST_F(WebViewScreenTest, ThePageShowsThePromotedGameAndEachButtonAnswers) {
  // The picture is 4 by 2 pixels with four bytes each, which makes the 32 bytes. The width of 4 is
  // checked later to prove that this picture was fetched and decoded.
  auto png = test::PngBytes(4, 2, std::vector<std::uint8_t>(32, 90));
  server.Serve("/promotions/exit_game.png", std::string(png.begin(), png.end()), 200, "image/png");
  server.Serve("/promotions/exitpage.html",
               R"(<title>Mega Ramp Stunts</title><img src="exit_game.png">)"
               R"(<a href="market://details?id=com.vantrel.megarampstunts">Get it</a>)",
               200, "text/html");
  ShowPage(server.Url("/promotions/exitpage.html"));
  ASSERT_TRUE(screen->Page()->ActiveInHierarchy());
  EXPECT_EQ(TextAt("Game/Name/Text"), "Mega Ramp Stunts");
  ASSERT_TRUE(screen->Picture());
  EXPECT_EQ(screen->Picture()->Width(), 4);
  EXPECT_EQ(TextAt("No/Text"), "Back to the game");
  EXPECT_EQ(TextAt("Close/Text"), "Leave the game");

  // Each string serves both as the key that finds a button and as the message the game should
  // hear. The last is the package from the page's store link, not the fallback given to the
  // screen.
  const std::vector<std::string> answers = {"close", "no", "rateit", "com.vantrel.megarampstunts"};
  for (const auto& answer : answers) {
    Button* button = screen->ButtonFor(answer);
    ASSERT_NE(button, nullptr) << answer;
    EXPECT_TRUE(EventSystem::Current()->Click(button->gameObject())) << answer;
  }
  // The clicks only queue their messages; this frame delivers them, and they must arrive in click
  // order.
  Frames(1);
  EXPECT_EQ(recorder->heard, answers);
  plugin.Call("hideWebView", {});
  Frames(1);
  EXPECT_FALSE(screen->Page()->ActiveInHierarchy());
}

TEST_F(WebViewScreenTest, APageThatCannotBeLoadedStillOffersEveryAnswer) {
  // Nothing listens on this port, so the connection itself fails, unlike a server that answers
  // with an error status.
  const std::string url = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/exitpage.html";
  ShowPage(url);
  ASSERT_TRUE(screen->Page()->ActiveInHierarchy());
  EXPECT_EQ(TextAt("Game/Name/Text"), "More games");
  EXPECT_FALSE(screen->Picture());
  // With no page to name a package, the one passed to the screen's constructor is promoted, and
  // its button answers with that name.
  EXPECT_EQ(screen->PromotedPackage(), "com.example.fallback");
  for (const char* answer : {"close", "no", "rateit", "com.example.fallback"}) EXPECT_NE(screen->ButtonFor(answer), nullptr);
  EXPECT_EQ(TextAt("Address/Text"), url);
}

}  // namespace
}  // namespace kel::sdk
