// PrefsArrayCodec: the exact stored texts, the UTF-16 lengths, and every way a stored entry can
// be ill-formed. Expected texts are worked out by hand from the byte layout.
#include "game/core/prefs_array_codec.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/game/core/memory_store_test.h"

namespace kelvora {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// Checks the codec that packs arrays into single preference strings, in both directions. Writing
// tests compare the raw stored text with hand-worked bytes, and damage tests plant raw text and
// read it through the getters, so matching mistakes in encoder and decoder cannot cancel out.
// Refused writes must leave the earlier entry alone, and unreadable entries must come back as
// empty arrays. Errors are judged by the captured log lines, which is why loops over bad cases
// clear the log before each one.
class PrefsArrayCodecTest : public MemoryStoreTest {
 protected:
  std::string Stored(std::string_view key) const { return store_->GetString(key); }
};

// The type byte 03 and fifty zero lengths make 51 bytes, which is 17 groups of three and so 68
// base64 characters without padding: "Aw" and 66 times "A".
const std::string kFiftyEmptyText = "Aw" + std::string(66, 'A') + "|";

struct StringArrayCase {
  Strings values;
  std::string text;
};

TEST_F(PrefsArrayCodecTest, StringArraysAreStoredAsHeaderBarAndJoinedElements) {
  // The header is the type byte 03 and one length byte per element, so "AwIA" is 03 02 00 for
  // lengths 2 and 0. Elements follow the bar with no separator between them. Base64 has no bar of
  // its own, so the first one ends the header, and "a|b" with "|" is cut correctly by its lengths
  // 3 and 1.
  const std::vector<StringArrayCase> cases = {
      {{"C3", ""}, "AwIA|C3"},
      {Strings(50, ""), kFiftyEmptyText},
      {{}, "Aw==|"},
      {{"a|b", "|"}, "AwMB|a|b|"},
      // Lengths are UTF-16 units: "é" is one unit (two UTF-8 bytes), "🚗" two units (four bytes).
      {{"é"}, "AwE=|é"},
      {{"🚗"}, "AwI=|🚗"},
      {{"C3", "Grüße🚗", "x"}, "AwIHAQ==|C3Grüße🚗x"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(PrefsArrayCodec::SetStringArray("K", c.values));
    EXPECT_EQ(Stored("K"), c.text);
    EXPECT_EQ(PrefsArrayCodec::GetStringArray("K"), c.values) << c.text;
  }
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefsArrayCodecTest, IntArraysAreBase64OfTypeByteAndLittleEndianElements) {
  // Each value takes four bytes after the type byte 01, so {0, 3} is nine bytes and twelve
  // characters. 0x01020304 is stored as 04 03 02 01, which proves the byte order; 0 and -1 look
  // the same either way round.
  const std::vector<std::pair<Ints, std::string>> cases = {
      {{0, 3}, "AQAAAAADAAAA"},
      {{-1}, "Af////8="},
      {{}, "AQ=="},
      {{0x01020304}, "AQQDAgE="},
      {{std::numeric_limits<int>::min()}, "AQAAAIA="},
  };
  for (const auto& [values, text] : cases) {
    ASSERT_TRUE(PrefsArrayCodec::SetIntArray("K", values));
    EXPECT_EQ(Stored("K"), text);
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), values) << text;
  }
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(PrefsArrayCodecTest, ThreeArgumentReadsGiveTheDefaultOnlyForAnAbsentKeyAndNeverWrite) {
  EXPECT_EQ(PrefsArrayCodec::GetStringArray("KelvoraVLocks", "", 50), Strings(50, ""));
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("VideoUnlockers", 7, 3), (Ints{7, 7, 7}));
  // A negative count gives an empty array, not an error.
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("VideoUnlockers", 7, -2), Ints{});
  EXPECT_FALSE(store_->HasKey("KelvoraVLocks"));
  EXPECT_FALSE(store_->HasKey("VideoUnlockers"));
  // Without a default, an absent key reads as an empty array. It is no corruption, and the line
  // count at the end confirms that nothing was logged for it.
  EXPECT_EQ(PrefsArrayCodec::GetStringArray("KelvoraVLocks"), Strings{});
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("VideoUnlockers"), Ints{});

  // Once the key exists, even a damaged entry is read as it is, not replaced by the default.
  store_->SetString("KelvoraVLocks", "AwIA|C3");
  store_->SetString("VideoUnlockers", "garbage");
  EXPECT_EQ(PrefsArrayCodec::GetStringArray("KelvoraVLocks", "x", 50), (Strings{"C3", ""}));
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("VideoUnlockers", 7, 3), Ints{});
  EXPECT_TRUE(log_.Contains(kel::LogLevel::Error, "Corrupt preference file for VideoUnlockers"));
  // This counts every read since the test began, so only the unreadable integer entry logged
  // anything.
  EXPECT_EQ(log_.lines.size(), 1u);
}

