// Reading and writing the configuration documents. Each record lists its members once, in
// declaration order (the Fields functions); the reader and the writer walk those lists.
#include "game/services/server_data.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/serial/text_checks.h"

namespace kelvora {
namespace {

using Json = nlohmann::ordered_json;

// V is the Reader or the Writer, and both are called with a JSON key and a reference to the
// member. The string is the key in the document, so changing it changes the format. A member added
// to a record but not to its list is neither read nor written.
template <class V> void Fields(V& v, Vantrel& r) {
  v("Landscape_Link", r.Landscape_Link);
  v("Portrait_Link", r.Portrait_Link);
  v("PackageName", r.PackageName);
}
template <class V> void Fields(V& v, MenuAd& r) {
  v("excludeMenuAds", r.excludeMenuAds);
  v("VantrelAd", r.VantrelAd);
}
template <class V> void Fields(V& v, ExitPage& r) {
  v("Landscape_Link", r.Landscape_Link);
  v("Portrait_Link", r.Portrait_Link);
}
template <class V> void Fields(V& v, MiniMoreGames& r) {
  v("isEnabled", r.isEnabled);
  v("folderLocation", r.folderLocation);
  v("miniGamesPkg", r.miniGamesPkg);
  v("version", r.version);
}
template <class V> void Fields(V& v, GifAd& r) {
  v("gameGifLink", r.gameGifLink);
  v("gamePackage", r.gamePackage);
  v("gameName", r.gameName);
}
// Members that are records themselves make the visitor descend, so a deep member is reported by
// its path, for example "MenuAd.VantrelAd.PackageName".
template <class V> void Fields(V& v, CommonData& r) {
  v("MenuAd", r.MenuAd);
  v("ExitPage", r.ExitPage);
  v("MoreGames", r.MoreGames);
  v("MiniMoreGames", r.MiniMoreGames);
  v("GifAd", r.GifAd);
}
template <class V> void Fields(V& v, Share& r) {
  v("FacebookShare", r.FacebookShare);
  v("WhatsAppShare", r.WhatsAppShare);
  v("TwitterShare", r.TwitterShare);
}
template <class V> void Fields(V& v, RatePopUp& r) {
  v("isEnabled", r.isEnabled);
  v("levelNumbers", r.levelNumbers);
  v("message", r.message);
  v("Coins", r.Coins);
  v("isNotNowButton", r.isNotNowButton);
}
template <class V> void Fields(V& v, SharePopUp& r) {
  v("levelNumbers", r.levelNumbers);
  v("message", r.message);
  v("Coins", r.Coins);
}
template <class V> void Fields(V& v, AdsDelay& r) {
  v("AdToAdDelay", r.AdToAdDelay);
  v("LevelCompletedDelay", r.LevelCompletedDelay);
  v("LevelFailedDelay", r.LevelFailedDelay);
}
template <class V> void Fields(V& v, Version& r) {
  v("armv7", r.armv7);
  v("x86", r.x86);
}
template <class V> void Fields(V& v, ExitGame& r) {
  v("gameLink", r.gameLink);
  v("gamePackage", r.gamePackage);
}
// The order of these calls is the order of the keys in the written text, since ordered_json keeps
// insertion order. Reading does not depend on it: each key is looked up by name.
template <class V> void Fields(V& v, BaseData& r) {
  v("InterstitialAdsShowingType", r.InterstitialAdsShowingType);
  v("RewardedAdsShowingType", r.RewardedAdsShowingType);
  v("BackupRotationalInterstitialAdsCount", r.BackupRotationalInterstitialAdsCount);
  v("BackupRotationalRewardedAdsCount", r.BackupRotationalRewardedAdsCount);
  v("MenuAds", r.MenuAds);
  v("VideoAds", r.VideoAds);
  v("RewardVideoAds", r.RewardVideoAds);
  v("InterstitialAds", r.InterstitialAds);
  v("Share", r.Share);
  v("RatePopUp", r.RatePopUp);
  v("SharePopUp", r.SharePopUp);
  v("AdsDelay", r.AdsDelay);
  v("isBannerAdAvailable", r.isBannerAdAvailable);
  v("isMiniBannerAdAvailable", r.isMiniBannerAdAvailable);
  v("isAdaptiveBannerAdAvailable", r.isAdaptiveBannerAdAvailable);
  v("version", r.version);
  v("isalterAds", r.isalterAds);
  v("ExitGame", r.ExitGame);
  v("exitPageAdType", r.exitPageAdType);
}

// Reads one scalar; false when the JSON value has another type.
bool ReadValue(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
// Strict: 0, 1 and "true" are refused, not converted.
bool ReadValue(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
// Takes whole numbers within int's range; 3.0 is a floating-point value to the parser and is
// refused.
bool ReadValue(const Json& j, int& out) {
  if (!j.is_number_integer()) return false;
  // The parser stores non-negative integers as unsigned, so they are checked in that form before
  // narrowing. 4294967297 is refused here; a bare cast would turn it into 1.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  auto v = j.get<std::int64_t>();
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
bool ReadValue(const Json& j, float& out) {
  // Integers pass as well, so a delay may be written as 30 or 30.0.
  if (!j.is_number()) return false;
  // A number past the float's range would become infinite (a delay that never ends).
  const double v = j.get<double>();
  // Written as a negated <= so that NaN, which fails every comparison, is refused along with
  // values such as 1e39.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(v);
  return true;
}
template <class E>
  requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& out) {
  int v = 0;
  // Picks the int overload, so an enumeration must be given as an integer in int's range; its name
  // as a string is refused.
  if (!ReadValue(j, v)) return false;
  out = static_cast<E>(v);  // values outside the table are carried as they are
  return true;
}
template <class T>
bool ReadValue(const Json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  // Elements are read into a separate list, and one bad element refuses the whole of it: [3, "7",
  // 10] leaves the member as it was instead of half filled.
  std::vector<T> items(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!ReadValue(j[i], items[i])) return false;
  out = std::move(items);
  return true;
}

// One Reader handles one JSON object. Fields calls it once per member, and ReportUnknown must come
// after that, because it compares the object's keys with the names collected in known_. Calling it
// first would report every key as unknown.
class Reader {
 public:
  Reader(const Json& object, std::string prefix, DocumentReport* report)
      : object_(object), prefix_(std::move(prefix)), report_(report) {}

  template <class T>
  void operator()(const char* name, T& member) {
    // Recorded before any return, so a known key with a wrong value is listed once as a wrong type
    // and not again as unknown.
    known_.insert(name);
    std::string path = prefix_ + name;
    auto it = object_.find(name);
    if (it == object_.end()) {
      // An absent record is listed by its own path alone, for example "GifAd", because no nested
      // reader is made to list its members.
      if (report_) report_->absent.push_back(path);
      return;
    }
    // Strings and lists are class types too, so they are excluded by hand; what remains is a
    // record with its own Fields list. The choice is made at compile time, as records have no
    // ReadValue overload.
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string> && !IsVector<T>::value) {
      if (it->is_object()) {
        // The nested reader shares the report and extends the prefix, and it fills the member in
        // place, so keys missing from the nested object keep their initial values.
        Reader nested(*it, path + ".", report_);
        Fields(nested, member);
        nested.ReportUnknown();
        return;
      }
    } else {
      if (ReadValue(*it, member)) return;
    }
    // Reached when a record's value is not an object or when ReadValue refused; a JSON null ends
    // here as well. Reading goes on with the next member.
    kel::Log::Warning("SERVERDATA: \"" + path + "\" has a value of the wrong type; it keeps its initial value");
    if (report_) report_->ignored.push_back(path + " (wrong type)");
  }

  void ReportUnknown() const {
    if (!report_) return;
    for (auto& [key, value] : object_.items())
      if (!known_.count(key)) report_->ignored.push_back(prefix_ + key + " (unknown key)");
  }

 private:
  template <class T> struct IsVector : std::false_type {};
  template <class T> struct IsVector<std::vector<T>> : std::true_type {};

  // Held by reference: the parsed JSON must outlive the reader, as it does in Parse.
  const Json& object_;
  std::string prefix_;
  DocumentReport* report_;
  std::set<std::string> known_;
};

// The Reader's counterpart: it visits the same lists and writes each member it is given, including
// empty and initial values, so the text shows the full set of keys.
class Writer {
 public:
  template <class T>
  void operator()(const char* name, T& member) {
    out[name] = ToValue(member);
  }
  Json out = Json::object();

 private:
  template <class T>
  static Json ToValue(T& member) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<int>(member);
    } else if constexpr (std::is_same_v<T, std::vector<ADS>>) {
      // A list of enumerations needs its own branch ahead of the record test, which would
      // otherwise take it for a record and find no Fields for it. {VUNGLE, HOSTADS, ADMOB} becomes
      // [3,1,2].
      Json list = Json::array();
      for (ADS a : member) list.push_back(static_cast<int>(a));
      return list;
    } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                         !std::is_same_v<T, std::vector<int>> && !std::is_same_v<T, std::vector<std::string>>) {
      // A list with another element type would also land here and fail to compile, so a new kind
      // of list needs a branch above and, for scalars, an exclusion in this condition.
      Writer nested;
      Fields(nested, member);
      return nested.out;
    } else {
      return member;
    }
  }
};

