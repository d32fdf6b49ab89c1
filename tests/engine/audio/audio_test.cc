// The mixer without a device, sources on the engine's clock, and WAV clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kel::test {
namespace {

// Clips keep 16-bit samples: what a mix gives is the float a clip was made from to within a
// step of them (half a step of rounding, and the float sum's own).
constexpr float kStep = 1.f / AudioClip::kFullScale;

// Since the samples are all equal, the expected mix is value times volume, wherever in the clip a
// voice happens to be.
std::shared_ptr<AudioClip> Constant(float value, int frames) {
  std::vector<float> mono(static_cast<std::size_t>(frames), value);
  return AudioClip::FromMono("const", mono);
}

// Sample i is i / 1000, so a mixed value tells which clip frame was read: 0.030 means frame 30.
// Past 1000 frames the ramp would leave full scale and no longer identify its frame.
std::shared_ptr<AudioClip> Ramp(int frames) {
  std::vector<float> mono(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) mono[static_cast<std::size_t>(i)] = static_cast<float>(i) / 1000.f;
  return AudioClip::FromMono("ramp", mono);
}

// Mix writes interleaved stereo, two floats a frame: frame i is at out[2 * i] and out[2 * i + 1].
// The buffer starts at 99, a value no clamped mix can give, so a sample that Mix leaves unwritten
// fails the caller's check instead of passing as silence.
std::vector<float> MixFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
  m.Mix(out.data(), frames);
  return out;
}

// 0.25 at volume 1 and 0.5 at volume 0.5 add up to 0.5. Both levels are exact in 16 bits, so no
// tolerance of kStep is needed, and 100 frames end neither 480-frame clip.
TEST(MixerTest, TwoSourcesAddUpAtTheirVolumes) {
  Mixer m;
  m.Play(Constant(0.25f, 480), 1.f, false);
  m.Play(Constant(0.5f, 480), 0.5f, false);
  auto out = MixFrames(m, 100);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f + 0.25f);
}

// The sum is 1.6, which has to come out as exactly 1 on both channels.
TEST(MixerTest, LoudMixesAreClampedNotWrapped) {
  Mixer m;
  m.Play(Constant(0.8f, 480), 1.f, false);
  m.Play(Constant(0.8f, 480), 1.f, false);
  for (float s : MixFrames(m, 10)) EXPECT_FLOAT_EQ(s, 1.f);
}

// Both clips are 100 frames long and 250 frames are mixed, so the loop wraps twice within one call
// while the one-shot runs out in the middle of it.
TEST(MixerTest, LoopingVoiceWrapsAndOneShotEnds) {
  Mixer m;
  auto ramp = Ramp(100);
  Mixer::VoiceId loop = m.Play(ramp, 1.f, true);
  Mixer::VoiceId once = m.Play(Constant(0.5f, 100), 1.f, false);
  auto out = MixFrames(m, 250);
  // Frame 30, 130 and 230 are the ramp's sample 30; the one-shot adds 0.5 only to frame 99.
  EXPECT_NEAR(out[2 * 30], 0.030f + 0.5f, kStep);
  EXPECT_NEAR(out[2 * 130], 0.030f, kStep);
  // The odd index reads the right channel, so the wrap is checked on both sides.
  EXPECT_NEAR(out[2 * 230 + 1], 0.030f, kStep);
  // Frame 99 is the one-shot's last: a voice ended one frame early would give 0.099 here.
  EXPECT_NEAR(out[2 * 99], 0.099f + 0.5f, kStep);
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_FALSE(m.IsPlaying(once));
  EXPECT_EQ(m.ActiveVoices(), 1);
}

// Without an output the voices only move on; they must end up where mixing would leave them.
TEST(MixerTest, AdvancingWithoutMixingKeepsTheVoicesWhereAMixLeavesThem) {
  // The same two clips as in the looping test, moved on in two steps of 60 and 70 frames. The
  // first step stays inside both clips, and the second carries the loop over its end.
  Mixer m;
  auto ramp = Ramp(100);
  Mixer::VoiceId loop = m.Play(ramp, 1.f, true);
  Mixer::VoiceId once = m.Play(Constant(0.5f, 100), 1.f, false);
  m.Advance(60);
  EXPECT_TRUE(m.IsPlaying(once));
  m.Advance(70);  // 130 frames in: the one-shot has ended, the loop is at its sample 30
  EXPECT_FALSE(m.IsPlaying(once));
  EXPECT_TRUE(m.IsPlaying(loop));
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.030f, kStep);
}