struct RefusedCase {
  const char* name;
  Strings values;
};

// A length has one byte in the header, so 255 is the largest it can hold; 256 cut to a byte would
// read back as 0.
TEST_F(PrefsArrayCodecTest, AnElementLongerThan255UnitsIsRefusedAndThePreviousEntryKept) {
  const std::string kRefusal = "Strings cannot be longer than 255 characters when setting K";
  std::string eAcute;
  for (int i = 0; i < 128; ++i) eAcute += "é";
  std::string cars;
  for (int i = 0; i < 128; ++i) cars += "🚗";

  // 128 × "é" is 256 bytes but 128 units; 128 × "🚗" is 256 units.
  const std::vector<Strings> accepted = {{std::string(255, 'a')}, {"C3", eAcute}};
  for (const auto& values : accepted) {
    EXPECT_TRUE(PrefsArrayCodec::SetStringArray("K", values));
    EXPECT_EQ(PrefsArrayCodec::GetStringArray("K"), values);
  }
  // This is the last accepted array. The refused ones below must leave it as it is, including the
  // one whose first two elements are fine, so every element has to pass before anything is
  // written.
  const std::string before = Stored("K");
  const std::vector<RefusedCase> refused = {
      {"256 ASCII", {std::string(256, 'a')}},
      {"256 units of pairs", {"C1", cars}},
      {"last of many", {"C1", "C2", std::string(300, 'b')}},
  };
  for (const auto& c : refused) {
    log_.Clear();
    EXPECT_FALSE(PrefsArrayCodec::SetStringArray("K", c.values)) << c.name;
    EXPECT_EQ(Stored("K"), before) << c.name;
    EXPECT_EQ(log_.Count(kRefusal), 1) << c.name;
  }
}

TEST_F(PrefsArrayCodecTest, ANullEntryIsRefusedAndThePreviousEntryKept) {
  ASSERT_TRUE(PrefsArrayCodec::SetStringArray("K", Strings{"C3"}));
  // A std::string cannot be null, so the check is reached through an array of C strings. The null
  // comes second to show that a valid first element does not get stored alone.
  std::vector<const char*> withNull = {"C4", nullptr};
  EXPECT_FALSE(PrefsArrayCodec::SetStringArray("K", withNull));
  EXPECT_EQ(Stored("K"), "AwI=|C3");
  EXPECT_TRUE(log_.Contains(kel::LogLevel::Error,
                            "Can't save null entries in the string array when setting K"));

  // An empty C string is not a null one: it is stored as an element of length 0.
  std::vector<const char*> plain = {"C4", ""};
  EXPECT_TRUE(PrefsArrayCodec::SetStringArray("K", plain));
  EXPECT_EQ(Stored("K"), "AwIA|C4");
}

// Text that is not UTF-8 cannot be counted in UTF-16 units; stored, it would read back as
// another array or as corrupt. Such an array is refused whole.
TEST_F(PrefsArrayCodecTest, AnElementThatIsNotUtf8IsRefusedAndThePreviousEntryKept) {
  ASSERT_TRUE(PrefsArrayCodec::SetStringArray("K", Strings{"C3"}));
  // The first case splits the four bytes of one character over two elements. Joined after the bar
  // they would be valid text again, so each element has to be checked by itself. The surrogate
  // case spells U+D800, and the overlong one spells "/" in two bytes; UTF-8 allows neither.
  const std::vector<RefusedCase> refused = {
      {"halves of one character", {"\xF0\x9F", "\x98\x97"}},
      {"lone continuation byte", {"C1", "\x80"}},
      {"overlong slash", {"\xC0\xAF"}},
      {"surrogate half", {"\xED\xA0\x80"}},
      {"truncated at the end", {"ok", "\xE2\x82"}},
  };
  for (const auto& c : refused) {
    log_.Clear();
    EXPECT_FALSE(PrefsArrayCodec::SetStringArray("K", c.values)) << c.name;
    EXPECT_EQ(Stored("K"), "AwI=|C3") << c.name;
    EXPECT_EQ(log_.Count("PREFS: Strings must be valid UTF-8 text when setting K"), 1) << c.name;
  }
}

