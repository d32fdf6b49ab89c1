// Running a piece of a test where a folder cannot be written.
#pragma once

#include <filesystem>
#include <functional>

namespace kel::test {

/// Runs `body` in a child process that cannot write `folder`: the folder loses its write
/// permission (its files stay readable to all), and a root test run (root writes anywhere)
/// becomes the "nobody" account. Returns the child's exit code (`body`'s result), 200 when it
/// died by a signal. The permission comes back afterwards.
int InReadOnlyFolder(const std::filesystem::path& folder, const std::function<int()>& body);

}  // namespace kel::test
