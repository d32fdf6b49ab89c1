// The current language: the first run's device language, the stored choice, the safe read of
// a stored index, and the observers' re-wording around scene loads.
#include "game/localization/language_handler.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/localization/observers.h"
#include "tests/game/localization/localization_fixture.h"

namespace kelvora {
namespace {

// An observer that writes down what it is told, with its own name.
struct RecordingObserver : Observer {
  // Points at the test's own vector, which must outlive the observer's calls. It has to be set
  // before the first call, as OnLanguageChanged uses it without a null check.
  std::vector<std::string>* record = nullptr;
  void OnLanguageChanged(const std::string& value) override { record->push_back(Name() + "=" + value); }
};

// Looks, when it wakes, at what the observers built before it have been told so far.
struct Probe : kel::Behaviour {
  std::vector<std::string>* record = nullptr;
  // Starts at a size the record never reaches here, so a probe that never woke cannot pass for one
  // that saw an empty record.
  std::size_t seenAtAwake = 99;
  void Awake() override { seenAtAwake = record->size(); }
};

// Outside a scene load an observer is filled as soon as it registers. Were the object active when
// the component is added, that first call would come with no key and a null record.
RecordingObserver* AddObserver(const std::string& name, const std::string& key, std::vector<std::string>& record) {
  auto* go = kel::GameObject::Create(name);
  go->SetActive(false);  // its key and record set before it registers
  auto* observer = go->AddComponent<RecordingObserver>();
  observer->key = key;
  observer->record = &record;
  go->SetActive(true);
  return observer;
}

// The device name is matched whatever its case, and a match is stored as the choice. An index
// outside the table is only read as 0, not corrected: a stored 7 gives "Hello" and is still 7
// afterwards.
TEST_F(LocalizationTest, FirstRunTakesTheDeviceLanguageAndAStoredChoiceWins) {
  const struct {
    const char* device;
    std::optional<int> stored;
    int index;                  // the language read afterwards
    std::optional<int> after;   // what "LanguageIndex" holds afterwards
    const char* hello;
  } cases[] = {
      {"German", std::nullopt, 1, 1, "Hallo"},
      {"english", std::nullopt, 0, 0, "Hello"},
      {"Japanese", std::nullopt, 0, std::nullopt, "Hello"},  // not in the table: nothing stored
      {"German", 2, 2, 2, "Bonjour"},                         // the stored choice wins
      {"German", 7, 0, 7, "Hello"},                           // beyond the table: read as the first
      {"German", -1, 0, -1, "Hello"},
  };
  for (const auto& c : cases) {
    // Without this the index stored by the case before would count as a stored choice and hide the
    // device language.
    store->DeleteAll();
    Boot(c.device, c.stored);
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), c.index) << c.device;
    // Asked separately from the value, since for "Japanese" an index of 0 is read although no key
    // may have been written.
    EXPECT_EQ(store->HasKey(kKeyLanguageIndex), c.after.has_value()) << c.device;
    if (c.after) {
      EXPECT_EQ(store->GetInt(kKeyLanguageIndex, -99), *c.after) << c.device;
    }
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("HELLO"), c.hello) << c.device;
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("MISSING"), "") << c.device;
  }
}

// A name is looked up and ignored when unknown, while a number is stored unchecked; the range
// check happens on reading.
TEST_F(LocalizationTest, ChoosingByNameOrIndex) {
  Boot("English");
  LanguageHandler& handler = *LanguageHandler::Instance();
  handler.SetLanguageIndex(std::string("french"));
  EXPECT_EQ(store->GetInt(kKeyLanguageIndex), 2);
  handler.SetLanguageIndex(std::string("Klingon"));  // unknown: the choice stays
  EXPECT_EQ(store->GetInt(kKeyLanguageIndex), 2);
  handler.SetLanguageIndex(1);
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("BYE"), "Tschüss");
  handler.SetLanguageIndex(12);  // stored as written, read as the first language
  EXPECT_EQ(store->GetInt(kKeyLanguageIndex), 12);
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("BYE"), "Bye");
}

// The observer sits on an active object and gets its key and record only after AddComponent. That
// works because filling waits until the load is finished; the probe, created after it, would
// otherwise see one entry when it wakes.
TEST_F(LocalizationTest, ObserversOfALoadingSceneAreFilledWhenItFinishesLaterOnesAtOnce) {
  Boot("German");
  std::vector<std::string> record;
  Probe* probe = nullptr;
  LoadScene("Level", [&] {
    auto* go = kel::GameObject::Create("Title");
    auto* observer = go->AddComponent<RecordingObserver>();
    observer->key = "HELLO";
    observer->record = &record;
    probe = kel::GameObject::Create("Probe")->AddComponent<Probe>();
    probe->record = &record;
  });
  EXPECT_EQ(probe->seenAtAwake, 0u) << "nothing is filled while the scene loads";
  EXPECT_EQ(record, std::vector<std::string>{"Title=Hallo"});

  // No load is running now, so the entry is there as soon as the object is activated, with no
  // frame in between.
  AddObserver("Later", "BYE", record);
  EXPECT_EQ(record, (std::vector<std::string>{"Title=Hallo", "Later=Tschüss"}));
}