// The text is planted as it stands, so a case can hold entries that the setters would refuse to
// produce.
struct StoredTextCase {
  const char* name;
  std::string text;
  Strings expected;
  std::string logLine;  // "" when the read is quiet
};

TEST_F(PrefsArrayCodecTest, IllFormedStringArraysReadAsEmptyWithTheirMessage) {
  const std::string corrupt = "Corrupt preference file for K";
  // The part before the bar must be whole base64 groups of four, so a bar at 3 or 0 is corrupt.
  // "AwEC" is 03 01 02 and announces three units where "Cx" has two. The type is looked at only
  // once the header decodes: "AQIA|C3" is named as the wrong type, while a real integer array has
  // no bar and is reported as corrupt.
  const std::vector<StoredTextCase> cases = {
      {"no bar", "AwIA", {}, corrupt},
      {"empty text", "", {}, corrupt},
      {"bar at 3", "AwI|C3", {}, corrupt},
      {"bar at 0", "|C3", {}, corrupt},
      {"bar at 4 is fine", "AwI=|C3", {"C3"}, ""},
      {"fewer chars than announced", "AwIA|C", {}, corrupt},
      {"second element short", "AwEC|Cx", {}, corrupt},
      {"extra chars ignored", "AwIA|C3tail", {"C3", ""}, ""},
      {"invalid base64", "A*IA|C3", {}, corrupt},
      {"base64 not in fours", "AwIAA|C3", {}, corrupt},
      {"padding in the middle", "Aw==AwIA|C3", {}, corrupt},
      {"not a string array", "AQIA|C3", {}, "K is not a string array"},
      {"int array text", "AQAAAAADAAAA", {}, corrupt},
      // A length ending inside a two-unit character cannot be cut from UTF-8 text.
      {"length splits a pair", "AwE=|🚗", {}, corrupt},
      {"non-ASCII fits", "AwEB|éx", {"é", "x"}, ""},
  };
  for (const auto& c : cases) {
    log_.Clear();
    store_->SetString("K", c.text);
    EXPECT_EQ(PrefsArrayCodec::GetStringArray("K"), c.expected) << c.name;
    if (c.logLine.empty()) {
      EXPECT_TRUE(log_.lines.empty()) << c.name;
    } else {
      // The next lines read the first log entry, so an empty log has to stop the test here.
      ASSERT_EQ(log_.lines.size(), 1u) << c.name;
      EXPECT_EQ(log_.lines[0].text, c.logLine) << c.name;
      EXPECT_EQ(log_.lines[0].level, kel::LogLevel::Error) << c.name;
    }
  }
}

TEST_F(PrefsArrayCodecTest, IllFormedIntArraysReadAsEmptyWithTheirMessage) {
  const std::string corrupt = "Corrupt preference file for K";
  const std::string wrongType = "K is not a Int32 array";
  // The bytes after the type byte must be a multiple of four before the type is compared. "AAAA"
  // leaves two and is corrupt, though its type 0 is wrong as well; "AAAAAAA=" leaves four, passes
  // that check and fails on the type.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", corrupt},                // decodes to no bytes at all
      {"AQAAAA==", corrupt},        // 01 + three bytes
      {"AAAA", corrupt},            // wrong type and wrong length: the length is reported
      {"AAAAAAA=", wrongType},      // a one-float array, type 0
      {"BAAAgD8AAAAA", wrongType},  // a one-element Vector2 array, type 4
      {"AgMAAAAF", corrupt},        // a bool array: five bytes after its type byte
      {"AQAAAAADAAA", corrupt},     // not whole groups of four
      {"AQAAAAAD AAAA", corrupt},   // space inside
      {"AwIA|C3", corrupt},         // a string array
  };
  for (const auto& [text, line] : cases) {
    log_.Clear();
    store_->SetString("K", text);
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), Ints{}) << text;
    ASSERT_EQ(log_.lines.size(), 1u) << text;
    EXPECT_EQ(log_.lines[0].text, line) << text;
  }
  // An integer entry under the key (not a string at all) is no array either.
  log_.Clear();
  store_->SetInt("K", 5);
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), Ints{});
  EXPECT_TRUE(log_.Contains(corrupt));
}

