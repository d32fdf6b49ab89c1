// The desktop's exit web view.
#include "sdk/nativeplugin/web_view_screen.h"

#include <regex>

#include "engine/core/log.h"

namespace kel::sdk {

using namespace overlay;

namespace {

// Every request of the page is limited, so a page that never loads leaves only its address.
constexpr double kLoadSeconds = 15;

// The pattern needs a capture group, as group 1 of the first match is what comes back. No match
// gives an empty string, which the callers read as "not on the page".
std::string FirstMatch(std::string_view text, const std::regex& pattern) {
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(text.begin(), text.end(), m, pattern) || m.size() < 2) return {};
  return m[1].str();
}

std::string Trim(std::string s) {
  const char* space = " \t\r\n";
  // For whitespace alone the first search gives npos and everything is erased; the second then
  // gives npos on the empty string, npos + 1 wraps to 0, and erase(0) has nothing left to do.
  s.erase(0, s.find_first_not_of(space));
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

// `src` made absolute against the page's address; only web addresses come out.
std::string Resolve(const std::string& src, std::string_view pageUrl) {
  if (src.empty()) return {};
  if (src.starts_with("http://") || src.starts_with("https://")) return src;
  if (src.find(':') != std::string::npos) return {};  // another scheme (file:, data:): not fetched
  std::size_t scheme = pageUrl.find("://");
  if (scheme == std::string_view::npos) return {};
  // The search starts 3 characters on, behind "://", so that its slashes are not taken for the end
  // of the host. An address without a path gives npos, and substr then keeps the whole of it as
  // the origin.
  std::size_t hostEnd = pageUrl.find('/', scheme + 3);
  std::string_view origin = pageUrl.substr(0, hostEnd);
  if (src.starts_with("/")) return std::string(origin) + src;
  // A relative picture replaces what follows the last slash: on a page "a/b.html", "c.png" becomes
  // "a/c.png". With a bare host the last slash would be the one in "://", so the address is kept
  // whole and gets its slash below.
  std::string_view dir = hostEnd == std::string_view::npos ? pageUrl : pageUrl.substr(0, pageUrl.rfind('/') + 1);
  std::string base(dir);
  if (!base.ends_with("/")) base += '/';
  return base + src;
}

}  // namespace

ExitPageContent ParseExitPage(std::string_view html, std::string_view pageUrl) {
  static const std::regex kTitle(R"(<title[^>]*>([^<]*)</title>)", std::regex::icase);
  // The whitespace demanded before src keeps an attribute such as data-src from matching.
  static const std::regex kImage(R"(<img[^>]*\ssrc\s*=\s*["']([^"']+)["'])", std::regex::icase);
  // The package ends at the first character that is not a letter, digit, dot or underscore, so
  // "id=com.a.b&hl=en" gives "com.a.b".
  static const std::regex kStore(R"(market://details\?id=([A-Za-z0-9_.]+))");
  ExitPageContent c;
  c.title = Trim(FirstMatch(html, kTitle));
  c.pictureUrl = Resolve(FirstMatch(html, kImage), pageUrl);
  c.package = FirstMatch(html, kStore);
  return c;
}

WebViewScreen::WebViewScreen(std::string promotedPackage)
    : OverlayPresenter("WebViewScreen", kWebViewScreenOrder), promotedPackage_(std::move(promotedPackage)) {}

// The promotion button is looked up last and by the package in force now: once the page names a
// package of its own, a different default finds null.
Button* WebViewScreen::ButtonFor(const std::string& answer) const {
  if (answer == "close") return close_.Get();
  if (answer == "no") return no_.Get();
  if (answer == "rateit") return rate_.Get();
  return answer == PromotedPackage() ? package_.Get() : nullptr;
}

