// The promotion video's download, and the hub's note that it is ready.
#include "game/ads/gif_ad_loading_handler.h"

#include "engine/app/application.h"
#include "engine/core/date_time.h"
#include "game/ads/gif_ad_showing_handler.h"
#include "game/ads/promotion_downloads.h"
#include "game/core/pref_keys.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

const GifAd* Video() {
  // Null until the handler exists and its CommonData is set. The pointer leads into CommonData
  // itself, so each caller looks it up afresh instead of keeping it.
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  return data && data->CommonData ? &data->CommonData->GifAd : nullptr;
}

void TellHub() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->OnGifAdLoaded();
}

}  // namespace

// Does not wait for the download: the routine ends a frame later, and OnVideoDownloaded tells the
// hub once the file has arrived.
kel::Routine GifAdLoadingHandler::DownloadGifAd() {
  const GifAd* video = Video();
  std::string package = video ? video->gamePackage : std::string();
  if (IsPromotionFresh(kKeyPreviousGifPkg, kKeyGifLastDownloadTime, package, kel::DateTime::Now())) {
    RunReport::Append("promotionDownloads", {{"what", "menu video"}, {"outcome", "fresh"}});
    TellHub();
  } else {
    DownLoadAd();
  }
  co_await kel::NextFrame{};
}

void GifAdLoadingHandler::DownLoadAd() {
  // Offline, the hub is told without a check that an earlier file exists; if none can be played,
  // the panel's HasError branch hides it.
  if (kel::Application::InternetReachability() == kel::NetworkReachability::NotReachable) {
    TellHub();
    return;
  }
  const GifAd* video = Video();
  if (download_) return;  // one download at a time; the running one will tell the hub
  // The callback holds a Ref instead of a bare `this`, so a download that outlives this component
  // finds null and does nothing.
  kel::Ref<GifAdLoadingHandler> self = this;
  download_ = StartPromotionDownload(video ? video->gameGifLink : std::string(), PromotionPath(kGifAdFile), PromotionKind::Video,
                                     "menu video", [self](const std::string& error) {
                                       if (GifAdLoadingHandler* handler = self.Get()) handler->OnVideoDownloaded(error);
                                     });
}

void GifAdLoadingHandler::OnVideoDownloaded(const std::string& error) {
  // Cleared on failure too, or the guard in DownLoadAd would refuse every later attempt. A failed
  // download records no package or time and leaves the hub untold.
  download_.reset();
  if (!error.empty()) return;
  const GifAd* video = Video();
  MarkPromotionDownloaded(kKeyPreviousGifPkg, kKeyGifLastDownloadTime, video ? video->gamePackage : "",
                          kel::DateTime::Now());
  TellHub();
}

void PluginManager::OnGifAdLoaded() {
  // Set before showAd, because activating the panel leads to its OnEnable, which hides the panel
  // again while this flag is false.
  if (GifAdLoadingHandler* loader = GifAdLoadingHandler::Instance.Get()) loader->isDownloaded = true;
  // A panel that hid itself because the video was not there yet shows it now.
  if (GifAdShowingHandler* panel = GifAdShowingHandler::Instace.Get(); panel && !panel->isLoaded) panel->showAd();
}

}  // namespace kelvora
