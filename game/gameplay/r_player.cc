// The level's music player.
#include "game/gameplay/r_player.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"

namespace kelvora {
namespace {

// Builds one sound source for the music and one for each parallel clip that is set, all on the
// object that carries the component, when Start runs. The play and stop methods work through the
// references stored there, and a call whose reference is empty does nothing.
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
  musicsource = m;
  if (MusicPlayDefault) m->Play();
  // A source for each parallel clip that is set, looping as its flag says.
  const struct {
    const std::shared_ptr<const kel::AudioClip>& clip;
    bool loop;
    // A reference to the member, so writing p.source in the loop below fills clip1source and its
    // fellows even though the table is const.
    kel::Ref<kel::AudioSource>& source;
  } parallel[] = {{ParallelClip1, clip1loop, clip1source},
                  {ParallelClip2, clip2loop, clip2source},
                  {ParallelClip3, clip3loop, clip3source},
                  {ParallelClip4, clip4loop, clip4source}};
  // These sources start without a clip because PlayClip hands it over on each play. A clip
  // replaced after Start is therefore heard at the next PlayClip call.
  for (const auto& p : parallel)
    if (p.clip) p.source = AddSource(gameObject(), nullptr, p.loop, 1.f);
}

void RPlayer::PlayMusic() {
  if (kel::AudioSource* m = musicsource.Get()) m->Play();
}

void RPlayer::StopMusic() {
  if (kel::AudioSource* m = musicsource.Get()) m->Stop();
}

void RPlayer::PlayClip(const kel::Ref<kel::AudioSource>& source, const std::shared_ptr<const kel::AudioClip>& clip) {
  if (kel::AudioSource* s = source.Get()) {
    s->clip = clip;
    s->Play();
  }
}

void RPlayer::StopClip(const kel::Ref<kel::AudioSource>& source) {
  if (kel::AudioSource* s = source.Get()) s->Stop();
}

}  // namespace kelvora