TEST_F(LocalizationTest, ChangingTheLanguageRewordsEnabledObserversInRegistrationOrder) {
  Boot("English");
  std::vector<std::string> record;
  // The names are out of alphabetical order, so the expected lists can only come from the order of
  // registration.
  AddObserver("C", "HELLO", record);
  AddObserver("A", "BYE", record);
  RecordingObserver* off = AddObserver("Off", "HELLO", record);
  AddObserver("B", "MISSING", record);
  off->SetEnabled(false);
  // Drops the entries written when each observer registered, leaving only those of the language
  // change.
  record.clear();

  LanguageHandler::Instance()->SetLanguageIndex(2);
  // An observer whose key has no text is still told, with an empty string, while the disabled one
  // is passed over.
  EXPECT_EQ(record, (std::vector<std::string>{"C=Bonjour", "A=Salut", "B="}));
  off->SetEnabled(true);  // back on: registers last and is filled at once
  // Clears the entry from switching Off back on, so the next list shows only its new place at the
  // end.
  record.clear();
  LanguageHandler::Instance()->SetLanguageIndex(1);
  EXPECT_EQ(record, (std::vector<std::string>{"C=Hallo", "A=Tschüss", "B=", "Off=Hallo"}));
}

TEST_F(LocalizationTest, TextObserversWriteTheirTextsAndImageObserversSwapPictures) {
  Boot("English");
  auto* go = kel::GameObject::Create("Label");
  go->SetActive(false);
  auto* label = go->AddComponent<kel::Text>();
  go->AddComponent<UITextObserver>()->key = "HELLO";
  auto* meshObject = kel::GameObject::Create("Sign");
  meshObject->SetActive(false);
  meshObject->AddComponent<kel::TextMesh>();
  meshObject->AddComponent<UITextObserver>()->key = "BYE";  // no UI text there: the mesh is written
  auto* image = go->AddComponent<kel::Image>();
  auto* pictures = go->AddComponent<ImageObserver>();
  pictures->key = "HELLO";
  pictures->targetImg = image;
  // One picture for each language used here, picked by the language index: index 0 shows flag0 and
  // index 2 shows flag2.
  for (int i = 0; i < 3; ++i)
    pictures->sourceSprites.push_back(std::make_shared<kel::Sprite>(nullptr, kel::Rect{}, kel::Vector2{}, "flag" + std::to_string(i)));
  // Activated only now, with keys, target and pictures in place, because this is when the
  // observers register and are filled.
  go->SetActive(true);
  meshObject->SetActive(true);
  EXPECT_EQ(label->text, "Hello");
  EXPECT_EQ(meshObject->GetComponent<kel::TextMesh>()->text, "Bye");
  EXPECT_EQ(image->sprite->Name(), "flag0");

  LanguageHandler::Instance()->SetLanguageIndex(2);
  EXPECT_EQ(label->text, "Bonjour");
  EXPECT_EQ(meshObject->GetComponent<kel::TextMesh>()->text, "Salut");
  EXPECT_EQ(image->sprite->Name(), "flag2");
}

TEST_F(LocalizationTest, AnObserverMadeInPlayGetsTheTextOfTheKeyItIsGiven) {
  Boot("German");
  auto* text = kel::GameObject::Create("Label")->AddComponent<kel::Text>();
  // The label is already active and no load is running, so the text must be right when the call
  // returns, not a frame later.
  ObserveText(*text, "BYE");
  EXPECT_EQ(text->text, "Tschüss");
}

TEST_F(LocalizationTest, ALabelGivenAnotherKeyKeepsItThroughLaterLanguageChanges) {
  Boot("German");
  auto* observed = kel::GameObject::Create("Sound")->AddComponent<kel::Text>();
  observed->text = "HELLO";
  // The text a label was built with serves as its key: "HELLO" is found in the table, so the label
  // gets an observer and its wording.
  LocalizeTexts(observed->gameObject());
  EXPECT_EQ(observed->text, "Hallo");
  ShowKey(*observed, "BYE");  // the sound switched off, say
  EXPECT_EQ(observed->text, "Tschüss");
  LanguageHandler::Instance()->SetLanguageIndex(2);
  EXPECT_EQ(observed->text, "Salut") << "the new key, not the one it was built with";

  auto* plain = kel::GameObject::Create("Amount")->AddComponent<kel::Text>();
  plain->text = "500";
  LocalizeTexts(plain->gameObject());
  EXPECT_FALSE(plain->GetComponent<Observer>()) << "a number is not a line of the table";
  // Works without an observer too. The language is still index 2 from above, hence the French
  // text.
  ShowKey(*plain, "HELLO");
  EXPECT_EQ(plain->text, "Bonjour");
}

// Translated falls back to the message it was given, unlike GetCurrentLanguageText, which returns
// an empty string for an unknown key.
TEST_F(LocalizationTest, MessagesWithoutTextInTheTableStayAsTheyAre) {
  Boot("French");
  EXPECT_EQ(Translated("HELLO"), "Bonjour");
  EXPECT_EQ(Translated("500 Cash"), "500 Cash");
}

}  // namespace
}  // namespace kelvora
