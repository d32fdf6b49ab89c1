// Video decoding on one core: the demo promotion clip at its native size, and a 1280×720 clip
// made here. Counters: "ms_per_frame" (decode and RGBA conversion of one frame) and
// "realtime_factor" (seconds of video decoded per second of decoding; above 1 is faster than
// real time). Also the menu picture shown by the base scene: file read, decode into the
// overlay's texture and its sprite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/resources.h"
#include "engine/video/video.h"

namespace {

namespace fs = std::filesystem;

// A 1280×720 clip of 3 s at 24 frames a second: a gradient with a square moving across it.
fs::path LargeClip() {
  static const fs::path path = [] {
    fs::path p = fs::temp_directory_path() / "kelvora-video-bench-720p.mp4";
    auto writer = kel::VideoWriter::Create(p, 1280, 720, 24);
    std::vector<std::uint8_t> rgba(1280u * 720u * 4u);
    for (int f = 0; f < 72; ++f) {
      for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
          std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
          bool square = std::abs(x - 200 - f * 12) < 80 && std::abs(y - 360) < 80;
          px[0] = square ? 250 : static_cast<std::uint8_t>(x / 5);
          px[1] = square ? 220 : static_cast<std::uint8_t>(y / 3);
          px[2] = 120;
          px[3] = 255;
        }
      writer->Write(rgba);
    }
    writer->Finish();
    return p;
  }();
  return path;
}

void DecodeAll(benchmark::State& state, const fs::path& clip) {
  long long frames = 0;
  double videoSeconds = 0, decodeSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto decoder = kel::VideoDecoder::Open(clip, nullptr, 1);
    if (!decoder) {
      state.SkipWithError("the clip cannot be opened");
      return;
    }
    kel::VideoFrame frame;
    long long n = 0;
    while (decoder->Next(frame)) ++n;
    benchmark::DoNotOptimize(frame.rgba.data());
    decodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += n;
    videoSeconds += static_cast<double>(n) / decoder->FrameRate();
    state.counters["width"] = decoder->Width();
    state.counters["height"] = decoder->Height();
  }
  state.counters["ms_per_frame"] = 1000.0 * decodeSeconds / static_cast<double>(std::max(frames, 1LL));
  state.counters["realtime_factor"] = videoSeconds / std::max(decodeSeconds, 1e-9);
}

void BM_DecodeDemoClip(benchmark::State& state) {
  DecodeAll(state, fs::path(KELVORA_ASSETS_DIR) / "promotions/promo_video.mp4");
}
void BM_Decode1280x720(benchmark::State& state) { DecodeAll(state, LargeClip()); }

void BM_ShowMenuPicture(benchmark::State& state) {
  fs::path file = fs::path(KELVORA_ASSETS_DIR) / "promotions/menu_ad_landscape.jpg";
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<kel::Texture>(600, 372);
    texture->LoadImage(bytes);
    auto sprite = std::make_shared<kel::Sprite>(texture, kel::Rect{0, 0, 600, 372}, kel::Vector2{0, 0});
    benchmark::DoNotOptimize(sprite.get());
  }
}

BENCHMARK(BM_DecodeDemoClip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowMenuPicture)->Unit(benchmark::kMillisecond);

}  // namespace
