// The video player: one worker thread decodes a few frames ahead; the main thread takes each
// frame when its time has come and puts it into the texture.
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/video/video.h"

namespace kel {
namespace {

// Passes decoded frames from a worker thread to the main thread through a short queue guarded by
// one mutex. Prepare starts the worker, which opens the file, decodes one frame and then keeps the
// queue filled. Update first takes the outcome and that first frame; after that, while playing, it
// advances a clock and puts the newest due frame into the texture. Stop and StopWorker reach the
// worker through flags it reads between decodes. The worker touches neither the player nor its
// texture.
constexpr std::size_t kFramesAhead = 4;
constexpr double kFallbackFrameSeconds = 1.0 / 30.0;

// "file:///a%20b.mp4" → "/a b.mp4"; anything else is taken as a path.
std::filesystem::path PathOf(const std::string& url) {
  constexpr std::string_view kScheme = "file://";
  if (url.rfind(kScheme, 0) != 0) return url;
  std::string path;
  for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    // Both hex digits must be present, so a stray "%" or "%zz" stays as written and std::stoi
    // cannot throw. "%20" gives 0x20, a space.
    if (url[i] == '%' && i + 2 < url.size() && hex(url[i + 1]) && hex(url[i + 2])) {
      path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return path;
}

}  // namespace

// What the two threads share. `path` and `looping` are set before the thread starts and are then
// only read, so they need no lock; a later change of isLooping counts from the next Prepare.
struct VideoPlayer::Worker {
  enum class Outcome { Pending, Prepared, Failed };

  std::filesystem::path path;
  bool looping = true;
  std::thread thread;

  mutable std::mutex mutex;
  // Serves both directions: the worker waits here for room or a command, the Wait methods for an
  // outcome or frames. Hence notify_all.
  mutable std::condition_variable changed;
  // Guarded by `mutex`.
  Outcome outcome = Outcome::Pending;
  std::string error;      // why it failed, or damage found after the start
  bool errorLogged = false;
  std::deque<VideoFrame> ready;  // decoded and not yet shown, times running on across loops
  bool ended = false;            // no more frames will come
  bool restart = false;          // the player went back to the start
  bool stop = false;
  int width = 0, height = 0;

  void Run() {
    std::string why;
    std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(path, &why);
    VideoFrame frame;
    if (decoder && !decoder->Next(frame)) why = decoder->Error().empty() ? "the file holds no frames" : decoder->Error();
    std::unique_lock lock(mutex);
    if (!decoder || why.size()) {
      outcome = Outcome::Failed;
      error = why;
      changed.notify_all();
      return;
    }
    width = decoder->Width();
    height = decoder->Height();
    double frameSeconds = decoder->FrameRate() > 0 ? 1.0 / decoder->FrameRate() : kFallbackFrameSeconds;
    double loopStart = 0, lastTime = frame.time, firstTime = frame.time;
    frame.time = 0;
    ready.push_back(std::move(frame));
    outcome = Outcome::Prepared;
    changed.notify_all();
    int framesThisLoop = 1;
    while (true) {
      // Sleeps while the queue is full or the video has ended. The limit also bounds memory: at
      // 4096 × 4096 a frame takes 64 MiB, so four take 256 MiB.
      changed.wait(lock, [&] { return stop || restart || (!ended && ready.size() < kFramesAhead); });
      if (stop) return;
      if (restart) {
        restart = false;
        ended = !decoder->Rewind();
        loopStart = 0;
        framesThisLoop = 0;
        continue;
      }
      // Decoding runs unlocked, so the main thread never waits for a whole frame to decode.
      lock.unlock();
      VideoFrame next;
      bool got = decoder->Next(next);
      // Read before Rewind, which clears the decoder's error.
      std::string damage = got ? std::string() : decoder->Error();
      bool rewound = false;
      // A pass that gave no frame is not repeated; otherwise a file that yields nothing after
      // rewinding would loop here forever.
      if (!got && looping && framesThisLoop > 0) rewound = decoder->Rewind();
      lock.lock();
      if (got) {
        if (framesThisLoop == 0) firstTime = next.time;
        lastTime = next.time;
        next.time = loopStart + (next.time - firstTime);
        ready.push_back(std::move(next));
        ++framesThisLoop;
        changed.notify_all();
        continue;
      }
      if (!damage.empty() && error.empty()) error = damage;
      if (!rewound) {
        ended = true;
        changed.notify_all();
        continue;
      }
      // The next pass starts one frame after the last one shown. At 25 frames a second with frames
      // at 0, 0.04 and 0.08, it starts at 0.08 - 0 + 0.04 = 0.12, so the player's clock never has
      // to jump back.
      loopStart += lastTime - firstTime + frameSeconds;
      framesThisLoop = 0;
    }
  }
};

VideoPlayer::~VideoPlayer() { StopWorker(); }

void VideoPlayer::Prepare() {
  StopWorker();
  prepared_ = failed_ = playing_ = false;
  clock_ = 0;
  worker_ = std::make_shared<Worker>();
  worker_->path = PathOf(url);
  worker_->looping = isLooping;
  std::shared_ptr<Worker> worker = worker_;
  worker_->thread = std::thread([worker] { worker->Run(); });
}

void VideoPlayer::Play() {
  // Prepare clears playing_, so the flag is set after it. A worker that failed is still there, so
  // Play does not try the file again; Prepare does.
  if (!worker_) Prepare();
  playing_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  clock_ = 0;
  if (!worker_) return;
  // Only the worker uses the decoder, so rewinding is requested by flag, not done here.
  std::lock_guard lock(worker_->mutex);
  worker_->ready.clear();
  worker_->ended = false;
  worker_->restart = true;
  worker_->changed.notify_all();
}

int VideoPlayer::Width() const { return texture_ ? texture_->Width() : 0; }
int VideoPlayer::Height() const { return texture_ ? texture_->Height() : 0; }

bool VideoPlayer::WaitUntilPrepared(double maxSeconds) const {
  if (!worker_) return false;
  std::unique_lock lock(worker_->mutex);
  return worker_->changed.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                   [this] { return worker_->outcome != Worker::Outcome::Pending; });
}

bool VideoPlayer::WaitUntilBuffered(double maxSeconds) const {
  if (!worker_) return false;
  std::unique_lock lock(worker_->mutex);
  return worker_->changed.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] {
    const Worker& w = *worker_;
    return w.stop || w.outcome == Worker::Outcome::Failed || w.ended || w.ready.size() >= kFramesAhead;
  });
}

