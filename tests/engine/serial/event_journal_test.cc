// Event journals: one readable JSON line per event, in order, and a failed write logged once.
#include "engine/serial/event_journal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

TEST(EventJournal, WritesOneLinePerEventWithTypedParams) {
  test::TempDir dir;
  // The "deep" folder is not made here, so the journal has to create it.
  EventJournal journal("svc", dir / "deep" / "svc.jsonl");
  const EventParam params[] = {{"level_no", "int", std::int64_t{3}}, {"note", "string", std::string("a\"b")}};
  journal.Record("first");
  journal.Record("second", params);
  // The journal is still alive here, so each line must have reached the file by the end of its
  // Record call.
  std::ifstream in(dir / "deep" / "svc.jsonl");
  std::string one, two, three;
  std::getline(in, one);
  std::getline(in, two);
  EXPECT_FALSE(std::getline(in, three));
  // The match stops at the opening quote of the time, whose value differs from run to run.
  EXPECT_NE(one.find(R"("service":"svc","event":"first","params":[],"time":")"), std::string::npos) << one;
  EXPECT_NE(two.find(R"("params":[{"name":"level_no","type":"int","value":3},{"name":"note","type":"string","value":"a\"b"}])"),
            std::string::npos) << two;
  EXPECT_EQ(journal.Count(), 2);
}

TEST(EventJournal, AFolderThatCannotBeMadeIsLoggedOnce) {
  test::TempDir dir;
  // A plain file stands where the journal needs a folder, so the folder cannot be made.
  std::ofstream(dir / "file") << "x";
  LogCapture log;
  EventJournal journal("svc", dir / "file" / "svc.jsonl");
  journal.Record("a");
  journal.Record("b");
  // Events count even when their line could not be written.
  EXPECT_EQ(journal.Count(), 2);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].text.starts_with("JOURNAL: ")) << log.lines[0].text;
}

}  // namespace
}  // namespace kel
