// Clips, mixer, sources, listener and the sound device.
#include "engine/audio/audio.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kel {

// ---------------------------------------------------------------------------------------------
// Clips.

namespace {

// Turns WAV files or generated samples into 16-bit clips at the mixer's rate and plays them as
// voices summed into one stereo float stream. A source asks the current system's mixer for a
// voice, keeps its id, and hands later volume and loop changes to that voice from LateUpdate. With
// an open device, SDL's audio thread pulls the mix through the callback; without one, Update moves
// the voices on by elapsed time. The voice list and the master volume are shared between the two
// threads and are touched only under the mixer's mutex.
std::uint32_t Le32(const std::uint8_t* p) {
  // Built byte by byte, so the pointer needs no alignment and the host's byte order does not
  // matter: 44 AC 00 00 gives 0xAC44, which is 44100.
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The RIFF layout before SDL reads it: "RIFF", size, "WAVE", then chunks (id, size, bytes,
// padded to even) that each fit in what is left, a "fmt " chunk and a "data" chunk with samples.
const char* WavLayoutFault(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  bool format = false, data = false;
  std::size_t at = 12;
  // The subtraction is unsigned, so `at` must not pass the end here; the break at the bottom of
  // the loop keeps that true.
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = Le32(chunk + 4);
    // Compared with what is left after the 8-byte header rather than by adding to `at`, so a huge
    // size cannot wrap around and pass.
    if (size > bytes.size() - at - 8) return "a chunk runs past the end of the file";
    if (std::memcmp(chunk, "fmt ", 4) == 0) format = true;
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (size == 0) return "the data chunk holds no samples";
      data = true;
    }
    // Chunks start at even offsets: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + std::size_t{size} + (size & 1u);
    if (at > bytes.size()) break;  // a last odd chunk without its pad byte
  }
  if (!format) return "no format chunk";
  if (!data) return "no data chunk";
  return nullptr;
}

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Where the samples of a well-formed file (see WavLayoutFault) lie when they can be played as
// they stand: 16-bit PCM at the mixer's rate, mono or stereo, at an even offset. Empty otherwise.
std::span<const std::uint8_t> PlayableSamples(std::span<const std::uint8_t> bytes, int& channels) {
  std::span<const std::uint8_t> samples;
  bool playable = false;
  // Walks the chunks without checking their sizes again; WavLayoutFault must have accepted the
  // same bytes first, or subspan could reach past the end.
  for (std::size_t at = 12; bytes.size() - at >= 8;) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = Le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      channels = Le16(chunk + 10);
      // Format tag 1 is plain PCM. The block size must be 2 bytes per channel, so that the samples
      // lie packed as the mixer reads them.
      playable = Le16(chunk + 8) == 1 && (channels == 1 || channels == 2) && Le32(chunk + 12) == AudioClip::kSampleRate &&
                 Le16(chunk + 22) == 16 && Le16(chunk + 20) == 2 * channels;
    }
    if (std::memcmp(chunk, "data", 4) == 0 && samples.empty()) samples = bytes.subspan(at + 8, size);
    at += 8 + std::size_t{size} + (size & 1u);
    if (at > bytes.size()) break;
  }
  // The samples will be read through an int16_t pointer, which needs a 2-byte aligned address.
  const bool even = reinterpret_cast<std::uintptr_t>(samples.data()) % alignof(std::int16_t) == 0;
  return playable && even && std::endian::native == std::endian::little ? samples : std::span<const std::uint8_t>{};
}

