// PreferenceStore against real SQLite files in a temporary folder: values survive reopening and
// a killed process, bad files are kept aside and replaced, and reads never return a wrong type.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <variant>

#include "engine/core/log.h"
#include "tests/support/read_only.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Reads in binary so that kept-aside files can be compared byte for byte. A path that cannot be
// opened yields an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. The length comes from the view, so NUL bytes in the middle are
// written too.
void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on `path` with a connection of the test's own, outside the store.
void RawExec(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ only returns from this helper; the calling test runs on, already marked as failed.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite, so it must go back through sqlite3_free, which does
  // nothing when no error was set.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Returns the first column of the first row as text, or an empty string when the query does not
// compile or finds no row. SQLite converts numbers on the way, so a stored 100 comes back as
// "100".
std::string RawQueryText(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
    // `result` first.
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  // The statement has to be finalized before the connection: sqlite3_close refuses to close while
  // one is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// Gives each test a new folder of its own. `path_` is only a name at first: no file is there until
// a test opens a store or writes one.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
    // afterwards `pattern` holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "kelvora-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "prefs.db";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown. Stores local
    // to a test body are already destroyed by now, so their connections are closed.
    fs::remove_all(dir_, ec);
    Log::SetStderr(true);
  }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. In `store =
  // OpenStore()` the new store opens before the assignment destroys the old one, so for a moment
  // both have the file open; a test that needs a real close first ends a scope or calls reset().
  std::unique_ptr<PreferenceStore> OpenStore() {
    auto store = PreferenceStore::Open(path_);
    EXPECT_NE(store, nullptr);
    return store;
  }

  // Files in the folder whose names start with "prefs.db.corrupt-".
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
        found.push_back(entry.path());
    }
    // Folder order is unspecified. A main file's name is a prefix of its "-wal" and "-shm"
    // companions, so sorting puts it first and tests can take element 0 as the main file.
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
  fs::path path_;
};

using Value = std::variant<int, float, std::string>;

// Picks the setter from the type the variant holds, so one table of entries can drive all three. A
// refused write is reported with its key, but the test goes on.
void Write(PreferenceStore& store, std::string_view key, const Value& value) {
  bool written = std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>)
          return store.SetInt(key, v);
        else if constexpr (std::is_same_v<T, float>)
          return store.SetFloat(key, v);
        else
          return store.SetString(key, v);
      },
      value);
  EXPECT_TRUE(written) << key;
}

// The defaults passed to the getters (-7, "default", -7.f) differ from every value in the
// round-trip table, so a missing key or one stored under another type cannot pass by accident.
void ExpectValue(const PreferenceStore& store, std::string_view key, const Value& value) {
  if (auto* i = std::get_if<int>(&value)) {
    EXPECT_EQ(store.GetInt(key, -7), *i) << key;
  } else if (auto* s = std::get_if<std::string>(&value)) {
    EXPECT_EQ(store.GetString(key, "default"), *s) << key;
  } else if (auto* f = std::get_if<float>(&value)) {
    float got = store.GetFloat(key, -7.f);
    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(got)) << key;
    } else {
      EXPECT_EQ(got, *f) << key;
      // -0.f == 0.f is true, so only the sign bit shows whether negative zero kept its sign.
      EXPECT_EQ(std::signbit(got), std::signbit(*f)) << key;
    }
  }
}

struct Entry {
  std::string key;
  Value value;
};

