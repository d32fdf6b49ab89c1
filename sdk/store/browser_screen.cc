// The desktop's browser page.
#include "sdk/store/browser_screen.h"

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace kel::sdk {

using namespace overlay;

// Takes the web addresses the application wants opened and shows the latest one on a page over the
// game. The installed opener passes an address to Open, which logs it, adds it to `visits` and
// sets `shown`; Sync then makes the page follow `shown`. Both the page's button and the back
// button clear `shown` through Close.
void BrowserScreen::Open(std::string_view url) {
  Log::Info("BROWSER: Opened " + std::string(url));
  visits.emplace_back(url);
  shown = std::string(url);
  if (handToDesktop_) Application::OpenWithDesktop(url);
}

void BrowserScreen::InstallOpener() {
  Application::SetUrlOpener([](std::string_view url) {
    // Looked up at each call, not at installation, so the address reaches the engine running now;
    // HasCurrent guards the call to Current.
    BrowserScreen* browser = Engine::HasCurrent() ? Engine::Current().GetSystem<BrowserScreen>() : nullptr;
    if (!browser) {
      Log::Info("BROWSER: No browser to open " + std::string(url));
      return;
    }
    browser->Open(url);
  });
}

void BrowserScreen::Build(Transform& canvas) {
  RectTransform& cover = Cover(canvas, "BrowserPage", kDim);
  RectTransform& card = Box(cover.transform(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 340}, {0, 0}, kCard);
  RectTransform& head = Box(card.transform(), "Title", {0, 1}, {1, 1}, {0, 80}, {0, -40}, Color::Clear());
  Label(head.transform(), "Text", 30, kInk).text = "Opened in your browser";
  RectTransform& body = Box(card.transform(), "Address", {0, 0}, {1, 1}, {-40, -200}, {0, 14}, Color::Clear());
  address_ = &Label(body.transform(), "Text", 22, kInk);
  back_ = &MakeButton(card.transform(), "Back", "Back to the game", {0, 50}, {300, 64}, kAccent, [this] { Close(); });
  page_ = &cover.gameObject();
  cover.gameObject().SetActive(false);
}

void BrowserScreen::Sync(const FrameTime&) {
  if (!page_ || !address_) return;  // something destroyed the screen
  page_->SetActive(shown.has_value());
  // A closed page keeps its old text, which is hidden until the next address replaces it.
  if (shown) address_->text = *shown;
}

}  // namespace kel::sdk
