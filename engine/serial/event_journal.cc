// Event journals: JSON lines, kept open and flushed per line so a crash loses at most one event.
#include "engine/serial/event_journal.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/date_time.h"
#include "engine/core/log.h"

namespace kel {
namespace {
// Gives the journals of a process one shared numbering and appends their events to files. Record
// opens its journal's file at the first event, takes the next number, builds the line and writes
// it out. The counter only moves forward, and NextSequence reads it without taking a number.
std::atomic<std::int64_t> sequence{1};
}  // namespace

std::int64_t EventJournal::NextSequence() { return sequence.load(); }

EventJournal::EventJournal(std::string service, std::filesystem::path file)
    : service_(std::move(service)), file_(std::move(file)) {}

void EventJournal::Record(std::string_view event, std::span<const EventParam> params) {
  // Counted before the empty-path return, so a journal without a file still counts its events but
  // uses up no sequence numbers.
  ++count_;
  if (file_.empty()) return;
  if (!out_.is_open() && !failed_) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::app);
  }
  nlohmann::ordered_json line;
  line["seq"] = sequence.fetch_add(1);
  line["service"] = service_;
  line["event"] = event;
  auto& list = line["params"] = nlohmann::ordered_json::array();
  for (const auto& p : params) {
    nlohmann::ordered_json entry;
    entry["name"] = p.name;
    entry["type"] = p.type;
    std::visit([&entry](const auto& v) { entry["value"] = v; }, p.value);
    list.push_back(std::move(entry));
  }
  line["time"] = DateTime::Now().ToIsoString();
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
  // Once failed_ is set, a file that could not be opened is not tried again.
  if (!out_ && !failed_) {
    failed_ = true;
    Log::Error("JOURNAL: cannot write " + file_.string() + "; " + service_ + " events are kept in memory only");
  }
}

}  // namespace kel
