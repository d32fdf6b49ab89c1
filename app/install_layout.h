// Where the game's packaged, read-only files are: installed beside the executable
// (<prefix>/bin/kelvora reads <prefix>/share/kelvora), or else the source tree it was built from.
#pragma once

#include <filesystem>

namespace kelvora {

/// The folder of the packaged files (settings.json, the documents, sounds, promotions).
std::filesystem::path AssetsFolder();

}  // namespace kelvora
