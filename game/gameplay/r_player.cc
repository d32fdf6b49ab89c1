// The level's music player.
#include "game/gameplay/r_player.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"

namespace kelvora {
namespace {

const kel::RunStatic kMusicPlayerForTheRun(RPlayer::Instance);

kel::AudioSource* AddSource(kel::GameObject& go, std::shared_ptr<const kel::AudioClip> clip, bool loop, float volume) {
  auto* source = go.AddComponent<kel::AudioSource>();
  source->playOnAwake = false;
  source->clip = std::move(clip);
  source->loop = loop;
  source->volume = volume;
  return source;
}

}  // namespace

void RPlayer::Start() {
  Instance = this;
  kel::AudioSource* m = AddSource(gameObject(), music, MusicLoop, musicvolume);
  m->group = kel::SoundGroup::Music;  // under the options page's music volume
  musicsource = m;
  if (MusicPlayDefault) m->Play();
  for (int i = 0; i < kParallelClips; ++i) {
    const auto n = static_cast<std::size_t>(i);
    if (ParallelClip[n]) clipsources[n] = AddSource(gameObject(), nullptr, cliploop[n], 1.f);
  }
}

void RPlayer::PlayMusic() {
  if (kel::AudioSource* m = musicsource.Get()) m->Play();
}

void RPlayer::StopMusic() {
  if (kel::AudioSource* m = musicsource.Get()) m->Stop();
}

void RPlayer::PlayClip(int index) {
  const auto n = static_cast<std::size_t>(index);
  if (kel::AudioSource* s = clipsources[n].Get()) {
    s->clip = ParallelClip[n];
    s->Play();
  }
}

void RPlayer::StopClip(int index) {
  if (kel::AudioSource* s = clipsources[static_cast<std::size_t>(index)].Get()) s->Stop();
}

}  // namespace kelvora