// A read-only mapping of a whole file, unmapped when the last holder lets it go.
std::shared_ptr<const void> MapFile(const std::filesystem::path& path, std::size_t& size) {
  // The descriptor is needed only until mmap returns; the mapping outlives the close below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* file = MAP_FAILED;
  size = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    size = static_cast<std::size_t>(st.st_size);
    file = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  if (size == 0) return std::make_shared<const int>(0);  // an empty file: no bytes to look at
  if (file == MAP_FAILED) return nullptr;
  // The deleter carries the size because munmap needs it. Each clip built on the mapping shares
  // this pointer, so the pages stay until the last of them is gone.
  return std::shared_ptr<const void>(file, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const std::uint8_t> bytes,
                                                   std::string* error) {
  auto fail = [error](std::string why) -> std::shared_ptr<AudioClip> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Checked before all else: it also keeps the size within the int that SDL_RWFromConstMem takes.
  if (bytes.size() > kMaxWavBytes) return fail("larger than " + std::to_string(kMaxWavBytes) + " bytes");
  if (const char* fault = WavLayoutFault(bytes)) return fail(fault);
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close `rw` itself, whether or not the load succeeds, so no path here frees it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) return fail(SDL_GetError());
  if (!data || length == 0) {
    SDL_FreeWAV(data);
    return fail("the data chunk holds no samples");
  }
  // Kept as 16-bit samples at the mixer's rate, mono when the file is.
  const int channels = wavFormat.channels == 1 ? 1 : 2;
  // From here on `data` belongs to this function, and each way out has to pass it to SDL_FreeWAV
  // once.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(channels), kSampleRate) < 0) {
    SDL_FreeWAV(data);
    return fail("a format that cannot be converted");
  }
  if (!cvt.needed) {  // already 16-bit at the mixer's rate: the samples as they stand
    std::vector<std::int16_t> samples(length / sizeof(std::int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(std::int16_t));
    SDL_FreeWAV(data);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels);
  }
  // SDL converts in place and may need more room than the input on the way, up to len_mult times
  // its length; the buffer is sized for that peak, not for the result.
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return fail(std::string("cannot be converted: ") + SDL_GetError());
  // len_cvt is the length in bytes after conversion, usually less than the buffer, so only that
  // much is copied out.
  std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  std::vector<std::int16_t> samples(converted / sizeof(std::int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels);
}

// Tries the cheap path first: a long file already in the mixer's format becomes a clip over the
// mapping, and the rest goes through FromWavBytes, which copies. In that case the mapping is
// dropped on return, as the clip no longer needs it.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::size_t size = 0;
  const std::shared_ptr<const void> mapping = MapFile(path, size);
  std::string why;
  std::shared_ptr<AudioClip> clip;
  if (!mapping) {
    why = "cannot be opened";
  } else if (size > kMaxWavBytes) {
    why = "larger than " + std::to_string(kMaxWavBytes) + " bytes";
  } else {
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapping.get()), size);
    int channels = 0;
    std::span<const std::uint8_t> samples;
    if (const char* fault = WavLayoutFault(bytes)) {
      why = fault;
    } else if (samples = PlayableSamples(bytes, channels); samples.size() >= kMappedWavBytes) {
      clip = std::make_shared<AudioClip>(path.stem().string(), mapping, reinterpret_cast<const std::int16_t*>(samples.data()),
                                         samples.size() / sizeof(std::int16_t), channels);
    } else {
      clip = FromWavBytes(path.stem().string(), bytes, &why);
    }
  }
  if (!clip) Log::Error("AUDIO: Cannot read the sound '" + path.string() + "': " + why);
  return clip;
}

namespace {
std::int16_t ToSample(float v) {
  // Full scale is 32768, one more than a 16-bit sample can hold, so 1.0 is clamped to 32767 while
  // -1.0 becomes exactly -32768.
  return static_cast<std::int16_t>(std::clamp(std::lround(v * AudioClip::kFullScale), -32768L, 32767L));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, std::span<const float> samples, int sampleRate) {
  // Keeps the divisions below from dividing by zero.
  sampleRate = std::max(sampleRate, 1);
  // Linear resampling to the mixer's rate.
  std::size_t frames = samples.empty() ? 0
                       : static_cast<std::size_t>(std::llround(static_cast<double>(samples.size()) * kSampleRate / sampleRate));
  std::vector<std::int16_t> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // The output frame's place in the source. From 24000 Hz, frame 3 lands at 1.5, so it is
    // halfway between samples 1 and 2.
    double src = static_cast<double>(i) * sampleRate / kSampleRate;
    auto i0 = std::min(static_cast<std::size_t>(src), samples.size() - 1);
    // At the end both neighbours are the last sample, so the final frames hold its value instead
    // of reading past the span.
    std::size_t i1 = std::min(i0 + 1, samples.size() - 1);
    float t = static_cast<float>(src - static_cast<double>(i0));
    mono[i] = ToSample(samples[i0] + (samples[i1] - samples[i0]) * t);
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(mono), 1);
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels == 1 ? 1 : 2) {
  // Cuts to whole frames: 5 samples in stereo become 4. Mix relies on this when it reads two
  // samples for each frame.
  samples_.resize(samples_.size() / static_cast<std::size_t>(channels_) * static_cast<std::size_t>(channels_));
  samples_.shrink_to_fit();
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const void> mapping, const std::int16_t* first, std::size_t count,
                     int channels)
    : name_(std::move(name)), mapped_(std::move(mapping)), mappedSamples_(first), channels_(channels == 1 ? 1 : 2) {
  mappedCount_ = count / static_cast<std::size_t>(channels_) * static_cast<std::size_t>(channels_);
}