template <class R>
std::optional<R> Parse(std::string_view text, DocumentReport* report, std::string* error) {
  // The reader walks members recursively: nesting past the bound is refused before parsing.
  if (!kel::JsonNestingWithin(text)) {
    if (error) *error = "the document nests deeper than 64 levels";
    return std::nullopt;
  }
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // test catches.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error) *error = json.is_discarded() ? "the document is not JSON" : "the document is not a JSON object";
    return std::nullopt;
  }
  // Starts with the initial values from the declarations, which is what absent and refused keys
  // are left with.
  R record;
  Reader reader(json, "", report);
  Fields(reader, record);
  // Covers the top-level keys only; each nested reader has already reported its own.
  reader.ReportUnknown();
  return record;
}

template <class R>
std::string Write(const R& record) {
  Writer writer;
  // Fields takes a non-const reference because the Reader shares the same lists.
  Fields(writer, const_cast<R&>(record));  // the writer only reads
  // Without an indent argument the text is a single line. The library throws here if a string is
  // not valid UTF-8.
  return writer.out.dump();
}

}  // namespace

std::optional<CommonData> ParseCommonData(std::string_view text, DocumentReport* report, std::string* error) {
  return Parse<CommonData>(text, report, error);
}

std::optional<BaseData> ParseBaseData(std::string_view text, DocumentReport* report, std::string* error) {
  return Parse<BaseData>(text, report, error);
}

