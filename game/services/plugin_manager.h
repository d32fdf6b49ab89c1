// PluginManager: the service hub on the first scene's object "PluginManager". It survives every
// scene load and runs start-up: the connectivity check, the time service, the configuration
// documents, the version check, the install report and the move to "BaseScene".
//
// Start-up, in order: connectivity check → isInternetAvailable; time routine and document
// loading → OnServerDataLoaded (exit image, version check) → ContinueToGame → LoadNextScene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/net/net.h"
#include "game/services/settings.h"

namespace kelvora {

class PluginManager : public kel::Behaviour {
 public:
  static inline kel::Ref<PluginManager> Instance;

  // --- Start-up: scene settings ---
  std::string CommonDataURL = std::string(kDefaultServer) + "/config/CommonData";
  std::string BaseDataURL = std::string(kDefaultServer) + "/config/BaseData";
  bool isPotraitGame = false;     // picks the portrait links of the documents
  std::string NextScene = "Menu";  // where "BaseScene" moves on to
  std::string timeServiceURL = std::string(kDefaultServer) + "/time";
  double requestTimeoutSeconds = 15;  // limit of the time and exit-image requests

  // --- Start-up: state ---
  kel::DecodedImage gameExitTexture;  // the exit page's promotion image; invalid until downloaded
  bool isInternetAvailable = false;   // the connectivity check's result, fixed for the run

  // --- Ads ---
  float lastShown = 0;  // seconds; set to AdsDelay.AdToAdDelay when the documents load

  void Awake() override;
  void Start() override;

  /// Starts the document loader as a routine of the hub.
  void RequestingServerData();
  /// Both documents are in: starts the exit-image download, then the version check.
  void OnServerDataLoaded();
  /// Offers the update alert when the published version differs (online, with a document and
  /// the native bridge); otherwise goes on to the game.
  void CheckGameUpdatedVersion();
  void ShowUpdateVersionDailog();
  /// The update alert was declined or left: the game goes on.
  void OnUpdateVersionCancel();
  /// Prepares the in-house menu picture first when configured, else LoadNextScene.
  void ContinueToGame();
  /// The in-house menu picture is ready.
  void OnVantrelAdLoaded();
  /// Starts the install report when the device has a network, then loads "BaseScene".
  void LoadNextScene();
  /// Starts the install report routine.
  void OnDataLoaded();
  /// The start-up date-time plus the real seconds since the application started.
  kel::DateTime CurrentDateTime() const;
  /// Writes a sample CommonData, then a sample BaseData document to the log (one line each).
  void CreateDefaultServerJSON();

 private:
  void OnInternetChecked(bool isConnected);
  kel::Routine TimeRoutine();
  kel::Routine ExitImageRoutine(std::string url);

  kel::DateTime currentDateTime;
};

}  // namespace kelvora