float AudioClip::Sample(int frame, int channel) const {
  // Frames outside the clip read as silence, so callers may probe past either end.
  if (frame < 0 || frame >= Frames()) return 0.f;
  const std::size_t at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) +
                         static_cast<std::size_t>(channels_ == 2 && channel == 1 ? 1 : 0);
  return static_cast<float>(Samples()[at]) / kFullScale;
}

// ---------------------------------------------------------------------------------------------
// Mixer.

Mixer::VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // An empty clip gets no voice: Advance takes the position modulo the length, which must not be
  // zero. The returned 0 is the id that means no voice.
  if (!clip || clip->Frames() == 0) return 0;
  std::lock_guard lock(mutex_);
  VoiceId id = next_++;
  // When the counter wraps it skips 0, which callers use for no voice.
  if (next_ == 0) next_ = 1;
  voices_.push_back({id, std::move(clip), std::max(volume, 0.f), loop});
  return id;
}

void Mixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  // An id that has already ended matches nothing, so stopping a finished voice does no harm. Under
  // the lock, the erase cannot happen while the audio thread walks the list.
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = std::max(volume, 0.f);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.loop = loop;
}

bool Mixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return voice != 0 && std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = mathf::Clamp01(volume);
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  const auto total = static_cast<std::size_t>(frames);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const auto length = static_cast<std::size_t>(v.clip->Frames());
    // With a length of 100, a position of 90 and 30 frames to go, a looping voice lands on 20; a
    // single one stops at 100 and is erased below.
    v.position = v.loop ? (v.position + total) % length : std::min(length, v.position + total);
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<std::size_t>(v.clip->Frames()); });
}

// Runs on the device's thread, so it holds the mutex for the whole pass and the main thread's
// calls wait for it. Voices are added onto a cleared buffer, each from its own position, and those
// that reach their end are dropped.
void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  const auto total = static_cast<std::size_t>(frames);
  std::fill(out, out + total * 2, 0.f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const auto& src = v.clip->Samples();
    const bool stereo = v.clip->Channels() == 2;
    const auto length = static_cast<std::size_t>(v.clip->Frames());
    // Folds the step from 16-bit values to -1..1 into the volume, so each sample costs one
    // multiplication.
    const float gain = v.volume / AudioClip::kFullScale;
    std::size_t written = 0;
    // One pass per stretch of the clip. A looping clip of 100 frames at position 90, asked for 30,
    // writes 10, returns to 0 and writes 20; a clip shorter than the buffer goes round several
    // times.
    while (written < total && v.position < length) {
      std::size_t n = std::min(total - written, length - v.position);
      float* o = out + written * 2;
      if (stereo) {
        const std::int16_t* in = &src[v.position * 2];
        for (std::size_t i = 0; i < n * 2; ++i) o[i] += static_cast<float>(in[i]) * gain;
      } else {
        const std::int16_t* in = &src[v.position];
        for (std::size_t i = 0; i < n; ++i) {
          const float s = static_cast<float>(in[i]) * gain;
          o[2 * i] += s;
          o[2 * i + 1] += s;
        }
      }
      written += n;
      v.position += n;
      // A voice that does not loop keeps its position at the end, which ends the while loop and
      // marks it for removal.
      if (v.position >= length && v.loop) v.position = 0;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<std::size_t>(v.clip->Frames()); });
  // The clamp comes last, after the master volume: two voices adding up to 1.6 under a master of
  // 0.5 give 0.8 and are not cut.
  for (std::size_t i = 0; i < total * 2; ++i) out[i] = std::clamp(out[i] * master_, -1.f, 1.f);
}

// ---------------------------------------------------------------------------------------------
// Components.

namespace {
// The listener's volume is the running engine's (main thread; the mixer is handed it each frame).
struct ListenerVolume {
  float volume = 1.f;
  // Indexed by the enumerator's value, so a new SoundGroup needs another entry here.
  float groups[2] = {1.f, 1.f};  // by SoundGroup
};
}  // namespace

float AudioListener::Volume() { return ContextState<ListenerVolume>().volume; }
void AudioListener::SetVolume(float volume) { ContextState<ListenerVolume>().volume = mathf::Clamp01(volume); }
float AudioListener::GroupVolume(SoundGroup group) { return ContextState<ListenerVolume>().groups[static_cast<int>(group)]; }
void AudioListener::SetGroupVolume(SoundGroup group, float volume) {
  ContextState<ListenerVolume>().groups[static_cast<int>(group)] = mathf::Clamp01(volume);
}