// The values sit at the edges of each type. The keys "a\0b" and "a" differ only from the NUL
// onward: a store that cut keys there would let "just a" overwrite "x\0y", and the check of the
// first key would fail.
const std::vector<Entry>& RoundTripEntries() {
  static const std::vector<Entry> entries = {
      {"KelvoraAvailCash", 1234},
      {"KelvoraCount", std::numeric_limits<int>::min()},
      {"StuntKelvoraCOunt", std::numeric_limits<int>::max()},
      {"Volume", 0.1f},
      {"NegativeZero", -0.f},
      {"Infinite", std::numeric_limits<float>::infinity()},
      {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
      {"Empty", ""s},
      {"player_name", "Grüße 🚗"s},
      {"a\0b"s, "x\0y"s},
      {"a", "just a"s},
      {"Long", std::string(10000, 'z')},
  };
  return entries;
}

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeReadBackExactlyAfterReopening) {
  {
    // The inner scope destroys this store before the next one opens, so the second round of checks
    // can only be answered from the file.
    auto store = OpenStore();
    for (const auto& e : RoundTripEntries()) Write(*store, e.key, e.value);
    for (const auto& e : RoundTripEntries()) ExpectValue(*store, e.key, e.value);
  }
  auto store = OpenStore();
  for (const auto& e : RoundTripEntries()) {
    EXPECT_TRUE(store->HasKey(e.key)) << e.key;
    ExpectValue(*store, e.key, e.value);
  }
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
  auto store = OpenStore();
  store->SetInt("Int", 5);
  store->SetFloat("Float", 2.5f);
  store->SetString("String", "12");
  // A key written with a new type keeps only the new one, also in the file.
  store->SetInt("Changed", 9);
  store->SetString("Changed", "now text");

  // The first pass reads the store that did the writing, the second a reopened one, so the type
  // rules are checked both in the session and from the file.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store->GetFloat("Int", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("Int", "d"), "d");
    // No conversion takes place: 2.5 is not cut to 2 but gives the default 3. Likewise the string
    // "12" read as an int below gives 4, not 12.
    EXPECT_EQ(store->GetInt("Float", 3), 3);
    EXPECT_EQ(store->GetString("Float"), "");
    EXPECT_EQ(store->GetInt("String", 4), 4);
    EXPECT_EQ(store->GetFloat("String", 0.5f), 0.5f);
    EXPECT_EQ(store->GetInt("Changed", -1), -1);
    EXPECT_EQ(store->GetString("Changed"), "now text");
    EXPECT_EQ(store->GetInt("Missing", 8), 8);
    store = OpenStore();
  }
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening) {
  auto store = OpenStore();
  store->SetInt("A", 1);
  store->SetString("B", "b");
  store->SetFloat("C", 3.f);

  EXPECT_TRUE(store->DeleteKey("A"));
  // The result tells whether there was an entry to remove, so a second delete of the same key is
  // false, just as for a key that never existed.
  EXPECT_FALSE(store->DeleteKey("A"));
  EXPECT_FALSE(store->DeleteKey("Missing"));
  EXPECT_FALSE(store->HasKey("A"));
  EXPECT_EQ(store->GetInt("A", 6), 6);

  store = OpenStore();
  EXPECT_FALSE(store->HasKey("A"));
  EXPECT_TRUE(store->HasKey("B"));
  EXPECT_TRUE(store->HasKey("C"));

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("B"));
  store = OpenStore();
  EXPECT_FALSE(store->HasKey("B"));
  EXPECT_FALSE(store->HasKey("C"));
}

// Runs `writes` on the store at `path` in a child process and kills it once they have
// returned, the store still open: the commits are in the WAL, never checkpointed. True when
// every write returned true and the child died by the signal.
bool WriteThenKill(const fs::path& path, const std::function<bool(PreferenceStore&)>& writes) {
  // The pipe carries one byte from child to parent, which lets the parent wait until the writes
  // have returned instead of guessing a delay.
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    auto store = PreferenceStore::Open(path);
    char answer = store && writes(*store) ? 'y' : 'n';
    // Tell the parent the writes have returned, then wait to be killed with the store open.
    if (write(fds[1], &answer, 1) != 1) _exit(1);
    // pause() returns after a handled signal, hence the loop. Leaving it would let the child carry
    // on with the rest of the test run as a second copy.
    for (;;) pause();
  }
  // The parent must drop its own write end: if the child dies early, read() then sees end of file
  // and returns 0, where otherwise it would block forever.
  close(fds[1]);
  char answer = 0;
  bool read_ok = read(fds[0], &answer, 1) == 1;
  // SIGKILL cannot be caught, so the store's destructor never runs in the child.
  kill(child, SIGKILL);
  int status = 0;
  // Waiting reaps the child and ensures it is gone, its file locks with it, before the caller
  // opens the same file.
  waitpid(child, &status, 0);
  close(fds[0]);
  // WIFSIGNALED is false when the child ended by itself, for instance through _exit(1) above, so
  // such a run does not count as a kill.
  return read_ok && answer == 'y' && WIFSIGNALED(status);
}

