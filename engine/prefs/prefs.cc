// PreferenceStore on SQLite: one file in WAL mode with synchronous FULL, so each write is on
// disk when the call returns (a batch's writes when the batch ends). All entries are loaded into memory on open and reads are served
// from there; the file stays the truth, so the memory copy changes only after a commit succeeds.
#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <cassert>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "engine/core/context.h"
#include "engine/core/log.h"

namespace kel {
namespace {

// "KLVP" in the database header marks a file as ours; a SQLite file without it is foreign.
constexpr int kApplicationId = 0x4B4C5650;
constexpr int kSchemaVersion = 1;
// Another process holding the write lock (a second copy of the game) gets this long to let go.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no type affinity, so SQLite keeps each value exactly as bound.
constexpr std::string_view kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

// Kinds as stored in the file; their numbers are part of the file format.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

using Value = std::variant<int, float, std::string>;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

using EntryMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  bool Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return stmt_; }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a write or read is over, so it holds no lock between calls.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Why a file could not be used as a store.
enum class OpenFailure {
  kNone,
  kUnusable,     // not SQLite, damaged, or someone else's database: keep it aside, start afresh
  kUnavailable,  // fine but cannot be opened now (locked, no permission): leave it alone
};

// The store game code reads through Current(), installed by the executable or a test.
struct CurrentStore {
  PreferenceStore* store = nullptr;
  std::unique_ptr<PreferenceStore> fallback;  // made when Current() finds none installed
};

CurrentStore& Installed() { return ContextState<CurrentStore>(); }

}  // namespace

struct PreferenceStore::Impl {
  std::filesystem::path path;
  sqlite3* db = nullptr;
  // Opened from a data folder that cannot be written: writes change the entries for this
  // session only and report false.
  bool readOnly = false;
  bool toldReadOnly = false;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  EntryMap entries;
  std::string failure;  // the last SQLite message while opening, for the log line
  // Batches open, and the transaction their writes go into: begun at the first write, committed
  // when the last batch ends. `before` holds the entries as they were when it began.
  int batches = 0;
  bool inTransaction = false;
  std::optional<EntryMap> before;

  ~Impl() { Close(); }

  void Close() {
    upsert.Finalize();
    remove.Finalize();
    removeAll.Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  bool Exec(std::string_view sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) failure = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
  }

