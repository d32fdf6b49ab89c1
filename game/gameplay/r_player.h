// RPlayer: the level's background music and up to four parallel clips, each on its own sound
// source made when the component starts. The scene's "BGMusic" object carries it.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class RPlayer : public kel::Behaviour {
 public:
  static inline kel::Ref<RPlayer> Instance;
  static constexpr int kParallelClips = 4;

  kel::Ref<kel::AudioSource> musicsource;
  /// Source N of parallel clip N + 1; null when that clip was not set at start.
  std::array<kel::Ref<kel::AudioSource>, kParallelClips> clipsources;
  bool MusicPlayDefault = true;
  std::shared_ptr<const kel::AudioClip> music;
  bool MusicLoop = true;
  float musicvolume = 1.f;
  /// ParallelClip1 … ParallelClip4 and their loop flags clip1loop … clip4loop.
  std::array<std::shared_ptr<const kel::AudioClip>, kParallelClips> ParallelClip;
  std::array<bool, kParallelClips> cliploop{};

  void Start() override;

  void PlayMusic();
  void StopMusic();
  /// Clip N (1 … 4) into its source, played from its start; nothing when it has no source.
  void PlayClip1() { PlayClip(0); }
  void PlayClip2() { PlayClip(1); }
  void PlayClip3() { PlayClip(2); }
  void PlayClip4() { PlayClip(3); }
  void StopClip1() { StopClip(0); }
  void StopClip2() { StopClip(1); }
  void StopClip3() { StopClip(2); }
  void StopClip4() { StopClip(3); }

 private:
  void PlayClip(int index);
  void StopClip(int index);
};

}  // namespace kelvora