TEST_F(PreferenceStoreTest, AWriteThatReturnedSurvivesTheProcessBeingKilled) {
  ASSERT_TRUE(WriteThenKill(path_, [](PreferenceStore& store) {
    // The && chain stops at the first refused write and makes WriteThenKill false. Writing the
    // cash twice and deleting "Gone" checks that the last commit for a key wins, not merely that
    // some commit survived.
    return store.SetInt("KelvoraAvailCash", 100) && store.SetInt("KelvoraAvailCash", 4500) &&
           store.SetString("CurrentTime", "12/05/2024") && store.SetInt("Gone", 1) && store.DeleteKey("Gone");
  }));

  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 4500);
  EXPECT_EQ(store->GetString("CurrentTime"), "12/05/2024");
  EXPECT_FALSE(store->HasKey("Gone"));
  // WAL mode is recorded in the database file itself, which is why a separate connection can see
  // it.
  EXPECT_EQ(RawQueryText(path_, "PRAGMA journal_mode"), "wal");
}

// A batch's writes reach the file together when it ends: they read back as written meanwhile,
// a process stopped before the end keeps the entries as they were, and after it every one is
// there, also for another connection. A batch inside another commits with the outer one.
TEST_F(PreferenceStoreTest, ABatchsWritesReachTheFileTogetherWhenItEnds) {
  const std::string cashOnFile = "SELECT value FROM prefs WHERE key = 'KelvoraAvailCash'";
  ASSERT_TRUE(WriteThenKill(path_, [](PreferenceStore& store) {
    // These two writes come before the batch and commit on their own; they are the state the file
    // must fall back to.
    if (!store.SetInt("KelvoraAvailCash", 100) || !store.SetInt("Gone", 1)) return false;
    new PreferenceStore::Batch(store);  // never ends: the process is stopped first
    // Inside the open batch the store already reads back its own pending changes: 600, "now" and
    // no "Gone".
    return store.SetInt("KelvoraAvailCash", 600) && store.SetString("CurrentTime", "now") && store.DeleteKey("Gone") &&
           store.GetInt("KelvoraAvailCash") == 600 && store.GetString("CurrentTime") == "now" && !store.HasKey("Gone");
  }));
  {
    auto store = OpenStore();
    // The pending 600 was lost with the process, so the earlier 100 stands.
    EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 100);
    EXPECT_FALSE(store->HasKey("CurrentTime"));
    EXPECT_TRUE(store->HasKey("Gone"));
  }
  ASSERT_TRUE(WriteThenKill(path_, [&](PreferenceStore& store) {
    PreferenceStore::Batch batch(store);
    {
      // The inner batch ends at its closing brace while the outer one is still open.
      PreferenceStore::Batch inner(store);
      if (!store.SetInt("KelvoraAvailCash", 600) || !store.DeleteKey("Gone")) return false;
    }
    // A second connection still reads 100 here, so the end of the inner batch has not committed
    // its 600.
    const bool waited = RawQueryText(path_, cashOnFile) == "100";
    // The second Commit has nothing left to write and must still return true. The file is queried
    // while `batch` is still in scope, so the 600 got there through Commit and not through the
    // destructor.
    return waited && store.SetString("CurrentTime", "now") && batch.Commit() && batch.Commit() &&
           RawQueryText(path_, cashOnFile) == "600";
  }));
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 600);
  EXPECT_EQ(store->GetString("CurrentTime"), "now");
  EXPECT_FALSE(store->HasKey("Gone"));
}

