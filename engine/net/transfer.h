// The state one web request or download shares between its owner (main thread) and the
// network worker, and the worker that runs every transfer on one libcurl multi handle.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/net.h"

namespace kel {

struct WebRequest::Transfer {
  // Set before the transfer is handed to the worker; read-only afterwards.
  std::string url;
  WebRequestOptions options;
  std::size_t limit = 0;
  std::string userAgent;           // the application's name; empty: none sent
  bool isDownload = false;
  std::filesystem::path path;      // download target
  std::filesystem::path tempPath;  // where the body goes until it is complete
  FileDownload::Completion completion;

  // Written by the worker only, until `done` is published.
  std::string body;
  std::FILE* file = nullptr;
  std::size_t received = 0;
  bool overLimit = false;

  // The outcome: written by the worker before `done` is set (release), read after (acquire).
  WebResult result = WebResult::InProgress;
  long responseCode = 0;
  std::string error;
  DecodedImage image;
  std::atomic<bool> done{false};

  std::atomic<bool> cancelled{false};
  // Held by the worker while a completion runs and by the owner while cancelling, so an owner
  // never goes away under a running completion.
  std::mutex completionMutex;
  mutable std::mutex doneMutex;
  mutable std::condition_variable doneChanged;

  bool WaitUntilDone(double maxSeconds) const;
};

namespace net_detail {

/// Hands a transfer to the worker (started on first use).
void Submit(std::shared_ptr<WebRequest::Transfer> transfer);
/// Asks the worker to drop a transfer that has not finished.
void Cancel(const std::shared_ptr<WebRequest::Transfer>& transfer);

}  // namespace net_detail
}  // namespace kel
