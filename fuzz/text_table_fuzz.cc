// The language text table: any text reads as languages of keyed texts, every language holding
// the keys of the lines that had a cell for it.
#include <cstdio>

#include "fuzz/fuzz_input.h"
#include "game/localization/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  const std::vector<kelvora::Language> languages = kelvora::ParseLanguageTable(kel::fuzz::Text(data, size));
  for (const kelvora::Language& language : languages)
    for (const auto& [key, text] : language.keyValuePair)
      if (key.find('\n') != std::string::npos || text.find('\n') != std::string::npos)
        kel::fuzz::Broken("a cell runs over a line end");
  return 0;
}
