// Writes the seed corpus of every fuzz target from the game's own writers and a few hand-made
// cases: `kelvora_fuzz_seeds DIR` fills DIR/<target>/. The corpus kept in fuzz/corpus/ was made
// with it; fuzzing runs grow their own copies from there.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/prefs_array_codec.h"
#include "game/record/game_data.h"
#include "game/services/server_data.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

fs::path root;

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(root / target);
  std::ofstream(root / target / name, std::ios::binary) << bytes;
}

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  Seed(target, name, std::string(bytes.begin(), bytes.end()));
}

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::string& data) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

std::string Big32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

std::string Chunk(const std::string& type, const std::string& data) {
  return Big32(static_cast<std::uint32_t>(data.size())) + type + data + Big32(Crc32(type + data));
}

// A PNG of `w` × `h` pixels of colour type `type` (2 RGB, 6 RGBA, 0 grey, 3 palette) at
// `depth` bits, its rows stored without compression.
std::string Png(std::uint32_t w, std::uint32_t h, int type, int depth) {
  const int channels = type == 2 ? 3 : type == 6 ? 4 : 1;
  const std::size_t rowBytes = (static_cast<std::size_t>(w) * channels * depth + 7) / 8;
  std::string raw;
  for (std::uint32_t y = 0; y < h; ++y) {
    raw.push_back(static_cast<char>(y % 5));  // every filter kind
    for (std::size_t x = 0; x < rowBytes; ++x) raw.push_back(static_cast<char>((x * 37 + y * 11) & (type == 3 ? 1 : 0xff)));
  }
  std::string deflate = "\x78\x01";
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    deflate.push_back(at + n >= raw.size() ? 1 : 0);
    deflate += Le(static_cast<std::uint32_t>(n), 2) + Le(static_cast<std::uint32_t>(~n & 0xffff), 2);
    deflate += raw.substr(at, n);
    if (raw.empty()) break;
  }
  deflate += Big32(Adler32(raw));
  std::string ihdr = Big32(w) + Big32(h) + std::string{static_cast<char>(depth), static_cast<char>(type), 0, 0, 0};
  std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", ihdr);
  if (type == 3) png += Chunk("PLTE", std::string("\x00\x00\x00\xff\x80\x40", 6));
  return png + Chunk("IDAT", deflate) + Chunk("IEND", "");
}

// A baseline greyscale JPEG of 8 × 8 pixels: one component, the standard luminance tables,
// every coefficient zero but the DC.
std::string Jpeg() {
  std::string j = "\xFF\xD8";
  j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  j += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
  // DC table: one code of length 1 for category 0.
  j += std::string("\xFF\xC4\x00\x14\x00", 5) + std::string("\x01", 1) + std::string(15, '\0') + std::string("\x00", 1);
  // AC table: one code of length 1 for end of block.
  j += std::string("\xFF\xC4\x00\x14\x10", 5) + std::string("\x01", 1) + std::string(15, '\0') + std::string("\x00", 1);
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  j += std::string("\x00\xFF\xD9", 3);  // DC 0 then EOB (bits 0,0), padded with ones
  return j;
}

