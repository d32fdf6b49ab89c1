// The stand-ins of the outside services, installed into an engine.
#include "app/local_services.h"

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "game/services/run_report.h"
#include "game/services/settings.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/mediation/ad_screen.h"
#include "sdk/mediation/local_mediation.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "sdk/nativeplugin/native_screens.h"
#include "sdk/nativeplugin/web_view_screen.h"
#include "sdk/overlay/overlay.h"
#include "sdk/playgames/play_games_platform.h"
#include "sdk/playgames/playgames_screen.h"
#include "sdk/social/facebook_sdk.h"
#include "sdk/store/browser_screen.h"
#include "sdk/store/local_store.h"

namespace kelvora {
namespace {

// How the local ad network behaves: the "Mediation" settings.
// In a window the player closes an interstitial with its button; headless it closes itself.
kel::sdk::MediationSettings MediationSettingsFromFile(bool headless) {
  using S = Settings;
  kel::sdk::MediationSettings m;
  m.fillRate = S::GetNumber("Mediation.fillRate", m.fillRate);
  m.loadLatency = S::GetNumber("Mediation.loadLatency", m.loadLatency);
  m.rewardedAvailableAfter = S::GetNumber("Mediation.rewardedAvailableAfter", m.rewardedAvailableAfter);
  m.videoLength = S::GetNumber("Mediation.videoLength", m.videoLength);
  m.interstitialLength = S::GetNumber("Mediation.interstitialLength", m.interstitialLength);
  m.autoCloseInterstitials = S::GetBool("Mediation.autoCloseInterstitials", headless);
  return m;
}

}  // namespace

void InstallLocalServices(kel::Engine& engine, const LocalServicesOptions& options) {
  using S = Settings;
  const std::filesystem::path& dataDir = options.dataDir;
  // The phone's window order and app switch for every screen below.
  engine.AddSystem(std::make_unique<kel::sdk::ServiceWindows>());

  auto& mediation =
      engine.AddSystem(std::make_unique<kel::sdk::LocalMediation>(MediationSettingsFromFile(options.headless)));
  kel::sdk::Mediation::SetInstance(&mediation);
  engine.AddSystem(std::make_unique<kel::sdk::AdScreen>(mediation));

  kel::sdk::LocalNativePlugin::Register();
  kel::sdk::NativeDevice::Get().Reset(
      {.installedPackages = S::GetStrings("NativePlugin.installedPackages"), .dataFolder = dataDir});
  kel::sdk::NativeDevice::Get().toastShown.Add([](const std::string& message) {
    RunReport::Append("toasts", {{"kind", "native"}, {"message", message}});
  });
  engine.AddSystem(std::make_unique<kel::sdk::NativeScreens>());
  engine.AddSystem(std::make_unique<kel::sdk::WebViewScreen>(
      S::GetString("NativePlugin.promotedPackage", kel::sdk::kDefaultPromotedPackage)));
  if (options.answerAlerts) engine.AddSystem(std::make_unique<kel::sdk::NativeAutoAnswer>());

  engine.AddSystem(std::make_unique<kel::sdk::PlayGamesScreens>());
  std::filesystem::path cloud = S::GetString("PlayGames.cloudFolder", "");
  if (cloud.empty()) cloud = dataDir.parent_path() / (dataDir.filename().string() + "-cloud");
  kel::sdk::PlayGamesPlatform::Get().Reset({.authenticateSucceeds = S::GetBool("PlayGames.authenticateSucceeds", true),
                                           .dataFolder = dataDir,
                                           .cloudFolder = cloud});
  kel::sdk::ResetAnalyticsServices(dataDir);
  kel::sdk::FacebookSdk::Get().Reset(dataDir);
  // The social account: the token is handed on as it is and never written to the log.
  kel::sdk::FacebookSdk::Get().Configure({.loginSucceeds = S::GetBool("Social.loginSucceeds", true),
                                          .userName = S::GetString("Social.userName", kel::sdk::SocialAccountSettings{}.userName),
                                          .accessToken = S::GetString("Social.accessToken", ""),
                                          .friendsFile = S::GetString("Social.friendsFile", ""),
                                          .appRequestsFile = S::GetString("Social.appRequestsFile", "")});

  // Store pages ("market:") open in the store stand-in; other addresses on the browser page,
  // which in a window also hands them to the desktop's browser (never through a shell).
  kel::sdk::LocalStore::Get().Reset();
  kel::sdk::LocalStore::InstallSchemeHandler();
  engine.AddSystem(std::make_unique<kel::sdk::StoreScreen>());
  engine.AddSystem(std::make_unique<kel::sdk::BrowserScreen>(!options.headless));
  kel::sdk::BrowserScreen::InstallOpener();
}

nlohmann::json StoreVisits() {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& page : kel::sdk::LocalStore::Get().visits)
    out.push_back({{"kind", page.kind == kel::sdk::StorePage::Kind::Game ? "game" : "publisher"}, {"name", page.name}});
  return out;
}

nlohmann::json BrowserVisits(const kel::Engine& engine) {
  const auto* browser = engine.GetSystem<kel::sdk::BrowserScreen>();
  return browser ? nlohmann::json(browser->visits) : nlohmann::json::array();
}

}  // namespace kelvora
