// GameData: the small record of service flags kept beside the preference store — whether the
// player rated the game and which promoted games' icons are stored — with its two forms:
// the record file's MS-NRBF bytes and the JSON text of the cloud copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

/// A growable list of strings that keeps the bookkeeping of the platform's generic list, so the
/// record file shows the same item-array capacity (0, 4, 8, …) and change count.
class StringList {
 public:
  StringList() = default;
  /// A list as read back from a record file.
  static StringList Restore(std::vector<std::string> items, std::int32_t capacity, std::int32_t version);

  void Add(std::string item);
  /// Empties the list; the capacity stays, the change count grows.
  void Clear();
  bool Contains(std::string_view item) const;
  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::string& operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<std::string>& Items() const { return items_; }

  /// Length of the item array behind the list.
  std::int32_t Capacity() const { return capacity_; }
  /// Number of changes made to the list.
  std::int32_t Version() const { return version_; }

 private:
  std::vector<std::string> items_;
  std::int32_t capacity_ = 0;
  std::int32_t version_ = 0;
};

struct GameData {
  bool isRated = false;
  StringList miniMoregames;
  std::int32_t miniMoregamesVersion = 0;
};

/// Assembly name written into the record file's library record.
inline constexpr std::string_view kGameDataLibrary = "Kelvora, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
/// The platform's name for a generic list of strings.
inline constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

/// The record in the binary formatter's layout: the root's inline values, then the list and
/// its item array (unused slots as null records), then the list's strings.
std::vector<std::uint8_t> SerializeGameData(const GameData& data);
/// The record stored in `bytes`, or nothing when they are not a well-formed GameData stream.
std::optional<GameData> DeserializeGameData(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

/// {"isRated":…,"miniMoregames":[…],"miniMoregamesVersion":…}
std::string GameDataToJson(const GameData& data);
/// Keys matched by name; absent keys and values of the wrong type keep the initial values.
/// Nothing when `text` is not a JSON object.
std::optional<GameData> GameDataFromJson(std::string_view text);

/// ASCII bytes of `text`: every character outside ASCII becomes one '?'.
std::vector<std::uint8_t> EncodeAscii(std::string_view text);
/// Text of ASCII bytes: a byte outside ASCII becomes '?'.
std::string DecodeAscii(const std::vector<std::uint8_t>& bytes);

}  // namespace kelvora
