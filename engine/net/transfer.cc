// The network worker: one thread drives every transfer of the process on one libcurl multi
// handle, so a request costs no thread of its own and a cancel is a handle removal.
#include "engine/net/transfer.h"

#include "engine/core/log.h"
#include "engine/net/curl_library.h"

#include <algorithm>

#include <chrono>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kel {
namespace {

// Counts transfers in flight and finishes, for WaitForNetworkActivity.
struct Activity {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t inFlight = 0;
  std::uint64_t finished = 0;
  // The value of finished when WaitForNetworkActivity last returned; a different finished means
  // news the waiter has not had yet.
  std::uint64_t seenByWaiter = 0;
};

Activity& GetActivity() {
  static Activity activity;
  return activity;
}

void CountStarted() {
  auto& a = GetActivity();
  std::lock_guard lock(a.mutex);
  ++a.inFlight;
}

// A path that ends a transfer must call this once, after Publish, or inFlight never returns to
// zero.
void CountFinished() {
  auto& a = GetActivity();
  {
    std::lock_guard lock(a.mutex);
    --a.inFlight;
    ++a.finished;
  }
  a.changed.notify_all();
}

// Stores result and error before done, so a thread that reads done with acquire order also sees
// them; other fields, such as image and responseCode, must be filled before this call. Setting
// done under doneMutex keeps WaitUntilDone from missing the notification between its test and its
// sleep.
void Publish(WebRequest::Transfer& t, WebResult result, std::string error) {
  {
    std::lock_guard lock(t.doneMutex);
    t.result = result;
    t.error = std::move(error);
    t.done.store(true, std::memory_order_release);
  }
  t.doneChanged.notify_all();
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// libcurl calls this on the worker, inside curl_multi_perform, with one piece of the body. With a
// limit of 100 and 90 received, a piece of 10 is taken and a piece of 11 is refused whole.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<WebRequest::Transfer*>(user);
  std::size_t n = size * count;
  if (t.received + n > t.limit) {
    t.overLimit = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  t.received += n;
  if (t.isDownload) return std::fwrite(data, 1, n, t.file);
  t.body.append(data, n);
  return n;
}

class Worker {
 public:
  // The thread opens libcurl itself, so the first request costs the calling thread nothing.
  Worker() : thread_([this] { Run(); }) {}
  // Setting stop_ makes the worker leave its loop and abandon the active transfers; the join keeps
  // the members alive until it has done so.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    Wake();
    thread_.join();
  }

  void Submit(std::shared_ptr<WebRequest::Transfer> t) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(t));
    }
    Wake();
  }

  // Only queues the wish: a multi handle must not be used by two threads at once, so the worker
  // removes the transfer in Drop.
  void Cancel(std::shared_ptr<WebRequest::Transfer> t) {
    {
      std::lock_guard lock(mutex_);
      cancels_.push_back(std::move(t));
    }
    Wake();
  }

 private:
  // Covers both places the worker can sleep: curl_multi_poll in Loop and wakeup_ in
  // FailEverything. Before multi_ is set there is no poll to break; work queued by then is found
  // on the first pass. Locks mutex_ itself, so callers must have released it.
  void Wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_->curl_multi_wakeup(multi_);
    wakeup_.notify_one();
  }

  void Run() {
    std::string error;
    std::unique_ptr<Curl> curl = Curl::Load(&error);
    CURLM* multi = nullptr;
    if (curl) {
      curl->curl_global_init(CURL_GLOBAL_DEFAULT);
      multi = curl->curl_multi_init();
      if (!multi) error = "the network library cannot start";
    }
    {
      std::lock_guard lock(mutex_);
      curl_ = std::move(curl);
      multi_ = multi;
    }
    if (!multi) return FailEverything(error);
    Loop();
    // After a stop, each easy handle leaves the multi handle before it is freed, and the multi
    // handle goes last, the order libcurl asks for.
    for (auto& [easy, t] : active_) {
      curl_->curl_multi_remove_handle(multi_, easy);
      curl_->curl_easy_cleanup(easy);
      Abandon(*t);
    }
    curl_->curl_multi_cleanup(multi_);
  }

  // Without libcurl every transfer fails at once, as one to an unreachable server does.
  void FailEverything(const std::string& error) {
    Log::Error("NET: " + error + "; the game plays offline");
    while (true) {
      std::vector<std::shared_ptr<WebRequest::Transfer>> adds;
      {
        std::unique_lock lock(mutex_);
        wakeup_.wait(lock, [this] { return stop_ || !pending_.empty() || !cancels_.empty(); });
        if (stop_) return;
        adds.swap(pending_);
        cancels_.clear();  // each one is finished already or waits among the adds
      }
      for (auto& t : adds) {
        // net_detail::Cancel sets the flag before it queues the cancel, so a dropped transfer ends
        // as Cancelled here and its completion is not run.
        if (t->cancelled.load()) {
          Abandon(*t);
          continue;
        }
        Publish(*t, WebResult::ConnectionError, error);
        RunCompletion(*t);
        CountFinished();
      }
    }
  }

  // One pass takes over queued work, lets libcurl move data, collects what finished, then sleeps
  // in the poll. The lists are swapped out so that mutex_ is not held during transfers and
  // completions, and Submit and Cancel block only briefly.
  void Loop() {
    while (true) {
      std::vector<std::shared_ptr<WebRequest::Transfer>> adds, cancels;
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        adds.swap(pending_);
        cancels.swap(cancels_);
      }
      for (auto& t : adds) Begin(std::move(t));
      // A transfer submitted and cancelled before this pass is in both lists: Begin abandons it,
      // and Drop then finds nothing.
      for (auto& t : cancels) Drop(t);
      int running = 0;
      curl_->curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_->curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and code are copied because msg is no longer valid once the handle is removed
        // from multi_.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        auto it = active_.find(easy);
        if (it == active_.end()) continue;
        auto t = std::move(it->second);
        active_.erase(it);
        long status = 0;
        curl_->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string detail = errorBuffers_[easy];
        errorBuffers_.erase(easy);
        curl_->curl_multi_remove_handle(multi_, easy);
        curl_->curl_easy_cleanup(easy);
        Complete(*t, code, status, detail);
      }
      // Sleeps up to a second, less when a socket or a libcurl timer needs attention. A wakeup
      // sent before the poll starts makes it return at once, so work queued during this pass does
      // not wait.
      curl_->curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void Begin(std::shared_ptr<WebRequest::Transfer> t) {
    if (t->cancelled.load()) {
      Abandon(*t);
      return;
    }
    if (t->isDownload) {
      std::error_code ec;
      if (t->path.has_parent_path()) std::filesystem::create_directories(t->path.parent_path(), ec);
      t->file = std::fopen(t->tempPath.c_str(), "wb");
      if (!t->file) {
        Publish(*t, WebResult::DataProcessingError, "cannot write " + t->tempPath.string());
        RunCompletion(*t);
        CountFinished();
        return;
      }
    }
    CURL* easy = curl_->curl_easy_init();
    // The map does not move its strings when it grows, and this one is not resized, so the pointer
    // given to CURLOPT_ERRORBUFFER stays valid while the entry exists.
    auto& errorBuffer = errorBuffers_[easy];
    errorBuffer.assign(CURL_ERROR_SIZE, '\0');
    curl_->curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, t->options.allowFile ? "http,https,file" : "http,https");
    // Redirects may not lead to file addresses even when allowFile is set, so a server's reply
    // cannot point the request at a local file.
    curl_->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (!t->userAgent.empty()) curl_->curl_easy_setopt(easy, CURLOPT_USERAGENT, t->userAgent.c_str());
    curl_->curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
    // Limits beyond a day are taken as a day, so the conversion stays within range.
    if (t->options.timeoutSeconds > 0)
      curl_->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min(t->options.timeoutSeconds, 86400.0) * 1000.0));
    curl_->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_->curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer.data());
    curl_->curl_multi_add_handle(multi_, easy);
    active_.emplace(easy, std::move(t));
  }

  void Drop(const std::shared_ptr<WebRequest::Transfer>& t) {
    for (auto it = active_.begin(); it != active_.end(); ++it) {
      if (it->second != t) continue;
      curl_->curl_multi_remove_handle(multi_, it->first);
      curl_->curl_easy_cleanup(it->first);
      errorBuffers_.erase(it->first);
      active_.erase(it);
      Abandon(*t);
      return;
    }
    // Not active: it finished already, or was dropped in Begin.
  }

  // A cancelled transfer: its file is removed and it counts as finished; no completion runs.
  static void Abandon(WebRequest::Transfer& t) {
    if (t.file) {
      std::fclose(t.file);
      t.file = nullptr;
      RemoveQuietly(t.tempPath);
    }
    Publish(t, WebResult::Cancelled, "cancelled");
    CountFinished();
  }

  void Complete(WebRequest::Transfer& t, CURLcode code, long status, const std::string& detail) {
    t.responseCode = status;
    WebResult result = WebResult::Success;
    std::string error;
    if (code == CURLE_OK) {
      // libcurl reports CURLE_OK for an error status as well, so a 404 arrives here with its body
      // and becomes ProtocolError with "HTTP 404".
      if (status >= 400) {
        result = WebResult::ProtocolError;
        error = "HTTP " + std::to_string(status);
      }
    } else if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
      // A refusal by OnBody reaches this point as a plain write error; overLimit is what tells it
      // apart.
      result = WebResult::DataProcessingError;
      error = "body larger than " + std::to_string(t.limit) + " bytes";
    } else {
      result = WebResult::ConnectionError;
      std::string text = detail.c_str();  // the buffer is NUL-padded
      error = text.empty() ? curl_->curl_easy_strerror(code) : text;
    }
    if (t.isDownload) {
      // Closing writes out what is still buffered, so it can fail although every fwrite succeeded;
      // the file is moved into place only after that check.
      bool closed = std::fclose(t.file) == 0;
      t.file = nullptr;
      if (result == WebResult::Success && !closed) {
        result = WebResult::DataProcessingError;
        error = "cannot write " + t.tempPath.string();
      }
      if (result == WebResult::Success) {
        std::error_code ec;
        std::filesystem::rename(t.tempPath, t.path, ec);
        if (ec) {
          result = WebResult::DataProcessingError;
          error = "cannot move the download to " + t.path.string() + ": " + ec.message();
        }
      }
      if (result != WebResult::Success) RemoveQuietly(t.tempPath);
    } else if (t.options.body == WebBody::Image && result == WebResult::Success) {
      std::string decodeError;
      t.image = DecodeImage(reinterpret_cast<const std::uint8_t*>(t.body.data()), t.body.size(), &decodeError);
      if (!t.image.IsValid()) {
        result = WebResult::DataProcessingError;
        error = decodeError;
      }
    }
    // Publish comes first because the completion is passed t.error, which it fills. Counting comes
    // last, so WaitForNetworkActivity wakes after the completion has run.
    Publish(t, result, std::move(error));
    RunCompletion(t);
    CountFinished();
  }

  static void RunCompletion(WebRequest::Transfer& t) {
    if (!t.completion) return;
    // Cancel sets the flag under this same mutex, so it cannot change between the test and the end
    // of the callback.
    std::lock_guard lock(t.completionMutex);
    if (!t.cancelled.load()) t.completion(t.error);
  }

  std::mutex mutex_;
  std::condition_variable wakeup_;  // for the worker without libcurl
  bool stop_ = false;
  std::unique_ptr<Curl> curl_;  // set once by the worker, before multi_
  CURLM* multi_ = nullptr;      // guarded by mutex_ until set; the worker's afterwards
  std::vector<std::shared_ptr<WebRequest::Transfer>> pending_, cancels_;
  std::unordered_map<CURL*, std::shared_ptr<WebRequest::Transfer>> active_;  // worker only
  std::unordered_map<CURL*, std::string> errorBuffers_;                      // worker only
  std::thread thread_;  // last, so it starts once every member is made
};

