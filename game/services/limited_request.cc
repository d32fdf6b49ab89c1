// Requests limited on the engine's clock.
#include "game/services/limited_request.h"

#include <cmath>

#include "engine/core/time.h"

namespace kelvora {

// Polls one GET once per frame until it finishes or the engine-clock deadline passes, then writes
// the timeout or the request's own outcome to `out`.
kel::Routine FetchWithinLimit(std::string url, kel::WebRequestOptions options, double limitSeconds, LimitedReply* out) {
  options.timeoutSeconds = limitSeconds;
  auto request = kel::WebRequest::Get(std::move(url), options);
  const double deadline = kel::Time::RealtimeSinceStartup() + limitSeconds;
  while (!request->IsDone() && kel::Time::RealtimeSinceStartup() < deadline) co_await kel::NextFrame();
  // Asks the request, not the clock: an answer found on the very frame that passes the deadline
  // still counts.
  if (!request->IsDone()) {
    request.reset();  // cancelled: a late answer is never read
    out->timedOut = true;
    out->error = "no answer within " + std::to_string(static_cast<long>(std::lround(limitSeconds))) + " s";
    co_return;
  }
  out->ok = request->Succeeded();
  // Copied on failure too, so `text` being filled does not imply `ok`.
  out->text = request->Text();
  if (out->ok && options.body == kel::WebBody::Image) out->image = request->Image();
  if (!out->ok) out->error = request->Error();
}

}  // namespace kelvora
