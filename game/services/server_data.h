// The publisher's two configuration documents as records: `CommonData` (settings shared by the
// publisher's games: promotions, exit page, more-games target) and `BaseData` (this game's ads,
// pop-ups, delays, version and exit-page behaviour), with their JSON form.
//
// JSON rules: member names are the keys, spelled exactly (case-sensitive); member records are
// nested objects, lists are arrays, enumerations their integer values. Unknown keys are
// ignored, an absent key leaves its member at the initial value, and so does a value of the
// wrong type (reported, never fatal). Enumeration values outside the tables are carried.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

/// Ad sources; also the states of the hub's ad slots (`NONE`, `LOADING`, `NEWREQUEST`).
enum class ADS : int {
  VANTREL = 0,
  HOSTADS = 1,
  ADMOB = 2,
  VUNGLE = 3,
  IRONSOURCE = 4,
  FACEBOOK = 5,
  APPLOVIN = 6,
  MOPUB = 7,
  NONE = 8,
  LOADING = 9,
  NEWREQUEST = 10,
};

enum class ADSHOWINGTYPE : int { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

struct Vantrel {
  std::string Landscape_Link;  // image address for landscape games
  std::string Portrait_Link;   // image address for portrait games
  std::string PackageName;     // the promoted game
};

struct MenuAd {
  std::vector<std::string> excludeMenuAds;  // games that never show the in-house menu ad
  ::kelvora::Vantrel VantrelAd;
};

struct ExitPage {
  std::string Landscape_Link;
  std::string Portrait_Link;
};

struct MiniMoreGames {
  bool isEnabled = false;
  std::string folderLocation;  // icon folder address, ending in "/"
  std::vector<std::string> miniGamesPkg;
  int version = 0;  // version of the icon set
};

struct GifAd {
  std::string gameGifLink;
  std::string gamePackage;
  std::string gameName;
};

struct CommonData {
  ::kelvora::MenuAd MenuAd;
  ::kelvora::ExitPage ExitPage;
  std::string MoreGames;  // a package identifier (has a ".") or a publisher name
  ::kelvora::MiniMoreGames MiniMoreGames;
  ::kelvora::GifAd GifAd;
};

struct Share {
  std::string FacebookShare;
  std::string WhatsAppShare;
  std::string TwitterShare;
};

struct RatePopUp {
  bool isEnabled = false;
  std::vector<int> levelNumbers;
  std::string message;
  int Coins = 0;
  bool isNotNowButton = false;
};

struct SharePopUp {
  std::vector<int> levelNumbers;
  std::string message;
  int Coins = 0;
};

struct AdsDelay {
  float AdToAdDelay = 0;          // seconds
  float LevelCompletedDelay = 0;  // seconds from the level-complete page to its interstitial
  float LevelFailedDelay = 0;     // seconds from the level-failed page to its interstitial
};

struct Version {
  std::string armv7;  // the current published version, compared exactly
  std::string x86;    // carried, never compared
};

struct ExitGame {
  std::string gameLink;     // image shown on the exit page
  std::string gamePackage;  // the game that image opens
};

struct BaseData {
  ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  int BackupRotationalInterstitialAdsCount = 0;
  int BackupRotationalRewardedAdsCount = 0;
  std::vector<ADS> MenuAds;
  std::vector<ADS> VideoAds;
  std::vector<ADS> RewardVideoAds;
  std::vector<ADS> InterstitialAds;
  ::kelvora::Share Share;
  ::kelvora::RatePopUp RatePopUp;
  ::kelvora::SharePopUp SharePopUp;
  ::kelvora::AdsDelay AdsDelay;
  bool isBannerAdAvailable = false;
  bool isMiniBannerAdAvailable = false;
  bool isAdaptiveBannerAdAvailable = false;
  Version version;
  bool isalterAds = false;
  ::kelvora::ExitGame ExitGame;
  int exitPageAdType = 0;  // back button with no page open: 0 exit alert, 1 exit web view, 2 exit page
};

/// What a document's reader passed over: keys it does not know or values of the wrong type
/// (`ignored`), and members the document does not give (`absent`), as dotted paths.
struct DocumentReport {
  std::vector<std::string> ignored;
  std::vector<std::string> absent;
};

/// A record from a document's text; nullopt, with `error` set, when the text is not one JSON
/// object.
std::optional<CommonData> ParseCommonData(std::string_view text, DocumentReport* report = nullptr,
                                          std::string* error = nullptr);
std::optional<BaseData> ParseBaseData(std::string_view text, DocumentReport* report = nullptr,
                                      std::string* error = nullptr);

/// The document text of a record: every member, in declaration order.
std::string ToJson(const CommonData& data);
std::string ToJson(const BaseData& data);

/// The sample documents the hub writes to the log for document authors.
CommonData SampleCommonData();
BaseData SampleBaseData();

}  // namespace kelvora
