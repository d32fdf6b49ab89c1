// The MS-NRBF writer and reader: exact record bytes, well-formed streams of other shapes, and
// refusal of every malformed stream.
#include "engine/serial/nrbf.h"

#include <gtest/gtest.h>

#include <random>

namespace kel::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that record bytes can be listed in braces without casts; each is cut to its low
// eight bits.
void Append(Bytes& out, std::initializer_list<int> values) {
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
}
// The length goes out as one byte, which is right only below 128; longer texts need a second
// length byte.
void AppendText(Bytes& out, std::string_view text) {  // texts shorter than 128 bytes
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

const MemberInfo kOneString[] = {{.name = "s", .type = BinaryType::String}};

// A class "C" (library 2) with one string member referring to object 3, a string.
Bytes SmallStream() {
  // The calls fix the byte order: the header names object 1 as root, the library comes before the
  // class that uses it, and string 3 follows the reference to it, so a reader must accept forward
  // references. The stream is 58 bytes long, and the tests that damage it count on this layout.
  Writer w;
  w.Header(1);
  w.Library(2, "Lib");
  w.Class(1, "C", kOneString, 2);
  w.MemberReference(3);
  w.String(3, "hi");
  w.MessageEnd();
  return w.Bytes();
}

TEST(NrbfWriter, WritesTheRecordsByteForByte) {
  Bytes expected;
  // Record kind 0, then four little-endian 32-bit numbers: root id 1, header id -1, major version
  // 1 and minor version 0.
  Append(expected, {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});  // header
  Append(expected, {12, 2, 0, 0, 0});
  AppendText(expected, "Lib");
  Append(expected, {5, 1, 0, 0, 0});
  AppendText(expected, "C");
  // The member count, 1, as four bytes; the names follow it, then the kinds, then the library id.
  Append(expected, {1, 0, 0, 0});
  AppendText(expected, "s");
  Append(expected, {1, 2, 0, 0, 0});   // member kind String, library id
  Append(expected, {9, 3, 0, 0, 0});   // member reference
  Append(expected, {6, 3, 0, 0, 0});
  AppendText(expected, "hi");
  Append(expected, {11});
  EXPECT_EQ(SmallStream(), expected);
}

TEST(NrbfWriter, NullRunsTakeTheShortestForm) {
  struct Case { int count; Bytes bytes; };
  // One null is kind 10 alone, 2 to 255 are kind 13 with a one-byte count, and from 256 on kind 14
  // has a four-byte count (0, 1, 0, 0 is 256). A run of zero writes nothing.
  const Case cases[] = {
      {1, {10}}, {2, {13, 2}}, {255, {13, 255}}, {256, {14, 0, 1, 0, 0}}, {0, {}},
  };
  for (const auto& c : cases) {
    Writer w;
    w.Nulls(c.count);
    EXPECT_EQ(w.Bytes(), c.bytes) << c.count;
  }
}

TEST(NrbfWriter, LongStringsCarryASevenBitLength) {
  Writer w;
  w.String(5, std::string(200, 'x'));
  // One byte of kind, four of id, two of length and the 200 characters.
  ASSERT_EQ(w.Bytes().size(), 1u + 4u + 2u + 200u);
  EXPECT_EQ(w.Bytes()[5], 0xC8);  // 200 = 0b1'1001000: low seven bits with the high bit set
  // What is left after the low seven bits: 200 >> 7 = 1, without the high bit, so the length ends
  // here.
  EXPECT_EQ(w.Bytes()[6], 0x01);
  Writer full;
  const MemberInfo member[] = {{.name = "s", .type = BinaryType::String}};
  full.Header(1);
  full.Class(1, "C", member, 0);
  // The string record stands directly in the member's place, with no reference before it.
  full.String(2, std::string(200, 'x'));
  full.MessageEnd();
  auto doc = Read(full.Bytes());
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc->FindString(2), std::string(200, 'x'));
}

TEST(NrbfReader, ReadsClassesStringsAndArrays) {
  auto doc = Read(SmallStream());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->rootId, 1);
  const ClassObject* root = doc->FindClass(1);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name, "C");
  EXPECT_EQ(doc->libraries.at(root->libraryId), "Lib");
  // The member keeps the reference as it was read; the text has to be looked up by its id.
  EXPECT_EQ(*root->Find("s"), Value(Reference{3}));
  EXPECT_EQ(*doc->FindString(3), "hi");
}

