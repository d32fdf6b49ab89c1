// MS-NRBF records: little-endian fixed-size integers, strings as a 7-bit-encoded length
// followed by UTF-8 bytes, objects named by 32-bit ids.
#include "engine/serial/nrbf.h"

#include <cstring>
#include <set>

namespace kel::nrbf {
namespace {

// Bounds that keep a hostile file from making us allocate or recurse without end.
constexpr std::int32_t kMaxArrayLength = 1 << 20;
constexpr std::int32_t kMaxMembers = 1024;
constexpr int kMaxDepth = 64;

// Bytes a primitive takes in the stream. A kind not listed gives 0, which Members and Primitive
// treat as a refusal; a size added here must fit the eight-byte buffer in Primitive.
int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
    case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

// Reads a stream into the Document in one pass: Run takes the top-level records, Record turns one
// into an object, and Values calls Record again for members that are not primitives. Objects land
// in the Document's maps by id and a member keeps just a Reference, so shared and cyclic objects
// need no special handling. A false return from any step ends the parse.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, Document& doc) : bytes_(bytes), doc_(doc) {}

  bool Run() {
    std::uint8_t type = 0;
    if (!U8(type) || type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      return Fail("no stream header");
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(doc_.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return Fail("short header");
    if (major != 1 || minor != 0) return Fail("unknown format version");
    for (;;) {
      if (!U8(type)) return Fail("no message end");
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      // Not needed at the top level: Record has already stored the object under its id.
      Value ignored;
      if (!Record(type, ignored, 0)) return false;
    }
    if (pos_ != bytes_.size()) return Fail("bytes after the message end");
    // The root is looked up by id, so it may have been read at any depth, but it must be one of
    // the three kinds that Record stores.
    if (!doc_.FindClass(doc_.rootId) && !doc_.FindString(doc_.rootId) &&
        !doc_.FindStringArray(doc_.rootId))
      return Fail("root object missing");
    return CheckReferences();
  }

  std::string error;

 private:
  // Keeps the first reason only: when the bytes end inside a string's length, Take reports
  // "truncated" and the "bad string length" that Text adds afterwards is dropped.
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  bool Take(void* out, std::size_t n) {
    // Compared with what is left: pos_ never passes the end, so the subtraction cannot wrap.
    if (bytes_.size() - pos_ < n) return Fail("truncated");
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(std::uint8_t& v) { return Take(&v, 1); }
  bool I32(std::int32_t& v) {
    std::uint8_t b[4];
    if (!Take(b, 4)) return false;
    // Shifts make the result independent of the host's byte order. Each byte is widened to
    // unsigned first, because shifting a promoted int by 24 could reach its sign bit. 01 01 00 00
    // gives 257.
    v = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                  std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return true;
  }
  bool Text(std::string& out) {
    std::uint32_t length = 0;
    // Seven bits a byte, lowest group first, with the high bit set while more follow: AC 02 gives
    // 44 + (2 << 7) = 300. A sixth byte is refused.
    for (int shift = 0;; shift += 7) {
      std::uint8_t b = 0;
      if (shift > 28 || !U8(b)) return Fail("bad string length");
      length |= std::uint32_t(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    // Checked before the copy, so a length larger than the input allocates nothing.
    if (length > bytes_.size() - pos_) return Fail("string runs past the end");
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  // Classes, strings and string arrays share one set of ids, so a Reference names one object and
  // the emplace calls that follow do not meet a taken key.
  bool NewId(std::int32_t id) {
    if (id <= 0) return Fail("bad object id");
    if (!ids_.insert(id).second) return Fail("object id used twice");
    return true;
  }

  bool Primitive(PrimitiveType type, Value& out) {
    const int size = PrimitiveSize(type);
    if (size == 0) return Fail("primitive kind not taken");
    std::uint8_t b[8] = {};
    if (!Take(b, size)) return false;
    std::uint64_t raw = 0;
    // Folds from the last byte down, as the lowest comes first. FE FF as Int16 gives raw 0xFFFE,
    // and the narrowing cast below turns that into -2 before it is widened.
    for (int i = size - 1; i >= 0; --i) raw = raw << 8 | b[i];
    switch (type) {
      case PrimitiveType::Boolean:
        if (raw > 1) return Fail("bad boolean");
        out = raw == 1;
        break;
      case PrimitiveType::SByte: out = std::int64_t(std::int8_t(raw)); break;
      case PrimitiveType::Int16: out = std::int64_t(std::int16_t(raw)); break;
      case PrimitiveType::Int32: out = std::int64_t(std::int32_t(raw)); break;
      case PrimitiveType::Single: { float f; std::uint32_t r = std::uint32_t(raw); std::memcpy(&f, &r, 4); out = double(f); break; }
      case PrimitiveType::Double: { double d; std::memcpy(&d, &raw, 8); out = d; break; }
      // The smaller unsigned kinds are zero-extended. Eight-byte kinds keep their bits, so a
      // UInt64 of 2^63 or more comes out negative and has to be cast back.
      default: out = std::int64_t(raw); break;
    }
    return true;
  }

  bool Members(ClassObject& cls, bool withTypes) {
    std::int32_t count = 0;
    if (!I32(count) || count < 0 || count > kMaxMembers) return Fail("bad member count");
    cls.members.resize(count);
    // The stream lists all names, then all types, then the extra type details, so these loops
    // cannot be merged into one.
    for (auto& m : cls.members)
      if (!Text(m.name)) return false;
    if (!withTypes) return true;
    for (auto& m : cls.members) {
      std::uint8_t t = 0;
      if (!U8(t) || t > 7) return Fail("bad member type");
      m.type = static_cast<BinaryType>(t);
    }
    for (auto& m : cls.members) {
      std::uint8_t p = 0;
      // Only these kinds carry details. Reading a byte for another kind would shift everything
      // after it.
      switch (m.type) {
        case BinaryType::Primitive: case BinaryType::PrimitiveArray:
          if (!U8(p)) return false;
          m.primitive = static_cast<PrimitiveType>(p);
          if (PrimitiveSize(m.primitive) == 0) return Fail("primitive kind not taken");
          break;
        case BinaryType::SystemClass:
          if (!Text(m.className)) return false;
          break;
        case BinaryType::Class:
          if (!Text(m.className) || !I32(m.libraryId)) return false;
          // A library has to be declared before a member type names it.
          if (!doc_.libraries.contains(m.libraryId)) return Fail("unknown library");
          break;
        default: break;
      }
    }
    return true;
  }

  // Fills values in the order of members; the two stay parallel, which Find relies on.
  bool Values(ClassObject& cls, int depth) {
    cls.values.resize(cls.members.size());
    for (std::size_t i = 0; i < cls.members.size(); ++i) {
      const MemberInfo& m = cls.members[i];
      // A primitive is stored bare, without a record type byte, since the metadata already tells
      // its kind.
      if (m.type == BinaryType::Primitive) {
        if (!Primitive(m.primitive, cls.values[i])) return false;
        continue;
      }
      std::uint8_t type = 0;
      if (!U8(type)) return false;
      if (!Record(type, cls.values[i], depth + 1)) return false;
    }
    return true;
  }

  // One record; for a value position `out` receives null or a reference to the object read.
  bool Record(std::uint8_t type, Value& out, int depth) {
    // Top-level records have depth 0, and a member or array item is one deeper than its holder; 64
    // is still taken, 65 is not.
    if (depth > kMaxDepth) return Fail("nested too deep");
    // Null is the default result, so ObjectNull has nothing left to set.
    out = std::monostate{};
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary: {
        // Libraries may precede a member's object; they are read in a loop, never recursively,
        // so a long run of them cannot exhaust the stack.
        for (;;) {
          std::int32_t id = 0;
          std::string name;
          if (!I32(id) || !Text(name)) return false;
          if (id <= 0 || !doc_.libraries.emplace(id, std::move(name)).second) return Fail("bad library id");
          // At the top level a library stands alone and Run reads on. In a value position the
          // value itself must still follow.
          if (depth == 0) return true;
          if (!U8(type)) return false;
          // This type is no longer a library, so the call adds a single stack frame and keeps the
          // depth.
          if (type != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) return Record(type, out, depth);
        }
      }
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes: {
        ClassObject cls;
        std::int32_t id = 0;
        if (!I32(id) || !Text(cls.name) || !Members(cls, true)) return false;
        if (type == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes)) {
          if (!I32(cls.libraryId) || !doc_.libraries.contains(cls.libraryId)) return Fail("unknown library");
        }
        // The id is taken before the values are read, so an object nested inside cannot claim it
        // too. The class enters doc_ only once its values are complete.
        if (!NewId(id) || !Values(cls, depth)) return false;
        doc_.classes.emplace(id, std::move(cls));
        out = Reference{id};
        return true;
      }
      case RecordType::ClassWithId: {
        std::int32_t id = 0, metadataId = 0;
        if (!I32(id) || !I32(metadataId)) return false;
        // Reuses the names and types of an earlier object of the same class. That object must have
        // been read to its end, because it is not findable before.
        const ClassObject* shape = doc_.FindClass(metadataId);
        if (!shape) return Fail("class metadata not seen");
        ClassObject cls;
        cls.name = shape->name;
        cls.libraryId = shape->libraryId;
        cls.members = shape->members;
        if (!NewId(id) || !Values(cls, depth)) return false;
        doc_.classes.emplace(id, std::move(cls));
        out = Reference{id};
        return true;
      }
      case RecordType::BinaryObjectString: {
        std::int32_t id = 0;
        std::string text;
        if (!I32(id) || !Text(text) || !NewId(id)) return false;
        doc_.strings.emplace(id, std::move(text));
        out = Reference{id};
        return true;
      }
      case RecordType::ArraySingleString: {
        std::int32_t id = 0, length = 0;
        if (!I32(id) || !I32(length) || !NewId(id)) return false;
        // Bounded before reserve, which would otherwise allocate whatever the stream asks for.
        if (length < 0 || length > kMaxArrayLength) return Fail("bad array length");
        std::vector<Value> items;
        items.reserve(length);
        while (static_cast<std::int32_t>(items.size()) < length) {
          std::uint8_t itemType = 0;
          if (!U8(itemType)) return false;
          std::int32_t nulls = 0;
          // Null runs are handled here because one record fills several slots, while Record yields
          // one value.
          if (itemType == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
            std::uint8_t n = 0;
            if (!U8(n)) return false;
            nulls = n;
          } else if (itemType == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
            if (!I32(nulls)) return false;
          } else {
            Value item;
            if (!Record(itemType, item, depth + 1)) return false;
            if (auto* ref = std::get_if<Reference>(&item); ref && !ItemIsString(*ref)) return false;
            items.push_back(item);
            continue;
          }
          // With length 5 and two items read, a run of 3 fits and 4 is refused. A run of 0 is
          // refused too, so each round adds at least one item.
          if (nulls <= 0 || nulls > length - static_cast<std::int32_t>(items.size()))
            return Fail("null run past the array end");
          items.resize(items.size() + nulls);
        }
        doc_.stringArrays.emplace(id, std::move(items));
        out = Reference{id};
        return true;
      }
      case RecordType::MemberReference: {
        std::int32_t id = 0;
        if (!I32(id) || id <= 0) return Fail("bad reference");
        if (depth == 0) return Fail("reference outside an object");
        // The target may come later in the stream, so its existence is checked only after the
        // message end.
        refs_.push_back(id);
        out = Reference{id};
        return true;
      }
      case RecordType::ObjectNull:
        if (depth == 0) return Fail("null outside an object");
        return true;
      default:
        return Fail("record kind not taken");
    }
  }

  // An array item that is an object must be a string; references are checked at the end.
  bool ItemIsString(Reference ref) {
    if (doc_.strings.contains(ref.id)) return true;
    // An id not seen yet may still turn out to be a string, so it is put off. One already taken
    // but not among the strings belongs to another kind of object.
    if (!ids_.contains(ref.id)) { stringRefs_.push_back(ref.id); return true; }
    return Fail("string array holds a non-string");
  }

  // Run calls this last, when every id is known. Targets of references need only exist, but those
  // held by string arrays must also be strings.
  bool CheckReferences() {
    for (std::int32_t id : refs_)
      if (!ids_.contains(id)) return Fail("reference to a missing object");
    for (std::int32_t id : stringRefs_)
      if (!doc_.strings.contains(id)) return Fail("string array holds a non-string");
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  Document& doc_;
  // Ids taken so far, including those of objects whose values are still being read and which are
  // not yet in doc_.
  std::set<std::int32_t> ids_;
  std::vector<std::int32_t> refs_, stringRefs_;
};

}  // namespace

// Gives the first member of that name, or nullptr if there is none. A member that holds null still
// gives a pointer, to a Value holding std::monostate.
const Value* ClassObject::Find(std::string_view memberName) const {
  for (std::size_t i = 0; i < members.size() && i < values.size(); ++i)
    if (members[i].name == memberName) return &values[i];
  return nullptr;
}

// The three lookups search separate maps, so an id of another kind gives nullptr, just as an
// unknown one does.
const ClassObject* Document::FindClass(std::int32_t id) const {
  auto it = classes.find(id);
  return it == classes.end() ? nullptr : &it->second;
}
const std::string* Document::FindString(std::int32_t id) const {
  auto it = strings.find(id);
  return it == strings.end() ? nullptr : &it->second;
}
const std::vector<Value>* Document::FindStringArray(std::int32_t id) const {
  auto it = stringArrays.find(id);
  return it == stringArrays.end() ? nullptr : &it->second;
}

// On failure the partly filled document is dropped and `error`, if given, receives the reason; on
// success `error` is left untouched.
std::optional<Document> Read(std::span<const std::uint8_t> bytes, std::string* error) {
  Document doc;
  Parser parser(bytes, doc);
  if (!parser.Run()) {
    if (error) *error = parser.error;
    return std::nullopt;
  }
  return doc;
}

void Writer::Byte(std::uint8_t value) { bytes_.push_back(value); }

// Lowest byte first, as I32 reads it. Shifting the unsigned form keeps negatives exact: -2 becomes
// FE FF FF FF.
void Writer::Int32(std::int32_t value) {
  const auto raw = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(raw >> (8 * i)));
}

// The inverse of Text: 300 leaves 44 with the high bit set (AC), then 2. The loop runs at least
// once, so an empty text still gets its zero length byte.
void Writer::LengthPrefixed(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  do {
    std::uint8_t b = length & 0x7f;
    length >>= 7;
    Byte(length ? (b | 0x80) : b);
  } while (length);
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

// The closing 1 and 0 are the major and minor version that Run insists on.
void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
  Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(headerId);
  Int32(1);
  Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
  Int32(id);
  LengthPrefixed(name);
}

// Writes the class's description only. The caller must follow it with one value per member, in the
// same order, and must have written any library it names beforehand. A libraryId of 0 marks a
// system class; the parser takes no library id below 1, so 0 is free for this.
void Writer::Class(std::int32_t id, std::string_view name, std::span<const MemberInfo> members,
                   std::int32_t libraryId) {
  Byte(static_cast<std::uint8_t>(libraryId ? RecordType::ClassWithMembersAndTypes
                                           : RecordType::SystemClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(name);
  Int32(static_cast<std::int32_t>(members.size()));
  for (const auto& m : members) LengthPrefixed(m.name);
  for (const auto& m : members) Byte(static_cast<std::uint8_t>(m.type));
  for (const auto& m : members) {
    switch (m.type) {
      case BinaryType::Primitive: case BinaryType::PrimitiveArray:
        Byte(static_cast<std::uint8_t>(m.primitive));
        break;
      case BinaryType::SystemClass: LengthPrefixed(m.className); break;
      case BinaryType::Class: LengthPrefixed(m.className); Int32(m.libraryId); break;
      default: break;
    }
  }
  // The library id comes after the member details, where Record looks for it.
  if (libraryId) Int32(libraryId);
}

// A bare byte without a record type, as Values expects for a primitive member.
void Writer::Boolean(bool value) { Byte(value ? 1 : 0); }

void Writer::MemberReference(std::int32_t id) {
  Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
  Int32(id);
}

void Writer::ObjectNull() { Byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }

// Picks the shortest record for the run: 255 still fits the one-byte count, 256 needs four. The
// parser takes runs of two or more only as string array items, so a null member needs a count of
// 1.
void Writer::Nulls(std::int32_t count) {
  if (count <= 0) return;
  if (count == 1) {
    ObjectNull();
  } else if (count < 256) {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
    Byte(static_cast<std::uint8_t>(count));
  } else {
    Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
    Int32(count);
  }
}

void Writer::String(std::int32_t id, std::string_view value) {
  Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
  Int32(id);
  LengthPrefixed(value);
}

// Writes the head only. Strings, references and nulls must follow until exactly `length` slots are
// filled, a null run counting as many slots as it has nulls.
void Writer::StringArray(std::int32_t id, std::int32_t length) {
  Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
  Int32(id);
  Int32(length);
}

// Must come last, as the parser refuses bytes after it.
void Writer::MessageEnd() { Byte(static_cast<std::uint8_t>(RecordType::MessageEnd)); }

}  // namespace kel::nrbf