void VideoPlayer::Update() {
  if (!worker_) return;
  if (!prepared_ && !failed_) TakeOutcome();
  if (prepared_ && playing_) ShowDueFrames();
}

void VideoPlayer::TakeOutcome() {
  std::unique_lock lock(worker_->mutex);
  if (worker_->outcome == Worker::Outcome::Pending) return;
  if (worker_->outcome == Worker::Outcome::Failed) {
    failed_ = true;
    std::string why = worker_->error;
    lock.unlock();
    Log::Error("VIDEO: cannot play '" + worker_->path.string() + "': " + why);
    return;
  }
  // The first frame is the texture's picture from the start; it is shown, not yet played.
  VideoFrame first = std::move(worker_->ready.front());
  worker_->ready.pop_front();
  worker_->changed.notify_all();
  lock.unlock();
  // With an unchanged size the same Texture object is refilled, so whoever holds it sees the new
  // video. Another size makes a new object, which holders must fetch again.
  if (texture_ && texture_->Width() == first.width && texture_->Height() == first.height)
    texture_->SetPixels(std::move(first.rgba));
  else
    texture_ = std::make_shared<Texture>(first.width, first.height, std::move(first.rgba), "video");
  prepared_ = true;
}

void VideoPlayer::ShowDueFrames() {
  clock_ += Time::UnscaledDeltaTime();
  std::optional<VideoFrame> due;
  std::string damage;
  {
    std::lock_guard lock(worker_->mutex);
    // Late frames are dropped, not shown in turn: with the clock at 0.1 and frames at 0.04, 0.08
    // and 0.12, the one at 0.08 is shown, 0.04 is skipped and 0.12 stays. Only the shown one
    // counts in framesShown_.
    while (!worker_->ready.empty() && worker_->ready.front().time <= clock_) {
      due = std::move(worker_->ready.front());
      worker_->ready.pop_front();
    }
    if (due) worker_->changed.notify_all();
    if (!worker_->error.empty() && !worker_->errorLogged) {
      worker_->errorLogged = true;
      damage = worker_->error;
    }
    if (!due && worker_->ended && worker_->ready.empty()) playing_ = false;
  }
  if (!damage.empty()) Log::Error("VIDEO: '" + worker_->path.string() + "' is damaged part-way: " + damage);
  if (!due) return;
  if (texture_->SetPixels(std::move(due->rgba))) ++framesShown_;
}

// Only pauses: worker, queue and clock stay, so Play goes on from the same place.
void VideoPlayer::OnDisable() { playing_ = false; }

void VideoPlayer::OnDestroy() { StopWorker(); }

void VideoPlayer::StopWorker() {
  if (!worker_) return;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stop = true;
    worker_->changed.notify_all();
  }
  // The lock is released by now, since the worker needs it to see `stop`. The join can block until
  // an open or decode under way returns. It is needed even after Run has returned, because
  // destroying a joinable std::thread ends the program.
  if (worker_->thread.joinable()) worker_->thread.join();
  worker_.reset();
}

}  // namespace kel
