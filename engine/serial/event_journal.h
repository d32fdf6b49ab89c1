// EventJournal: a file of named events, one JSON object per line — what a local stand-in of an
// outside service writes so a person (or a test) can read every event it received:
//   {"seq":12,"service":"firebase","event":"LC_page","params":[{"name":"level_no","type":"int","value":3}],"time":"…"}
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kel {

struct EventParam {
  std::string name;
  /// "int", "float", "double", "string", "object", … — the type the service was given.
  std::string type;
  std::variant<std::int64_t, double, std::string> value;
};

class EventJournal {
 public:
  /// Appends to `file` (its folder is created on the first event); `service` names every line.
  EventJournal(std::string service, std::filesystem::path file);

  /// Writes one line with the engine's wall-clock time and a sequence number shared by all
  /// journals of the process (so lines of different files can be put in order); a write
  /// failure is logged once.
  void Record(std::string_view event, std::span<const EventParam> params = {});
  /// Events recorded through this journal since it was made.
  int Count() const { return count_; }
  /// The sequence number the next line of any journal gets.
  static std::int64_t NextSequence();
  const std::filesystem::path& File() const { return file_; }

 private:
  std::string service_;
  std::filesystem::path file_;
  std::ofstream out_;
  int count_ = 0;
  bool failed_ = false;
};

}  // namespace kel