// An empty store file beside a WAL of commits (a copy that lost the main file): opening it
// would discard every commit in the WAL. The pair is kept aside whole.
TEST_F(PreferenceStoreTest, AnEmptyFileBesideALiveWalIsKeptAsideWithIt) {
  ASSERT_TRUE(WriteThenKill(path_, [](PreferenceStore& store) { return store.SetInt("KelvoraAvailCash", 4500); }));
  // Only the main file is cut to zero bytes; the WAL beside it still holds the commit of 4500.
  fs::resize_file(path_, 0);
  // Measured before opening, because opening moves the WAL to another name.
  const auto walBytes = fs::file_size(path_.string() + "-wal");
  ASSERT_GT(walBytes, 0u);
  LogCapture log;
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("KelvoraAvailCash"));
  auto aside = AsideFiles();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(fs::file_size(aside[0]), 0u);
  ASSERT_TRUE(fs::exists(aside[0].string() + "-wal"));
  EXPECT_EQ(fs::file_size(aside[0].string() + "-wal"), walBytes);
  EXPECT_TRUE(log.Contains("PREFS: " + path_.string() + " is empty beside a write-ahead log of " +
                           std::to_string(walBytes) + " bytes; kept the pair as " + aside[0].string() +
                           " and started a fresh store"));
}

// What a read-only store must show: the file's entries, writes kept for the session but
// reported false, one log line, and the file left as it was.
void ExpectReadOnlyStore(const fs::path& path) {
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->IsReadOnly());
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 4500);
  EXPECT_EQ(store->GetString("vname"), "C3");
  // False means not saved, yet the value is still replaced in memory, as the reads below show.
  EXPECT_FALSE(store->SetInt("KelvoraAvailCash", 10));
  EXPECT_FALSE(store->SetString("vname", "C4"));
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 10);  // for this session
  EXPECT_EQ(store->GetString("vname"), "C4");
  // Two writes were refused above, but the notice appears once per store rather than once per
  // write.
  EXPECT_EQ(log.Count("PREFS: " + path.string() + " cannot be written; changes are kept for this session only"), 1);
  // Only the start and end of the opening message are matched, which leaves the reason in the
  // parentheses free to vary.
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](const LogCapture::Line& l) {
    return l.text.starts_with("PREFS: " + path.string() + " cannot be written (") &&
           l.text.ends_with("); playing with what it holds, and progress is not saved");
  }));
}

TEST_F(PreferenceStoreTest, AStoreInAFolderThatCannotBeWrittenIsReadAsItIs) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetInt("KelvoraAvailCash", 4500) && store->SetString("vname", "C3"));
  }  // closed cleanly: no WAL is left
  {
    // This scope ends before the store is opened again below, where it must no longer be
    // read-only.
    test::WithoutWriteAccess readOnly(dir_);
    ExpectReadOnlyStore(path_);
  }
  auto store = OpenStore();
  EXPECT_FALSE(store->IsReadOnly());
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 4500);  // the file kept what it held
}

TEST_F(PreferenceStoreTest, AStoreInAFolderThatCannotBeWrittenReadsTheWalLeftBehind) {
  ASSERT_TRUE(WriteThenKill(path_, [](PreferenceStore& store) {
    return store.SetInt("KelvoraAvailCash", 4500) && store.SetString("vname", "C3");
  }));
  // Makes sure the case is the intended one: without a WAL left behind, this would repeat the test
  // above.
  ASSERT_GT(fs::file_size(path_.string() + "-wal"), 0u);
  test::WithoutWriteAccess readOnly(dir_);
  ExpectReadOnlyStore(path_);
}

