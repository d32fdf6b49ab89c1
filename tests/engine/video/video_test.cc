// Video: clips made in code decode to frames of their size and colours, a player plays and
// loops them on the virtual clock, and files that are not playable videos end in an error.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/video/video.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/mapped_libraries.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

constexpr int kW = 64, kH = 48, kFps = 10, kFrames = 10;

// Frame i: the top half red at 25 × i, the bottom half blue.
std::vector<std::uint8_t> ClipFrame(int i) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kW + x) * 4)];
      bool top = y < kH / 2;
      p[0] = top ? static_cast<std::uint8_t>(25 * i) : 0;
      p[1] = 0;
      p[2] = top ? 0 : 220;
      p[3] = 255;
    }
  return rgba;
}

std::filesystem::path MakeClip(const test::TempDir& dir) {
  std::filesystem::path path = dir / "clip.mp4";
  std::string error;
  auto writer = VideoWriter::Create(path, kW, kH, kFps, &error);
  EXPECT_TRUE(writer) << error;
  for (int i = 0; i < kFrames; ++i) EXPECT_TRUE(writer->Write(ClipFrame(i)));
  EXPECT_TRUE(writer->Finish());
  return path;
}

// Channel `c` of pixel (x, y) counted from the bottom row.
int At(const VideoFrame& f, int x, int y, int c) { return f.rgba[static_cast<std::size_t>((y * f.width + x) * 4 + c)]; }

TEST(VideoDecoderTest, AClipMadeInCodeDecodesToItsFramesBottomRowFirst) {
  test::TempDir dir;
  std::string error;
  auto decoder = VideoDecoder::Open(MakeClip(dir), &error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->Width(), kW);
  EXPECT_EQ(decoder->Height(), kH);
  EXPECT_DOUBLE_EQ(decoder->FrameRate(), kFps);
  VideoFrame frame;
  int count = 0;
  while (decoder->Next(frame)) {
    ASSERT_EQ(frame.width, kW);
    ASSERT_EQ(frame.rgba.size(), static_cast<std::size_t>(kW * kH * 4));
    EXPECT_NEAR(frame.time, count * 0.1, 1e-6);
    EXPECT_NEAR(At(frame, kW / 2, 4, 2), 220, 24) << "the bottom row is blue";
    EXPECT_NEAR(At(frame, kW / 2, kH - 4, 0), 25 * count, 24) << "frame " << count << "'s top is its red";
    ++count;
  }
  EXPECT_EQ(count, kFrames);
  EXPECT_TRUE(decoder->Error().empty());
  ASSERT_TRUE(decoder->Rewind());
  ASSERT_TRUE(decoder->Next(frame));
  EXPECT_NEAR(frame.time, 0, 1e-6);
}

struct BadFile {
  const char* name;
  std::string bytes;  // "CLIP:n" keeps the first n bytes of a real clip
};

class UnplayableFileTest : public test::EngineTest, public ::testing::WithParamInterface<BadFile> {};

// A playlist could name other files or addresses: it is not a format a promotion may use.
TEST_P(UnplayableFileTest, EndsInAnErrorWithALogLine) {
  test::TempDir dir;
  std::filesystem::path path = dir / "bad.mp4";
  std::string bytes = GetParam().bytes;
  if (bytes.rfind("CLIP:", 0) == 0) {
    std::ifstream in(MakeClip(dir), std::ios::binary);
    std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes = clip.substr(0, std::stoul(bytes.substr(5)));
  }
  std::ofstream(path, std::ios::binary) << bytes;
  auto decoder = VideoDecoder::Open(path);
  VideoFrame frame;
  EXPECT_FALSE(decoder && decoder->Next(frame));

  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->url = path.string();
  player->Prepare();
  ASSERT_TRUE(player->WaitUntilPrepared(10));
  Frames(1);
  EXPECT_TRUE(player->HasError());
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_EQ(player->texture(), nullptr);
  int videoLines = 0;
  for (auto& line : log.lines) videoLines += line.text.rfind("VIDEO: cannot play '" + path.string() + "'", 0) == 0;
  EXPECT_EQ(videoLines, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableFileTest,
                         ::testing::Values(BadFile{"Empty", ""}, BadFile{"Text", "this is not a video at all"},
                                           BadFile{"Truncated", "CLIP:300"},
                                           BadFile{"Playlist", "#EXTM3U\n#EXTINF:1,\nfile:///etc/passwd\n"},
                                           BadFile{"Picture", std::string("\x89PNG\r\n\x1a\n", 8) + "junk"}),
                         [](const auto& info) { return std::string(info.param.name); });

class VideoPlayerTest : public test::EngineTest {
 protected:
  // Runs frames, letting the decoder keep up with the virtual clock between them.
  void Play(VideoPlayer& player, int frames) {
    for (int i = 0; i < frames; ++i) {
      player.WaitUntilBuffered(5);
      Frames(1);
    }
  }
  test::TempDir dir;
};

TEST_F(VideoPlayerTest, PlaysIntoItsTextureAndLoops) {
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->url = "file://" + MakeClip(dir).string();
  player->Prepare();
  ASSERT_TRUE(player->WaitUntilPrepared(10));
  Frames(1);
  ASSERT_TRUE(player->IsPrepared());
  ASSERT_TRUE(player->texture());
  EXPECT_EQ(player->texture()->Width(), kW);
  EXPECT_EQ(player->texture()->Height(), kH);
  EXPECT_EQ(player->FramesShown(), 0) << "prepared shows the first frame, plays nothing";

  player->Play();
  Play(*player, 87);  // 1.45 s of a 1 s clip at 60 frames a second
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->PlaybackTime(), 1.45, 0.01);
  EXPECT_EQ(player->FramesShown(), 14) << "frames 1 to 9, then 0 to 4 of the next loop";
  std::uint32_t top = player->texture()->PixelAt(kW / 2, kH - 4);
  EXPECT_NEAR(static_cast<int>(top >> 24), 25 * 4, 24) << "the fifth frame of the second loop";
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsAtTheEnd) {
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->url = MakeClip(dir).string();
  player->isLooping = false;
  player->Play();
  ASSERT_TRUE(player->WaitUntilPrepared(10));
  Play(*player, 90);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->FramesShown(), kFrames - 1) << "the first frame was shown when prepared";
}

// The codecs are opened by the first video made or played, not by starting the program; after
// that a promotion video plays as before.
TEST_F(VideoPlayerTest, TheVideoLibrariesOpenWhenAVideoIsFirstUsed) {
  if (test::LibraryMapped("libavcodec.so")) GTEST_SKIP() << "another test of this process used video first";
  Frames(1);
  EXPECT_FALSE(test::LibraryMapped("libavformat.so"));
  EXPECT_FALSE(test::LibraryMapped("libswscale.so"));
  auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
  player->url = MakeClip(dir).string();
  EXPECT_TRUE(test::LibraryMapped("libavcodec.so"));
  player->Play();
  ASSERT_TRUE(player->WaitUntilPrepared(10));
  Play(*player, 33);  // 0.55 s of the clip: frames 1 to 5
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->FramesShown(), 5);
  EXPECT_NEAR(static_cast<int>(player->texture()->PixelAt(kW / 2, kH - 4) >> 24), 25 * 5, 24);
}

}  // namespace
}  // namespace kel