std::string ToJson(const CommonData& data) { return Write(data); }
std::string ToJson(const BaseData& data) { return Write(data); }

// GifAd is left unset, yet its three keys still appear in the text as empty strings.
CommonData SampleCommonData() {
  const std::vector<std::string> games = {"com.vantrel.megarampstunts", "com.vantrel.citycabdriver",
                                          "com.vantrel.offroadjeeprally"};
  const std::string storage = "https://storage.vantrel.example/";
  CommonData c;
  c.MenuAd.excludeMenuAds = games;
  c.MenuAd.VantrelAd.Landscape_Link = storage + "menuad/menu_ad.jpg";
  c.MenuAd.VantrelAd.Portrait_Link = storage + "menuad/menu_ad.jpg";
  c.MenuAd.VantrelAd.PackageName = games[1];
  c.ExitPage.Landscape_Link = storage + "exitpage/index.html";
  c.ExitPage.Portrait_Link = storage + "exitpage/index.html";
  c.MoreGames = games[0];
  c.MiniMoreGames.isEnabled = false;
  c.MiniMoreGames.folderLocation = storage + "icons/";
  c.MiniMoreGames.miniGamesPkg = games;
  c.MiniMoreGames.version = 0;
  return c;
}

BaseData SampleBaseData() {
  BaseData b;
  b.InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  b.RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  b.MenuAds = {ADS::ADMOB, ADS::VANTREL};
  b.VideoAds = {ADS::VUNGLE, ADS::HOSTADS, ADS::ADMOB};
  // The three lists start equal but are separate copies, so changing one does not affect the
  // others.
  b.RewardVideoAds = b.VideoAds;
  b.InterstitialAds = b.VideoAds;
  b.RatePopUp = {.isEnabled = false, .levelNumbers = {3, 7, 10}, .message = "Love Murvix &#10;  Please Rate us!",
                 .Coins = 100, .isNotNowButton = false};
  b.SharePopUp = {.levelNumbers = {5, 8, 9}, .message = "Love Murvix &#10;  Please Share!", .Coins = 100};
  b.Share = {.FacebookShare = "https://www.vantrel.example/share/facebook",
             .WhatsAppShare = "https://www.vantrel.example/share/whatsapp",
             .TwitterShare = "https://www.vantrel.example/share/twitter"};
  // The version, the exit game, the backup counts and the banner flags are not set here and are
  // written with their initial values.
  b.AdsDelay = {.AdToAdDelay = 30, .LevelCompletedDelay = 1, .LevelFailedDelay = 1};
  return b;
}

}  // namespace kelvora
