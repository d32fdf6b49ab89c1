// Whole-file reads and crash-safe replacement of small record files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

/// The file's bytes, or nothing when it is missing, not a regular file, larger than `maxBytes`
/// or unreadable.
std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::filesystem::path& path,
                                                        std::size_t maxBytes = 1 << 20);

/// Replaces `path` by `bytes` so that a crash at any moment leaves either the old file or the
/// new one: a temporary file in the same folder is written and flushed, renamed over `path`,
/// and the folder is flushed. False (with the reason in `error`) when any step fails; the old
/// file is then untouched.
bool ReplaceRecordFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                       std::string* error = nullptr);

/// Removes the temporary files ReplaceRecordFile leaves beside `path` when the process is killed
/// mid-save ("<name>.XXXXXX"). Returns how many were removed.
int RemoveStaleRecordTemporaries(const std::filesystem::path& path);

}  // namespace kelvora
