// The desktop store: "market:" addresses, their visits and the page on screen.
#include "sdk/store/local_store.h"

#include "engine/core/context.h"
#include "engine/app/application.h"
#include "engine/core/log.h"

namespace kel::sdk {
namespace {
// Plays the app store for "market:" addresses. The scheme handler passes an address to Open, Parse
// splits it by the two prefixes below, and a valid page is added to `visits` and put in `shown`.
// StoreScreen keeps no page of its own: its Sync reads the store's `shown`, and its buttons clear
// that value through Close.
constexpr std::string_view kDetails = "market://details?id=";
constexpr std::string_view kSearch = "market://search?q=pub:";
}  // namespace

LocalStore& LocalStore::Get() { return ContextState<LocalStore>(); }

void LocalStore::Reset() {
  visits.clear();
  shown.reset();
}

std::optional<StorePage> LocalStore::Parse(std::string_view url) {
  StorePage page;
  if (url.starts_with(kDetails)) {
    page.kind = StorePage::Kind::Game;
    page.name = url.substr(kDetails.size());
  } else if (url.starts_with(kSearch)) {
    page.kind = StorePage::Kind::Publisher;
    page.name = url.substr(kSearch.size());
  } else {
    return std::nullopt;
  }
  // A bare prefix names no page, so it is refused like a foreign address.
  if (page.name.empty()) return std::nullopt;
  return page;
}

void LocalStore::Open(std::string_view url) {
  // Parsed before anything changes, so a refused address leaves the visits and the page on screen
  // as they were.
  std::optional<StorePage> page = Parse(url);
  if (!page) {
    Log::Error("STORE: Not a store address: " + std::string(url));
    return;
  }
  Log::Info("STORE: Opened " + std::string(url));
  visits.push_back(*page);
  shown = *page;
}

void LocalStore::InstallSchemeHandler() {
  // Captures nothing and calls Get at each address, so the store is the one of the context current
  // at that moment.
  Application::SetSchemeHandler("market", [](std::string_view url) { Get().Open(url); });
}

void StoreScreen::Build(Transform& canvas) {
  RectTransform& cover = overlay::Cover(canvas, "StorePage", overlay::kDim);
  page_ = &cover.gameObject();
  RectTransform& card = overlay::Box(cover.transform(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360}, {0, 0},
                                     overlay::kCard);
  RectTransform& head = overlay::Box(card.transform(), "Title", {0, 1}, {1, 1}, {0, 80}, {0, -40}, {0, 0, 0, 0});
  title_ = &overlay::Label(head.transform(), "Text", 30, overlay::kInk);
  RectTransform& text = overlay::Box(card.transform(), "Body", {0, 0}, {1, 1}, {0, -180}, {0, 10}, {0, 0, 0, 0});
  body_ = &overlay::Label(text.transform(), "Text", 22, overlay::kInk);
  closeButton = &overlay::MakeButton(card.transform(), "Close", "Close", {0, 50}, {200, 60}, overlay::kAccent,
                                     [] { LocalStore::Get().Close(); });
  // Starts hidden; Sync shows it once the store has a page.
  cover.gameObject().SetActive(false);
}

void StoreScreen::Sync(const FrameTime&) {
  const std::optional<StorePage>& shown = LocalStore::Get().shown;
  if (!page_) return;
  page_->SetActive(shown.has_value());
  if (!shown) return;
  if (shown->kind == StorePage::Kind::Game) {
    title_->text = "Store";
    body_->text = shown->name;
  } else {
    title_->text = "More games";
    body_->text = "Games by " + shown->name;
  }
}

}  // namespace kel::sdk
