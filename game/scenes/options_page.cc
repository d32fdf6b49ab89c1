// The options page's layout and wiring. Rows are laid out two columns by five; each row has its
// name on the left and its value between two arrow buttons on the right, so the arrows (or the
// d-pad) walk the rows and the columns and Enter (or A) steps the value.
#include "game/scenes/options_page.h"

#include "engine/core/engine.h"
#include "game/art/ui_art.h"
#include "game/localization/observers.h"
#include "game/menu/menu_pages.h"
#include "game/options/control_bindings.h"
#include "game/scenes/language_page.h"
#include "game/scenes/page_art.h"
#include "game/scenes/page_kit.h"
#include "game/scenes/ui_build.h"

namespace kelvora {
namespace {

using kel::Vector2;

// Both cards use this size, and the code below places things as offsets from a card's middle: its
// top is at y 300 and its bottom at -300.
constexpr Vector2 kCard{1000, 600};
// The distance from one option row to the next. The plate is 8 shorter, which leaves a gap between
// neighbours.
constexpr float kRowHeight = 64;
constexpr const char* kCanvasName = "OptionsCanvas";

// A small round button with an arrow; presses call `onClick` while `page` lives.
kel::Button& Arrow(kel::Transform& parent, const std::string& name, Vector2 position, const char* glyph, OptionsPage& page,
                   std::function<void(OptionsPage&)> onClick) {
  kel::RectTransform& rect = page::Place(parent, name, position, {54, 54});
  rect.gameObject().AddComponent<kel::Image>()->sprite = ArtLibrary::Get().roundBlue;
  page::Label(rect.transform(), "Text", "", 24, art::kInk).text = glyph;
  auto& button = *rect.gameObject().AddComponent<kel::Button>();
  // The handler is stored in the button, so it holds a Ref and checks it at each press. A plain
  // pointer captured here could dangle once the page is gone.
  kel::Ref<OptionsPage> ref = &page;
  page::OnClick(button, [ref, onClick] {
    if (OptionsPage* p = ref.Get()) onClick(*p);
  }, page);
  return button;
}

// A click handler calling `method` of the page while it lives.
std::function<void()> Call(OptionsPage& page, void (OptionsPage::*method)()) {
  kel::Ref<OptionsPage> ref = &page;
  return [ref, method] {
    if (OptionsPage* p = ref.Get()) (p->*method)();
  };
}

// Builds one row and ties it to `id`: both arrows go to the page's Step, with -1 or 1. Positions
// are middles, so the name spans x -230 to -30, the left arrow -5 to 49 and the value 50 to 186.
// Widening one part means moving its neighbours.
void OptionRow(OptionsPage& page, kel::Transform& column, OptionId id, float y) {
  kel::RectTransform& row = page::Place(column, std::string(OptionNameKey(id)), {0, y}, {470, kRowHeight - 8});
  auto* plate = row.gameObject().AddComponent<kel::Image>();
  plate->color = {0.f, 0.f, 0.f, 0.22f};
  // The plate is only a backdrop, so it stays out of pointer hits.
  plate->raycastTarget = false;
  kel::RectTransform& name = page::Place(row.transform(), "Name", {-130, 0}, {200, kRowHeight - 12});
  page::Label(name.transform(), "Text", std::string(OptionNameKey(id)), 24, art::kInk, kel::TextAnchor::MiddleLeft);
  Arrow(row.transform(), "Less", {22, 0}, "\xE2\x97\x80", page, [id](OptionsPage& p) { p.Step(id, -1); });
  kel::RectTransform& value = page::Place(row.transform(), "Value", {118, 0}, {136, kRowHeight - 12});
  // The value label is built empty and handed to the page, which finds it by the option's number.
  // Each OptionId given a row must therefore be a valid index into `values`.
  page.values[static_cast<std::size_t>(id)] = &page::Label(value.transform(), "Text", "", 22, {1, 0.88f, 0.35f, 1});
  Arrow(row.transform(), "More", {212, 0}, "\xE2\x96\xB6", page, [id](OptionsPage& p) { p.Step(id, 1); });
}

void BuildOptionsCard(OptionsPage& page, kel::Transform& fit) {
  kel::RectTransform& card = page::Card(fit, kCard, "OPTIONS");
  card.gameObject().SetName("OptionsCard");
  page.optionsCard = &card.gameObject();
  // Each column names only its first option and the loop below takes the four ids that follow. The
  // order of OptionId thus decides what appears under each heading: inserting or moving an
  // enumerator shifts the rows.
  const struct {
    const char* heading;
    float x;
    OptionId first;
  } columns[] = {{"DISPLAY", -245, OptionId::FullScreen}, {"QUALITY AND SOUND", 245, OptionId::Shadows}};
  for (const auto& c : columns) {
    kel::RectTransform& column = page::Place(card.transform(), c.heading, {c.x, 10}, {500, 5 * kRowHeight + 60});
    kel::RectTransform& heading = page::Place(column.transform(), "Heading", {0, 2.5f * kRowHeight + 8}, {480, 40});
    page::Label(heading.transform(), "Text", c.heading, 26, art::kSoftInk);
    // Rows run downwards around the column's middle, lowered by 22 to clear the heading: i = 0
    // gives y = 2 * 64 - 22 = 106, and i = 4 gives -150. The heading sits at 2.5 * 64 + 8 = 168.
    for (int i = 0; i < 5; ++i)
      OptionRow(page, column.transform(), static_cast<OptionId>(static_cast<int>(c.first) + i),
                (2.f - static_cast<float>(i)) * kRowHeight - 22);
  }
  const UiArt& art = ArtLibrary::Get();
  const Vector2 button{250, 84};
  // -300 + 70 = -230, so the 84-high buttons reach up to -188, below the last row's plate, which
  // ends at -168 on the card.
  const float y = -kCard.y / 2 + 70;
  page::OnClick(page::Button(card.transform(), "Language", "LANGUAGE", {-280, y}, button, art.buttonBlue, 28),
                Call(page, &OptionsPage::OnLanguageClick), page);
  page::OnClick(page::Button(card.transform(), "Controls", "CONTROLS", {0, y}, button, art.buttonPurple, 28),
                Call(page, &OptionsPage::ShowControls), page);
  page::OnClick(page::Button(card.transform(), "Back", "BACK", {280, y}, button, art.buttonOrange, 28),
                Call(page, &OptionsPage::OnCloseClick), page);
}

// Appends one entry to `keyButtons` and one to `keyTexts` for each control action, in table order,
// so one index serves both lists and BeginCapture. Running it twice on a page would append a
// second set.
void BuildControlsCard(OptionsPage& page, kel::Transform& fit) {
  kel::RectTransform& card = page::Card(fit, kCard, "CONTROLS");
  card.gameObject().SetName("ControlsCard");
  page.controlsCard = &card.gameObject();
  page::Subtitle(card.transform(), kCard.y / 2 - 76, 900, "Choose an action, then press its new key");
  // The two faces are drawn once and shared by the key buttons. `keyNormal` must be set before the
  // loop, which gives it to each row.
  page.keyNormal = art::ButtonFace(220, 50, {0.20f, 0.28f, 0.50f, 1});
  page.keyWaiting = art::ButtonFace(220, 50, art::kOrange);
  const float top = kCard.y / 2 - 120;
  constexpr float kLine = 44;
  const struct {
    const char* key;
    float x;
  } heads[] = {{"ACTION", -300}, {"KEYBOARD", 40}, {"GAMEPAD", 330}};
  for (const auto& h : heads)
    page::Label(page::Place(card.transform(), h.key, {h.x, top}, {260, 34}).transform(), "Text", h.key, 20, art::kSoftInk);
  int index = 0;
  for (const ControlAction& a : kControlActions) {
    const float y = top - 40 - static_cast<float>(index) * kLine;
    kel::RectTransform& row = page::Place(card.transform(), a.action, {0, y}, {940, kLine - 6});
    auto* plate = row.gameObject().AddComponent<kel::Image>();
    plate->color = {0.f, 0.f, 0.f, index % 2 ? 0.12f : 0.24f};
    plate->raycastTarget = false;
    page::Label(page::Place(row.transform(), "Name", {-300, 0}, {300, kLine - 10}).transform(), "Text", a.nameKey, 22, art::kInk,
                kel::TextAnchor::MiddleLeft);
    kel::RectTransform& keyRect = page::Place(row.transform(), "Key", {40, 0}, {220, kLine - 8});
    auto* face = keyRect.gameObject().AddComponent<kel::Image>();
    face->sprite = page.keyNormal;
    page.keyButtons.emplace_back(face);
    page.keyTexts.emplace_back(&page::Label(keyRect.transform(), "Text", "", 22, art::kInk));
    // `index` is captured by value, since it goes on counting after this handler is made and is
    // gone when the function returns.
    kel::Ref<OptionsPage> ref = &page;
    page::OnClick(*keyRect.gameObject().AddComponent<kel::Button>(), [ref, index] {
      if (OptionsPage* p = ref.Get()) p->BeginCapture(index);
    }, page);
    kel::RectTransform& pad = page::Place(row.transform(), "Gamepad", {330, 0}, {240, kLine - 10});
    kel::Text& padText = page::Label(pad.transform(), "Text", a.gamepadKey, 22, {1, 0.88f, 0.35f, 1});
    // GamepadButton::Count marks an action without a single button of its own; such a row keeps
    // the text from `gamepadKey`.
    if (a.pad != kel::GamepadButton::Count) padText.text = kel::GamepadButtonName(a.pad);
    ++index;
  }
  // `index` now equals the number of rows, so this line moves down 44 with each action added.
  // Seven rows would put it at 180 - 40 - 308 - 4 = -172, close above the buttons, whose tops are
  // at -198.
  const float fixedY = top - 40 - static_cast<float>(index) * kLine - 4;
  page::Label(page::Place(card.transform(), "Fixed", {0, fixedY}, {940, 34}).transform(), "Text",
              "Escape / B: back    Enter / A: press    F11: full screen    F12: screenshot", 20, art::kSoftInk);
  const UiArt& art = ArtLibrary::Get();
  const float y = -kCard.y / 2 + 62;
  page::OnClick(page::Button(card.transform(), "Reset", "RESET TO DEFAULTS", {-160, y}, {320, 80}, art.buttonRed, 26),
                Call(page, &OptionsPage::OnResetControls), page);
  page::OnClick(page::Button(card.transform(), "Done", "BACK", {200, y}, {250, 80}, art.buttonOrange, 28),
                Call(page, &OptionsPage::ShowOptions), page);
  // Both cards lie in the same place under `fit`, so one has to start switched off.
  card.gameObject().SetActive(false);
}

}  // namespace

// The OptionsPage component is added before the cards because their builders store labels, faces
// and card objects in it.
OptionsPage& BuildOptionsPage(kel::Transform& canvas) {
  kel::RectTransform& root = page::Cover(canvas, "OptionsPage");
  // Built hidden: its creation waits for the first opening.
  auto& page = *root.gameObject().AddComponent<OptionsPage>();
  auto* words = root.gameObject().AddComponent<OptionValuesObserver>();
  words->key = "OPTIONS";
  words->page = &page;
  kel::RectTransform& fit = page::Place(root.transform(), "Fit", {0, -24}, kCard);
  fit.gameObject().AddComponent<FitInside>()->size = {kCard.x, kCard.y + 70};
  BuildOptionsCard(page, fit.transform());
  BuildControlsCard(page, fit.transform());
  // The language page opens over the options, as it does over the menu.
  page.languagePage = BuildLanguagePage(canvas).root;
  return page;
}

// The page is looked up through Instance, so a canvas is built only when no page exists; otherwise
// the existing one is shown again.
OptionsPage& OpenOptionsPage() {
  OptionsPage* page = OptionsPage::Instance.Get();
  if (!page) {
    kel::Canvas& canvas = ui_build::MakeCanvas(kCanvasName, 60);
    page = &BuildOptionsPage(canvas.transform());
    kel::RectTransform& focus = kel::CreateUiObject("FocusFrame", canvas.transform());
    auto* frame = focus.gameObject().AddComponent<kel::Image>();
    frame->sprite = ArtLibrary::Get().focusFrame;
    // The frame surrounds the focused control and must not take the pointer from it.
    frame->raycastTarget = false;
    focus.gameObject().AddComponent<kel::FocusFrame>()->padding = 6;
  }
  // Needed on both paths, as a newly built page starts hidden too.
  page->gameObject().SetActive(true);
  return *page;
}

}  // namespace kelvora