void WebViewScreen::Build(Transform& canvas) {
  RectTransform& page = Cover(canvas, "ExitPage", {0.93f, 0.94f, 0.96f, 1});
  RectTransform& bar = Box(page.transform(), "Bar", {0, 1}, {1, 1}, {0, 84}, {0, -42}, kAccent);
  title_ = &Label(bar.transform(), "Title", 32, Color::White(), TextAnchor::MiddleLeft, {32, 4});
  title_->text = "Before you go";

  // The promoted game: its picture on the left, its name and the store button on the right.
  RectTransform& frame = Box(page.transform(), "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 348}, {-290, 40},
                             {0.80f, 0.82f, 0.86f, 1});
  RectTransform& art = Box(frame.transform(), "Art", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color::Clear());
  pictureView_ = art.gameObject().AddComponent<RawImage>();
  pictureView_->raycastTarget = false;
  // This is the Art child, not the grey frame around it: Fill switches it off while there is no
  // picture, and the frame stays as a placeholder.
  pictureFrame_ = &art.gameObject();
  RectTransform& info = Box(page.transform(), "Game", {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 348}, {290, 40}, Color::Clear());
  RectTransform& nameBox = Box(info.transform(), "Name", {0, 1}, {1, 1}, {0, 120}, {0, -60}, Color::Clear());
  name_ = &Label(nameBox.transform(), "Text", 40, kInk, TextAnchor::MiddleLeft, {0, 4});
  RectTransform& pitch = Box(info.transform(), "Pitch", {0, 1}, {1, 1}, {0, 60}, {0, -150}, Color::Clear());
  Label(pitch.transform(), "Text", 24, kInk, TextAnchor::MiddleLeft, {0, 4}).text = "Another game from the makers of Kelvora";
  auto answer = [](std::string a) { return [a] { NativeDevice::Get().AnswerWebView(a); }; };
  // PromotedPackage is read at the click, not captured here, because the page that may name
  // another package is loaded after the buttons are built.
  package_ = &MakeButton(info.transform(), "Get", "Get it on the store", {-20, 110}, {480, 76}, kAccent,
                         [this] { NativeDevice::Get().AnswerWebView(PromotedPackage()); });
  rate_ = &MakeButton(info.transform(), "RateIt", "Rate Kelvora", {-20, 20}, {480, 64}, kPlain, answer("rateit"));

  // Leaving or staying, along the bottom.
  no_ = &MakeButton(page.transform(), "No", "Back to the game", {-200, 70}, {360, 76}, kAccent, answer("no"));
  close_ = &MakeButton(page.transform(), "Close", "Leave the game", {200, 70}, {360, 76}, kPlain, answer("close"));
  RectTransform& addressBox = Box(page.transform(), "Address", {0, 0}, {1, 0}, {-64, 36}, {0, 140}, Color::Clear());
  address_ = &Label(addressBox.transform(), "Text", 18, {0.45f, 0.45f, 0.5f, 1});
  page_ = &page.gameObject();
  page.gameObject().SetActive(false);
}

void WebViewScreen::Load(const std::string& url) {
  // Stored even when nothing can be fetched: Sync compares against it, and a failed or unsupported
  // address would otherwise be loaded again every frame.
  loadedUrl_ = url;
  content_ = {};
  picture_.reset();
  // Dropping both requests keeps a late answer for the previous page from filling the new one.
  pictureRequest_.reset();
  pageRequest_.reset();
  if (url.starts_with("http://") || url.starts_with("https://"))
    pageRequest_ = WebRequest::Get(url, {.timeoutSeconds = kLoadSeconds, .allowFile = false});
}

void WebViewScreen::PollLoads() {
  if (pageRequest_ && pageRequest_->IsDone()) {
    if (pageRequest_->Succeeded()) {
      // The page must be parsed before its request is released below, and only then is the
      // picture's address known, so the two loads run one after the other.
      content_ = ParseExitPage(pageRequest_->Text(), loadedUrl_);
      if (!content_.pictureUrl.empty())
        pictureRequest_ = WebRequest::Get(content_.pictureUrl,
                                          {.timeoutSeconds = kLoadSeconds, .maxBytes = kMaxFileBytes, .allowFile = false});
    } else {
      Log::Error("NATIVE: The exit page cannot be loaded: " + pageRequest_->Error());
    }
    pageRequest_.reset();
  }
  if (pictureRequest_ && pictureRequest_->IsDone()) {
    if (pictureRequest_->Succeeded()) {
      std::vector<std::uint8_t> bytes = pictureRequest_->Bytes();
      picture_ = Texture::FromImageBytes(bytes, "exit page picture");
    } else {
      Log::Error("NATIVE: The exit page's picture cannot be loaded: " + pictureRequest_->Error());
    }
    pictureRequest_.reset();
  }
}

void WebViewScreen::Fill() {
  const std::string name = content_.title.empty() ? "More games" : content_.title;
  name_->text = name;
  address_->text = loadedUrl_;
  pictureView_->texture = picture_;
  pictureFrame_->SetActive(picture_ != nullptr);
}

void WebViewScreen::Sync(const FrameTime&) {
  NativeDevice& device = NativeDevice::Get();
  // Loading follows the address, not the visibility, so the page can be ready by the time
  // webViewShown turns true.
  if (device.webViewUrl != loadedUrl_) Load(device.webViewUrl);  // a page prepared anew
  PollLoads();
  if (!page_ || !name_ || !address_ || !pictureView_ || !pictureFrame_) return;  // something destroyed the page
  page_->SetActive(device.webViewShown);
  if (device.webViewShown) Fill();
}

}  // namespace kel::sdk
