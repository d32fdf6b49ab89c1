// PrefsArrayCodec: packs an array into one string entry of the preference store. Integer and
// float-like arrays are the Base64 text of a type byte followed by little-endian elements;
// string arrays are Base64(type byte, one length byte per element) + "|" + the elements joined.
// Lengths count UTF-16 code units, as the format has always counted them, so stores written
// on any platform read the same. All reads and writes go through PreferenceStore::Current().
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace kelvora {

/// The type code at the head of every encoded array; the numbers are part of the stored format.
enum class ArrayType : std::uint8_t {
  Float = 0,
  Int32 = 1,
  Bool = 2,
  String = 3,
  Vector2 = 4,
  Vector3 = 5,
  Quaternion = 6,
  Color = 7,
};

/// The type's name as log lines spell it ("Int32", "String").
std::string_view ArrayTypeName(ArrayType type);

class PrefsArrayCodec {
 public:
  /// Longest element a string array can hold, in UTF-16 code units.
  static constexpr std::size_t kMaxStringLength = 255;

  /// Stores `values` under `key`. False, writing nothing, when an element is not valid UTF-8
  /// or longer than kMaxStringLength (logged) or the store refuses the write.
  static bool SetStringArray(std::string_view key, std::span<const std::string> values);
  /// As above; a null entry is refused (logged) and nothing is written.
  static bool SetStringArray(std::string_view key, std::span<const char* const> values);
  /// The stored array; empty when the key is absent or the entry is ill-formed (logged).
  static std::vector<std::string> GetStringArray(std::string_view key);
  /// The stored array when the key exists, else `defaultSize` copies of `defaultValue`.
  /// Never writes.
  static std::vector<std::string> GetStringArray(std::string_view key,
                                                 std::string_view defaultValue, int defaultSize);

  /// Stores `values` under `key`; false when the store refuses the write.
  static bool SetIntArray(std::string_view key, std::span<const int> values);
  /// The stored array; empty when the key is absent or the entry is ill-formed (logged).
  static std::vector<int> GetIntArray(std::string_view key);
  /// The stored array when the key exists, else `defaultSize` copies of `defaultValue`.
  static std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);

  /// The stored text of a string array, or nullopt (logged with `key`) when one is refused.
  static std::optional<std::string> EncodeStringArray(std::string_view key,
                                                      std::span<const std::string> values);
  /// Decodes stored text; ill-formed text gives an empty array and a line naming `key`.
  static std::vector<std::string> DecodeStringArray(std::string_view key, std::string_view text);
  /// The stored text of an integer array.
  static std::string EncodeIntArray(std::span<const int> values);
  /// Decodes stored text; ill-formed text gives an empty array and a line naming `key`.
  static std::vector<int> DecodeIntArray(std::string_view key, std::string_view text);

  /// A boolean as the integer 1 or 0.
  static bool SetBool(std::string_view key, bool value);
  /// True when the key holds the integer 1; `defaultValue` when absent or not an integer.
  static bool GetBool(std::string_view key, bool defaultValue = false);

  /// A 64-bit integer as two integer entries, key + "_lowBits" and key + "_highBits". The two
  /// writes are separate commits; false when either is refused.
  static bool SetLong(std::string_view key, std::int64_t value);
  /// Each half read with the matching half of `defaultValue` as its default.
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);

  /// Arrays of 4-byte IEEE floats, vectors, quaternions (x, y, z, w) and colours (r, g, b, a);
  /// reads behave as GetIntArray does.
  static bool SetFloatArray(std::string_view key, std::span<const float> values);
  static std::vector<float> GetFloatArray(std::string_view key);
  static std::vector<float> GetFloatArray(std::string_view key, float defaultValue,
                                          int defaultSize);
  static bool SetVector2Array(std::string_view key, std::span<const kel::Vector2> values);
  static std::vector<kel::Vector2> GetVector2Array(std::string_view key);
  static std::vector<kel::Vector2> GetVector2Array(std::string_view key, kel::Vector2 defaultValue,
                                                   int defaultSize);
  static bool SetVector3Array(std::string_view key, std::span<const kel::Vector3> values);
  static std::vector<kel::Vector3> GetVector3Array(std::string_view key);
  static std::vector<kel::Vector3> GetVector3Array(std::string_view key, kel::Vector3 defaultValue,
                                                   int defaultSize);
  static bool SetQuaternionArray(std::string_view key, std::span<const kel::Quaternion> values);
  static std::vector<kel::Quaternion> GetQuaternionArray(std::string_view key);
  static std::vector<kel::Quaternion> GetQuaternionArray(std::string_view key,
                                                         kel::Quaternion defaultValue,
                                                         int defaultSize);
  static bool SetColorArray(std::string_view key, std::span<const kel::Color> values);
  static std::vector<kel::Color> GetColorArray(std::string_view key);
  static std::vector<kel::Color> GetColorArray(std::string_view key, kel::Color defaultValue,
                                               int defaultSize);

  /// Booleans as a 4-byte count followed by the bits, eight to a byte, first element lowest.
  static bool SetBoolArray(std::string_view key, const std::vector<bool>& values);
  static std::vector<bool> GetBoolArray(std::string_view key);
  static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);

  /// Logs (info) key + " is a " + type name + " array" and returns the type; nullopt when the
  /// key is absent (silent) or the entry carries no known type (logged as corrupt).
  static std::optional<ArrayType> ShowArrayType(std::string_view key);
};

}  // namespace kelvora