TEST_F(PrefsArrayCodecTest, AFloatArrayReadAsIntegersReportsTheTypeName) {
  std::vector<float> floats = {1.f, 2.5f};
  // Two floats take eight bytes, just as two integers would, so the length cannot tell them apart
  // and only the type byte does.
  ASSERT_TRUE(PrefsArrayCodec::SetFloatArray("Speeds", floats));
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("Speeds"), Ints{});
  EXPECT_TRUE(log_.Contains(kel::LogLevel::Error, "Speeds is not a Int32 array"));
}

TEST_F(PrefsArrayCodecTest, FloatLikeArraysHaveTheirTypeByteAndRoundTrip) {
  const std::vector<float> floats = {1.f};
  const std::vector<kel::Vector2> v2 = {{1.f, 0.f}};
  const std::vector<kel::Vector3> v3 = {{1.f, -2.f, 0.25f}, {0.f, 0.f, 0.f}};
  const std::vector<kel::Quaternion> q = {{0.f, 0.7071f, 0.f, 0.7071f}};
  const std::vector<kel::Color> c = {{1.f, 0.5f, 0.f, 1.f}, {0.f, 0.f, 0.f, 0.f}};
  ASSERT_TRUE(PrefsArrayCodec::SetFloatArray("F", floats));
  ASSERT_TRUE(PrefsArrayCodec::SetVector2Array("V2", v2));
  ASSERT_TRUE(PrefsArrayCodec::SetVector3Array("V3", v3));
  ASSERT_TRUE(PrefsArrayCodec::SetQuaternionArray("Q", q));
  ASSERT_TRUE(PrefsArrayCodec::SetColorArray("C", c));

  // 1.0f is 00 00 80 3F little-endian.
  EXPECT_EQ(Stored("F"), "AAAAgD8=");
  // Type byte 04, then 1.0f and 0.0f, make nine bytes and so twelve characters without padding.
  EXPECT_EQ(Stored("V2"), "BAAAgD8AAAAA");
  EXPECT_EQ(PrefsArrayCodec::GetFloatArray("F"), floats);
  EXPECT_EQ(PrefsArrayCodec::GetVector2Array("V2"), v2);
  EXPECT_EQ(PrefsArrayCodec::GetVector3Array("V3"), v3);
  EXPECT_EQ(PrefsArrayCodec::GetQuaternionArray("Q"), q);
  EXPECT_EQ(PrefsArrayCodec::GetColorArray("C"), c);
  EXPECT_TRUE(log_.lines.empty());

  // A Vector3 array's 24 bytes are no whole number of 16-byte colours; the type is right for
  // neither, and the length is reported first.
  EXPECT_EQ(PrefsArrayCodec::GetColorArray("V3"), std::vector<kel::Color>{});
  EXPECT_TRUE(log_.Contains("Corrupt preference file for V3"));
  // A quaternion is four floats, the same 16 bytes as a colour, so here the length passes and the
  // type is what gets reported.
  EXPECT_EQ(PrefsArrayCodec::GetColorArray("Q"), std::vector<kel::Color>{});
  EXPECT_TRUE(log_.Contains("Q is not a Color array"));
  // For an absent key the default is repeated as often as the count asks.
  EXPECT_EQ(PrefsArrayCodec::GetVector2Array("Absent", {3.f, 4.f}, 2),
            (std::vector<kel::Vector2>{{3.f, 4.f}, {3.f, 4.f}}));
}

TEST_F(PrefsArrayCodecTest, BoolArraysPackEightToAByteAfterTheirCount) {
  // 02, count 03 00 00 00, bits 101 = 05.
  ASSERT_TRUE(PrefsArrayCodec::SetBoolArray("B", {true, false, true}));
  EXPECT_EQ(Stored("B"), "AgMAAAAF");
  EXPECT_EQ(PrefsArrayCodec::GetBoolArray("B"), (std::vector<bool>{true, false, true}));
  // Nine flags need a second byte of bits, and the only true one lies in it, so a codec that
  // dropped that byte would fail.
  std::vector<bool> nine(9, false);
  nine[8] = true;
  ASSERT_TRUE(PrefsArrayCodec::SetBoolArray("B9", nine));
  EXPECT_EQ(PrefsArrayCodec::GetBoolArray("B9"), nine);
  ASSERT_TRUE(PrefsArrayCodec::SetBoolArray("B0", {}));
  // The empty array was stored, so its key exists and the default of two true values must not be
  // used.
  EXPECT_EQ(PrefsArrayCodec::GetBoolArray("B0", true, 2), std::vector<bool>{});
  EXPECT_TRUE(log_.lines.empty());

  // Nine flags would need two bytes of bits, so a count of 9 with one byte is corrupt. The last
  // entry has the same count and bits as the good array above and differs only in its type byte.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"AgMAAA==", "Corrupt preference file for K"},  // no room for the count
      {"AgkAAAAF", "Corrupt preference file for K"},  // count 9 but one byte of bits
      {"AQMAAAAF", "K is not a Bool array"},
  };
  for (const auto& [text, line] : bad) {
    log_.Clear();
    store_->SetString("K", text);
    EXPECT_EQ(PrefsArrayCodec::GetBoolArray("K"), std::vector<bool>{}) << text;
    EXPECT_TRUE(log_.Contains(line)) << text;
  }
}

