// VantrelAdHandler_Vantrel: on the start-up object, keeps the in-house promotion picture
// ("/vantrel_ad.jpg") current before "BaseScene" opens, and downloads the more-games pictures
// and icons ("/AD<i>.jpg", "/AD<i>_I.png") with the list they belong to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/net.h"
#include "game/services/service_links.h"

namespace kelvora {

/// One promoted package's picture, then its icon. Completions come back on the main thread.
class DownloadMiniGamesTask {
 public:
  /// Icon downloads completed in this run, across every pass; never reset by the game.
  static inline std::int32_t count = 0;

  std::string link;  // the picture's address
  std::string icon;  // the icon's address
  std::string pkg;
  std::int32_t fileIndex = 0;

  /// Starts the picture download (nothing without network reachability).
  static std::shared_ptr<DownloadMiniGamesTask> Start(std::string link, std::string icon, std::string pkg,
                                                      std::int32_t fileIndex);

 private:
  static void OnPictureDone(std::weak_ptr<DownloadMiniGamesTask> task, const std::string& error);
  static void OnIconDone(std::weak_ptr<DownloadMiniGamesTask> task, const std::string& error);
  std::unique_ptr<kel::FileDownload> picture_, icon_;
};

class VantrelAdHandler_Vantrel : public MenuAdLink {
 public:
  static inline kel::Ref<VantrelAdHandler_Vantrel> Instance;

  /// The picture step has finished (downloaded, still fresh, or offline).
  bool isIntialized = false;

  void Awake() override;
  /// Start-up's request: runs the picture routine.
  void PrepareMenuAd() override;

  /// The picture routine: the freshness rule, then a download when it asks for one.
  kel::Routine Initialize();
  /// Downloads the picture of this game's orientation to "/vantrel_ad.jpg".
  void DownLoadAd();

  /// The more-games download pass: one package after another, their transfers side by side.
  kel::Routine DownloadMiniMoreGames();
  /// Starts one package's task and ends a frame later.
  kel::Routine DownloadNewImage(std::string link, std::string icon, std::string pkg, std::int32_t fileIndex);

  /// N of a package a.b.N: the part after its last ".".
  static std::string PackageShortName(const std::string& package);

 private:
  void OnPictureDownloaded(const std::string& error);
  std::unique_ptr<kel::FileDownload> pictureDownload_;
  std::vector<std::shared_ptr<DownloadMiniGamesTask>> tasks_;
};

}  // namespace kelvora
