// RPlayer: the level's background music and up to four parallel clips, each on its own sound
// source made when the component starts. The scene's "BGMusic" object carries it.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class RPlayer : public kel::Behaviour {
 public:
  static inline kel::Ref<RPlayer> Instance;

  kel::Ref<kel::AudioSource> musicsource;
  /// The parallel clips' sources; null when that clip was not set at start.
  kel::Ref<kel::AudioSource> clip1source, clip2source, clip3source, clip4source;
  bool MusicPlayDefault = true;
  std::shared_ptr<const kel::AudioClip> music;
  bool MusicLoop = true;
  float musicvolume = 1.f;
  std::shared_ptr<const kel::AudioClip> ParallelClip1;
  bool clip1loop = false;
  std::shared_ptr<const kel::AudioClip> ParallelClip2;
  bool clip2loop = false;
  std::shared_ptr<const kel::AudioClip> ParallelClip3;
  bool clip3loop = false;
  std::shared_ptr<const kel::AudioClip> ParallelClip4;
  bool clip4loop = false;

  void Start() override;

  void PlayMusic();
  void StopMusic();
  /// Clip N into its source, played from its start; nothing when it has no source.
  void PlayClip1() { PlayClip(clip1source, ParallelClip1); }
  void PlayClip2() { PlayClip(clip2source, ParallelClip2); }
  void PlayClip3() { PlayClip(clip3source, ParallelClip3); }
  void PlayClip4() { PlayClip(clip4source, ParallelClip4); }
  void StopClip1() { StopClip(clip1source); }
  void StopClip2() { StopClip(clip2source); }
  void StopClip3() { StopClip(clip3source); }
  void StopClip4() { StopClip(clip4source); }

 private:
  static void PlayClip(const kel::Ref<kel::AudioSource>& source, const std::shared_ptr<const kel::AudioClip>& clip);
  static void StopClip(const kel::Ref<kel::AudioSource>& source);
};

}  // namespace kelvora
