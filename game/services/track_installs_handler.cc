// The one-time install report.
#include "game/services/track_installs_handler.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/services/limited_request.h"
#include "game/services/run_report.h"

namespace kelvora {

// Sends one install-count request and stores a preference key once it succeeds; later runs find
// the key and skip the request. Both paths record their outcome in the run report and end by
// setting isInitialized.
void TrackInstallsHandler::Awake() { Instance = this; }

kel::Routine TrackInstallsHandler::Initialize() {
  bool hasStore = kel::PreferenceStore::HasCurrent();
  if (hasStore && kel::PreferenceStore::Current().HasKey(kKeyCountIncreasedOnInstall)) {
    co_await kel::NextFrame();
    RunReport::Set("installReport", "already-reported");
    isInitialized = true;
    co_return;
  }
  std::string url = TrackServer + "/gamedownload/installcount.php?gamesid=" + kel::UrlEncode(kel::Application::Identifier());
  LimitedReply reply;
  co_await FetchWithinLimit(url, {}, requestTimeoutSeconds, &reply);
  if (reply.ok) {
    kel::Log::Info("Download count increased Successfully");
    // Only a successful reply stores the key, and only its presence is tested, never its text.
    // Without a preference store nothing is remembered, so the next run reports again.
    if (hasStore) kel::PreferenceStore::Current().SetString(kKeyCountIncreasedOnInstall, "Increased");
    RunReport::Set("installReport", "sent");
  } else {
    kel::Log::Info("Download count couldn't be increased");  // offline: asked again next start
    RunReport::Set("installReport", "failed");
  }
  // Set after a failure too, so being offline does not leave the routine looking unfinished.
  isInitialized = true;
}

}  // namespace kelvora
