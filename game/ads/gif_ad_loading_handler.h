// GifAdLoadingHandler: on the start-up object, keeps the promotion video ("/vantrel_gif_ad.mp4")
// current by the same freshness rule as the picture, and marks it playable for the menu panel.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/net.h"

namespace kelvora {

class GifAdLoadingHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<GifAdLoadingHandler> Instance;

  /// The video file may be played.
  bool isDownloaded = false;

  void Awake() override { Instance = this; }

  /// The video routine: fresh, the hub is told at once; otherwise the file is downloaded.
  kel::Routine DownloadGifAd();
  /// Downloads GifAd.gameGifLink to "/vantrel_gif_ad.mp4" (offline: an earlier file is used).
  void DownLoadAd();

 private:
  void OnVideoDownloaded(const std::string& error);
  std::unique_ptr<kel::FileDownload> download_;
};

}  // namespace kelvora