// One way to spoil a store file. `make` creates the bad file at the given path, and `name` becomes
// the suffix of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// gtest finds this by argument lookup and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class UnreadableStoreFile : public PreferenceStoreTest,
                            public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnreadableStoreFile, IsKeptAsideAndAFreshStoreOpens) {
  GetParam().make(path_);
  // The snapshots of the main file and its WAL are taken before the store opens, since opening
  // moves both away.
  const std::string original = ReadFile(path_);
  fs::path wal = path_.string() + "-wal";
  const bool hadWal = fs::exists(wal);
  const std::string originalWal = hadWal ? ReadFile(wal) : "";

  LogCapture log;
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("KelvoraAvailCash"));
  EXPECT_EQ(store->GetInt("KelvoraAvailCash", 0), 0);

  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, LogLevel::Error);
  EXPECT_TRUE(log.lines[0].text.starts_with("PREFS: " + path_.string())) << log.lines[0].text;

  // The main file and its WAL are kept as they were ("-shm" is only SQLite's index of the WAL).
  std::vector<fs::path> aside = AsideFiles();
  ASSERT_FALSE(aside.empty());
  const fs::path& main = aside[0];
  for (const auto& p : aside) {
    EXPECT_TRUE(p == main || p == main.string() + "-wal" || p == main.string() + "-shm") << p;
  }
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would dump kilobytes of binary data on a
  // mismatch.
  EXPECT_TRUE(ReadFile(main) == original) << "the file kept aside is not the original";
  EXPECT_NE(log.lines[0].text.find(main.string()), std::string::npos);
  if (hadWal) {
    EXPECT_TRUE(ReadFile(main.string() + "-wal") == originalWal)
        << "the WAL kept aside is not the original";
  }

  // The fresh store is a working one, and opening it again is quiet.
  EXPECT_TRUE(store->SetInt("KelvoraAvailCash", 300));
  store = OpenStore();
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 300);
  // Still the single line from the first opening: neither the write nor the reopening logged
  // anything.
  EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, UnreadableStoreFile,
    ::testing::Values(
        BadFileCase{"GarbageBytes",
                    [](const fs::path& p) {
                      std::string bytes;
                      // A fixed pattern keeps failures repeatable. It starts 11, 48, 85 and, as 37
                      // is odd, runs through all 256 byte values before it repeats.
                      for (int i = 0; i < 8192; ++i)
                        bytes += static_cast<char>((i * 37 + 11) % 256);
                      WriteFile(p, bytes);
                    }},
        BadFileCase{"ShortText", [](const fs::path& p) { WriteFile(p, "cash=5000\n"); }},
        BadFileCase{"GarbageWithWal",
                    [](const fs::path& p) {
                      WriteFile(p, std::string(4096, '\x5a'));
                      WriteFile(p.string() + "-wal", std::string(2048, '\x33'));
                    }},
        BadFileCase{"ForeignSqlite",
                    [](const fs::path& p) {
                      // A valid SQLite database, but without the store's table, so being readable
                      // by SQLite is not enough to be accepted.
                      RawExec(p,
                              "CREATE TABLE scores (name TEXT, points INTEGER);"
                              "INSERT INTO scores VALUES ('ann', 10);");
                    }},
        BadFileCase{"OurMarksButAnotherTable",
                    [](const fs::path& p) {
                      // The store itself creates the file, so it carries whatever the store puts
                      // in its own files; only the table is then swapped for one with an `amount`
                      // column in place of `value`.
                      auto store = PreferenceStore::Open(p);
                      store->SetInt("KelvoraAvailCash", 5);
                      store.reset();
                      RawExec(p, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT, amount REAL);");
                    }},
        BadFileCase{"DamagedPages",
                    [](const fs::path& p) {
                      auto store = PreferenceStore::Open(p);
                      // 200 values of 100 characters are 20,000 bytes before keys and overhead,
                      // which takes the file well past the 8192 bytes required below.
                      for (int i = 0; i < 200; ++i)
                        store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
                      // Closing first brings the entries into the main file, which is the only one
                      // damaged here.
                      store.reset();
                      std::string bytes = ReadFile(p);
                      ASSERT_GT(bytes.size(), 8192u);
                      // Page 1 (the header) stays intact; the table's pages after it do not.
                      for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\xff';
                      WriteFile(p, bytes);
                    }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ARefusedWriteReturnsFalseLogsAndKeepsThePreviousValue) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("KelvoraAvailCash", 700));
  ASSERT_TRUE(store->SetString("CurrentTime", "then"));
  // Someone else's connection takes the table away underneath the store.
  RawExec(path_, "DROP TABLE prefs");

  LogCapture log;
  EXPECT_FALSE(store->SetInt("KelvoraAvailCash", 800));
  EXPECT_FALSE(store->SetString("CurrentTime", "now"));
  EXPECT_FALSE(store->DeleteKey("CurrentTime"));
  // Unlike in a read-only store, a write that fails here leaves the old value in memory as well,
  // so reads keep agreeing with the last successful write.
  EXPECT_EQ(store->GetInt("KelvoraAvailCash"), 700);
  EXPECT_EQ(store->GetString("CurrentTime"), "then");
  EXPECT_FALSE(store->SetInt("New", 1));
  EXPECT_FALSE(store->HasKey("New"));
  // One line for each refused call: two writes to existing keys, one delete and one write to a new
  // key.
  ASSERT_EQ(log.lines.size(), 4u);
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_TRUE(line.text.starts_with("PREFS: Cannot ")) << line.text;
  }
}