// Silence must be exactly 0, yet the voice stays alive beneath it: once the master volume is back
// at 0.5, the same looping voice gives 0.7 * 0.5 = 0.35 without another Play.
TEST(MixerTest, MasterVolumeZeroIsSilence) {
  Mixer m;
  m.Play(Constant(0.7f, 4800), 1.f, true);
  m.SetMasterVolume(0.f);
  for (float s : MixFrames(m, 512)) EXPECT_EQ(s, 0.f);
  m.SetMasterVolume(0.5f);
  EXPECT_NEAR(MixFrames(m, 1)[0], 0.35f, kStep);
}

// Stopping a voice twice, or naming an id that has no voice, must change nothing. Play answers a
// null clip with id 0 and adds no voice, so the mix at the end is exact silence.
TEST(MixerTest, StoppedAndUnknownVoicesAreHarmless) {
  Mixer m;
  Mixer::VoiceId v = m.Play(Constant(0.5f, 100), 1.f, true);
  m.Stop(v);
  m.Stop(v);
  m.Stop(12345);
  m.SetVolume(12345, 1.f);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.Play(nullptr, 1.f, false), 0u);
  for (float s : MixFrames(m, 10)) EXPECT_EQ(s, 0.f);
}

// Runs an AudioSystem without an output device inside the fixture's engine, so sources move on
// only with the frames a test runs. The engine takes ownership of the system; `audio` merely
// points to it and must not be used after the engine is gone.
class AudioSourceTest : public EngineTest {
 protected:
  AudioSourceTest() { audio = &engine->AddSystem(std::make_unique<AudioSystem>(AudioSystem::Output::None)); }
  // Puts the listener's volume back to full after a test that changed it. A derived destructor
  // runs before its base's, so EngineTest's members still exist at this point.
  ~AudioSourceTest() override { AudioListener::SetVolume(1.f); }
  AudioSystem* audio;
};