TEST(NrbfReader, TakesRepeatedClassesNullRunsAndSharedStrings) {
  // Root with two members of class "P"; the second reuses the first's metadata (ClassWithId),
  // and an array shares a string by reference and pads with a null run.
  const MemberInfo rootMembers[] = {{.name = "a", .type = BinaryType::Object},
                                    {.name = "b", .type = BinaryType::Object},
                                    {.name = "arr", .type = BinaryType::StringArray}};
  const MemberInfo pMembers[] = {{.name = "n", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32}};
  Writer w;
  w.Header(1);
  w.Class(1, "Root", rootMembers, 0);
  w.MemberReference(2);
  w.MemberReference(3);
  w.MemberReference(4);
  w.Class(2, "P", pMembers, 0);
  w.Int32(-5);
  // Copied out so that a record built by hand can go between the output of two writers.
  Bytes bytes = w.Bytes();
  Append(bytes, {1, 3, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0});  // ClassWithId 3 shaped like 2, n = 7
  Writer tail;
  tail.StringArray(4, 5);
  // The five slots are filled by one string in place, one reference to it and a run of three
  // nulls: 1 + 1 + 3.
  tail.String(5, "x");
  tail.MemberReference(5);
  tail.Nulls(3);
  tail.MessageEnd();
  // The two iterators come from separate Bytes() calls, so this relies on Bytes() returning a
  // reference to one vector.
  bytes.insert(bytes.end(), tail.Bytes().begin(), tail.Bytes().end());
  auto doc = Read(bytes);
  ASSERT_TRUE(doc);
  // A 32-bit member comes back widened to 64 bits, so the expected Value must hold an int64.
  EXPECT_EQ(*doc->FindClass(2)->Find("n"), Value(std::int64_t{-5}));
  EXPECT_EQ(*doc->FindClass(3)->Find("n"), Value(std::int64_t{7}));
  const auto* arr = doc->FindStringArray(4);
  ASSERT_TRUE(arr);
  ASSERT_EQ(arr->size(), 5u);
  EXPECT_EQ((*arr)[1], Value(Reference{5}));
  EXPECT_EQ((*arr)[4], Value());
}

TEST(NrbfReader, RefusesEveryTruncation) {
  const Bytes full = SmallStream();
  // Covers every proper prefix, from the empty stream to the one that lacks just the end record.
  for (std::size_t n = 0; n < full.size(); ++n) {
    Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
    EXPECT_FALSE(Read(cut)) << n;
  }
}

TEST(NrbfReader, RefusesMalformedStreams) {
  // Returns a fresh copy of the small stream with one byte replaced. Offset 0 is the header's
  // kind, 1 the low byte of the root id, 9 the low byte of the major version, and size - 9 = 49
  // the kind of the string record; a change to SmallStream() moves the offsets taken from the end.
  auto patched = [](std::size_t at, std::uint8_t value) {
    Bytes b = SmallStream();
    b[at] = value;
    return b;
  };
  Bytes trailing = SmallStream();
  trailing.push_back(0);
  // The run claims far more nulls than the four slots, so its count must be checked against the
  // slots left before anything is filled.
  Writer hugeNulls;
  hugeNulls.Header(1);
  hugeNulls.StringArray(1, 4);
  hugeNulls.Nulls(0x7fffffff);
  hugeNulls.MessageEnd();
  // The array declares over two thousand million slots and has no elements behind them; it must be
  // refused, not allocated.
  Writer hugeArray;
  hugeArray.Header(1);
  hugeArray.StringArray(1, 0x7fffffff);
  hugeArray.MessageEnd();
  // The class record is well formed, with a null for its one member, so the refusal must come from
  // its place in a string array.
  Writer arrayOfClass;
  arrayOfClass.Header(1);
  arrayOfClass.StringArray(1, 1);
  arrayOfClass.Class(2, "C", kOneString, 0);
  arrayOfClass.ObjectNull();
  arrayOfClass.MessageEnd();
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"bytes after the end", trailing},
      {"not a header", patched(0, 5)},
      {"wrong version", patched(9, 2)},
      {"dangling reference", patched(SmallStream().size() - 10 - 1, 4)},  // member ref -> 4
      {"unknown record kind", patched(SmallStream().size() - 9, 99)},
      {"missing root", patched(1, 7)},
      {"null run past the end", hugeNulls.Bytes()},
      {"array too long", hugeArray.Bytes()},
      {"string array holding a class", arrayOfClass.Bytes()},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(Read(bytes, &error)) << name;
    // Every refusal must also give a reason.
    EXPECT_FALSE(error.empty()) << name;
  }
}

// A member's object preceded by a long run of library records (a record file of a few hundred
// kilobytes): read without recursing once per library, so the stack holds.
TEST(NrbfReader, ALongRunOfLibrariesBeforeAMemberIsReadWithoutRecursion) {
  const MemberInfo kOneObject[] = {{.name = "o", .type = BinaryType::Object}};
  // The short run checks that the shape itself is read; the long one checks the depth.
  for (int libraries : {3, 400000}) {
    Writer w;
    w.Header(1);
    w.Class(1, "C", kOneObject, 0);
    // Libraries take the ids 2 to libraries + 1, and the string the next one: for 3 libraries
    // these are 2, 3, 4 and then 5.
    for (int id = 2; id < libraries + 2; ++id) w.Library(id, "L");
    w.String(libraries + 2, "end");
    w.MessageEnd();
    auto doc = Read(w.Bytes());
    ASSERT_TRUE(doc) << libraries;
    EXPECT_EQ(doc->libraries.size(), static_cast<std::size_t>(libraries));
    EXPECT_EQ(*doc->FindString(libraries + 2), "end");
  }
}

TEST(NrbfReader, SurvivesRandomDamage) {
  const Bytes full = SmallStream();
  // A fixed seed makes the damage the same in every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  for (int i = 0; i < 2000; ++i) {
    Bytes b = full;
    // Hits may fall on the same byte or write the value already there, so a copy can still be
    // valid; that is why the result of Read is ignored.
    for (int k = 0; k < 3; ++k) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
    (void)Read(b);  // no crash, no sanitizer report
  }
  Bytes noise(512);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(rng());
  EXPECT_FALSE(Read(noise));
}

}  // namespace
}  // namespace kel::nrbf
