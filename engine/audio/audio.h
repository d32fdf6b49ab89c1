// Audio: clips, the mixer that adds playing voices together, the sound-source and listener
// components, and the AudioSystem that feeds an SDL2 sound device — or, with no device,
// consumes the mix in step with the engine's clock, so clips end on time in tests and
// headless runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace kel {

/// Sound at the mixer's rate (48 kHz) as 16-bit samples, mono or stereo (interleaved left,
/// right): half the memory of floats, a quarter for a mono clip. The mixer turns them into
/// floats as it plays.
class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  /// Samples read as value / kFullScale: -1 … just under 1.
  static constexpr float kFullScale = 32768.f;

  /// Reads a WAV file (PCM or float, any rate, mono or stereo) and converts it; null, with an
  /// "AUDIO:" log line, when it cannot. A long file (music) already 16-bit at the mixer's rate
  /// is mapped and played from where it lies: its samples take memory only once played. A
  /// short one is copied, as its copy mostly fits in memory the heap already holds.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
  /// Samples of at least this many bytes are mapped rather than copied.
  static constexpr std::size_t kMappedWavBytes = 1u << 20;
  /// The same from the bytes of a WAV file. Every chunk's size is checked against the bytes
  /// before anything is allocated; null, with the reason in `error`, when the file is refused.
  /// A file of more than two channels is mixed down to stereo.
  static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const std::uint8_t> bytes,
                                                 std::string* error = nullptr);
  /// Largest WAV file read.
  static constexpr std::size_t kMaxWavBytes = 64u << 20;
  /// A mono clip from samples (-1 … 1, clamped) at `sampleRate` (tests, generated sounds).
  static std::shared_ptr<AudioClip> FromMono(std::string name, std::span<const float> samples, int sampleRate = kSampleRate);

  const std::string& Name() const { return name_; }
  /// 1 (mono: both ears hear the same) or 2 (stereo).
  int Channels() const { return channels_; }
  /// Length in sample frames, and in seconds.
  int Frames() const { return static_cast<int>(Samples().size() / static_cast<std::size_t>(channels_)); }
  float Length() const { return static_cast<float>(Frames()) / kSampleRate; }
  /// The samples, interleaved when stereo.
  std::span<const std::int16_t> Samples() const {
    return mapped_ ? std::span<const std::int16_t>(mappedSamples_, mappedCount_) : std::span<const std::int16_t>(samples_);
  }
  /// The sample of `frame` in `channel` (0 left, 1 right; a mono clip's one for both), -1 … 1.
  float Sample(int frame, int channel) const;

  /// `channels` is 1 or 2 (others count as 2); a last partial frame is dropped.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels = 2);
  /// Samples that lie in `mapping` (kept while the clip lives), `count` of them from `first`.
  AudioClip(std::string name, std::shared_ptr<const void> mapping, const std::int16_t* first, std::size_t count, int channels);

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  std::shared_ptr<const void> mapped_;
  const std::int16_t* mappedSamples_ = nullptr;
  std::size_t mappedCount_ = 0;
  int channels_;
};

/// Adds playing voices into an output buffer. Safe to call from the device's thread while the
/// main thread starts and stops voices.
class Mixer {
 public:
  using VoiceId = std::uint32_t;  // 0 is no voice

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  void SetLoop(VoiceId voice, bool loop);
  /// False once a voice has played to its end (and was not looping) or was stopped.
  bool IsPlaying(VoiceId voice) const;
  /// Scales everything; 0 is silence. Clamped to 0..1.
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  int ActiveVoices() const;

  /// Writes `frames` stereo frames (2 × frames floats) of the mix into `out`, each sample
  /// clamped to -1..1, and moves the voices on.
  void Mix(float* out, int frames);
  /// Moves the voices on by `frames` as Mix would, without mixing (no output to hear it).
  void Advance(int frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    std::size_t position = 0;  // sample frames
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  float master_ = 1.f;
};

/// Which of the player's two volume controls scales a sound.
enum class SoundGroup { Effects, Music };

/// A sound in the scene: plays its clip, once or looping, at its volume times its group's.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.f;
  SoundGroup group = SoundGroup::Effects;
  bool loop = false;
  bool mute = false;
  /// Play when the source becomes enabled (the scene starting counts).
  bool playOnAwake = true;

  /// Plays `clip` from its start (restarting if it already plays). Without a clip, nothing.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // hands volume, mute and loop changes to the mixer

 private:
  Mixer::VoiceId voice_ = 0;
  bool playingWithoutMixer_ = false;
};

/// Where the game hears from; its static volume scales every sound (0 mutes everything).
class AudioListener : public Behaviour {
 public:
  static float Volume();
  /// Clamped to 0..1.
  static void SetVolume(float volume);
  /// The volume of one group of sounds (1 unless set), under the listener's own; clamped to
  /// 0..1. Playing sources follow it from their next LateUpdate.
  static float GroupVolume(SoundGroup group);
  static void SetGroupVolume(SoundGroup group, float volume);
};

/// Runs the mixer on an SDL2 sound device when one opens; else the voices keep time on the
/// engine's clock without being mixed.
class AudioSystem final : public System {
 public:
  enum class Output { Device, None };
  /// With Output::Device the default sound device is opened; without one (or on SDL's
  /// "dummy" or "disk" driver, which nobody hears) the system runs as with Output::None.
  explicit AudioSystem(Output output = Output::None);
  ~AudioSystem() override;

  static AudioSystem* Current();
  Mixer& GetMixer() { return mixer_; }
  bool HasDevice() const { return device_ != 0; }

  void Update(const FrameTime& frame) override;

 private:
  bool OpenDevice();
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  Mixer mixer_;
  std::uint32_t device_ = 0;
  double pendingFrames_ = 0;
};

}  // namespace kel
