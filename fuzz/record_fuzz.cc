// The record file (MS-NRBF) and its cloud copy (JSON): any bytes read as a record or as none,
// and a record read writes back to bytes that read as the same record.
#include <cstdio>

#include "fuzz/fuzz_input.h"
#include "game/record/game_data.h"

namespace {

bool Same(const kelvora::GameData& a, const kelvora::GameData& b) {
  return a.isRated == b.isRated && a.miniMoregamesVersion == b.miniMoregamesVersion &&
         a.miniMoregames.Items() == b.miniMoregames.Items();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (auto record = kelvora::DeserializeGameData(bytes)) {
    auto again = kelvora::DeserializeGameData(kelvora::SerializeGameData(*record));
    if (!again || !Same(*record, *again)) kel::fuzz::Broken("record file write and read back");
  }
  if (auto cloud = kelvora::GameDataFromJson(kel::fuzz::Text(data, size))) {
    (void)kelvora::EncodeAscii(kelvora::GameDataToJson(*cloud));
  }
  return 0;
}
