// The language page's layout and wiring.
#include "game/scenes/language_page.h"

#include "game/localization/text_reader.h"
#include "game/scenes/page_art.h"
#include "game/scenes/page_kit.h"

namespace kelvora {
namespace {

// Used for the painted faces as well as the layout, so a new size here changes both together.
constexpr kel::Vector2 kButton{236, 92};
constexpr int kColumns = 3;

// A language's own text for `key` (its name in its own words, its code), whatever language
// the game is in.
std::string OwnText(int language, const std::string& key) {
  // No reader, a language beyond the loaded tables or a missing key all yield an empty string, so
  // the button is still built, only without that text. `language` must not be negative, as only
  // the upper end is checked.
  const TextReader* reader = TextReader::Instance.Get();
  if (!reader || language >= static_cast<int>(reader->allLanguages.size())) return {};
  const auto& texts = reader->allLanguages[static_cast<std::size_t>(language)].keyValuePair;
  auto found = texts.find(key);
  return found == texts.end() ? std::string() : found->second;
}

}  // namespace

LanguagePageParts BuildLanguagePage(kel::Transform& canvas) {
  LanguagePageParts parts;
  kel::RectTransform& page = page::Cover(canvas, "LanguagePage");
  parts.root = &page.gameObject();
  parts.selection = parts.root->AddComponent<LanguageSelection>();
  const int languages = TextReader::numberOfLanguages;
  // Rounds up, so a partly filled last row still counts: 7 languages give (7 + 2) / 3 = 3 rows.
  // The heights of card and board follow from this.
  const int rows = (languages + kColumns - 1) / kColumns;
  const float height = 200.f + static_cast<float>(rows) * (kButton.y + 22);
  kel::RectTransform& card = page::Card(page.transform(), {820, height}, "LANGUAGE");
  page::Subtitle(card.transform(), height / 2 - 92, 700, "Choose your language");

  LanguageSelection* selection = parts.selection;
  // Both faces are painted once and kept on the selection; all buttons share the normal one
  // instead of having a texture each.
  selection->normaltx = art::ButtonFace(static_cast<int>(kButton.x), static_cast<int>(kButton.y), {0.20f, 0.28f, 0.50f, 1});
  selection->hilighttx = art::ButtonFace(static_cast<int>(kButton.x), static_cast<int>(kButton.y), art::kOrange);
  const auto badge = art::Badge(60, {0.10f, 0.14f, 0.30f, 1});
  kel::RectTransform& board = page::Place(card.transform(), "Board", {0, -30}, {800, static_cast<float>(rows) * (kButton.y + 22)});
  selection->Board = &board.gameObject();
  for (int i = 0; i < languages; ++i) {
    const int column = i % kColumns, row = i / kColumns;
    // The last row may be short and is centred by its own count. With 7 languages, the seventh is
    // alone in its row and gets x = 0, while a full row stands at -254, 0 and 254.
    const int inRow = std::min(kColumns, languages - row * kColumns);
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * (kButton.x + 18);
    // Row 0 gets the highest y, so the languages read from the top down: three rows stand at 114,
    // 0 and -114.
    const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (kButton.y + 22);
    // Child i is language i: the highlight and the press follow the table's column order.
    kel::RectTransform& button = page::Place(board.transform(), "Language" + std::to_string(i), {x, y}, kButton);
    button.gameObject().AddComponent<kel::Image>()->sprite = selection->normaltx;
    page::OnClick(*button.gameObject().AddComponent<kel::Button>(), [selection, i] { selection->OnLanguageSelect(i); },
                  *selection);
    // Measured from the button's middle, the badge spans -104 to -44 and the name -36 to 104,
    // which leaves 8 units between them. Widening either needs the other moved.
    kel::RectTransform& mark = page::Place(button.transform(), "Badge", {-kButton.x / 2 + 44, 2}, {60, 60});
    auto* markImage = mark.gameObject().AddComponent<kel::Image>();
    markImage->sprite = badge;
    // The badge covers part of the button, so it must let presses through to the button's own
    // image.
    markImage->raycastTarget = false;
    page::Label(mark.transform(), "Code", "", 22, art::kInk).text = OwnText(i, "LanguageCode");
    kel::RectTransform& name = page::Place(button.transform(), "Name", {34, 2}, {kButton.x - 96, kButton.y - 20});
    page::Label(name.transform(), "Text", "", 28, art::kInk).text = OwnText(i, "LanguageName");
  }
  parts.close = &page::CloseButton(card.transform());
  page::OnClick(*parts.close, [selection] { selection->OnCloseClick(); }, *selection);
  return parts;
}

}  // namespace kelvora