TEST_F(AudioSourceTest, OneShotEndsOnTheEnginesClockAndLoopKeepsGoing) {
  AudioSource* once = nullptr;
  AudioSource* music = nullptr;
  // Clip and loop are set after AddComponent, which works because components awake only once the
  // builder has returned; the play on awake therefore finds both values.
  LoadScene("s", [&] {
    once = GameObject::Create("click")->AddComponent<AudioSource>();
    once->clip = Constant(0.1f, AudioClip::kSampleRate / 2);  // 0.5 s
    music = GameObject::Create("music")->AddComponent<AudioSource>();
    // A clip of 0.1 s, so by the 0.6 s mark only looping can explain that it still plays.
    music->clip = Constant(0.1f, AudioClip::kSampleRate / 10);
    music->loop = true;
  });
  EXPECT_TRUE(once->isPlaying());  // play on awake
  RunFor(0.4);
  EXPECT_TRUE(once->isPlaying());
  // 0.6 s in all, past the one-shot's 0.5 s.
  RunFor(0.2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  // Deactivating the object silences a looping source, which would never end by itself.
  GameObject::Find("music")->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
}

// The listener's volume is read back from the mixer after a frame has run. A value above 1 arrives
// as 1: 3 is set and 1 is read.
TEST_F(AudioSourceTest, ListenerVolumeReachesTheMixer) {
  LoadScene("s");
  AudioListener::SetVolume(0.f);
  Frames(1);
  EXPECT_EQ(audio->GetMixer().MasterVolume(), 0.f);
  AudioListener::SetVolume(3.f);
  Frames(1);
  EXPECT_EQ(audio->GetMixer().MasterVolume(), 1.f);
}

TEST(AudioClipTest, OurClipsLoadAndBadFilesDoNot) {
  auto click = AudioClip::LoadWav(std::filesystem::path(KELVORA_ASSETS) / "sounds" / "click.wav");
  ASSERT_TRUE(click);
  EXPECT_NEAR(click->Length(), 0.04f, 0.002f);
  auto music = AudioClip::LoadWav(std::filesystem::path(KELVORA_ASSETS) / "sounds" / "music_loop.wav");
  ASSERT_TRUE(music);
  EXPECT_NEAR(music->Length(), 4.f, 0.01f);

  TempDir dir;
  // The capture still receives the lines while stderr is switched off, which keeps these expected
  // errors out of the test's output.
  LogCapture log;
  Log::SetStderr(false);
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before LoadWav opens it.
  std::ofstream(dir.Path() / "bad.wav") << "RIFF nonsense";
  EXPECT_EQ(AudioClip::LoadWav(dir.Path() / "bad.wav"), nullptr);
  EXPECT_EQ(AudioClip::LoadWav(dir.Path() / "missing.wav"), nullptr);
  Log::SetStderr(true);
  // One line for each bad file. The assertion stops the test here if there are fewer, since
  // lines[0] is read next.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].text.rfind("AUDIO: ", 0), 0u);
}

// A 16-bit PCM WAV of `samples` (interleaved when stereo); `dataSize` lets the data chunk's
// header lie.
std::vector<std::uint8_t> WavOf(int rate, int channels, const std::vector<std::int16_t>& samples, std::int64_t dataSize = -1) {
  std::vector<std::uint8_t> out;
  auto text = [&out](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  // WAV numbers are little-endian: 36 becomes the bytes 24 00 00 00 in hex.
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  text("RIFF");
  // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of format chunk and 8
  // of data header make 36, plus the samples. It stays true even when dataSize makes the data
  // header lie.
  u32(36 + bytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes a second, then bytes a frame two lines on: mono at 8000 Hz gives 16000 and 2.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  text("data");
  // A negative dataSize means the true size. The parameter is 64 bits wide so that a claim such as
  // 0xFFFFFFF0 stays positive and apart from that marker.
  u32(dataSize < 0 ? bytes : static_cast<std::uint32_t>(dataSize));
  for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
  return out;
}

// A 16-bit mono PCM WAV at 8 kHz.
std::vector<std::uint8_t> Wav(int samples, std::int64_t dataSize = -1) {
  std::vector<std::int16_t> values;
  // The product is cut to 16 bits, so longer clips become a sawtooth: i = 110 gives 33000, stored
  // as -32536.
  for (int i = 0; i < samples; ++i) values.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(i * 300)));
  return WavOf(8000, 1, values, dataSize);
}

TEST(AudioClipTest, SixteenBitSamplesPlayAsTheFileHasThemAndMonoStaysOneSampleAFrame) {
  // At the mixer's rate nothing is resampled: the mix is each sample over full scale.
  const std::vector<std::int16_t> stereo = {1000, -2000, 3000, -4000, 32767, -32768};
  auto both = AudioClip::FromWavBytes("stereo", WavOf(AudioClip::kSampleRate, 2, stereo));
  ASSERT_TRUE(both);
  EXPECT_EQ(both->Channels(), 2);
  EXPECT_EQ(both->Frames(), 3);
  Mixer m;
  m.Play(both, 1.f, false);
  auto out = MixFrames(m, 3);
  for (std::size_t i = 0; i < stereo.size(); ++i)
    EXPECT_FLOAT_EQ(out[i], std::clamp(static_cast<float>(stereo[i]) / 32768.f, -1.f, 1.f)) << i;
  // Frame 1, channel 1 is the fourth interleaved value, -4000.
  EXPECT_FLOAT_EQ(both->Sample(1, 1), -4000.f / 32768.f);

  const std::vector<std::int16_t> mono = {500, -700, 900};
  auto one = AudioClip::FromWavBytes("mono", WavOf(AudioClip::kSampleRate, 1, mono));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Channels(), 1);
  EXPECT_EQ(one->Samples().size(), 3u) << "a mono clip keeps one sample a frame";
  // The stereo clip ended with its third frame, so the reused mixer now plays the mono clip alone.
  // Volume 0.5 is why the samples are divided by 65536 below.
  m.Play(one, 0.5f, false);
  out = MixFrames(m, 3);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], static_cast<float>(mono[i]) / 65536.f) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]) << "both ears hear a mono clip";
  }

  // The game's own sounds are mono files and stay mono at the mixer's rate.
  auto music = AudioClip::LoadWav(std::filesystem::path(KELVORA_ASSETS) / "sounds" / "stunt_theme.wav");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->Channels(), 1);
  EXPECT_NEAR(music->Length(), 15.f, 0.01f);
  EXPECT_EQ(music->Samples().size(), static_cast<std::size_t>(music->Frames()));
}