std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, int frames) {
  const std::uint32_t block = channels * bits / 8;
  std::string data;
  for (int i = 0; i < frames * static_cast<int>(block); ++i) data.push_back(static_cast<char>(i * 7));
  std::string fmt = Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2);
  std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "data" + Le(static_cast<std::uint32_t>(data.size()), 4) + data;
  return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvora_fuzz_seeds DIR\n");
    return 2;
  }
  root = argv[1];
  using kelvora::PrefsArrayCodec;

  // The array codec: stored texts as the game writes them, and element lists cut at 0x00.
  const std::vector<std::string> cars = {"C1", "C3", "Grüße🚗", ""};
  Seed("prefs_array_codec", "strings", *PrefsArrayCodec::EncodeStringArray("K", cars));
  Seed("prefs_array_codec", "ints", PrefsArrayCodec::EncodeIntArray(std::vector<int>{0, 1, -1, 4500, 2147483647}));
  Seed("prefs_array_codec", "parts", "C1\0C2\0\xC3\xA9"s);
  Seed("prefs_array_codec", "empty", std::string("Aw==|"));

  // The documents: the sample documents the server serves, and small odd ones.
  Seed("documents", "common", kelvora::ToJson(kelvora::SampleCommonData()));
  Seed("documents", "base", kelvora::ToJson(kelvora::SampleBaseData()));
  Seed("documents", "partial", std::string(R"({"version": {"armv7": "1.2"}, "MenuAds": [0, 4], "Unknown": [null, true, 1e5]})"));
  Seed("documents", "escapes", std::string(R"({"RatePopUp": {"message": "Love \u00e9 &#10; \"us\""}})"));

  // The record: the file as the game saves it, and its cloud copy.
  kelvora::GameData record;
  record.isRated = true;
  record.miniMoregames.Add("com.vantrel.megarampstunts");
  record.miniMoregames.Add("com.vantrel.citycabdriver");
  record.miniMoregamesVersion = 3;
  Seed("record", "file", kelvora::SerializeGameData(record));
  Seed("record", "empty_file", kelvora::SerializeGameData(kelvora::GameData{}));
  Seed("record", "cloud", kelvora::GameDataToJson(record));

  // The time answer.
  Seed("time_answer", "answer", std::string("17-12-2026#19:05:09"));
  Seed("time_answer", "blanks", std::string(" 1-1-2027 # 0:0:0 \n"));
  Seed("time_answer", "leap", std::string("29-02-2028#23:59:59"));

  // Pictures: PNGs of each colour type and depth, a JPEG.
  Seed("pictures", "rgb8.png", Png(3, 2, 2, 8));
  Seed("pictures", "rgba16.png", Png(2, 3, 6, 16));
  Seed("pictures", "grey1.png", Png(9, 2, 0, 1));
  Seed("pictures", "palette.png", Png(4, 4, 3, 1));
  Seed("pictures", "grey8.jpg", Jpeg());

  // Sounds: PCM of 8 and 16 bits, float, stereo.
  Seed("wav", "pcm16_mono.wav", Wav(1, 1, 8000, 16, 40));
  Seed("wav", "pcm8_stereo.wav", Wav(1, 2, 22050, 8, 30));
  Seed("wav", "float_stereo.wav", Wav(3, 2, 44100, 32, 20));

  // Settings: a file, then --set overrides, cut at 0x00.
  Seed("settings", "file", std::string(R"({"PluginManager": {"NextScene": "Menu", "isPotraitGame": false}, "Startup": {"requestTimeoutSeconds": 15}, "GPGSIds": {"leaderboard_best_score": "x"}})"));
  Seed("settings", "overrides", "{}\0PluginManager.NextScene=Menu\0Startup.requestTimeoutSeconds=0\0GPGSIds={\"a\":1}"s);
  Seed("settings", "texts", std::string(R"({"LocalNotificationHandler_Vantrel": {"notificationTexts": ["Come back!", "🚗"]}})"));
  // The text table: languages in columns, keys in the first.
  Seed("text_table", "table", "KEY\tENGLISH\tFRANÇAIS\nplay\tPlay\tJouer\nexit\tDo you want to exit?\tVoulez-vous quitter ?\n"s);
  Seed("text_table", "ragged", "key\ten\r\nshort\n\tno key\tx\nplay\tPlay\tToo many\n\n"s);
  // The social network's answers: friends, and app requests.
  Seed("social_records", "friends", std::string(R"({"data": [{"name": "Ivo Brandt", "id": "11"}, {"name": "Lena Ross", "id": "22"}]})"));
  Seed("social_records", "requests", std::string(R"({"data": [{"id": "q1", "from": {"name": "Ivo Brandt", "id": "11"}, "to": {"id": "me"}, "data": "ask", "message": "A car, please", "created_time": "2026-12-01", "application": {"id": "1", "name": "Kelvora", "category": "Games", "link": "x"}}]})"));
  return 0;
}