Worker& GetWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

bool WebRequest::Transfer::WaitUntilDone(double maxSeconds) const {
  std::unique_lock lock(doneMutex);
  return doneChanged.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                              [this] { return done.load(std::memory_order_acquire); });
}

namespace net_detail {

void Submit(std::shared_ptr<WebRequest::Transfer> transfer) {
  // Counted before the worker can finish it, or inFlight could drop below zero. This also makes
  // the Activity static older than the worker, so it is destroyed later and the worker can still
  // count while it shuts down.
  CountStarted();
  GetWorker().Submit(std::move(transfer));
}

void Cancel(const std::shared_ptr<WebRequest::Transfer>& transfer) {
  if (transfer->done.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(transfer->completionMutex);
    transfer->cancelled.store(true);
  }
  GetWorker().Cancel(transfer);
}

}  // namespace net_detail

std::size_t NetworkTransfersInFlight() {
  auto& a = GetActivity();
  std::lock_guard lock(a.mutex);
  return a.inFlight;
}

// With finished and seenByWaiter both 3 and one transfer in flight, the call sleeps; a finish
// makes finished 4 and ends the wait. Several finishes between two calls are used up by one
// return.
void WaitForNetworkActivity(double maxSeconds) {
  auto& a = GetActivity();
  std::unique_lock lock(a.mutex);
  if (a.finished == a.seenByWaiter && a.inFlight > 0)
    a.changed.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                       [&a] { return a.finished != a.seenByWaiter || a.inFlight == 0; });
  a.seenByWaiter = a.finished;
}

}  // namespace kel
