// Every language on the menu, pressed on the language page as a player would.
#include "game/autoplay/language_sweep.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "game/autoplay/autoplay.h"
#include "game/localization/language_handler.h"
#include "game/localization/observers.h"
#include "game/localization/text_reader.h"

namespace kelvora {
namespace {

constexpr const char* kPage = "MenuCanvas/LanguagePage";

// Buttons are numbered from 0 like the table: index 2 gives
// "MenuCanvas/LanguagePage/Card/Board/Language2".
std::string LanguageButton(int index) { return std::string(kPage) + "/Card/Board/Language" + std::to_string(index); }

// What the main page shows: every text in view, and whether a text of the table came out empty.
nlohmann::json ReadMainPage(const std::string& language, AutoplayDriver* d) {
  nlohmann::json texts = nlohmann::json::array();
  kel::GameObject* page = AutoplayDriver::Find("MenuCanvas/MainPage");
  if (!page) return texts;
  for (kel::Text* text : page->GetComponentsInChildren<kel::Text>()) {
    texts.push_back(text->text);
    // Only a text with an Observer is filled from the table, so other labels may be empty. A
    // failure is noted and the reading goes on, so the report still lists the whole page.
    if (text->GetComponent<Observer>() && text->text.empty())
      d->Fail(language + ": \"" + kel::EventSystem::PathOf(text->gameObject()) + "\" shows an empty label");
  }
  return texts;
}

}  // namespace

kel::Routine SweepLanguages(AutoplayDriver* d) {
  const TextReader* reader = TextReader::Instance.Get();
  const int languages = reader ? TextReader::numberOfLanguages : 0;
  // Ends as a plain step and not a failure; the exit page is not visited either.
  if (languages == 0) {  // the log has said why the table is missing
    d->Step("no text table: no languages to choose from");
    co_return;
  }
  // Remembered so that the player's own language can be chosen again at the end.
  const int first = LanguageHandler::currentLanguageIndex();
  co_await d->Press("MenuCanvas/LanguageButton");
  if (!AutoplayDriver::IsShown(kPage)) {
    d->Fail("the globe button did not open the language page");
    co_return;
  }
  // The first failure ends the loop, but the presses that restore the language still follow.
  for (int i = 0; i < languages && !d->Failed(); ++i) {
    co_await d->Press(LanguageButton(i));
    // Instance is tested again because the press suspends this routine and the table may be gone
    // when it resumes.
    const std::string name = TextReader::Instance ? TextReader::Instance->allLanguages[static_cast<std::size_t>(i)].name : "";
    if (LanguageHandler::currentLanguageIndex() != i) d->Fail("pressing " + name + " did not choose it");
    // The main page is read after the press, so the texts belong to language i.
    d->NoteAppend("languages", {{"language", name}, {"index", i}, {"mainPage", ReadMainPage(name, d)}});
  }
  co_await d->Press(LanguageButton(first));
  co_await d->Press(std::string(kPage) + "/Card/Close");
  if (AutoplayDriver::IsShown(kPage)) d->Fail("the language page did not close");
  // Checked last, so it covers both the press that restores the language and the closing of the
  // page.
  if (LanguageHandler::currentLanguageIndex() != first) d->Fail("the language chosen at the start did not come back");
  d->Step("chose every language on the language page and came back to the first");

  co_await d->Press("MenuCanvas/MainPage/Exit");
  if (!AutoplayDriver::IsShown("MenuCanvas/ExitPage")) {
    d->Fail("the Exit button did not open the exit page");
    co_return;
  }
  // Leaves the exit page by Stay, so the run can go on in the menu.
  co_await d->Press("MenuCanvas/ExitPage/Card/StayButton");
  if (AutoplayDriver::IsShown("MenuCanvas/ExitPage")) d->Fail("Stay did not close the exit page");
  d->Step("opened the exit page and stayed");
}

}  // namespace kelvora
