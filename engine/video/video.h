// video: playback of local video files into a texture the UI draws, on FFmpeg.
//
//   player->url = path;  player->Prepare();      // opens and decodes on a worker thread
//   if (player->IsPrepared()) { raw->texture = player->texture(); player->Play(); }
//
// Decoding runs on one worker thread per player, a few frames ahead of what is shown; the main
// thread shows each frame once its time has come (on unscaled time). A file that cannot be
// opened or decoded ends in an error state with a "VIDEO:" log line; nothing throws. Only local
// files of the MP4/QuickTime and Matroska/WebM families are read, and nothing they name is
// followed (no network, no other files), since the files usually come from a download.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/resources.h"

namespace kel {

/// Largest width or height of a video that is decoded.
inline constexpr int kMaxVideoSide = 4096;

/// One decoded picture: RGBA, 8 bits a channel, rows bottom-up (as a Texture takes them).
struct VideoFrame {
  int width = 0;
  int height = 0;
  /// Presentation time in seconds from the start of the file.
  double time = 0;
  std::vector<std::uint8_t> rgba;
};

/// Reads the frames of a video file in order. Any thread, one at a time.
class VideoDecoder {
 public:
  /// Opens the file's best video stream; null, with `error` set, when it is not a readable
  /// video of the accepted kinds or larger than kMaxVideoSide on a side. `threads` is how many
  /// threads the codec may use (1: the calling thread only).
  static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& path, std::string* error = nullptr,
                                            int threads = 1);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int Width() const;
  int Height() const;
  /// Frames per second as the file gives it (0 when it gives none).
  double FrameRate() const;
  /// Decodes the next frame into `frame` (reusing its buffer). False at the end of the stream
  /// or on damaged data (then Error() says why).
  bool Next(VideoFrame& frame);
  /// Back to the first frame. False when the file cannot seek.
  bool Rewind();
  /// Why the latest Next or Rewind failed; empty at a clean end of the stream.
  const std::string& Error() const;

  struct State;

 private:
  explicit VideoDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

/// Writes frames to an MP4 file (MPEG-4 video), for tools and tests that make clips in code.
class VideoWriter {
 public:
  /// Creates the file; null, with `error` set, when it cannot. Width and height must be even.
  static std::unique_ptr<VideoWriter> Create(const std::filesystem::path& path, int width, int height, int fps,
                                             std::string* error = nullptr);
  /// Finishes the file when Finish was not called.
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  /// Appends one frame: width × height RGBA pixels, rows from the top. False on failure.
  bool Write(std::span<const std::uint8_t> rgbaTopDown);
  /// Flushes the encoder and closes the file. False when that fails.
  bool Finish();

  struct State;

 private:
  explicit VideoWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

/// Plays a local video file into `texture()`. The texture exists once prepared and keeps its
/// size; the UI draws it through a RawImage. Main thread, except the decoding it starts.
class VideoPlayer : public Behaviour {
 public:
  /// The file to play: a path, or a "file://" address of one.
  std::string url;
  /// Starts again from the first frame at the end.
  bool isLooping = true;

  ~VideoPlayer() override;

  /// Opens `url` and decodes its first frame on the worker; IsPrepared or HasError tells the
  /// outcome in a later frame. Stops any earlier playback.
  void Prepare();
  /// The first frame is decoded and the texture made.
  bool IsPrepared() const { return prepared_; }
  /// The file could not be played (logged once with "VIDEO:").
  bool HasError() const { return failed_; }
  /// Plays from where it stands (preparing first when needed).
  void Play();
  /// Stops playing and goes back to the start; the texture keeps the last frame shown.
  void Stop();
  bool IsPlaying() const { return playing_; }

  /// The picture shown; null until prepared.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  int Width() const;
  int Height() const;
  /// Frames put into the texture since the player was created.
  long long FramesShown() const { return framesShown_; }
  /// Seconds of the video played since Play.
  double PlaybackTime() const { return clock_; }

  /// Blocks until prepared or failed, or until `maxSeconds` of real time pass (tools and
  /// tests; never in a frame). The outcome shows at the next Update. True when decided.
  bool WaitUntilPrepared(double maxSeconds) const;
  /// Blocks until the worker has decoded its few frames ahead, has reached the end or failed,
  /// or `maxSeconds` of real time pass, so headless runs on a virtual clock do not outrun the
  /// decoding (tools and tests; between frames). True when it got there.
  bool WaitUntilBuffered(double maxSeconds) const;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Worker;

 private:
  void StopWorker();
  void TakeOutcome();
  void ShowDueFrames();

  std::shared_ptr<Worker> worker_;
  std::shared_ptr<Texture> texture_;
  bool prepared_ = false;
  bool failed_ = false;
  bool playing_ = false;
  double clock_ = 0;
  long long framesShown_ = 0;
};

}  // namespace kel
