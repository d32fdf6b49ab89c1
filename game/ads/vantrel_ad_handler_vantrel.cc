// The in-house picture step of start-up and the more-games download pass.
#include "game/ads/vantrel_ad_handler_vantrel.h"

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "game/ads/promotion_downloads.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/core/pref_keys.h"
#include "game/record/game_data_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

// The run's count of icon downloads.
const kel::RunStatic kIconDownloadsForTheRun(DownloadMiniGamesTask::count);

bool Reachable() { return kel::Application::InternetReachability() != kel::NetworkReachability::NotReachable; }

const CommonData* Common() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  return data ? data->CommonData.get() : nullptr;
}

// Without the plugin manager the game counts as landscape, which selects the landscape link and
// the "_L.jpg" pictures.
bool IsPortrait() { return PluginManager::Instance && PluginManager::Instance->isPotraitGame; }

// The picture step holds start-up, so its download has start-up's limit.
double StartupLimit() { return PluginManager::Instance ? PluginManager::Instance->requestTimeoutSeconds : 15; }

}  // namespace

// Registers under the concrete type and under the MenuAdLink base, so start-up can ask for the
// picture through the link without knowing this class.
void VantrelAdHandler_Vantrel::Awake() {
  Instance = this;
  MenuAdLink::Instance = this;
}

void VantrelAdHandler_Vantrel::PrepareMenuAd() { StartCoroutine(Initialize()); }

// Each way out of the picture step must report to the hub, because start-up waits for it. A fresh
// picture reports here; otherwise DownLoadAd or its completion does.
kel::Routine VantrelAdHandler_Vantrel::Initialize() {
  const CommonData* common = Common();
  // Without server data the package name is empty, and the freshness rule is asked with that empty
  // name.
  std::string package = common ? common->MenuAd.VantrelAd.PackageName : std::string();
  if (IsPromotionFresh(kKeyPreviousPkg, kKeyLastDownloadTime, package, kel::DateTime::Now())) {
    isIntialized = true;
    RunReport::Append("promotionDownloads", {{"what", "menu picture"}, {"outcome", "fresh"}});
    if (PluginManager* hub = PluginManager::Instance.Get()) hub->OnVantrelAdLoaded();
  } else {
    DownLoadAd();
  }
  co_await kel::NextFrame{};
}

void VantrelAdHandler_Vantrel::DownLoadAd() {
  PluginManager* hub = PluginManager::Instance.Get();
  // Offline, the next scene is loaded directly and the download marks stay as they were.
  // isIntialized is set before the hub is called, so whatever the hub starts already sees the step
  // as finished.
  if (!Reachable()) {
    isIntialized = true;
    if (hub) hub->LoadNextScene();
    return;
  }
  const CommonData* common = Common();
  std::string link;
  if (common) link = IsPortrait() ? common->MenuAd.VantrelAd.Portrait_Link : common->MenuAd.VantrelAd.Landscape_Link;
  // The address keeps its own scheme: an https picture stays on https, with its certificate
  // checked, so nobody on the way can swap the promotion.
  kel::Ref<VantrelAdHandler_Vantrel> self = this;
  // The member owns the running transfer. The completion goes through the captured handle and
  // checks it, so nothing is done when the component can no longer be reached.
  pictureDownload_ = StartPromotionDownload(
      link, PromotionPath(kMenuAdFile), PromotionKind::Picture, "menu picture",
      [self](const std::string& error) {
        if (VantrelAdHandler_Vantrel* handler = self.Get()) handler->OnPictureDownloaded(error);
      },
      {.timeoutSeconds = StartupLimit()});
}

void VantrelAdHandler_Vantrel::OnPictureDownloaded(const std::string& error) {
  pictureDownload_.reset();
  PluginManager* hub = PluginManager::Instance.Get();
  if (!error.empty()) {
    // Start-up never stops here: the base scene opens with whatever picture is cached.
    isIntialized = true;
    if (hub) hub->LoadNextScene();
    return;
  }
  const CommonData* common = Common();
  // The package and time are recorded after a success alone. A failed attempt leaves the earlier
  // marks in place, so it is not mistaken for a fresh picture.
  MarkPromotionDownloaded(kKeyPreviousPkg, kKeyLastDownloadTime, common ? common->MenuAd.VantrelAd.PackageName : "",
                          kel::DateTime::Now());
  isIntialized = true;
  if (hub) hub->OnVantrelAdLoaded();
}

// "com.studio.puzzle" gives "puzzle". A name without a dot is returned whole, and one ending in a
// dot gives an empty string.
std::string VantrelAdHandler_Vantrel::PackageShortName(const std::string& package) {
  std::size_t dot = package.rfind('.');
  return dot == std::string::npos ? package : package.substr(dot + 1);
}

