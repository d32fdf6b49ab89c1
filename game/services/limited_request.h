// Start-up's web requests with a time limit counted on the engine's clock. The limit is the
// game's own seconds (the virtual clock in tests and headless runs), so the longest start-up
// is the same on every machine; a request that has not answered by then is dropped and counts
// as failed, like one that found no server. The network keeps its own limit as well.
#pragma once

#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/net/net.h"

namespace kelvora {

/// The outcome of one limited request.
struct LimitedReply {
  /// The whole reply arrived with a status below 400 (and, for a picture, decoded).
  bool ok = false;
  /// The request ran out of time before it answered.
  bool timedOut = false;
  std::string text;
  kel::DecodedImage image;
  /// Why it failed ("HTTP 500", "Couldn't connect to server", "no answer within 15 s").
  std::string error;
};

/// GETs `url` and waits at most `limitSeconds` of the engine's clock for it (and as long of
/// real time); fills `out` when it ends. Run it with co_await from a routine; `out` must
/// outlive it.
kel::Routine FetchWithinLimit(std::string url, kel::WebRequestOptions options, double limitSeconds, LimitedReply* out);

}  // namespace kelvora
