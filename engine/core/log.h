// Log: the engine's one logging API. Lines are kept verbatim; engine modules prefix
// their own lines with a tag ("PREFS: ..."), game lines are written as the game says them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

enum class LogLevel { Debug, Info, Warning, Error };

/// A listener sees every line written at or above the log's level, on the writing thread.
using LogListener = std::function<void(LogLevel, std::string_view)>;

class Log {
 public:
  static void Debug(std::string_view line);
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  /// Lines below `level` are dropped. Default: Info.
  static void SetLevel(LogLevel level);
  /// Silences or restores the stderr sink (tests keep stderr quiet).
  static void SetStderr(bool enabled);
  /// Lines below `level` stay off stderr (they still reach the file and listeners). Default: all.
  static void SetStderrLevel(LogLevel level);
  /// Starts (or moves) the log file. It rotates at `maxBytes`, keeping `maxFiles` old files,
  /// so a long session cannot fill the disk. An empty path closes the file.
  static void OpenFile(const std::filesystem::path& path, std::size_t maxBytes = 4u << 20,
                       std::size_t maxFiles = 3);
  /// Returns an id for RemoveListener.
  static int AddListener(LogListener listener);
  static void RemoveListener(int id);
};

/// Captures every line written while it lives; tests read `lines`.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Whether some captured line equals `text` exactly (optionally at `level`).
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  /// How many captured lines equal `text`.
  int Count(std::string_view text) const;
  void Clear();
  std::vector<Line> lines;

 private:
  int id_;
};

}  // namespace kel
