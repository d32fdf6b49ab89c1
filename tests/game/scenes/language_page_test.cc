// The language page and the language drop-down, with the shipped table.
#include "game/scenes/language_page.h"

#include <gtest/gtest.h>

#include "game/core/pref_keys.h"
#include "game/localization/language_selection.h"
#include "game/localization/observers.h"
#include "tests/game/scenes/pages_fixture.h"

namespace kelvora {
namespace {

// The fixture builds the page once per test and keeps pointers to its pieces in parts, which stay
// usable as long as the scene does. A test calls Show, taps through the event system, then reads
// the outcome from three places: the sprites on the board, the texts under the root and the
// preference store.
class LanguagePageTest : public PagesTest {
 protected:
  void SetUp() override {
    Open([this](kel::Transform& canvas) { parts = BuildLanguagePage(canvas); });
  }
  void Show() {
    parts.root->SetActive(true);
    // What the page does on being shown gets a frame to happen before a test looks at it.
    Frames(1);
  }
  kel::GameObject& Board() { return *parts.selection->Board; }
  kel::Button& LanguageButton(int i) {
    // The board's children are taken to be in table order, so child 1 is the button of
    // allLanguages[1].
    return *Board().transform().GetChild(static_cast<std::size_t>(i)).gameObject().GetComponent<kel::Button>();
  }
  // The children whose sprite is the highlight.
  std::vector<int> Highlighted() {
    // Returning a list rather than one index makes a missing or a second highlight fail the
    // comparison as well.
    std::vector<int> out;
    const auto& children = Board().transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i]->gameObject().GetComponent<kel::Image>()->sprite == parts.selection->hilighttx)
        out.push_back(static_cast<int>(i));
    return out;
  }
  std::string Title() { return parts.root->GetComponentsInChildren<kel::Text>()[0]->text; }

  LanguagePageParts parts;
};

TEST_F(LanguagePageTest, OneButtonPerLanguageInTheTablesOrderEachInItsOwnWords) {
  Show();
  // Fatal on a mismatch, because the loop below indexes the children by the table's count.
  ASSERT_EQ(static_cast<int>(Board().transform().Children().size()), TextReader::numberOfLanguages);
  ASSERT_GE(TextReader::numberOfLanguages, 5);
  const auto& languages = TextReader::Instance->allLanguages;
  for (int i = 0; i < TextReader::numberOfLanguages; ++i) {
    std::vector<std::string> shown;
    for (kel::Text* t : LanguageButton(i).gameObject().GetComponentsInChildren<kel::Text>()) shown.push_back(t->text);
    EXPECT_EQ(shown, (std::vector<std::string>{languages[static_cast<std::size_t>(i)].keyValuePair.at("LanguageCode"),
                                               languages[static_cast<std::size_t>(i)].keyValuePair.at("LanguageName")}));
  }
  // Nothing is stored yet and the fixture's device language is English, which selects entry 0.
  EXPECT_EQ(Highlighted(), std::vector<int>{0});
  EXPECT_EQ(Title(), "LANGUAGE");
}

TEST_F(LanguagePageTest, ChoosingALanguageRewordsThePageStoresItAndMovesTheHighlight) {
  Show();
  Tap(LanguageButton(1));
  EXPECT_EQ(store->GetInt(kKeyLanguageIndex, -1), 1);
  EXPECT_EQ(Highlighted(), std::vector<int>{1});
  EXPECT_EQ(Title(), TextReader::Instance->allLanguages[1].keyValuePair.at("LANGUAGE"));
  // Without this, a table whose entry 1 had the same English word would pass even if the title
  // never changed.
  EXPECT_NE(Title(), "LANGUAGE");
}

TEST_F(LanguagePageTest, ShownAgainWhileOnTopItKeepsOneBackEntryAndTheBackButtonClosesIt) {
  Show();
  parts.root->SetActive(false);  // hidden by another page, not closed
  Show();
  // A second entry here would need a second back press to clear.
  ASSERT_EQ(Stack().pages.size(), 1u);
  VantrelLibHandler_Vantrel::Instance->OnBackButton();
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Stack().pages.empty());
  EXPECT_FALSE(iconFrame->ActiveSelf()) << "the more-games icon and its frame are put away";
}

TEST_F(LanguagePageTest, TheCloseButtonClosesThePage) {
  Show();
  Tap(*parts.close);
  EXPECT_FALSE(parts.root->ActiveSelf());
  EXPECT_TRUE(Stack().pages.empty());
}

TEST_F(LanguagePageTest, ADropDownOfTheLanguagesNamesChoosesByName) {
  LanguageHandler::Instance()->SetLanguageIndex(2);
  auto* go = kel::GameObject::Create("LanguageDropdown");
  // Kept inactive while it is wired, so the handler first becomes active with its list and all the
  // options in place.
  go->SetActive(false);
  auto* list = go->AddComponent<kel::Dropdown>();
  auto* caption = kel::GameObject::Create("Caption")->AddComponent<kel::Text>();
  list->captionText = caption;
  for (const Language& l : TextReader::Instance->allLanguages) list->options.push_back({l.name, nullptr});
  go->AddComponent<SelectLanguageHandler>()->dropDownListMultiLanguage = list;
  go->SetActive(true);
  // The index chosen before the list existed is picked up on activation.
  EXPECT_EQ(list->Value(), 2);
  list->SetValue(1);
  EXPECT_EQ(store->GetInt(kKeyLanguageIndex, -1), 1);
}

}  // namespace
}  // namespace kelvora
