// GameData's record-file bytes and JSON text.
#include "game/record/game_data.h"

#include <gtest/gtest.h>

#include "engine/serial/nrbf.h"

namespace kelvora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each value is cut to one byte, so callers spell 32-bit numbers out as four values, low byte
// first.
void Append(Bytes& out, std::initializer_list<int> values) {
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
}
// Writes a length prefix and then the raw bytes. The length goes out seven bits at a time, low
// group first, with the high bit set while more groups follow: 200 becomes 0xC8, 0x01. The loop
// tests at its end, so an empty text still gets its single zero length byte.
void AppendText(Bytes& out, std::string_view text) {
  std::size_t n = text.size();
  do {
    out.push_back(static_cast<std::uint8_t>((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
    n >>= 7;
  } while (n);
  out.insert(out.end(), text.begin(), text.end());
}

// The expected bytes are put together by hand rather than with the nrbf writer, so a mistake in
// the writer cannot cancel itself out here.
TEST(GameDataFile, LayoutMatchesTheBinaryFormatter) {
  GameData data;
  data.isRated = true;
  data.miniMoregames.Add("com.x");
  data.miniMoregamesVersion = 7;

  Bytes e;
  // The header names object 1 as the root. The class record below must carry that same id.
  Append(e, {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
  // Declares library id 2, which the class record refers to after its member types.
  Append(e, {12, 2, 0, 0, 0});
  AppendText(e, kGameDataLibrary);
  Append(e, {5, 1, 0, 0, 0});
  AppendText(e, "GameData");
  Append(e, {3, 0, 0, 0});
  AppendText(e, "isRated");
  AppendText(e, "miniMoregames");
  AppendText(e, "miniMoregamesVersion");
  Append(e, {0, 3, 0});            // primitive, system class, primitive
  Append(e, {1});                  // Boolean
  AppendText(e, kStringListClass);
  Append(e, {8});                  // Int32
  Append(e, {2, 0, 0, 0});         // library
  Append(e, {1});                  // isRated
  // The list is written as a forward reference. Its own record with id 3 follows once the members
  // of the root are complete.
  Append(e, {9, 3, 0, 0, 0});      // miniMoregames -> object 3
  Append(e, {7, 0, 0, 0});         // miniMoregamesVersion
  Append(e, {4, 3, 0, 0, 0});
  AppendText(e, kStringListClass);
  Append(e, {3, 0, 0, 0});
  AppendText(e, "_items");
  AppendText(e, "_size");
  AppendText(e, "_version");
  // One type byte for each of the three members (string array, primitive, primitive), then the
  // Int32 code for each of the two primitives.
  Append(e, {6, 0, 0, 8, 8});
  Append(e, {9, 4, 0, 0, 0});      // _items -> object 4
  Append(e, {1, 0, 0, 0});         // _size
  Append(e, {1, 0, 0, 0});         // _version: one Add
  Append(e, {17, 4, 0, 0, 0, 4, 0, 0, 0});  // capacity 4
  Append(e, {6, 5, 0, 0, 0});
  AppendText(e, "com.x");
  // The run of nulls fills the array up to its declared length: capacity 4 less one stored string
  // leaves 3.
  Append(e, {13, 3});              // three unused slots
  Append(e, {11});
  EXPECT_EQ(SerializeGameData(data), e);
}

// Capacity starts at 0, becomes 4 on the first Add and doubles when full. Version goes up by one
// for each Add and for Clear, and Clear keeps the capacity: five adds give capacity 8 and version
// 5, and the Clear after them gives 8 and 6. Both numbers end up in the file, so they must match
// exactly.
TEST(GameDataFile, ListBookkeepingFollowsThePlatformList) {
  struct Case { int adds; bool clear; std::int32_t capacity, version; };
  const Case cases[] = {{0, false, 0, 0}, {1, false, 4, 1}, {4, false, 4, 4}, {5, false, 8, 5},
                        {9, false, 16, 9}, {5, true, 8, 6}};
  for (const auto& c : cases) {
    StringList list;
    for (int i = 0; i < c.adds; ++i) list.Add("p" + std::to_string(i));
    if (c.clear) list.Clear();
    EXPECT_EQ(list.Capacity(), c.capacity) << c.adds;
    EXPECT_EQ(list.Version(), c.version) << c.adds;
  }
}

TEST(GameDataFile, ReadsBackFieldForField) {
  GameData data;
  data.isRated = true;
  // Five items push the capacity past 4, and the accented name has more bytes than characters, so
  // its length prefix must count bytes.
  for (const char* p : {"com.a", "com.b", "com.é", "com.d", "com.e"}) data.miniMoregames.Add(p);
  data.miniMoregamesVersion = -3;
  auto back = DeserializeGameData(SerializeGameData(data));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->isRated);
  EXPECT_EQ(back->miniMoregames.Items(), data.miniMoregames.Items());
  // Capacity comes back as 8 although only five slots are used, so writing the record again gives
  // the same array length.
  EXPECT_EQ(back->miniMoregames.Capacity(), 8);
  EXPECT_EQ(back->miniMoregames.Version(), 5);
  EXPECT_EQ(back->miniMoregamesVersion, -3);

  auto empty = DeserializeGameData(SerializeGameData(GameData{}));
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->isRated);
  EXPECT_TRUE(empty->miniMoregames.Empty());
  EXPECT_EQ(empty->miniMoregamesVersion, 0);
}

// Each refused input is a valid record with one byte changed, or no bytes at all, so the refusal
// comes from that one change.
TEST(GameDataFile, RefusesOtherRecords) {
  GameData data;
  data.miniMoregames.Add("com.a");
  Bytes renamed = SerializeGameData(data);
  const std::string from = "GameData";
  auto it = std::search(renamed.begin(), renamed.end(), from.begin(), from.end());
  ASSERT_NE(it, renamed.end());
  *it = 'X';  // a class of another name
  Bytes sizePastItems = SerializeGameData(data);
  // _size is the 4 bytes after the _items reference "9 4 0 0 0"
  const Bytes ref = {9, 4, 0, 0, 0};
  auto at = std::search(sizePastItems.begin(), sizePastItems.end(), ref.begin(), ref.end());
  ASSERT_NE(at, sizePastItems.end());
  // The reference takes up at[0] to at[4], so at[5] is the low byte of _size. It goes from 1 to 9
  // while the array record still declares four slots.
  at[5] = 9;  // nine items in an array of four
  EXPECT_FALSE(DeserializeGameData(renamed));
  EXPECT_FALSE(DeserializeGameData(sizePastItems));
  EXPECT_FALSE(DeserializeGameData(Bytes{}));
}

// The same shape as another writer may put it: members in another order, a null list, or
// a list whose strings are shared by reference and whose items include a null.
TEST(GameDataFile, ReadsOtherWellFormedLayouts) {
  using kel::nrbf::BinaryType;
  using kel::nrbf::MemberInfo;
  using kel::nrbf::PrimitiveType;
  // Both layouts below use this member order, so their values must be written as version, list,
  // then isRated.
  const MemberInfo reordered[] = {
      {.name = "miniMoregamesVersion", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32},
      {.name = "miniMoregames", .type = BinaryType::SystemClass, .className = std::string(kStringListClass)},
      {.name = "isRated", .type = BinaryType::Primitive, .primitive = PrimitiveType::Boolean},
  };
  kel::nrbf::Writer nullList;
  nullList.Header(1);
  // The library name differs from kGameDataLibrary: the reader goes by the class and member names,
  // not by the library.
  nullList.Library(2, "Other, Version=2.0.0.0");
  nullList.Class(1, "GameData", reordered, 2);
  nullList.Int32(4);
  // A null in place of the list reads back as an empty list and does not make the record fail.
  nullList.ObjectNull();
  nullList.Boolean(true);
  nullList.MessageEnd();
  auto a = DeserializeGameData(nullList.Bytes());
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isRated);
  EXPECT_EQ(a->miniMoregamesVersion, 4);
  EXPECT_TRUE(a->miniMoregames.Empty());

  const MemberInfo listMembers[] = {
      {.name = "_items", .type = BinaryType::StringArray},
      {.name = "_size", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32},
      {.name = "_version", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32},
  };
  kel::nrbf::Writer shared;
  shared.Header(1);
  shared.Library(2, "Other");
  shared.Class(1, "GameData", reordered, 2);
  shared.Int32(0);
  shared.MemberReference(3);
  shared.Boolean(false);
  shared.Class(3, kStringListClass, listMembers, 0);
  shared.MemberReference(4);
  // A size of 3 takes in both uses of "com.a" and the first of the two nulls. The second null is
  // only spare capacity.
  shared.Int32(3);
  shared.Int32(9);
  shared.StringArray(4, 4);
  shared.String(5, "com.a");
  shared.MemberReference(5);
  shared.Nulls(2);
  shared.MessageEnd();
  auto b = DeserializeGameData(shared.Bytes());
  ASSERT_TRUE(b);
  // The null inside the counted range becomes an empty string, so the positions of the items are
  // kept.
  EXPECT_EQ(b->miniMoregames.Items(), (std::vector<std::string>{"com.a", "com.a", ""}));
  // The version is taken from the file as written, not worked out from the number of items read.
  EXPECT_EQ(b->miniMoregames.Version(), 9);
  EXPECT_EQ(b->miniMoregames.Capacity(), 4);
}

TEST(GameDataJson, WritesAndReadsTheMembersByName) {
  GameData data;
  data.isRated = true;
  data.miniMoregames.Add("com.a");
  data.miniMoregamesVersion = 12;
  EXPECT_EQ(GameDataToJson(data), R"({"isRated":true,"miniMoregames":["com.a"],"miniMoregamesVersion":12})");

  // Reading is lenient member by member: a value of the wrong type or a missing member keeps its
  // default, and an unknown name is skipped. Only text that is not a JSON object gives no record.
  auto partial = GameDataFromJson(R"({"miniMoregamesVersion":4,"other":1,"isRated":"yes"})");
  ASSERT_TRUE(partial);
  EXPECT_FALSE(partial->isRated);
  EXPECT_TRUE(partial->miniMoregames.Empty());
  EXPECT_EQ(partial->miniMoregamesVersion, 4);
  EXPECT_FALSE(GameDataFromJson("not json"));
  EXPECT_FALSE(GameDataFromJson("[1,2]"));
  // A cloud copy nested past the bound is no copy.
  EXPECT_FALSE(GameDataFromJson(R"({"miniMoregames": )" + std::string(100000, '[') + std::string(100000, ']') + "}"));
}

// One question mark stands for one character, not one byte: the 8 input bytes hold 4 characters
// and give 4 letters.
TEST(GameDataJson, AsciiReplacesEachForeignCharacter) {
  const Bytes bytes = EncodeAscii("a\xC3\xA9z\xF0\x9F\x9A\x97");  // a é z 🚗
  EXPECT_EQ(DecodeAscii(bytes), "a?z?");
}

}  // namespace
}  // namespace kelvora
