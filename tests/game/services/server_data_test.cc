// The configuration documents' JSON rules, as a table of small documents.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {
namespace {

// Gives small JSON texts to ParseBaseData and ParseCommonData and checks what survives. A text
// that is not one object, or nests too deep, fails as a whole with an error message. Inside a good
// object a bad member only keeps its initial value, and the optional DocumentReport names it by
// its path. The last tests write the sample documents with ToJson, read them back, and compare
// them with what the hub logs.
std::vector<int> Ints(const std::vector<ADS>& list) {
  std::vector<int> out;
  for (ADS a : list) out.push_back(static_cast<int>(a));
  return out;
}

TEST(ServerDataTest, AnEmptyBaseDataHasTheInitialValues) {
  auto b = ParseBaseData("{}");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  EXPECT_EQ(b->RewardedAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  EXPECT_TRUE(b->MenuAds.empty() && b->VideoAds.empty() && b->RewardVideoAds.empty() && b->InterstitialAds.empty());
  EXPECT_EQ(b->AdsDelay.AdToAdDelay + b->AdsDelay.LevelCompletedDelay + b->AdsDelay.LevelFailedDelay, 0.f);
  EXPECT_EQ(b->exitPageAdType, 0);
  EXPECT_EQ(b->version.armv7, "");
  EXPECT_FALSE(b->RatePopUp.isEnabled);
}

// Documents with unusable members still parse; only the member concerned is lost. Keys may come in
// any order, as AdsDelay shows with LevelFailedDelay written first.
TEST(ServerDataTest, MembersAreReadByTheirExactNames) {
  struct Case {
    const char* document;
    std::function<void(const BaseData&)> check;
  };
  // In the last case 99999999999 is beyond the 32-bit maximum of 2147483647, so the count stays at
  // 0 instead of being cut down to some other number.
  const Case cases[] = {
      {R"({"version": {"armv7": "1.2", "x86": "9"}})", [](const BaseData& b) { EXPECT_EQ(b.version.armv7, "1.2"); }},
      {R"({"AdsDelay": {"LevelFailedDelay": 1.5, "AdToAdDelay": 30}})",
       [](const BaseData& b) {
         EXPECT_FLOAT_EQ(b.AdsDelay.LevelFailedDelay, 1.5f);
         EXPECT_FLOAT_EQ(b.AdsDelay.AdToAdDelay, 30.f);
       }},
      {R"({"MenuAds": [0, 2, 42], "InterstitialAdsShowingType": 7})",
       [](const BaseData& b) {
         EXPECT_EQ(Ints(b.MenuAds), (std::vector<int>{0, 2, 42}));  // outside the table, carried
         EXPECT_EQ(static_cast<int>(b.InterstitialAdsShowingType), 7);
       }},
      {R"({"RatePopUp": {"levelNumbers": [3, 7], "isEnabled": true, "message": "a &#10; b"}})",
       [](const BaseData& b) {
         EXPECT_EQ(b.RatePopUp.levelNumbers, (std::vector<int>{3, 7}));
         EXPECT_TRUE(b.RatePopUp.isEnabled);
         // The text "&#10;" is carried as written: the parser does not turn it into a line break.
         EXPECT_EQ(b.RatePopUp.message, "a &#10; b");
       }},
      {R"({"exitpageadtype": 2, "Version": {"armv7": "x"}, "extra": [1]})",
       [](const BaseData& b) {
         EXPECT_EQ(b.exitPageAdType, 0);  // other capitalisation is another key
         EXPECT_EQ(b.version.armv7, "");
       }},
      {R"({"RatePopUp": {"Coins": "100", "isEnabled": 1}, "exitPageAdType": 1.5, "MenuAds": [2, "x"]})",
       [](const BaseData& b) {
         EXPECT_EQ(b.RatePopUp.Coins, 0);  // values of the wrong type keep the initial value
         EXPECT_FALSE(b.RatePopUp.isEnabled);
         // 1.5 is refused outright and not cut to 1.
         EXPECT_EQ(b.exitPageAdType, 0);
         // One wrong element discards the whole list, the valid 2 included.
         EXPECT_TRUE(b.MenuAds.empty());
       }},
      {R"({"BackupRotationalInterstitialAdsCount": 99999999999})",
       [](const BaseData& b) { EXPECT_EQ(b.BackupRotationalInterstitialAdsCount, 0); }},
  };
  // The log's stderr switch is shared by the whole process, so it is off only while these
  // documents are parsed and goes back on after the loop.
  kel::Log::SetStderr(false);
  for (const Case& c : cases) {
    // The checks live in lambdas up in the table, so a failure there would not tell which document
    // was being read; the trace adds it.
    SCOPED_TRACE(c.document);
    auto b = ParseBaseData(c.document);
    ASSERT_TRUE(b);
    c.check(*b);
  }
  kel::Log::SetStderr(true);
}

TEST(ServerDataTest, TheReportListsWhatWasIgnoredAndWhatWasAbsent) {
  kel::Log::SetStderr(false);
  DocumentReport report;
  auto c = ParseCommonData(R"({"moreGames": "x", "MenuAd": {"VantrelAd": {"Portrait_Link": 3, "PackageName": "p"}}})",
                           &report);
  kel::Log::SetStderr(true);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->MenuAd.VantrelAd.PackageName, "p");
  // A key inside an object is given with its full path. moreGames comes first in the text but last
  // here, so this list does not follow the document's order.
  EXPECT_EQ(report.ignored, (std::vector<std::string>{"MenuAd.VantrelAd.Portrait_Link (wrong type)", "moreGames (unknown key)"}));
  // A missing object such as ExitPage is listed once, without its members, while a partly filled
  // one lists each missing member. Portrait_Link is not here: it was present, only of the wrong
  // type. MoreGames is, because moreGames is another key.
  EXPECT_EQ(report.absent, (std::vector<std::string>{"MenuAd.excludeMenuAds", "MenuAd.VantrelAd.Landscape_Link",
                                                     "ExitPage", "MoreGames", "MiniMoreGames", "GifAd"}));
}

// A delay past the float's range would read as infinite: it keeps its initial value instead.
TEST(ServerDataTest, ANumberPastTheFloatsRangeKeepsTheInitialValue) {
  kel::Log::SetStderr(false);
  DocumentReport report;
  // The largest float is about 3.4e38, so 1e77 and -4e38 fit a double but not the field. The sign
  // makes no difference.
  auto b = ParseBaseData(R"({"AdsDelay": {"AdToAdDelay": 1e77, "LevelCompletedDelay": -4e38, "LevelFailedDelay": 2.5}})",
                         &report);
  kel::Log::SetStderr(true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->AdsDelay.AdToAdDelay, 0.f);
  EXPECT_EQ(b->AdsDelay.LevelCompletedDelay, 0.f);
  // The good delay next to the two refused ones is still read.
  EXPECT_EQ(b->AdsDelay.LevelFailedDelay, 2.5f);
  EXPECT_EQ(report.ignored, (std::vector<std::string>{"AdsDelay.AdToAdDelay (wrong type)", "AdsDelay.LevelCompletedDelay (wrong type)"}));
}

TEST(ServerDataTest, TextThatIsNotOneJsonObjectIsAParseFailure) {
  // "[1, 2]" and "\"BaseData\"" are valid JSON but not objects, and the last text breaks off
  // before its value. An empty text fails like the others.
  for (const char* text : {"", "<html>500</html>", "[1, 2]", "\"BaseData\"", "{\"version\": "}) {
    SCOPED_TRACE(text);
    // New for each text, so a message found afterwards belongs to this attempt.
    std::string error;
    EXPECT_FALSE(ParseBaseData(text, nullptr, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ServerDataTest, ADocumentNestedPastTheBoundIsRefusedBeforeParsing) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The deep value sits once under a known key and once under an unknown one, so the bound also
  // covers parts the parser would otherwise ignore.
  for (const std::string& text : {R"({"MenuAds": )" + deep + "}", R"({"Unknown": {"x": )" + deep + "}}"}) {
    std::string error;
    EXPECT_FALSE(ParseBaseData(text, nullptr, &error));
    EXPECT_EQ(error, "the document nests deeper than 64 levels");
  }
  // Brackets inside strings do not count.
  EXPECT_TRUE(ParseBaseData(R"({"version": {"armv7": ")" + std::string(200, '[') + R"("}})", nullptr, nullptr));
}

TEST(ServerDataTest, TheSampleDocumentsAreWrittenInDeclarationOrderAndReadBack) {
  std::string base = ToJson(SampleBaseData());
  // Searching backwards from position 0 can match only at the start, so this is a test of how the
  // text begins. The enums are written as numbers.
  EXPECT_EQ(base.rfind("{\"InterstitialAdsShowingType\":1,\"RewardedAdsShowingType\":1,", 0), 0u) << base;
  EXPECT_NE(base.find("\"MenuAds\":[2,0],\"VideoAds\":[3,1,2]"), std::string::npos);
  EXPECT_NE(base.find("\"message\":\"Love Murvix &#10;  Please Rate us!\""), std::string::npos);
  // The closing brace is part of the searched text, which is what proves that nothing follows this
  // member.
  EXPECT_NE(base.find("\"exitPageAdType\":0}"), std::string::npos);  // the last member
  auto back = ParseBaseData(base);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->SharePopUp.levelNumbers, (std::vector<int>{5, 8, 9}));
  EXPECT_FLOAT_EQ(back->AdsDelay.AdToAdDelay, 30.f);

  CommonData sample = SampleCommonData();
  auto common = ParseCommonData(ToJson(sample));
  ASSERT_TRUE(common);
  // The sample reuses one list of packages: the mini games hold all of it, the menu ad its second
  // entry and MoreGames its first. The comparisons tie the values read back to that list, so
  // changing one of them in the sample means changing the others.
  EXPECT_EQ(common->MiniMoreGames.miniGamesPkg, sample.MenuAd.excludeMenuAds);
  EXPECT_EQ(common->MenuAd.VantrelAd.PackageName, sample.MenuAd.excludeMenuAds[1]);
  EXPECT_EQ(common->MoreGames, sample.MenuAd.excludeMenuAds[0]);
  EXPECT_EQ(common->MiniMoreGames.folderLocation.back(), '/');
}

// The hub is a component and needs a running engine, unlike the parsing tests above, which use
// none.
class SampleJsonTest : public kel::test::EngineTest {};

TEST_F(SampleJsonTest, CreateDefaultServerJsonWritesTwoLinesCommonDataFirst) {
  LoadScene("Samples");
  auto* hub = kel::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
  // Emptied after the hub is created, so lines logged during its creation do not count towards the
  // two expected.
  log.Clear();
  hub->CreateDefaultServerJSON();
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].text, ToJson(SampleCommonData()));
  EXPECT_EQ(log.lines[1].text, ToJson(SampleBaseData()));
}

}  // namespace
}  // namespace kelvora
