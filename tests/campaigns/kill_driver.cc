// The kill -9 campaign's driver. `kelvora_kill_driver DIR` opens the preference store and the
// record file in DIR as the game does at start-up, then writes both for ever, counting up, and
// acknowledges each write on stdout once it has returned ("P n", "R n"). scripts/kill_campaign.sh
// kills it at random moments; `kelvora_kill_driver --check DIR P R` then tells whether the
// store and the record both open and hold at least the last values acknowledged.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/record/game_data.h"
#include "game/record/record_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCounterKey = "KillCampaignCounter";
constexpr const char* kNoteKey = "KillCampaignNote";

void Acknowledge(char what, int n) {
  const std::string line = std::string(1, what) + " " + std::to_string(n) + "\n";
  if (::write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
}

// The record on disk, or none.
std::optional<kelvora::GameData> ReadRecord(const fs::path& file) {
  auto bytes = kelvora::ReadRecordFile(file);
  return bytes ? kelvora::DeserializeGameData(*bytes) : std::nullopt;
}

bool HasAsideFiles(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

int Drive(const fs::path& dir) {
  const fs::path record = dir / "GameData.dat";
  kelvora::RemoveStaleRecordTemporaries(record);  // as the record handler does at start
  auto store = kel::PreferenceStore::Open(dir / "prefs.db");
  if (!store) return 2;
  int prefs = store->GetInt(kCounterKey);
  auto data = ReadRecord(record).value_or(kelvora::GameData{});
  for (;;) {
    ++prefs;
    if (store->SetInt(kCounterKey, prefs) && store->SetString(kNoteKey, "note " + std::to_string(prefs)))
      Acknowledge('P', prefs);
    ++data.miniMoregamesVersion;
    data.miniMoregames.Clear();
    data.miniMoregames.Add("com.vantrel.game" + std::to_string(data.miniMoregamesVersion));
    if (kelvora::ReplaceRecordFile(record, kelvora::SerializeGameData(data))) Acknowledge('R', data.miniMoregamesVersion);
  }
}

int Check(const fs::path& dir, int prefsAcknowledged, int recordAcknowledged) {
  const fs::path record = dir / "GameData.dat";
  const int stale = kelvora::RemoveStaleRecordTemporaries(record);
  auto store = kel::PreferenceStore::Open(dir / "prefs.db");
  int failures = 0;
  auto fail = [&failures](const std::string& why) {
    std::fprintf(stderr, "kill check: %s\n", why.c_str());
    ++failures;
  };
  if (!store || store->IsReadOnly() || HasAsideFiles(dir)) {
    fail("the preference store did not open as it was");
  } else {
    const int counter = store->GetInt(kCounterKey);
    if (counter < prefsAcknowledged) fail("preference write " + std::to_string(prefsAcknowledged) + " acknowledged, store holds " + std::to_string(counter));
    // The note is written after the counter: it may lag behind it, never behind what was acknowledged.
    const std::string note = store->GetString(kNoteKey);
    const int noted = note.starts_with("note ") ? std::atoi(note.c_str() + 5) : 0;
    if (noted < prefsAcknowledged || noted > counter)
      fail("note \"" + note + "\" beside counter " + std::to_string(counter) + ", " + std::to_string(prefsAcknowledged) + " acknowledged");
  }
  auto data = ReadRecord(record);
  if (recordAcknowledged > 0 && !data) {
    fail("the record file does not read");
  } else if (data) {
    if (data->miniMoregamesVersion < recordAcknowledged)
      fail("record save " + std::to_string(recordAcknowledged) + " acknowledged, file holds " + std::to_string(data->miniMoregamesVersion));
    if (data->miniMoregames.Count() != 1 || data->miniMoregames[0] != "com.vantrel.game" + std::to_string(data->miniMoregamesVersion))
      fail("the record's list does not match its version");
  }
  std::printf("prefs %d record %d stale %d\n", store ? store->GetInt(kCounterKey) : -1,
              data ? data->miniMoregamesVersion : -1, stale);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  kel::Log::SetStderr(false);
  if (argc == 2) return Drive(argv[1]);
  if (argc == 5 && std::string(argv[1]) == "--check") return Check(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: kelvora_kill_driver DIR | kelvora_kill_driver --check DIR PREFS RECORD\n");
  return 2;
}