TEST_F(PrefsArrayCodecTest, BoolsAndLongsUseIntegerEntries) {
  ASSERT_TRUE(PrefsArrayCodec::SetBool("Flag", true));
  EXPECT_EQ(store_->GetInt("Flag"), 1);
  EXPECT_TRUE(PrefsArrayCodec::GetBool("Flag"));
  ASSERT_TRUE(PrefsArrayCodec::SetBool("Flag", false));
  // The default of 9 tells a stored 0 from a missing key.
  EXPECT_EQ(store_->GetInt("Flag", 9), 0);
  EXPECT_FALSE(PrefsArrayCodec::GetBool("Flag", true));
  EXPECT_TRUE(PrefsArrayCodec::GetBool("Absent", true));

  // The value is split into two 32-bit halves, each kept as a signed integer entry under its own
  // suffixed key.
  struct LongCase {
    std::int64_t value;
    int low, high;
  };
  // 0x80000000 has the low half 80000000, which is the smallest int when read as signed. Joining
  // must take that half as unsigned, or its sign would spread into the high half and give
  // -2147483648.
  const std::vector<LongCase> cases = {
      {0, 0, 0},
      {-1, -1, -1},
      {0x100000000LL, 0, 1},
      {0x7FFFFFFFLL, 0x7FFFFFFF, 0},
      {0x80000000LL, std::numeric_limits<int>::min(), 0},
      {std::numeric_limits<std::int64_t>::min(), 0, std::numeric_limits<int>::min()},
      {std::numeric_limits<std::int64_t>::max(), -1, 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(PrefsArrayCodec::SetLong("Big", c.value));
    // None of the expected halves is 42, so a half that was never written cannot pass.
    EXPECT_EQ(store_->GetInt("Big_lowBits", 42), c.low) << c.value;
    EXPECT_EQ(store_->GetInt("Big_highBits", 42), c.high) << c.value;
    EXPECT_EQ(PrefsArrayCodec::GetLong("Big"), c.value);
  }
  EXPECT_EQ(PrefsArrayCodec::GetLong("AbsentLong", -5), -5);
}

TEST_F(PrefsArrayCodecTest, ShowArrayTypeNamesTheStoredType) {
  PrefsArrayCodec::SetIntArray("I", Ints{1});
  PrefsArrayCodec::SetStringArray("S", Strings{"C3"});
  PrefsArrayCodec::SetColorArray("C", std::vector<kel::Color>{{}});
  store_->SetString("Bad", "C3");
  EXPECT_EQ(PrefsArrayCodec::ShowArrayType("I"), ArrayType::Int32);
  EXPECT_EQ(PrefsArrayCodec::ShowArrayType("S"), ArrayType::String);
  EXPECT_EQ(PrefsArrayCodec::ShowArrayType("C"), ArrayType::Color);
  EXPECT_EQ(PrefsArrayCodec::ShowArrayType("Bad"), std::nullopt);
  EXPECT_EQ(PrefsArrayCodec::ShowArrayType("Absent"), std::nullopt);
  EXPECT_TRUE(log_.Contains("I is a Int32 array"));
  EXPECT_TRUE(log_.Contains("S is a String array"));
  EXPECT_TRUE(log_.Contains("C is a Color array"));
  EXPECT_TRUE(log_.Contains(kel::LogLevel::Error, "Corrupt preference file for Bad"));
  // Five keys were asked about but four lines logged: an absent key gives no type and stays quiet,
  // while an unreadable one gives no type and an error.
  EXPECT_EQ(log_.lines.size(), 4u);
}

}  // namespace
}  // namespace kelvora
