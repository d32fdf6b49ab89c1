// Command-line checks with refusals a person can act on.
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>

namespace kelvora {

// Builds CLI11 validators that return an empty string to accept a value or a whole sentence to
// refuse it, and runs the parse that turns a refusal into an exit code. The factories copy their
// arguments into the lambdas, so a validator may outlive the call that made it. ParseCommandLine
// returns a code when the program should stop and an empty optional when it should go on.
CLI::Validator WholeNumber(long long min, long long max) {
  // A max below min means no upper limit, as with the default -1 and a min of 0.
  std::string range = max < min ? "a whole number from " + std::to_string(min) + " up"
                                : "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        long long value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // The ptr == end test refuses trailing text: "12x" parses as 12 but stops before the x. A
        // number too large for long long is refused through ec.
        bool ok = !text.empty() && ec == std::errc() && ptr == end && value >= min && (max < min || value <= max);
        return ok ? std::string() : "wants " + range + ", not '" + text + "'";
      },
      "");
}

CLI::Validator ExistingFileNamed(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        std::error_code ec;
        // With an error_code a failed lookup returns false instead of throwing, so it ends in the
        // refusal below.
        if (std::filesystem::is_regular_file(text, ec)) return {};
        return "no " + what + " at '" + text + "'; give the path of an existing file";
      },
      "");
}

CLI::Validator ExistingFolderNamed(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        std::error_code ec;
        if (std::filesystem::is_directory(text, ec)) return {};
        return "no " + what + " at '" + text + "'; give the path of an existing folder";
      },
      "");
}

CLI::Validator FileInExistingFolder(const std::string& what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        std::filesystem::path path(text);
        std::error_code ec;
        // A bare name such as "shot.png" has no parent path, so the current folder is checked.
        auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        if (path.has_filename() && std::filesystem::is_directory(folder, ec) && !std::filesystem::is_directory(path, ec))
          return {};
        if (!path.has_filename() || std::filesystem::is_directory(path, ec))
          return "'" + text + "' is a folder; give a file name for the " + what;
        return "the folder '" + folder.string() + "' does not exist; give a " + what + " file in an existing folder";
      },
      "");
}

CLI::Validator FileWithExtension(const std::vector<std::string>& extensions) {
  std::string list;
  for (const auto& e : extensions) list += (list.empty() ? "" : ", ") + e;
  return CLI::Validator(
      [extensions, list](std::string& text) -> std::string {
        std::string ext = std::filesystem::path(text).extension().string();
        // Only the typed extension is lowered, so the entries of extensions must be lower case and
        // include the dot.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) return {};
        return "'" + text + "' must end in one of " + list;
      },
      "");
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::Success& e) {  // --version
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // CLI11 derives its help and version exceptions from ParseError, so this handler has to come
    // last.
    std::cerr << cli.get_name() << ": " << e.what() << "\nRun " << cli.get_name() << " --help for the options.\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace kelvora
