// Command-line checks shared by the game's executables: each refusal names what was given and
// what would be right, and a refused command line exits with status 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace kelvora {

/// A whole number from `min` to `max` (both shown in the refusal), e.g. "--frames wants a whole
/// number from 0 up, not -1".
CLI::Validator WholeNumber(long long min, long long max = -1);
/// A file that exists (settings files).
CLI::Validator ExistingFileNamed(const std::string& what);
/// A folder that exists.
CLI::Validator ExistingFolderNamed(const std::string& what);
/// A file to be written whose folder exists.
CLI::Validator FileInExistingFolder(const std::string& what);
/// A file name ending in one of `extensions` (".png", ...), case-insensitive.
CLI::Validator FileWithExtension(const std::vector<std::string>& extensions);

/// Parses the command line. Help and version: printed, exit code 0. A refused command line: the
/// error and a pointer to --help on stderr, exit code 2. Nothing returned: go on.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv);

}  // namespace kelvora
