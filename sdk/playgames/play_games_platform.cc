// The local play-games service: answers queued and delivered by a small engine system, progress
// in a JSON file a person can read, saved games as plain files.
#include "sdk/playgames/play_games_platform.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kel::sdk {
namespace {

class PlayGamesPump : public System {
 public:
  void PreUpdate(const FrameTime&) override { PlayGamesPlatform::Get().Pump(); }
};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

PlayGamesPlatform& PlayGamesPlatform::Get() { return ContextState<PlayGamesPlatform>(); }

void PlayGamesPlatform::Reset(PlayGamesSettings settings) {
  *this = PlayGamesPlatform();
  // The assignment above also clears the sign-in, the queue and the set-up flags, so
  // InitializeInstance and Activate have to follow Reset before Authenticate can succeed.
  settings_ = std::move(settings);
  if (settings_.dataFolder.empty()) return;
  std::ifstream in(settings_.dataFolder / "playgames.json");
  if (!in) return;
  // With exceptions off, broken JSON comes back as a discarded value, which the object check below
  // catches along with valid JSON of another kind.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    Log::Error("PLAYGAMES: playgames.json is not a JSON object; starting empty");
    return;
  }
  auto section = [&j](const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_object() ? *it : nlohmann::json::object();
  };
  // The sections are held in named objects because items() keeps a reference, which would dangle
  // in the range-for if it were called on a temporary. Entries of the wrong type are skipped
  // below, since get would throw on a string, for example.
  const auto leaderboards = section("leaderboards"), achievements = section("achievements"),
             incremental = section("incremental");
  for (const auto& [id, v] : leaderboards.items())
    if (v.is_number_integer()) bestScores[id] = v.get<std::int64_t>();
  for (const auto& [id, v] : achievements.items())
    if (v.is_number()) achievementPercent[id] = v.get<double>();
  for (const auto& [id, v] : incremental.items())
    if (v.is_number_integer()) achievementSteps[id] = v.get<int>();
}

void PlayGamesPlatform::InitializeInstance() { initialized = true; }

// The first answer installs the pump in the current engine, and the check keeps it to one. Without
// an engine the answers wait until Pump is called directly.
void PlayGamesPlatform::Queue(std::function<void()> answer) {
  answers_.push_back(std::move(answer));
  if (Engine::HasCurrent() && !Engine::Current().GetSystem<PlayGamesPump>())
    Engine::Current().AddSystem(std::make_unique<PlayGamesPump>());
}

void PlayGamesPlatform::Pump() {
  if (holdAnswers) return;
  auto due = std::move(answers_);  // answers queued while delivering wait for the next frame
  // A moved-from deque is valid but its content is unspecified, so it is cleared to start the next
  // batch empty.
  answers_.clear();
  for (auto& answer : due) answer();
}

// The result is settled now, but authenticated_ changes only when the answer is delivered, so a
// score reported right after the first sign-in request is still refused.
void PlayGamesPlatform::Authenticate(AuthenticateCallback callback) {
  ++authenticateRequests;
  const bool success = initialized && activated && settings_.authenticateSucceeds;
  const std::string message = settings_.authenticateMessage;
  Queue([this, success, message, callback = std::move(callback)] {
    authenticated_ = success;
    if (callback) callback(success, message);
  });
}

void PlayGamesPlatform::SignOut() { authenticated_ = false; }

void PlayGamesPlatform::ShowLeaderboardUI() {
  if (authenticated_) screen = PlayGamesScreen::Leaderboard;
}

void PlayGamesPlatform::ShowAchievementsUI() {
  if (authenticated_) screen = PlayGamesScreen::Achievements;
}

void PlayGamesPlatform::SaveProgress() const {
  if (settings_.dataFolder.empty()) return;
  // ordered_json keeps the sections in the order written here; their names must match the ones
  // Reset reads.
  nlohmann::ordered_json j;
  j["leaderboards"] = bestScores;
  j["achievements"] = achievementPercent;
  j["incremental"] = achievementSteps;
  std::error_code ec;
  std::filesystem::create_directories(settings_.dataFolder, ec);
  std::ofstream out(settings_.dataFolder / "playgames.json");
  out << j.dump(2) << '\n';
  if (!out) Log::Error("PLAYGAMES: cannot write playgames.json");
}

void PlayGamesPlatform::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> callback) {
  const bool ok = authenticated_;
  if (ok) {
    // emplace leaves an existing entry alone, and the next line raises it only for a better score:
    // reports of 500, 300 and 700 leave 500, 500 and 700. The callback gets true for the 300 as
    // well.
    auto [it, added] = bestScores.emplace(leaderboardId, score);
    if (!added && score > it->second) it->second = score;
    SaveProgress();
  }
  Queue([ok, callback = std::move(callback)] { if (callback) callback(ok); });
}

