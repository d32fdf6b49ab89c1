// The connectivity check, counted in frame time so it steps exactly on the engine's clock.
#include "game/services/internet_handler.h"

#include "engine/core/time.h"
#include "engine/net/net.h"

namespace kelvora {

void InternetHandler::Awake() { Instance = this; }

kel::Routine InternetHandler::CheckInternetConnection(std::function<void(bool)> callback) {
  auto request = kel::WebRequest::Get(probeURL);
  while (!request->IsDone()) {
    if (timer > timeOut) {
      failed = true;
      break;
    }
    timer += kel::Time::DeltaTime();
    co_await kel::NextFrame();
  }
  bool connected = !failed && request->Succeeded();
  request.reset();  // a request still running is cancelled here; its late answer is never read
  callback(connected);
}

}  // namespace kelvora