  // One integer from a pragma or query; nullopt (with `failure` set) when SQLite refuses.
  std::optional<int> QueryInt(std::string_view sql) {
    Statement stmt;
    if (!stmt.Prepare(db, sql)) {
      failure = sqlite3_errmsg(db);
      return std::nullopt;
    }
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) return sqlite3_column_int(stmt.get(), 0);
    failure = sqlite3_errmsg(db);
    return std::nullopt;
  }

  OpenFailure FailureOf(int rc) const {
    switch (rc & 0xff) {
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_FORMAT:
        return OpenFailure::kUnusable;
      default:
        return OpenFailure::kUnavailable;
    }
  }

  // Opens `target` (a file path or ":memory:"), creating our table in an empty database, and
  // loads every entry.
  OpenFailure OpenDatabase(const std::string& target) {
    failure.clear();
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      failure = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      return OpenFailure::kUnavailable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite opens a file it may not write read-only without saying so; such a store is
    // opened as one on purpose (OpenReadOnly), never used as if it could be written.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
      failure = "the file cannot be written";
      return OpenFailure::kUnavailable;
    }

    // The first read of the header tells a foreign or damaged file apart.
    auto applicationId = QueryInt("PRAGMA application_id");
    if (!applicationId) return FailureOf(sqlite3_errcode(db));
    auto version = QueryInt("PRAGMA user_version");
    auto tableCount = QueryInt("SELECT count(*) FROM sqlite_schema");
    if (!version || !tableCount) return FailureOf(sqlite3_errcode(db));

    // Someone else's file is recognised before anything is written to it.
    bool empty = *applicationId == 0 && *version == 0 && *tableCount == 0;
    if (!empty &&
        (*applicationId != kApplicationId || *version != kSchemaVersion || !HasOurTable())) {
      failure = "not a preference store";
      return OpenFailure::kUnusable;
    }
    // Read-only, an empty file is an empty store: there is nothing to load or to prepare.
    if (readOnly) return empty ? OpenFailure::kNone : LoadEntries();
    // WAL with FULL sync: a commit is on disk when it returns, and a crash mid-write leaves
    // the last committed state. Set outside any transaction, as SQLite requires.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) {
      return FailureOf(sqlite3_errcode(db));
    }
    if (empty && !CreateSchema()) return FailureOf(sqlite3_errcode(db));

    if (!upsert.Prepare(
            db,
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value") ||
        !remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") ||
        !removeAll.Prepare(db, "DELETE FROM prefs")) {
      failure = sqlite3_errmsg(db);
      return FailureOf(sqlite3_errcode(db));
    }
    return LoadEntries();
  }

  bool CreateSchema() {
    // One transaction, so a crash leaves either an empty file or a complete store.
    std::string sql = "BEGIN IMMEDIATE; " + std::string(kCreateTable) +
                      "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    if (Exec(sql)) return true;
    Exec("ROLLBACK");
    return false;
  }

  bool HasOurTable() {
    Statement stmt;
    if (!stmt.Prepare(db,
                      "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'")) {
      return false;
    }
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
    return ColumnText(stmt.get(), 0) == kCreateTable;
  }

  OpenFailure LoadEntries() {
    Statement stmt;
    if (!stmt.Prepare(db, "SELECT key, kind, value FROM prefs")) {
      failure = sqlite3_errmsg(db);
      return FailureOf(sqlite3_errcode(db));
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      std::string key = ColumnText(stmt.get(), 0);
      int kind = sqlite3_column_int(stmt.get(), 1);
      int storage = sqlite3_column_type(stmt.get(), 2);
      if (kind == kKindInt && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt.get(), 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          entries.emplace(std::move(key), static_cast<int>(v));
          continue;
        }
      } else if (kind == kKindFloat && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
        // SQLite stores a NaN as NULL.
        float v = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(stmt.get(), 2));
        entries.emplace(std::move(key), v);
        continue;
      } else if (kind == kKindString && storage == SQLITE_TEXT) {
        entries.emplace(std::move(key), ColumnText(stmt.get(), 2));
        continue;
      }
      // A row edited by hand into a shape we never write: the game reads its default.
      Log::Error("PREFS: Ignoring malformed entry " + key + " in " + path.string());
    }
    if (rc != SQLITE_DONE) {
      failure = sqlite3_errmsg(db);
      entries.clear();
      return FailureOf(rc);
    }
    return OpenFailure::kNone;
  }

  std::string Where() const { return path.empty() ? std::string("memory") : path.string(); }

  // Within a batch, the first write begins its transaction. When it cannot be begun, the
  // write is committed on its own.
  void BeginBatchWrite() {
    if (batches == 0 || inTransaction) return;
    if (!Exec("BEGIN IMMEDIATE")) {
      Log::Error("PREFS: Cannot begin a batch of writes in " + Where() + ": " + failure + "; writing them one by one");
      return;
    }
    inTransaction = true;
    before = entries;
  }

  // The batch's writes so far are gone from the file (a refused commit, or SQLite undoing the
  // transaction on an error): the entries go back as they were.
  void LoseBatch() {
    inTransaction = false;
    if (before) entries = std::move(*before);
    before.reset();
  }

  // Commits the batch's transaction; false (logged, the entries put back) when the file refused.
  bool CommitBatch() {
    if (!inTransaction) return true;
    if (Exec("COMMIT")) {
      inTransaction = false;
      before.reset();
      return true;
    }
    Log::Error("PREFS: Cannot commit a batch of writes in " + Where() + ": " + failure + "; they are undone");
    if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
    LoseBatch();
    return false;
  }

  // Runs a prepared write, in its own autocommit transaction (SQLITE_DONE means committed) or
  // in the open batch's.
  bool StepWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key, PreferenceStore& store) {
    BeginBatchWrite();
    ResetOnExit reset{stmt};
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error("PREFS: Cannot " + std::string(what) + " " + std::string(key) + " in " + Where() + ": " + sqlite3_errmsg(db));
    if (inTransaction && sqlite3_get_autocommit(db)) {
      // SQLite gave up the whole transaction over this error: the batch's earlier writes too.
      Log::Error("PREFS: The batch of writes in " + Where() + " was undone");
      LoseBatch();
      ++store.revision_;
    }
    return false;
  }

  // A write to a read-only store: the entries change for this session; the file does not.
  bool SessionOnly() {
    if (!toldReadOnly) {
      Log::Error("PREFS: " + path.string() + " cannot be written; changes are kept for this session only");
      toldReadOnly = true;
    }
    return false;
  }

  template <typename BindValue>
  bool Write(PreferenceStore& store, std::string_view key, Kind kind, Value value, BindValue bindValue) {
    if (readOnly) {
      entries.insert_or_assign(std::string(key), std::move(value));
      return SessionOnly();
    }
    sqlite3_stmt* stmt = upsert.get();
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, kind);
    bindValue(stmt);
    if (!StepWrite(stmt, "write", key, store)) return false;
    auto it = entries.find(key);
    if (it != entries.end()) {
      it->second = std::move(value);
    } else {
      entries.emplace(std::string(key), std::move(value));
    }
    return true;
  }

  template <typename T>
  const T* Find(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

namespace {

// "<name>.corrupt-<unix time>", with a counter when that name is taken.
std::filesystem::path AsidePath(const std::filesystem::path& path) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  std::string base = path.string() + ".corrupt-" + std::to_string(seconds);
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

std::uintmax_t SizeOf(const std::filesystem::path& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

// The address SQLite takes for `path` with URI parameters: "file:" and the path with the
// characters a URI gives meaning to percent-encoded.
std::string FileUri(const std::filesystem::path& path, std::string_view parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + std::string(parameters);
}

// Opens an existing store that cannot be written (a read-only data folder, a second copy of
// the game holding the lock): first as a plain read-only connection, which reads a WAL left
// behind; when SQLite cannot make its shared-memory file beside it and no WAL holds anything,
// as an immutable file.
std::unique_ptr<PreferenceStore::Impl> OpenReadOnly(const std::filesystem::path& path) {
  for (const char* parameters : {"mode=ro", "immutable=1"}) {
    if (std::string_view(parameters) == "immutable=1" && SizeOf(path.string() + "-wal") > 0) break;
    auto impl = std::make_unique<PreferenceStore::Impl>();
    impl->path = path;
    impl->readOnly = true;
    if (impl->OpenDatabase(FileUri(path, parameters)) == OpenFailure::kNone) return impl;
  }
  return nullptr;
}

// Moves the store file and its WAL companions aside; false when the main file stays in place.
bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside) {
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) return false;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = path.string() + suffix;
    if (std::filesystem::exists(companion, ec)) {
      std::filesystem::rename(companion, aside.string() + suffix, ec);
      // A WAL left behind would be replayed into the fresh store; remove it then.
      if (ec) std::filesystem::remove(companion, ec);
    }
  }
  return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() {
  Context& context = CurrentContext();
  if (context.Has<CurrentStore>() && context.Get<CurrentStore>().store == this) context.Get<CurrentStore>().store = nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

  // An empty store file beside a WAL that holds commits: SQLite would discard the WAL, and every
  // write it holds, on opening. The pair is kept aside as damaged, as any other damage is.
  if (std::uintmax_t walBytes = SizeOf(path.string() + "-wal");
      walBytes > 0 && std::filesystem::is_regular_file(path, ec) && SizeOf(path) == 0) {
    std::filesystem::path aside = AsidePath(path);
    if (MoveAside(path, aside)) {
      Log::Error("PREFS: " + path.string() + " is empty beside a write-ahead log of " + std::to_string(walBytes) +
                 " bytes; kept the pair as " + aside.string() + " and started a fresh store");
    }
  }

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  OpenFailure failure = impl->OpenDatabase(path.string());
  if (failure == OpenFailure::kNone) {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
  }
  std::string reason = impl->failure;

  // A store that is there but cannot be written: the game plays with what it holds.
  if (failure == OpenFailure::kUnavailable && std::filesystem::is_regular_file(path, ec)) {
    impl->Close();
    if (auto readOnly = OpenReadOnly(path)) {
      Log::Error("PREFS: " + path.string() + " cannot be written (" + reason +
                 "); playing with what it holds, and progress is not saved");
      return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(readOnly)));
    }
  }

  if (failure == OpenFailure::kUnusable && std::filesystem::is_regular_file(path, ec)) {
    std::filesystem::path aside = AsidePath(path);
    // Moved while SQLite still has the file open: closing it first would delete its WAL.
    bool moved = MoveAside(path, aside);
    impl->Close();
    if (!moved) {
      Log::Error("PREFS: " + path.string() + " is not a readable preference store (" + reason +
                 ") and cannot be moved aside; preferences are not available");
      return nullptr;
    }
    Log::Error("PREFS: " + path.string() + " is not a readable preference store (" + reason +
               "); kept it as " + aside.string() + " and started a fresh store");
    impl = std::make_unique<Impl>();
    impl->path = path;
    if (impl->OpenDatabase(path.string()) == OpenFailure::kNone) {
      return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
    }
    reason = impl->failure;
  }
  impl->Close();
  Log::Error("PREFS: Cannot open preference store " + path.string() + ": " + reason);
  return nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  if (impl->OpenDatabase(":memory:") != OpenFailure::kNone) {
    Log::Error("PREFS: Cannot open an in-memory preference store: " + impl->failure);
    return nullptr;
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = impl_->Find<int>(key);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = impl_->Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = impl_->Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  ++revision_;
  return impl_->Write(*this, key, kKindInt, value,
                      [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  ++revision_;
  return impl_->Write(*this, key, kKindFloat, value, [value](sqlite3_stmt* stmt) {
    sqlite3_bind_double(stmt, 3, static_cast<double>(value));
  });
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  ++revision_;
  return impl_->Write(*this, key, kKindString, std::string(value),
                      [value](sqlite3_stmt* stmt) { BindText(stmt, 3, value); });
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return impl_->entries.find(key) != impl_->entries.end();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  ++revision_;
  auto it = impl_->entries.find(key);
  if (it == impl_->entries.end()) return false;
  if (impl_->readOnly) {
    impl_->entries.erase(it);
    return impl_->SessionOnly();
  }
  sqlite3_stmt* stmt = impl_->remove.get();
  BindText(stmt, 1, key);
  if (!impl_->StepWrite(stmt, "delete", key, *this)) return false;
  impl_->entries.erase(it);
  return true;
}

void PreferenceStore::DeleteAll() {
  ++revision_;
  if (impl_->readOnly) {
    impl_->entries.clear();
    impl_->SessionOnly();
    return;
  }
  if (impl_->StepWrite(impl_->removeAll.get(), "delete", "all entries", *this)) impl_->entries.clear();
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(&store) { ++store.impl_->batches; }

PreferenceStore::Batch::~Batch() { Commit(); }

bool PreferenceStore::Batch::Commit() {
  if (!store_) return true;
  Impl& impl = *store_->impl_;
  PreferenceStore& store = *store_;
  store_ = nullptr;
  if (--impl.batches > 0) return true;
  if (impl.CommitBatch()) return true;
  ++store.revision_;
  return false;
}

const std::filesystem::path& PreferenceStore::Path() const { return impl_->path; }

bool PreferenceStore::IsReadOnly() const { return impl_->readOnly; }

PreferenceStore& PreferenceStore::Current() {
  CurrentStore& installed = Installed();
  assert(installed.store && "PreferenceStore::Current() used before a store was installed");
  if (!installed.store) {
    // A release build goes on with a store that forgets, rather than crashing.
    if (!installed.fallback) {
      Log::Error("PREFS: No preference store installed; using a temporary one in memory");
      installed.fallback = OpenInMemory();
    }
    return *installed.fallback;
  }
  return *installed.store;
}

bool PreferenceStore::HasCurrent() { return Installed().store != nullptr; }

void PreferenceStore::SetCurrent(PreferenceStore* store) { Installed().store = store; }

}  // namespace kel