void PlayGamesPlatform::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> callback) {
  const bool ok = authenticated_;
  if (ok) {
    double& p = achievementPercent[achievementId];
    // A new entry starts at 0 and progress does not fall: 40 then 25 stays 40, 130 is capped to
    // 100, and a negative percent leaves the 0.
    p = std::max(p, std::min(percent, 100.0));
    SaveProgress();
  }
  Queue([ok, callback = std::move(callback)] { if (callback) callback(ok); });
}

void PlayGamesPlatform::IncrementAchievement(const std::string& achievementId, int steps,
                                             std::function<void(bool)> callback) {
  // Zero or negative steps are answered with false and change nothing. Steps add up, 3 and then 2
  // giving 5, unlike the percentages, which keep the highest.
  const bool ok = authenticated_ && steps > 0;
  if (ok) {
    achievementSteps[achievementId] += steps;
    SaveProgress();
  }
  Queue([ok, callback = std::move(callback)] { if (callback) callback(ok); });
}

void PlayGamesPlatform::OpenWithAutomaticConflictResolution(const std::string& filename, DataSource,
                                                            ConflictResolutionStrategy, OpenCallback callback) {
  SavedGameMetadata game{.filename = filename};
  auto status = SavedGameRequestStatus::Success;
  if (!authenticated_) {
    status = SavedGameRequestStatus::AuthenticationError;
  } else if (settings_.cloudFolder.empty() || filename.empty() || filename.find('/') != std::string::npos ||
             filename.starts_with(".")) {
    status = SavedGameRequestStatus::BadInputError;
  } else {
    // Copies saved on different devices conflict; the most recently saved one is opened.
    const std::string stem = filename + ".sav";
    std::error_code ec;
    std::filesystem::file_time_type newest{};
    // The error_code form makes a missing folder an empty listing rather than an exception, so the
    // open goes on as a new saved game.
    for (auto& entry : std::filesystem::directory_iterator(settings_.cloudFolder, ec)) {
      const std::string name = entry.path().filename().string();
      // For "slot1" this takes "slot1.sav" and "slot1.sav.tablet" but neither "slot10.sav" nor
      // "slot1.save".
      if (name != stem && !name.starts_with(stem + ".")) continue;
      const auto when = entry.last_write_time(ec);
      // The first match is taken without comparing times, because `newest` starts at the clock's
      // epoch, which need not lie before real file times.
      if (game.file.empty() || when > newest) {
        newest = when;
        game.file = entry.path();
      }
    }
    // No file is created here; until a commit writes it, ReadBinaryData answers Success with no
    // bytes.
    if (game.file.empty()) game.file = settings_.cloudFolder / stem;  // a new saved game
    game.isOpen = true;
  }
  Queue([status, game, callback = std::move(callback)] { if (callback) callback(status, game); });
}

void PlayGamesPlatform::ReadBinaryData(const SavedGameMetadata& game,
                                       std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback) {
  auto status = game.isOpen && authenticated_ ? SavedGameRequestStatus::Success : SavedGameRequestStatus::BadInputError;
  std::vector<std::uint8_t> data;
  // The bytes are read at the call and delivered later, so a commit made in between does not
  // change them.
  if (status == SavedGameRequestStatus::Success && std::filesystem::exists(game.file)) data = ReadAll(game.file);
  Queue([status, data = std::move(data), callback = std::move(callback)]() mutable {
    if (callback) callback(status, std::move(data));
  });
}

void PlayGamesPlatform::CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate,
                                     std::vector<std::uint8_t> data,
                                     std::function<void(SavedGameRequestStatus, SavedGameMetadata)> callback) {
  auto status = game.isOpen && authenticated_ ? SavedGameRequestStatus::Success : SavedGameRequestStatus::BadInputError;
  SavedGameMetadata saved = game;
  if (status == SavedGameRequestStatus::Success) {
    // The committed copy replaces every conflicting one.
    saved.file = settings_.cloudFolder / (game.filename + ".sav");
    std::error_code ec;
    // The prefix ends in a dot, so "slot1.sav.tablet" is removed while "slot1.sav" itself, the
    // file written below, does not match.
    for (auto& entry : std::filesystem::directory_iterator(settings_.cloudFolder, ec))
      if (entry.path().filename().string().starts_with(game.filename + ".sav.")) std::filesystem::remove(entry.path(), ec);
    std::ofstream out(saved.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) status = SavedGameRequestStatus::InternalError;
  }
  Queue([status, saved, callback = std::move(callback)] { if (callback) callback(status, saved); });
}

}  // namespace kel::sdk
