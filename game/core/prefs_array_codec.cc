// PrefsArrayCodec: the array encoding of the game's preference entries. Every reader treats
// the stored text as outside data: whatever it holds, a reader logs and returns an empty array.
#include "game/core/prefs_array_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/serial/text_checks.h"

namespace kelvora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// --- Base64, RFC 4648 standard alphabet with "=" padding, no line breaks -------------------

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Slots for bytes outside the alphabet hold -1, "=" among them, so DecodeBase64 refuses a stray
// padding sign through the same test that refuses any foreign character.
constexpr std::array<std::int8_t, 256> MakeBase64Values() {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i)
    values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}
constexpr std::array<std::int8_t, 256> kBase64Values = MakeBase64Values();

// Appends to `out` without clearing it, since the string encoder builds its text in one buffer.
// Each three bytes form a 24-bit number that is cut into four 6-bit indexes, highest first. The
// single byte 3 becomes n = 0x030000, whose indexes are 0 and 48, giving "Aw==".
void AppendBase64(std::string& out, std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += kBase64Alphabet[(n >> 6) & 63];
    out += kBase64Alphabet[n & 63];
  }
  // One or two bytes can remain here. They keep their place at the top of the 24 bits, the missing
  // bytes count as zero, and "=" fills the group so that the length stays a multiple of four.
  std::size_t rest = bytes.size() - i;
  if (rest == 0) return;
  std::uint32_t n = bytes[i] << 16;
  if (rest == 2) n |= bytes[i + 1] << 8;
  out += kBase64Alphabet[(n >> 18) & 63];
  out += kBase64Alphabet[(n >> 12) & 63];
  out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
  out += '=';
}

// False for anything but whole groups of four alphabet characters, "=" only closing the last.
bool DecodeBase64(std::string_view text, Bytes& out) {
  // On failure `out` may hold the groups decoded so far, so its content counts only after a true
  // result. Empty text succeeds with no bytes, which is why callers test for an empty or short
  // result themselves.
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int padding = 0;
    // Padding is recognised only in the final group. An "=" elsewhere, or a third one in the last
    // group, goes through the value table, comes out as -1 and fails the decode.
    if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t n = 0;
    for (int j = 0; j < 4 - padding; ++j) {
      std::int8_t v = kBase64Values[static_cast<unsigned char>(text[i + j])];
      if (v < 0) return false;
      // The shifts are 18, 12, 6 and 0 for j = 0 to 3, the reverse of AppendBase64. Characters
      // replaced by padding leave their bits zero.
      n |= static_cast<std::uint32_t>(v) << (18 - 6 * j);
    }
    // The casts keep the low eight bits of each shifted value. One padding sign means two bytes
    // come out of the group, two signs mean one byte.
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return true;
}

// --- UTF-16 lengths of UTF-8 text -----------------------------------------------------------
// Elements are counted in UTF-16 code units. A byte that does not start a well-formed UTF-8
// sequence counts as one unit (as its replacement character would), so counting and slicing
// agree on any bytes.

bool IsAscii(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    // Copying into the word avoids an unaligned or wrongly typed read from the character data. The
    // mask picks the top bit of each of the eight bytes, so the byte order of the machine does not
    // affect the answer.
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) & 0x80) return false;
  }
  return true;
}

// One step through the text: how far to move in the bytes, and how much of a stored length that
// uses up. CharAt gives at least one of each, so the loops built on it make progress on malformed
// bytes too.
struct Utf8Char {
  std::size_t bytes;
  std::size_t units;
};

// The well-formed sequence at `pos`, or one byte of one unit.
Utf8Char CharAt(std::string_view s, std::size_t pos) {
  // Four-byte sequences encode characters above U+FFFF, which UTF-16 writes as a surrogate pair,
  // hence two units. Shorter sequences need one.
  const std::size_t length = kel::Utf8SequenceLength(s, pos);
  if (length == 0) return {1, 1};
  return {length, length == 4 ? 2u : 1u};
}