namespace {
// The listener's overall volume is left out because Update gives it to the mixer as the master;
// adding it here would apply it twice. Muting gives volume 0 rather than stopping, so a muted
// sound keeps its place.
float VoiceVolume(const AudioSource& source) {
  return source.mute ? 0.f : source.volume * AudioListener::GroupVolume(source.group);
}
}  // namespace

void AudioSource::Play() {
  // Ends the previous voice first, since the source remembers one id and would lose hold of the
  // old one.
  Stop();
  if (!clip) return;
  if (AudioSystem* sys = AudioSystem::Current())
    voice_ = sys->GetMixer().Play(clip, VoiceVolume(*this), loop);
  else
    playingWithoutMixer_ = true;  // no mixer runs: the source only remembers it plays
}

void AudioSource::Stop() {
  playingWithoutMixer_ = false;
  if (voice_ == 0) return;
  if (AudioSystem* sys = AudioSystem::Current()) sys->GetMixer().Stop(voice_);
  voice_ = 0;
}

// voice_ stays set after a sound has run out, so the mixer is asked whether the voice still
// exists. Without a system the flag alone answers, and it holds until Stop.
bool AudioSource::isPlaying() const {
  if (playingWithoutMixer_) return true;
  AudioSystem* sys = AudioSystem::Current();
  return voice_ != 0 && sys && sys->GetMixer().IsPlaying(voice_);
}

// Since OnDisable stops the voice, enabling the source again starts the clip from its beginning
// rather than resuming it.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  if (voice_ == 0) return;
  if (AudioSystem* sys = AudioSystem::Current()) {
    sys->GetMixer().SetVolume(voice_, VoiceVolume(*this));
    // Turning `loop` off while the sound plays lets the current round finish, after which the
    // voice is dropped.
    sys->GetMixer().SetLoop(voice_, loop);
  }
}

// ---------------------------------------------------------------------------------------------
// The system and its device.

AudioSystem::AudioSystem(Output output) {
  if (output != Output::Device) return;
  if (!OpenDevice()) {
    // No sound server or card: the voices keep time on the engine's clock, unmixed.
    Log::Warning(std::string("AUDIO: No sound device; sounds keep time without being heard: ") + SDL_GetError());
    return;
  }
  const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  if (driver == "dummy" || driver == "disk") {
    // Nobody hears these: mixing for them only takes time from the frame.
    Log::Info("AUDIO: The '" + driver + "' sound driver is no output; sounds keep time without being mixed");
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Zero here is what makes Update move the voices on itself, and keeps the destructor from
    // closing the device a second time.
    device_ = 0;
    return;
  }
  Log::Info("AUDIO: Sound on the '" + driver + "' driver");
  // SDL opens a device paused; the callback starts to ask for sound only from here.
  SDL_PauseAudioDevice(device_, 0);
}

bool AudioSystem::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // A buffer of 1024 frames is about 21 ms at 48 kHz.
  want.samples = 1024;
  want.callback = &AudioSystem::Callback;
  // The callback keeps this address, so the system must stay where it is while the device is open.
  want.userdata = this;
  // The last 0 allows no changes to the format: SDL converts for the hardware if it must, and
  // Callback can count on stereo floats at the clip rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device_ != 0;
}

// Closing the device ends the callbacks, and it happens before mixer_ is destroyed, as members go
// after this body.
AudioSystem::~AudioSystem() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioSystem* AudioSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* sys = static_cast<AudioSystem*>(self);
  // A stereo frame is 8 bytes, so a stream of 8192 bytes asks for 1024 frames.
  sys->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void AudioSystem::Update(const FrameTime& frame) {
  mixer_.SetMasterVolume(AudioListener::Volume());
  if (device_ != 0) return;
  // Without a device the voices move on at the engine's pace, in real (unscaled) time, and
  // nothing is mixed: there is no one to hear it.
  pendingFrames_ += static_cast<double>(frame.unscaledDeltaTime) * AudioClip::kSampleRate;
  // Only whole frames can be handed on. The fraction stays in pendingFrames_ for the next update:
  // a step of 1/144 s is 333.33 frames, so 333 go now and the rest adds up without drift.
  int frames = static_cast<int>(pendingFrames_);
  pendingFrames_ -= frames;
  mixer_.Advance(frames);
}

}  // namespace kel