TEST_F(PreferenceStoreTest, CreatesMissingFoldersAndIsNullOnlyWhenNoFileCanBeMade) {
  fs::path nested = dir_ / "a" / "b" / "prefs.db";
  auto store = PreferenceStore::Open(nested);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Path(), nested);
  EXPECT_TRUE(fs::exists(nested));

  // A regular file stands where a folder is needed, so neither the folder nor the store file can
  // be created below it.
  WriteFile(dir_ / "plain-file", "x");
  LogCapture log;
  EXPECT_EQ(PreferenceStore::Open(dir_ / "plain-file" / "prefs.db"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].text.starts_with("PREFS: ")) << log.lines[0].text;
}

TEST_F(PreferenceStoreTest, InMemoryStoreWorksWithoutAFile) {
  auto store = PreferenceStore::OpenInMemory();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Path().empty());
  EXPECT_TRUE(store->SetString("k", "v"));
  EXPECT_EQ(store->GetString("k"), "v");
  // The fixture's folder is still empty, so the store left nothing there.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PreferenceStoreTest, CurrentSlotHoldsTheInstalledStoreUntilItIsGone) {
  auto store = PreferenceStore::OpenInMemory();
  // The slot takes a raw pointer and the test keeps ownership, so clearing the slot below does not
  // destroy the store.
  PreferenceStore::SetCurrent(store.get());
  EXPECT_TRUE(PreferenceStore::HasCurrent());
  EXPECT_EQ(&PreferenceStore::Current(), store.get());
  PreferenceStore::SetCurrent(nullptr);
  EXPECT_FALSE(PreferenceStore::HasCurrent());

  // A destroyed store leaves the slot empty rather than dangling.
  PreferenceStore::SetCurrent(store.get());
  store.reset();
  EXPECT_FALSE(PreferenceStore::HasCurrent());
}

#ifndef NDEBUG
TEST(PreferenceStoreDeathTest, CurrentWithNoStoreInstalledStopsADebugBuild) {
  // Empties the slot first, so the result does not depend on what an earlier test left in it.
  PreferenceStore::SetCurrent(nullptr);
  // EXPECT_DEATH runs the call in a child process and matches the text against its stderr, so the
  // test program itself survives the stop.
  EXPECT_DEATH(PreferenceStore::Current(), "before a store was installed");
}
#endif

}  // namespace
}  // namespace kel