// ASCII has one byte per unit, so the byte count is the answer. Otherwise the characters are added
// up: "é" is two bytes but one unit, an emoji such as U+1F600 is four bytes and two units.
std::size_t Utf16Length(std::string_view s) {
  if (IsAscii(s)) return s.size();
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    Utf8Char c = CharAt(s, pos);
    pos += c.bytes;
    units += c.units;
  }
  return units;
}

// The byte offset `units` UTF-16 units after `pos`; nullopt when the text ends first or the
// end would fall between the two halves of one character.
std::optional<std::size_t> AdvanceUtf16(std::string_view s, std::size_t pos, std::size_t units) {
  // Zero units return `pos` unchanged even at the end of the text, so an empty last element
  // decodes. With one unit left before a four-byte character, c.units is 2 and the result is
  // nullopt; this test also keeps the unsigned subtraction below from wrapping.
  while (units > 0) {
    if (pos >= s.size()) return std::nullopt;
    Utf8Char c = CharAt(s, pos);
    if (c.units > units) return std::nullopt;
    pos += c.bytes;
    units -= c.units;
  }
  return pos;
}

// --- Shared pieces ---------------------------------------------------------------------------

void LogCorrupt(std::string_view key) {
  kel::Log::Error("Corrupt preference file for " + std::string(key));
}

void LogWrongType(std::string_view key, ArrayType expected) {
  kel::Log::Error(std::string(key) + " is not a " + std::string(ArrayTypeName(expected)) +
                  " array");
}

// The current store is asked for at each use and not kept, so nothing here holds on to a store
// between calls.
kel::PreferenceStore& Store() { return kel::PreferenceStore::Current(); }

// The stored text under `key`, or nullopt when the key is absent (an absent key is not logged).
std::optional<std::string> StoredText(std::string_view key) {
  // The key test separates an absent entry from one holding empty text. Empty text goes on to the
  // decoders, which log it as corrupt.
  kel::PreferenceStore& store = Store();
  if (!store.HasKey(key)) return std::nullopt;
  return store.GetString(key);
}

