// Settings: merged JSON objects, read by dotted path.
#include "game/services/settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/serial/text_checks.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

// The merged settings of the run, kept with the engine (loaded by the executable before it).
struct SettingsRoot {
  // Before any load the root is an empty object, so a lookup finds no member and the getters
  // return their fallbacks.
  Json root = Json::object();
};

Json& Root() { return kel::ContextState<SettingsRoot>().root; }

// Descends one object member per dotted part: "PluginManager.NextScene" takes PluginManager from
// the root, then NextScene from that. A missing member, or a step into something that is not an
// object, gives null. The pointer leads into the shared root, so it must not be kept across a
// load; the getters copy the value out at once.
const Json* Find(std::string_view key) {
  const Json* node = &Root();
  std::size_t start = 0;
  // start may equal the size, for an empty key or one ending in a dot; substr accepts that
  // position, and the empty last part is looked up like any other name.
  while (start <= key.size()) {
    std::size_t dot = key.find('.', start);
    std::string part(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    start = dot + 1;
  }
  return nullptr;
}

bool ApplyOverride(const std::string& text) {
  // The first '=' divides key from value, so the value may hold more of them: "A.B=x=1" sets A.B
  // to "x=1".
  std::size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    kel::Log::Error("SETTINGS: an override must read Key.Path=value; one is skipped");
    return false;
  }
  std::string key = text.substr(0, eq), raw = text.substr(eq + 1);
  if (!kel::IsValidUtf8(key)) {
    kel::Log::Error("SETTINGS: an override's key is not valid UTF-8; it is skipped");
    return false;
  }
  // The raw text may be stored as a JSON string below, and GetJson's dump throws on a string that
  // is not UTF-8.
  if (!kel::IsValidUtf8(raw)) {
    kel::Log::Error("SETTINGS: the value given for " + key + " is not valid UTF-8; it is skipped");
    return false;
  }
  // Text that nests too deep never reaches the parser; it is marked discarded and so falls to the
  // text case below.
  Json value = kel::JsonNestingWithin(raw) ? Json::parse(raw, nullptr, false) : Json(Json::value_t::discarded);
  if (value.is_discarded() || value.is_object() || value.is_array()) value = raw;
  Json* node = &Root();
  std::size_t start = 0;
  while (true) {
    std::size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty()) {
      kel::Log::Error("SETTINGS: an override must read Key.Path=value; one is skipped");
      return false;
    }
    // Makes room for the rest of the path. With "A" set to 5, the override "A.B=1" turns A into
    // {"B":1}; the old 5 is lost.
    if (!node->is_object()) *node = Json::object();
    if (dot == std::string::npos) {
      (*node)[part] = std::move(value);
      return true;
    }
    // operator[] adds a missing member as null, which the next turn changes into an object.
    node = &(*node)[part];
    start = dot + 1;
  }
}

// Stream formatting gives 15 where std::to_string would give 15.000000, which keeps the range
// message short.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A settings file's object; discarded (logged, naming `where`) when the text is not UTF-8, nests
// deeper than the bound the merge can take, or is not a JSON object.
Json ParseObject(std::string_view text, const std::string& where) {
  const char* why = nullptr;
  Json json;
  if (!kel::IsValidUtf8(text)) {
    why = "is not valid UTF-8";
  } else if (!kel::JsonNestingWithin(text)) {
    why = "nests deeper than 64 levels";
  } else {
    // The false argument makes a syntax error return a discarded value instead of throwing. Valid
    // JSON of another kind, such as [1], is refused by the next test.
    json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) why = "is not a JSON object";
  }
  if (!why) return json;
  kel::Log::Error("SETTINGS: " + where + " " + why + "; it is skipped");
  return Json(Json::value_t::discarded);
}

}  // namespace

bool Settings::Load(const std::vector<std::filesystem::path>& files, const std::vector<std::string>& overrides) {
  // Cleared before anything is read, so values of an earlier load do not survive, even when every
  // file is refused.
  Root() = Json::object();
  bool ok = true;
  for (const auto& path : files) {
    std::ifstream in(path);
    // A file that cannot be opened does not count as refused: the result stays true.
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    Json json = ParseObject(text.str(), path.string());
    if (json.is_discarded()) {
      ok = false;
      continue;
    }
    // Merge-patch rules: objects merge at every depth, arrays and single values are replaced
    // whole, and a null deletes. {"A":{"x":1,"y":2}} followed by {"A":{"y":3}} leaves x at 1 and y
    // at 3.
    Root().merge_patch(json);
  }
  for (const auto& o : overrides) {
    if (!ApplyOverride(o)) ok = false;
  }
  return ok;
}

bool Settings::LoadText(std::string_view json) {
  Json parsed = ParseObject(json, "the settings text");
  if (parsed.is_discarded()) return false;
  // Assigned only after a good parse, so a refused text leaves the current settings as they were,
  // unlike Load.
  Root() = std::move(parsed);
  return true;
}


std::vector<std::string> Settings::GetStrings(std::string_view key) {
  std::vector<std::string> out;
  const Json* v = Find(key);
  if (!v || !v->is_array()) return out;
  for (const Json& item : *v)
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

std::string Settings::GetJson(std::string_view key) {
  const Json* v = Find(key);
  // A string comes back with its JSON quotes and escapes; GetString gives the bare text.
  return v ? v->dump() : std::string();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  const Json* v = Find(key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::string(fallback);
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  const Json* v = Find(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

double Settings::GetNumber(std::string_view key, double fallback) {
  const Json* v = Find(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

double Settings::GetNumberInRange(std::string_view key, double fallback, double low, double high) {
  const Json* v = Find(key);
  if (!v) return fallback;
  // Any other type becomes NaN, which fails both comparisons, so a wrong type and an out-of-range
  // number share the log line and the fallback.
  const double value = v->is_number() ? v->get<double>() : std::nan("");
  if (value >= low && value <= high) return value;  // false for NaN
  kel::Log::Error("SETTINGS: " + std::string(key) + " must be a number from " + Number(low) + " to " + Number(high) +
                  "; using " + Number(fallback));
  return fallback;
}

std::filesystem::path Settings::UserFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // An XDG_CONFIG_HOME that is set but empty counts as unset.
  if (xdg && *xdg) {
    base = xdg;
  } else if (auto home = kel::Application::HomeFolder(); !home.empty()) {
    base = home / ".config";
  } else {
    return {};
  }
  return base / "kelvora" / "settings.json";
}

}  // namespace kelvora
