// PreferenceStore: the player's small persistent state, int, float and string entries by
// exact key, kept in one SQLite file. Every write is committed before the call returns, or,
// within a Batch, with the batch's other writes when it ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kel {

class PreferenceStore {
 public:
  /// Opens or creates the store file at `path` (its folder is created). A file SQLite cannot
  /// read, or that is not a preference store, is logged, kept aside beside it and replaced by
  /// a fresh store, so the game always gets a working store; so is an empty file beside a
  /// write-ahead log that holds commits. A store that is there but cannot be written (a
  /// read-only folder) is opened read-only (IsReadOnly). Returns null only when not even a
  /// fresh file can be made (then the error is logged).
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path);
  /// A store that lives in memory only (tools, tests that need no file).
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The entry's value, or `defaultValue` when the key is absent or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  /// Writes the entry (replacing any entry of that key, whatever its type) and commits it
  /// durably (within a Batch: when the batch ends). False, with a log line, when the file
  /// refused the write; the entry then keeps its previous value.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  /// Removes the entry; true when it existed and is gone.
  bool DeleteKey(std::string_view key);
  void DeleteAll();

  /// Counts the writes and deletions asked of this store (any change of its entries comes with a
  /// new count), so a reader may keep what it worked out of the entries until the count moves.
  std::uint64_t Revision() const { return revision_; }

  /// Opened from a file that cannot be written: the entries are the file's, and writes
  /// change them for this session only, each returning false (the first one logged).
  bool IsReadOnly() const;

  /// The file the store lives in; empty for an in-memory store.
  const std::filesystem::path& Path() const;

  /// The store the game reads and writes. Installed by the application at start-up (and by
  /// tests); asserts in debug builds when none is installed.
  static PreferenceStore& Current();
  static bool HasCurrent();
  static void SetCurrent(PreferenceStore* store);

  /// Writes and deletions made while a batch is open go to the file together, in one commit
  /// when the outermost open batch ends (Commit, or its destructor): one wait for the disk
  /// instead of one for each. Until then they read back as written but are not yet on disk, and
  /// a process stopped before the end keeps none of them. A commit the file refuses is logged
  /// and puts the entries back as they were when the batch's first write came. A batch ends
  /// before its store does.
  class Batch {
   public:
    explicit Batch(PreferenceStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    /// Ends the batch now (later calls do nothing); false when its writes were not committed.
    bool Commit();

   private:
    PreferenceStore* store_;
  };

  struct Impl;

 private:
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::uint64_t revision_ = 0;
};

}  // namespace kel
