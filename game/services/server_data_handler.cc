// Document loading. A request "fails" when nothing usable arrived: no connection, unreachable,
// timed out, a body refused for its size, or a reply with an error status (400 and above) —
// a server's error page is never taken for its configuration.
#include "game/services/server_data_handler.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/net/net.h"
#include "game/services/limited_request.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/service_links.h"

namespace kelvora {
namespace {

struct FetchedDocument {
  std::string text;
  DocumentSource source = DocumentSource::None;
};

const char* ToString(DocumentSource s) {
  switch (s) {
    case DocumentSource::Server: return "server";
    case DocumentSource::Packaged: return "packaged";
    case DocumentSource::None: break;
  }
  return "none";
}

// One document: the server's when `online` and it answers, else the packaged copy.
kel::Routine FetchDocument(std::string name, std::string serverUrl, std::string packagedUrl, bool online,
                           double timeoutSeconds, FetchedDocument* out) {
  if (online) {
    LimitedReply reply;
    co_await FetchWithinLimit(serverUrl, {}, timeoutSeconds, &reply);
    if (reply.ok) {
      out->text = std::move(reply.text);
      out->source = DocumentSource::Server;
      co_return;
    }
    kel::Log::Error("SERVERDATA: " + name + " cannot be fetched from the server (" + reply.error +
                    "); the packaged copy is used");
  }
  auto request = kel::WebRequest::Get(packagedUrl);
  co_await kel::WaitFor(*request);
  if (!request->Succeeded()) {
    kel::Log::Error("SERVERDATA: the packaged " + name + " cannot be read: " + request->Error());
    co_return;
  }
  out->text = request->Text();
  out->source = DocumentSource::Packaged;
}

template <class Record, class ParseFn>
std::unique_ptr<Record> ParseOrInitial(const std::string& name, const FetchedDocument& doc, ParseFn parse,
                                       ServerDataHandler::Origin& origin) {
  origin.source = doc.source;
  if (doc.source == DocumentSource::None) {
    kel::Log::Error("SERVERDATA: no " + name + " document; its settings keep their initial values");
    return std::make_unique<Record>();
  }
  std::string error;
  auto parsed = parse(doc.text, nullptr, &error);
  if (!parsed) {
    kel::Log::Error("SERVERDATA: " + name + " from the " + ToString(doc.source) + " cannot be read (" + error +
                    "); its settings keep their initial values");
    return std::make_unique<Record>();
  }
  origin.parsed = true;
  return std::make_unique<Record>(std::move(*parsed));
}

nlohmann::json ToReport(const ServerDataHandler::Origin& o) {
  return {{"source", ToString(o.source)}, {"parsed", o.parsed}};
}

}  // namespace

void ServerDataHandler::Awake() { Instance = this; }

std::string ServerDataHandler::PackagedDocumentUrl(const std::string& fileName) {
  return kel::FileUrl(kel::Application::AssetsPath() / (fileName + ".txt"));
}

kel::Routine ServerDataHandler::LoadServerData() {
  PluginManager* hub = PluginManager::Instance.Get();
  bool online = hub && hub->isInternetAvailable;
  std::string commonUrl = hub ? hub->CommonDataURL : "", baseUrl = hub ? hub->BaseDataURL : "";

  FetchedDocument common, base;
  co_await FetchDocument("CommonData", commonUrl, PackagedDocumentUrl(CommomDataFileName), online,
                         requestTimeoutSeconds, &common);
  co_await FetchDocument("BaseData", baseUrl, PackagedDocumentUrl(BaseDataFileName), online,
                         requestTimeoutSeconds, &base);
  // Both slots are filled together, once both documents are in: a consumer that finds a slot
  // set never sees half of the configuration.
  CommonData = ParseOrInitial<::kelvora::CommonData>("CommonData", common, ParseCommonData, commonDataOrigin);
  BaseData = ParseOrInitial<::kelvora::BaseData>("BaseData", base, ParseBaseData, baseDataOrigin);
  Finish(online);
}

void ServerDataHandler::Finish(bool online) {
  RunReport::SetIn("documents", "CommonData", ToReport(commonDataOrigin));
  RunReport::SetIn("documents", "BaseData", ToReport(baseDataOrigin));
  if (online)
    if (NativeBridgeLink* bridge = NativeBridgeLink::Instance.Get()) bridge->LoadWebView();
  PluginManager* hub = PluginManager::Instance.Get();
  if (hub) hub->lastShown = BaseData->AdsDelay.AdToAdDelay;
  // Every interstitial and rewarded position is served through ironSource mediation.
  for (ADS& a : BaseData->InterstitialAds) a = ADS::IRONSOURCE;
  for (ADS& a : BaseData->RewardVideoAds) a = ADS::IRONSOURCE;
  isInitilized = true;
  if (hub) hub->OnServerDataLoaded();
}

}  // namespace kelvora
