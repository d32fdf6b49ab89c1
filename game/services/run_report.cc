// The run report: one JSON object, scenes appended as they load.
#include "game/services/run_report.h"

#include <fstream>
#include <optional>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace kelvora {
namespace {

// The report of the run, kept with the engine.
struct ReportRoot {
  // It starts as an empty object because the setters index it by string key, which the JSON
  // library allows only on an object or a null value.
  nlohmann::json root = nlohmann::json::object();
  std::optional<std::chrono::steady_clock::time_point> processStart;
};

nlohmann::json& Root() { return kel::ContextState<ReportRoot>().root; }

}  // namespace

// Call this once per engine: each call adds another scene listener and nothing here takes one
// away. It also empties an existing "scenes" list.
void RunReport::Begin(std::chrono::steady_clock::time_point processStart) {
  kel::ContextState<ReportRoot>().processStart = processStart;
  Root()["scenes"] = nlohmann::json::array();
  // The listener captures nothing and asks for Root() on each load, so it keeps working after
  // Clear has replaced the object.
  kel::SceneManager::SceneLoaded().Add([](const kel::Scene& scene) {
    const double wallMs = WallMs();
    // After Clear there is no "scenes" entry; indexing then creates a null, which push_back turns
    // into an array. The four name-value pairs become one object.
    Root()["scenes"].push_back({{"name", scene.name},
                                {"frame", kel::Time::FrameCount()},
                                {"time", kel::Time::RealtimeSinceStartup()},
                                {"wallMs", wallMs}});
  });
}

double RunReport::WallMs() {
  const auto& start = kel::ContextState<ReportRoot>().processStart;
  if (!start) return 0.0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *start).count();
}

// Only the entries go: the start moment and the scene listener stay, so wall times keep counting
// from the same point.
void RunReport::Clear() { Root() = nlohmann::json::object(); }

void RunReport::Set(const std::string& key, nlohmann::json value) { Root()[key] = std::move(value); }

void RunReport::SetIn(const std::string& section, const std::string& key, nlohmann::json value) {
  auto& s = Root()[section];
  // A new key starts as null, and an entry of any other type is discarded here, so the member
  // assignment below always meets an object.
  if (!s.is_object()) s = nlohmann::json::object();
  s[key] = std::move(value);
}

void RunReport::Append(const std::string& key, nlohmann::json value) {
  auto& list = Root()[key];
  if (!list.is_array()) list = nlohmann::json::array();
  list.push_back(std::move(value));
}

void RunReport::SetInLast(const std::string& key, const std::string& field, nlohmann::json value) {
  // Uses find rather than indexing, so a missing key does not leave an empty entry in the report.
  auto it = Root().find(key);
  // The empty test must come before back(), which is undefined on an empty array.
  if (it == Root().end() || !it->is_array() || it->empty() || !it->back().is_object()) return;
  it->back()[field] = std::move(value);
}

const nlohmann::json& RunReport::Get() { return Root(); }

bool RunReport::Write(const std::filesystem::path& path) {
  std::ofstream out(path);
  out << Root().dump(2) << '\n';
  // A failed open leaves the stream in its failed state and the output above does nothing, so this
  // one test covers it too.
  if (!out) {
    kel::Log::Error("REPORT: the run report cannot be written to " + path.string());
    return false;
  }
  return true;
}


}  // namespace kelvora
