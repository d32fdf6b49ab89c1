// Log sinks: stderr and a rotating file through spdlog, plus in-process listeners.
#include "engine/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kel {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel level = LogLevel::Info;
  bool stderrEnabled = true;
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderrSink =
      std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;
  // The file asked for; while its sink is down (disk full, folder gone) lines are counted
  // until the next attempt to open it again.
  std::filesystem::path filePath;
  std::size_t fileMaxBytes = 0, fileMaxFiles = 0;
  int linesUntilRetry = 0;
  bool fileFailing = false;  // told on stderr once per outage, until a line reaches the file
  std::vector<std::pair<int, LogListener>> listeners;
  int nextId = 1;

  LogState() { stderrSink->set_pattern("%v"); }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Lines written between attempts to bring a failed file sink back.
constexpr int kFileRetryLines = 256;

// Writes to stderr, which may itself be unwritable: then the line is lost, the game goes on.
void ToStderr(LogState& s, const spdlog::details::log_msg& msg) noexcept {
  if (!s.stderrEnabled || !s.stderrSink->should_log(msg.level)) return;
  try {
    s.stderrSink->log(msg);
  } catch (...) {
  }
}

void StderrLine(LogState& s, const std::string& line) noexcept {
  try {
    ToStderr(s, spdlog::details::log_msg(spdlog::source_loc{}, "log", spdlog::level::err, line));
  } catch (...) {
  }
}

// Opens the file sink at the remembered path; on failure, one line on stderr and a retry later.
void TryOpenFile(LogState& s) noexcept {
  s.fileSink.reset();
  try {
    std::error_code ec;
    std::filesystem::create_directories(s.filePath.parent_path(), ec);
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(s.filePath.string(), s.fileMaxBytes,
                                                                        s.fileMaxFiles);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    s.fileSink = std::move(sink);
  } catch (const std::exception& e) {
    if (!s.fileFailing) StderrLine(s, "LOG: Cannot open log file " + s.filePath.string() + ": " + e.what());
    s.fileFailing = true;
    s.linesUntilRetry = kFileRetryLines;
  }
}

// One line to the file; a sink that fails (a full disk) is dropped with one line on stderr.
void ToFile(LogState& s, const spdlog::details::log_msg& msg) noexcept {
  if (!s.fileSink) {
    if (s.filePath.empty() || --s.linesUntilRetry > 0) return;
    TryOpenFile(s);
    if (!s.fileSink) return;
  }
  try {
    s.fileSink->log(msg);
    s.fileSink->flush();
    s.fileFailing = false;
  } catch (const std::exception& e) {
    s.fileSink.reset();
    if (!s.fileFailing) {
      StderrLine(s, "LOG: Cannot write log file " + s.filePath.string() + " (" + e.what() +
                        "); logging to stderr only until it can be written again");
    }
    s.fileFailing = true;
    s.linesUntilRetry = kFileRetryLines;
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::vector<LogListener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (level < s.level) return;
    spdlog::details::log_msg msg(spdlog::source_loc{}, "log", ToSpd(level),
                                 spdlog::string_view_t(line.data(), line.size()));
    ToStderr(s, msg);
    ToFile(s, msg);
    listeners.reserve(s.listeners.size());
    for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
  }
  // Listeners run outside the lock so they may log themselves.
  for (auto& listener : listeners) listener(level, line);
}

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::SetLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().level = level;
}

void Log::SetStderr(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stderrEnabled = enabled;
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderrSink->set_level(ToSpd(level));
}

void Log::OpenFile(const std::filesystem::path& path, std::size_t maxBytes, std::size_t maxFiles) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.fileSink.reset();
  s.filePath = path;
  s.fileMaxBytes = maxBytes;
  s.fileMaxFiles = maxFiles;
  s.linesUntilRetry = 0;
  s.fileFailing = false;
  if (!path.empty()) TryOpenFile(s);
}

int Log::AddListener(LogListener listener) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  auto& ls = State().listeners;
  std::erase_if(ls, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const Line& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
}

void LogCapture::Clear() { lines.clear(); }

}  // namespace kel
