// MS-NRBF, the .NET binary object stream: a writer of its records and a reader that turns a
// well-formed stream into a small document of classes, strings and string arrays by object id.
// The reader checks every length and id against the bytes it has; anything malformed,
// truncated or of a record kind it does not take yields no document, never a crash.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kel::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
  ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

/// The primitive kinds with a fixed size on the wire (Char, Decimal and String are not taken).
enum class PrimitiveType : std::uint8_t {
  None = 0, Boolean = 1, Byte = 2, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9, SByte = 10,
  Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

/// A member's declared type: its kind plus the extra information the kind carries.
struct MemberInfo {
  std::string name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t libraryId = 0;                     // Class
};

struct Reference {
  std::int32_t id = 0;
  bool operator==(const Reference&) const = default;
};
/// A member or item value: null, a primitive (integers widened to 64 bits, floats to double),
/// or a reference to an object of the stream (a string written inline is referenced too).
using Value = std::variant<std::monostate, bool, std::int64_t, double, Reference>;

struct ClassObject {
  std::string name;
  std::int32_t libraryId = 0;  // 0 for a system class
  std::vector<MemberInfo> members;
  std::vector<Value> values;   // one per member, in member order
  /// The value of the member `name`, or null when the class has no such member.
  const Value* Find(std::string_view memberName) const;
};

struct Document {
  std::int32_t rootId = 0;
  std::map<std::int32_t, std::string> libraries;
  std::map<std::int32_t, ClassObject> classes;
  std::map<std::int32_t, std::string> strings;
  std::map<std::int32_t, std::vector<Value>> stringArrays;

  const ClassObject* FindClass(std::int32_t id) const;
  const std::string* FindString(std::int32_t id) const;
  const std::vector<Value>* FindStringArray(std::int32_t id) const;
};

/// Reads one stream: header, records up to the message end. No document when the bytes are not
/// exactly that; `error`, when given, receives the reason.
std::optional<Document> Read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

/// Appends records to a byte buffer in the order they are called; the caller decides ids.
class Writer {
 public:
  void Header(std::int32_t rootId, std::int32_t headerId = -1);
  void Library(std::int32_t id, std::string_view name);
  /// A class record with its members' types; `libraryId` 0 writes the system-class form.
  void Class(std::int32_t id, std::string_view name, std::span<const MemberInfo> members,
             std::int32_t libraryId);
  /// Inline primitive member values.
  void Boolean(bool value);
  void Int32(std::int32_t value);
  void MemberReference(std::int32_t id);
  void ObjectNull();
  /// `count` consecutive null items, in the shortest form: one null, a short run or a long run.
  void Nulls(std::int32_t count);
  void String(std::int32_t id, std::string_view value);
  void StringArray(std::int32_t id, std::int32_t length);
  void MessageEnd();

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void Byte(std::uint8_t value);
  void LengthPrefixed(std::string_view text);
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kel::nrbf
