// Reading the social network's answers by member name.
#include "game/social/facebook_records.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/serial/text_checks.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

// A member read by name: absent or null keeps the empty value; any other kind of the wrong
// type throws, which fails the whole record.
template <class T>
void Member(const Json& object, const char* name, T& out) {
  auto found = object.find(name);
  if (found != object.end() && !found->is_null()) found->get_to(out);
}

}  // namespace

void from_json(const Json& j, User& u) {
  Member(j, "name", u.name);
  Member(j, "id", u.id);
}
void from_json(const Json& j, FacebookFriends& f) { Member(j, "data", f.data); }
void from_json(const Json& j, FacebookApplication& a) {
  Member(j, "id", a.id);
  Member(j, "name", a.name);
  Member(j, "category", a.category);
  Member(j, "link", a.link);
}
void from_json(const Json& j, AppRequest& r) {
  Member(j, "application", r.application);
  Member(j, "created_time", r.created_time);
  Member(j, "data", r.data);
  Member(j, "from", r.from);
  Member(j, "to", r.to);
  Member(j, "id", r.id);
  Member(j, "message", r.message);
}
void from_json(const Json& j, AppRequests& r) { Member(j, "data", r.data); }

namespace {

template <class Record>
Record ParseRecord(std::string_view text, const char* what) {
  if (text.empty()) return {};  // nothing answered: no friends, no requests
  if (!kel::IsValidUtf8(text) || !kel::JsonNestingWithin(text)) {
    kel::Log::Error(std::string("SOCIAL: the ") + what + " answer is not readable text; taking an empty list");
    return {};
  }
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    kel::Log::Error(std::string("SOCIAL: the ") + what + " answer is not a JSON object; taking an empty list");
    return {};
  }
  try {
    return json.get<Record>();
  } catch (const Json::exception&) {
    kel::Log::Error(std::string("SOCIAL: the ") + what + " answer has members of the wrong kind; taking an empty list");
    return {};
  }
}

}  // namespace

FacebookFriends ParseFacebookFriends(std::string_view json) { return ParseRecord<FacebookFriends>(json, "friends"); }
AppRequests ParseAppRequests(std::string_view json) { return ParseRecord<AppRequests>(json, "app requests"); }

}  // namespace kelvora