// Starts the downloads of the whole promoted list, one package a frame. Each package then proceeds
// by itself from picture to icon, and the completion of the last icon stores the list in the
// record, which is what the menu icon and the carousel read.
kel::Routine VantrelAdHandler_Vantrel::DownloadMiniMoreGames() {
  const CommonData* common = Common();
  if (!common) co_return;
  // A copy: the pass runs over several frames.
  MiniMoreGames games = common->MiniMoreGames;
  std::string pictureEnd = IsPortrait() ? ".jpg" : "_L.jpg";
  for (std::size_t i = 0; i < games.miniGamesPkg.size(); ++i) {
    const std::string& package = games.miniGamesPkg[i];
    std::string name = PackageShortName(package);
    // For "com.studio.puzzle" in portrait the names are folderLocation followed by "puzzle.jpg"
    // and "puzzle_I.png". No separator is added, so folderLocation must bring its own. The await
    // lasts a frame and does not wait for the transfers.
    co_await DownloadNewImage(games.folderLocation + name + pictureEnd, games.folderLocation + name + "_I.png",
                              package, static_cast<std::int32_t>(i));
  }
}

kel::Routine VantrelAdHandler_Vantrel::DownloadNewImage(std::string link, std::string icon, std::string pkg,
                                                        std::int32_t fileIndex) {
  // tasks_ holds the owning pointer. The callbacks hold weak ones, so without this entry the task
  // and its transfer would be destroyed at once.
  tasks_.push_back(DownloadMiniGamesTask::Start(std::move(link), std::move(icon), std::move(pkg), fileIndex));
  co_await kel::NextFrame{};
}

std::shared_ptr<DownloadMiniGamesTask> DownloadMiniGamesTask::Start(std::string link, std::string icon,
                                                                    std::string pkg, std::int32_t fileIndex) {
  auto task = std::make_shared<DownloadMiniGamesTask>();
  task->link = std::move(link);
  task->icon = std::move(icon);
  task->pkg = std::move(pkg);
  task->fileIndex = fileIndex;
  // An offline start still returns a task, but one that has no transfer and so adds nothing to
  // count.
  if (!Reachable()) return task;
  // The task owns the download and the download owns its callback. A shared pointer in the
  // callback would close that circle and keep all three alive for good.
  std::weak_ptr<DownloadMiniGamesTask> weak = task;
  task->picture_ = StartPromotionDownload(task->link, PromotionPath(MiniGamePictureFile(fileIndex)), PromotionKind::Picture,
                                          "more-games picture " + std::to_string(fileIndex),
                                          [weak](const std::string& error) { OnPictureDone(weak, error); });
  return task;
}

// The icon is requested after its picture has arrived. An icon that completes therefore stands for
// a complete pair, and counting icons is enough to know the set is whole.
void DownloadMiniGamesTask::OnPictureDone(std::weak_ptr<DownloadMiniGamesTask> weak, const std::string& error) {
  std::shared_ptr<DownloadMiniGamesTask> task = weak.lock();
  if (!task || !error.empty() || !Reachable()) return;
  task->icon_ = StartPromotionDownload(task->icon, PromotionPath(MiniGameIconFile(task->fileIndex)), PromotionKind::Picture,
                                       "more-games icon " + std::to_string(task->fileIndex),
                                       [weak](const std::string& e) { OnIconDone(weak, e); });
}

void DownloadMiniGamesTask::OnIconDone(std::weak_ptr<DownloadMiniGamesTask> weak, const std::string& error) {
  if (!weak.lock() || !error.empty()) return;
  // Counted before any of the tests below, so a completed icon is included even when the server
  // data or the record is absent at that moment.
  ++count;
  const CommonData* common = Common();
  GameDataHandler* records = GameDataHandler::Instance.Get();
  // The list is stored all or nothing. In a first pass over four packages, icons one to three
  // return here and the fourth goes on; if one transfer fails, the count stays at three and the
  // stored list is untouched.
  if (!common || static_cast<std::size_t>(count) != common->MiniMoreGames.miniGamesPkg.size()) return;
  if (!records || !records->GameData) return;
  GameData& record = *records->GameData;
  // The old entries are cleared first, then the new ones are added in server order. Entry i must
  // match the files numbered i, since the carousel finds a picture by its position in this list.
  record.miniMoregames.Clear();
  for (const std::string& package : common->MiniMoreGames.miniGamesPkg) record.miniMoregames.Add(package);
  // The version is written together with the list, so the two describe the same set.
  record.miniMoregamesVersion = common->MiniMoreGames.version;
  kel::Log::Info("PROMOTIONS: the more-games set " + std::to_string(record.miniMoregamesVersion) + " is stored");
  // A menu that opened before the set was complete shows its icon now.
  if (SliderMenuAdHandler* icons = SliderMenuAdHandler::Instance.Get()) icons->ShowMenuAdIcon();
}

}  // namespace kelvora