// A long file already at the mixer's rate is played from its mapping, as the same clip its
// bytes make (and still once the file is gone); a short one, or one at another rate, is copied.
TEST(AudioClipTest, AFileAtTheMixersRateLoadsAsItsBytesDoWithoutACopy) {
  TempDir dir;
  auto write = [&dir](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return dir / name;
  };
  std::vector<std::int16_t> stereo;
  // Two bytes a sample, so this is 1920 bytes of samples more than kMappedWavBytes. The
  // subtraction may wrap below zero in unsigned arithmetic, but the cast to 16 bits restores the
  // value meant: i = 0 gives -16000.
  for (std::size_t i = 0; i < AudioClip::kMappedWavBytes / 2 + 960; ++i) stereo.push_back(static_cast<std::int16_t>(i * 37 % 32000 - 16000));
  const auto longBytes = WavOf(AudioClip::kSampleRate, 2, stereo);
  const auto shortBytes = WavOf(AudioClip::kSampleRate, 1, {1, -2, 3, -4});
  const auto otherBytes = Wav(800);
  for (const auto& [name, bytes] :
       {std::pair{"long.wav", longBytes}, std::pair{"short.wav", shortBytes}, std::pair{"slow.wav", otherBytes}}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = write(name, bytes);
    auto loaded = AudioClip::LoadWav(path);
    auto fromBytes = AudioClip::FromWavBytes(name, bytes);
    ASSERT_TRUE(loaded && fromBytes);
    // Removed before any sample is read, so the clip must hold its own copy or a mapping that
    // outlives the file's name.
    std::filesystem::remove(path);
    EXPECT_EQ(loaded->Channels(), fromBytes->Channels());
    ASSERT_EQ(loaded->Frames(), fromBytes->Frames());
    EXPECT_TRUE(std::ranges::equal(loaded->Samples(), fromBytes->Samples()));
    Mixer a, b;
    a.Play(loaded, 0.7f, false);
    b.Play(fromBytes, 0.7f, false);
    // Compared for exact equality, as both mixers do the same arithmetic on the same samples. For
    // the four-frame clip this covers the silence after its end too.
    EXPECT_EQ(MixFrames(a, 500), MixFrames(b, 500));
  }
}

// The largest 16-bit sample is one step below 1 while the smallest is exactly -1, hence the uneven
// clamp: 1.5 comes back as 1 - kStep and -1.5 as -1. Rounding to the nearest sample may cost half
// a step, and 1e-6 allows for float error.
TEST(AudioClipTest, AClipFromFloatsPlaysThemToWithinRounding) {
  std::vector<float> wave;
  for (int i = 0; i < 480; ++i) wave.push_back(0.9f * std::sin(static_cast<float>(i) * 0.05f));
  wave.push_back(1.5f);  // beyond full scale: the largest sample, not wrapped
  wave.push_back(-1.5f);
  auto clip = AudioClip::FromMono("sine", wave);
  Mixer m;
  m.Play(clip, 1.f, false);
  auto out = MixFrames(m, static_cast<int>(wave.size()));
  for (std::size_t i = 0; i < wave.size(); ++i)
    EXPECT_NEAR(out[2 * i], std::clamp(wave[i], -1.f, 1.f - kStep), kStep / 2 + 1e-6f) << i;
}

TEST(AudioClipTest, ChunkSizesAreCheckedAgainstTheFileBeforeAnythingIsAllocated) {
  auto good = AudioClip::FromWavBytes("good", Wav(800));
  ASSERT_TRUE(good);
  EXPECT_NEAR(good->Length(), 0.1f, 0.002f);

  auto hugeFormat = Wav(4);
  // Bytes 16 to 19 hold the format chunk's size, after 12 bytes of RIFF header and the chunk's
  // 4-letter name.
  hugeFormat[16] = hugeFormat[17] = hugeFormat[18] = hugeFormat[19] = 0xff;
  auto truncated = Wav(100);
  // The whole file is 44 + 200 bytes. Cut at 60, it keeps 16 of the 200 data bytes its header
  // promises.
  truncated.resize(60);
  const std::pair<const char*, std::vector<std::uint8_t>> refused[] = {
      {"an empty data chunk", Wav(0)},
      {"a data chunk claiming 4 GiB", Wav(14, 0xFFFFFFF0)},  // 73 bytes in all
      {"a format chunk claiming 4 GiB", hugeFormat},
      {"a data chunk cut short", truncated},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"nothing", {}},
  };
  TempDir dir;
  LogCapture log;
  Log::SetStderr(false);
  // Each case goes through both entrances, from memory and from a file, and the reason given by
  // the first must appear in the line logged by the second.
  for (const auto& [name, bytes] : refused) {
    std::string why;
    EXPECT_EQ(AudioClip::FromWavBytes("bad", bytes, &why), nullptr) << name;
    EXPECT_FALSE(why.empty()) << name;
    std::ofstream(dir.Path() / "bad.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Dropping the previous case's lines means a match below can only come from this file.
    log.Clear();
    EXPECT_EQ(AudioClip::LoadWav(dir.Path() / "bad.wav"), nullptr) << name;
    EXPECT_TRUE(log.Contains("AUDIO: Cannot read the sound '" + (dir.Path() / "bad.wav").string() + "': " + why)) << name;
  }
  Log::SetStderr(true);
}

}  // namespace
}  // namespace kel::test