// The three-argument reads: the stored array when the key exists, else a default array.
template <typename T, typename Read>
std::vector<T> GetOrDefault(std::string_view key, Read read, const T& defaultValue,
                            int defaultSize) {
  // Only the key's presence decides. An entry that exists but fails to decode gives the empty
  // array from `read`, not the default one. A negative `defaultSize` is raised to 0 before the
  // cast, which would otherwise turn it into a huge count.
  if (Store().HasKey(key)) return read(key);
  return std::vector<T>(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
}

// Writes the lowest byte first by shifting, so the stored order does not depend on the machine:
// 258 becomes 02 01 00 00. GetU32 must keep the same order.
void PutU32(Bytes& bytes, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The caller must ensure that four bytes can be read at `p`. Each byte is widened to unsigned
// before its shift, because a plain byte promotes to int and a high value shifted by 24 would
// reach the sign bit.
std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string ToBase64(const Bytes& bytes) {
  std::string text;
  // Rounds up to whole groups of three bytes, four characters each: 25 bytes need 27 / 3 * 4 = 36
  // characters, which is the exact length.
  text.reserve((bytes.size() + 2) / 3 * 4);
  AppendBase64(text, bytes);
  return text;
}

// Decodes an array of fixed-size elements: the bytes after the type byte, or nullopt after
// logging. The length test comes first, so a value wrong in both ways reads as corrupt.
std::optional<Bytes> DecodeFixed(std::string_view key, std::string_view text, ArrayType type,
                                 std::size_t elementBytes) {
  Bytes bytes;
  // The empty test has to come before the subtraction, since size() - 1 on an empty buffer would
  // wrap. Two integers give 9 bytes, and 8 % 4 is 0; a tenth byte would make the entry corrupt.
  if (!DecodeBase64(text, bytes) || bytes.empty() || (bytes.size() - 1) % elementBytes != 0) {
    LogCorrupt(key);
    return std::nullopt;
  }
  // Length alone cannot tell the types apart: a float array and an integer array of the same count
  // are equally long, so the type byte decides.
  if (bytes[0] != static_cast<std::uint8_t>(type)) {
    LogWrongType(key, type);
    return std::nullopt;
  }
  // The type byte is still at index 0 of the returned buffer, so callers begin reading at index 1.
  return bytes;
}

// --- Float-based element types ---------------------------------------------------------------

template <typename T>
struct FloatElement;
// The general template is only declared, so using SetFloats or GetFloats with a type that has no
// specialisation fails to compile. A specialisation supplies the type code, the number of floats,
// and a Split and Join pair that must agree on the component order, because that order is what
// gets stored.
template <>
struct FloatElement<float> {
  static constexpr ArrayType kType = ArrayType::Float;
  static constexpr std::size_t kFloats = 1;
  static std::array<float, 1> Split(float v) { return {v}; }
  static float Join(const float* f) { return f[0]; }
};
template <>
struct FloatElement<kel::Vector2> {
  static constexpr ArrayType kType = ArrayType::Vector2;
  static constexpr std::size_t kFloats = 2;
  static std::array<float, 2> Split(kel::Vector2 v) { return {v.x, v.y}; }
  static kel::Vector2 Join(const float* f) { return {f[0], f[1]}; }
};
template <>
struct FloatElement<kel::Vector3> {
  static constexpr ArrayType kType = ArrayType::Vector3;
  static constexpr std::size_t kFloats = 3;
  static std::array<float, 3> Split(kel::Vector3 v) { return {v.x, v.y, v.z}; }
  static kel::Vector3 Join(const float* f) { return {f[0], f[1], f[2]}; }
};
template <>
struct FloatElement<kel::Quaternion> {
  static constexpr ArrayType kType = ArrayType::Quaternion;
  static constexpr std::size_t kFloats = 4;
  // `w` is stored last. Changing the order here and in Join together would still round-trip new
  // data but would misread entries already saved.
  static std::array<float, 4> Split(kel::Quaternion v) { return {v.x, v.y, v.z, v.w}; }
  static kel::Quaternion Join(const float* f) { return {f[0], f[1], f[2], f[3]}; }
};
template <>
struct FloatElement<kel::Color> {
  static constexpr ArrayType kType = ArrayType::Color;
  static constexpr std::size_t kFloats = 4;
  static std::array<float, 4> Split(kel::Color v) { return {v.r, v.g, v.b, v.a}; }
  static kel::Color Join(const float* f) { return {f[0], f[1], f[2], f[3]}; }
};

template <typename T>
bool SetFloats(std::string_view key, std::span<const T> values) {
  using E = FloatElement<T>;
  // Layout is the type byte, then four bytes for each component. Two Vector3 values take 1 + 2 * 3
  // * 4 = 25 bytes. An empty span still stores the type byte, so the entry exists and reads back
  // as an empty array.
  Bytes bytes;
  bytes.reserve(1 + values.size() * E::kFloats * 4);
  bytes.push_back(static_cast<std::uint8_t>(E::kType));
  for (const T& v : values) {
    // The float's bit pattern is stored, not a rounded or printed number, so negative zero and NaN
    // payloads are kept in the bytes. 1.0f is 0x3F800000 and is written as 00 00 80 3F.
    for (float f : E::Split(v)) PutU32(bytes, std::bit_cast<std::uint32_t>(f));
  }
  return Store().SetString(key, ToBase64(bytes));
}

template <typename T>
std::vector<T> GetFloats(std::string_view key) {
  using E = FloatElement<T>;
  // StoredText covers the absent key, DecodeFixed the ill-formed entry; both lead to an empty
  // array, but only the second is logged.
  auto text = StoredText(key);
  if (!text) return {};
  auto bytes = DecodeFixed(key, *text, E::kType, E::kFloats * 4);
  if (!bytes) return {};
  std::vector<T> values;
  values.reserve((bytes->size() - 1) / (E::kFloats * 4));
  // DecodeFixed has checked that the bytes after the type byte divide evenly into elements, so
  // `pos` lands exactly on the end and the inner reads stay inside the buffer.
  for (std::size_t pos = 1; pos < bytes->size(); pos += E::kFloats * 4) {
    std::array<float, E::kFloats> f;
    for (std::size_t j = 0; j < E::kFloats; ++j) {
      f[j] = std::bit_cast<float>(GetU32(bytes->data() + pos + 4 * j));
    }
    values.push_back(E::Join(f.data()));
  }
  return values;
}

template <typename T>
std::vector<T> GetFloatsOrDefault(std::string_view key, T defaultValue, int defaultSize) {
  return GetOrDefault<T>(key, GetFloats<T>, defaultValue, defaultSize);
}

// SetLong and GetLong both build their keys through these two helpers, so the names cannot drift
// apart. Changing a suffix would leave values already saved under the old name unread.
std::string LowBitsKey(std::string_view key) { return std::string(key) + "_lowBits"; }
std::string HighBitsKey(std::string_view key) { return std::string(key) + "_highBits"; }

}  // namespace

// The switch has no default, so a compiler can warn when a new enumerator lacks a name. A value
// outside the enumerators falls through to "unknown".
std::string_view ArrayTypeName(ArrayType type) {
  switch (type) {
    case ArrayType::Float:
      return "Float";
    case ArrayType::Int32:
      return "Int32";
    case ArrayType::Bool:
      return "Bool";
    case ArrayType::String:
      return "String";
    case ArrayType::Vector2:
      return "Vector2";
    case ArrayType::Vector3:
      return "Vector3";
    case ArrayType::Quaternion:
      return "Quaternion";
    case ArrayType::Color:
      return "Color";
  }
  return "unknown";
}

// --- String arrays -----------------------------------------------------------------------------

std::optional<std::string> PrefsArrayCodec::EncodeStringArray(std::string_view key,
                                                              std::span<const std::string> values) {
  // The lengths are collected first and the text is joined only after the last element has passed,
  // so a refused element leaves no partial result. For {"ab", "c"} the header is 03 02 01 and the
  // finished text is "AwIB|abc".
  Bytes header;
  header.reserve(1 + values.size());
  header.push_back(static_cast<std::uint8_t>(ArrayType::String));
  std::size_t textBytes = 0;
  for (const std::string& v : values) {
    if (!kel::IsValidUtf8(v)) {
      kel::Log::Error("PREFS: Strings must be valid UTF-8 text when setting " + std::string(key));
      return std::nullopt;
    }
    // The limit applies to UTF-16 units, not bytes: 255 two-byte characters such as "é" pass
    // although they take 510 bytes.
    std::size_t length = Utf16Length(v);
    if (length > kMaxStringLength) {
      kel::Log::Error("Strings cannot be longer than 255 characters when setting " +
                      std::string(key));
      return std::nullopt;
    }
    // The limit above makes the length fit one byte. The running total counts UTF-8 bytes instead,
    // because it sizes the output buffer.
    header.push_back(static_cast<std::uint8_t>(length));
    textBytes += v.size();
  }
  std::string text;
  text.reserve((header.size() + 2) / 3 * 4 + 1 + textBytes);
  AppendBase64(text, header);
  // "|" is not in the Base64 alphabet, so the first one in the text ends the header. Elements may
  // contain "|" themselves without being escaped.
  text += '|';
  for (const std::string& v : values) text += v;
  return text;
}

std::vector<std::string> PrefsArrayCodec::DecodeStringArray(std::string_view key,
                                                            std::string_view text) {
  std::size_t bar = text.find('|');
  Bytes header;
  // A header holds at least the type byte and so fills at least one group of four characters. The
  // `bar < 4` test turns away an empty header, which DecodeBase64 would accept; an empty array is
  // stored as "Aw==|" and passes.
  if (bar == std::string_view::npos || bar < 4 || !DecodeBase64(text.substr(0, bar), header)) {
    LogCorrupt(key);
    return {};
  }
  if (header.empty() || header[0] != static_cast<std::uint8_t>(ArrayType::String)) {
    kel::Log::Error(std::string(key) + " is not a string array");
    return {};
  }
  std::string_view elements = text.substr(bar + 1);
  // ASCII text, the usual case, is sliced by bytes; other text is walked character by character.
  bool ascii = IsAscii(elements);
  std::vector<std::string> values;
  values.reserve(header.size() - 1);
  std::size_t start = 0;
  // `start` is a byte offset into `elements`, while header[i] is a length in UTF-16 units. The two
  // can be added directly only for ASCII. For "AwIB|abc" the slices are bytes 0 to 2 and 2 to 3.
  for (std::size_t i = 1; i < header.size(); ++i) {
    std::optional<std::size_t> end;
    if (ascii) {
      if (start + header[i] <= elements.size()) end = start + header[i];
    } else {
      end = AdvanceUtf16(elements, start, header[i]);
    }
    // One length that does not fit throws away the elements read so far too, so a caller gets the
    // whole array or nothing.
    if (!end) {
      LogCorrupt(key);
      return {};
    }
    values.emplace_back(elements.substr(start, *end - start));
    start = *end;
  }
  return values;
}

bool PrefsArrayCodec::SetStringArray(std::string_view key, std::span<const std::string> values) {
  auto text = EncodeStringArray(key, values);
  // The store is not touched when encoding was refused; EncodeStringArray has already logged the
  // reason.
  return text && Store().SetString(key, *text);
}

bool PrefsArrayCodec::SetStringArray(std::string_view key, std::span<const char* const> values) {
  std::vector<std::string> strings;
  strings.reserve(values.size());
  for (const char* v : values) {
    // The test must come before the conversion, since building a std::string from a null pointer
    // is undefined.
    if (!v) {
      kel::Log::Error("Can't save null entries in the string array when setting " +
                      std::string(key));
      return false;
    }
    strings.emplace_back(v);
  }
  // The explicit span type selects the std::string overload, which does the remaining checks and
  // the write.
  return SetStringArray(key, std::span<const std::string>(strings));
}

std::vector<std::string> PrefsArrayCodec::GetStringArray(std::string_view key) {
  auto text = StoredText(key);
  return text ? DecodeStringArray(key, *text) : std::vector<std::string>{};
}

std::vector<std::string> PrefsArrayCodec::GetStringArray(std::string_view key,
                                                         std::string_view defaultValue,
                                                         int defaultSize) {
  // GetStringArray is overloaded, so its bare name would not tell the template which one to use;
  // the lambda picks the one-argument read. The default is copied into a std::string because the
  // result holds owned strings.
  return GetOrDefault<std::string>(
      key, [](std::string_view k) { return GetStringArray(k); }, std::string(defaultValue),
      defaultSize);
}

// --- Integer arrays ----------------------------------------------------------------------------

std::string PrefsArrayCodec::EncodeIntArray(std::span<const int> values) {
  Bytes bytes;
  bytes.reserve(1 + 4 * values.size());
  bytes.push_back(static_cast<std::uint8_t>(ArrayType::Int32));
  // Negative values keep their two's complement bits, so -1 is stored as FF FF FF FF and the cast
  // in DecodeIntArray restores it. The array {1} is the bytes 01 01 00 00 00, or "AQEAAAA=" as
  // text.
  for (int v : values) PutU32(bytes, static_cast<std::uint32_t>(v));
  return ToBase64(bytes);
}

std::vector<int> PrefsArrayCodec::DecodeIntArray(std::string_view key, std::string_view text) {
  auto bytes = DecodeFixed(key, text, ArrayType::Int32, 4);
  if (!bytes) return {};
  std::vector<int> values;
  values.reserve((bytes->size() - 1) / 4);
  for (std::size_t pos = 1; pos < bytes->size(); pos += 4) {
    values.push_back(static_cast<int>(GetU32(bytes->data() + pos)));
  }
  return values;
}

bool PrefsArrayCodec::SetIntArray(std::string_view key, std::span<const int> values) {
  return Store().SetString(key, EncodeIntArray(values));
}

std::vector<int> PrefsArrayCodec::GetIntArray(std::string_view key) {
  auto text = StoredText(key);
  return text ? DecodeIntArray(key, *text) : std::vector<int>{};
}

std::vector<int> PrefsArrayCodec::GetIntArray(std::string_view key, int defaultValue,
                                              int defaultSize) {
  return GetOrDefault<int>(
      key, [](std::string_view k) { return GetIntArray(k); }, defaultValue, defaultSize);
}

// --- Single booleans and 64-bit integers --------------------------------------------------------

bool PrefsArrayCodec::SetBool(std::string_view key, bool value) {
  return Store().SetInt(key, value ? 1 : 0);
}

bool PrefsArrayCodec::GetBool(std::string_view key, bool defaultValue) {
  // Only 1 counts as true. A stored 2 reads as false even when `defaultValue` is true, since the
  // default is used just as the fallback handed to GetInt.
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool PrefsArrayCodec::SetLong(std::string_view key, std::int64_t value) {
  // Splitting is done on unsigned bits so that the shift brings in zeros. 4294967301 (2^32 + 5) is
  // stored as low 5 and high 1; -1 is stored as -1 in both halves.
  auto bits = static_cast<std::uint64_t>(value);
  bool low = Store().SetInt(LowBitsKey(key), static_cast<int>(static_cast<std::uint32_t>(bits)));
  bool high =
      Store().SetInt(HighBitsKey(key), static_cast<int>(static_cast<std::uint32_t>(bits >> 32)));
  // Both writes have been tried by this point, because the results are held in variables; a
  // refused low half does not skip the high one.
  return low && high;
}

std::int64_t PrefsArrayCodec::GetLong(std::string_view key, std::int64_t defaultValue) {
  auto defaultBits = static_cast<std::uint64_t>(defaultValue);
  int low =
      Store().GetInt(LowBitsKey(key), static_cast<int>(static_cast<std::uint32_t>(defaultBits)));
  int high = Store().GetInt(HighBitsKey(key),
                            static_cast<int>(static_cast<std::uint32_t>(defaultBits >> 32)));
  // Each half goes through uint32 before it is widened. Without that, a low half of -1 would
  // extend its sign over the upper 32 bits; with it, low -1 and high 0 give 4294967295.
  std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                       static_cast<std::uint32_t>(low);
  return static_cast<std::int64_t>(bits);
}

// --- Float, vector, quaternion and colour arrays ------------------------------------------------

bool PrefsArrayCodec::SetFloatArray(std::string_view key, std::span<const float> values) {
  // The element type is deduced from the span, and FloatElement then selects the type code and
  // component count. The vector, quaternion and colour setters below work the same way.
  return SetFloats(key, values);
}
std::vector<float> PrefsArrayCodec::GetFloatArray(std::string_view key) {
  return GetFloats<float>(key);
}
std::vector<float> PrefsArrayCodec::GetFloatArray(std::string_view key, float defaultValue,
                                                  int defaultSize) {
  // The type of `defaultValue` chooses the element type here, so it must be the same as in the
  // returned vector.
  return GetFloatsOrDefault(key, defaultValue, defaultSize);
}

bool PrefsArrayCodec::SetVector2Array(std::string_view key, std::span<const kel::Vector2> values) {
  return SetFloats(key, values);
}
std::vector<kel::Vector2> PrefsArrayCodec::GetVector2Array(std::string_view key) {
  return GetFloats<kel::Vector2>(key);
}
std::vector<kel::Vector2> PrefsArrayCodec::GetVector2Array(std::string_view key,
                                                           kel::Vector2 defaultValue,
                                                           int defaultSize) {
  return GetFloatsOrDefault(key, defaultValue, defaultSize);
}

bool PrefsArrayCodec::SetVector3Array(std::string_view key, std::span<const kel::Vector3> values) {
  return SetFloats(key, values);
}
std::vector<kel::Vector3> PrefsArrayCodec::GetVector3Array(std::string_view key) {
  return GetFloats<kel::Vector3>(key);
}
std::vector<kel::Vector3> PrefsArrayCodec::GetVector3Array(std::string_view key,
                                                           kel::Vector3 defaultValue,
                                                           int defaultSize) {
  return GetFloatsOrDefault(key, defaultValue, defaultSize);
}

bool PrefsArrayCodec::SetQuaternionArray(std::string_view key,
                                         std::span<const kel::Quaternion> values) {
  return SetFloats(key, values);
}
std::vector<kel::Quaternion> PrefsArrayCodec::GetQuaternionArray(std::string_view key) {
  return GetFloats<kel::Quaternion>(key);
}
std::vector<kel::Quaternion> PrefsArrayCodec::GetQuaternionArray(std::string_view key,
                                                                 kel::Quaternion defaultValue,
                                                                 int defaultSize) {
  return GetFloatsOrDefault(key, defaultValue, defaultSize);
}

bool PrefsArrayCodec::SetColorArray(std::string_view key, std::span<const kel::Color> values) {
  return SetFloats(key, values);
}
std::vector<kel::Color> PrefsArrayCodec::GetColorArray(std::string_view key) {
  return GetFloats<kel::Color>(key);
}
std::vector<kel::Color> PrefsArrayCodec::GetColorArray(std::string_view key,
                                                       kel::Color defaultValue, int defaultSize) {
  return GetFloatsOrDefault(key, defaultValue, defaultSize);
}

// --- Boolean arrays ------------------------------------------------------------------------------

bool PrefsArrayCodec::SetBoolArray(std::string_view key, const std::vector<bool>& values) {
  Bytes bytes;
  bytes.reserve(5 + (values.size() + 7) / 8);
  bytes.push_back(static_cast<std::uint8_t>(ArrayType::Bool));
  // The count is stored because the last byte may be only partly used: 9 and 10 booleans both take
  // two bytes, and the bits alone could not tell them apart.
  PutU32(bytes, static_cast<std::uint32_t>(values.size()));
  // The resize adds the packed bytes as zeros, so the loop only has to set bits for true elements.
  // With 10 values the buffer is 5 + 17 / 8 = 7 bytes, and element 9 is bit 1 of byte 6.
  bytes.resize(5 + (values.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i]) bytes[5 + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  }
  return Store().SetString(key, ToBase64(bytes));
}

std::vector<bool> PrefsArrayCodec::GetBoolArray(std::string_view key) {
  auto text = StoredText(key);
  if (!text) return {};
  Bytes bytes;
  // Five bytes are the type byte and the count. This minimum makes the count readable and keeps
  // `bytes.size() - 5` below from wrapping.
  if (!DecodeBase64(*text, bytes) || bytes.size() < 5) {
    LogCorrupt(key);
    return {};
  }
  if (bytes[0] != static_cast<std::uint8_t>(ArrayType::Bool)) {
    LogWrongType(key, ArrayType::Bool);
    return {};
  }
  // A count the packed bits cannot cover would read past the entry: that is corruption too.
  std::uint32_t count = GetU32(bytes.data() + 1);
  // The count is limited to what an int can hold, then compared with the bytes present: a count of
  // 9 needs (9 + 7) / 8 = 2 bytes, so an entry with one packed byte is refused. Doing this before
  // the vector is created also keeps a false count from causing a large allocation.
  if (count > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
      (static_cast<std::size_t>(count) + 7) / 8 > bytes.size() - 5) {
    LogCorrupt(key);
    return {};
  }
  std::vector<bool> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = (bytes[5 + i / 8] >> (i % 8)) & 1;
  return values;
}

std::vector<bool> PrefsArrayCodec::GetBoolArray(std::string_view key, bool defaultValue,
                                                int defaultSize) {
  return GetOrDefault<bool>(
      key, [](std::string_view k) { return GetBoolArray(k); }, defaultValue, defaultSize);
}

// --- Diagnostic ----------------------------------------------------------------------------------

std::optional<ArrayType> PrefsArrayCodec::ShowArrayType(std::string_view key) {
  auto text = StoredText(key);
  if (!text) return std::nullopt;
  // A string array's type byte sits in the Base64 before its "|".
  std::string_view encoded = std::string_view(*text).substr(0, text->find('|'));
  Bytes bytes;
  // Only the header's Base64 and the type byte are examined, so a type can be reported for an
  // entry whose elements the matching reader would refuse. The type codes run from 0 to Color
  // without gaps, so one upper bound is enough before the cast.
  if (!DecodeBase64(encoded, bytes) || bytes.empty() ||
      bytes[0] > static_cast<std::uint8_t>(ArrayType::Color)) {
    LogCorrupt(key);
    return std::nullopt;
  }
  auto type = static_cast<ArrayType>(bytes[0]);
  kel::Log::Info(std::string(key) + " is a " + std::string(ArrayTypeName(type)) + " array");
  return type;
}

}  // namespace kelvora
