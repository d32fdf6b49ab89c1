// GameData's record-file bytes and JSON text.
#include "game/record/game_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/serial/nrbf.h"
#include "engine/serial/text_checks.h"

namespace kelvora {

using kel::nrbf::BinaryType;
using kel::nrbf::MemberInfo;
using kel::nrbf::PrimitiveType;
using kel::nrbf::Reference;

// Converts GameData to and from two forms, .NET binary formatter bytes and JSON text, and text to
// and from ASCII bytes. StringList carries a capacity and a version beside its items because the
// binary form stores them, and Restore keeps the capacity at or above the item count.
// SerializeGameData writes objects in a fixed id order that follows the member tables.
// DeserializeGameData checks names and types, resolves the list through ReadList and gives up on
// the first mismatch, whereas GameDataFromJson keeps defaults for members that are absent or
// mistyped.
StringList StringList::Restore(std::vector<std::string> items, std::int32_t capacity, std::int32_t version) {
  StringList list;
  list.capacity_ = std::max<std::int32_t>(capacity, static_cast<std::int32_t>(items.size()));
  list.items_ = std::move(items);
  list.version_ = version;
  return list;
}

void StringList::Add(std::string item) {
  // Grows as a .NET List does: the first item makes the capacity 4, the fifth 8, the ninth 16. The
  // capacity becomes the array length in the file.
  if (static_cast<std::int32_t>(items_.size()) == capacity_) capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
  items_.push_back(std::move(item));
  ++version_;
}

// The capacity is kept, so a cleared list is still written with that many null slots.
void StringList::Clear() {
  items_.clear();
  ++version_;
}

bool StringList::Contains(std::string_view item) const {
  return std::find(items_.begin(), items_.end(), item) != items_.end();
}

namespace {

// Object ids in the order the formatter hands them out: the root, its library, then the objects
// the root refers to, each followed by what it refers to.
constexpr std::int32_t kRootId = 1, kLibraryId = 2, kListId = 3, kItemsId = 4, kFirstStringId = 5;

// The order is that of the values written in SerializeGameData; changing one without the other
// would put values under the wrong names.
const MemberInfo kGameDataMembers[] = {
    {.name = "isRated", .type = BinaryType::Primitive, .primitive = PrimitiveType::Boolean},
    {.name = "miniMoregames", .type = BinaryType::SystemClass, .className = std::string(kStringListClass)},
    {.name = "miniMoregamesVersion", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32},
};
// Bound in the same way to the three values written after the list's class record.
const MemberInfo kListMembers[] = {
    {.name = "_items", .type = BinaryType::StringArray},
    {.name = "_size", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32},
    {.name = "_version", .type = BinaryType::Primitive, .primitive = PrimitiveType::Int32},
};

// Returns false so that a bool reader can report and leave in one statement; a null error is
// allowed.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

const MemberInfo* MemberNamed(const kel::nrbf::ClassObject& cls, std::string_view name) {
  for (const auto& m : cls.members)
    if (m.name == name) return &m;
  return nullptr;
}

// The declared type is checked before std::get, which throws when the variant holds something
// else. On failure out is left alone.
bool IntMember(const kel::nrbf::ClassObject& cls, std::string_view name, std::int32_t& out) {
  const MemberInfo* info = MemberNamed(cls, name);
  const auto* v = cls.Find(name);
  if (!info || !v || info->type != BinaryType::Primitive || info->primitive != PrimitiveType::Int32) return false;
  out = static_cast<std::int32_t>(std::get<std::int64_t>(*v));
  return true;
}

bool ReadList(const kel::nrbf::Document& doc, const kel::nrbf::Value& value, StringList& out, std::string* error) {
  if (std::holds_alternative<std::monostate>(value)) {  // a null list reads as an empty one
    out = StringList();
    return true;
  }
  const auto* ref = std::get_if<Reference>(&value);
  // A value that is not a reference gives a null list and fails in the same check as a wrong
  // class.
  const auto* list = ref ? doc.FindClass(ref->id) : nullptr;
  if (!list || list->name != kStringListClass) return Fail(error, "miniMoregames is not a list of strings");
  std::int32_t size = 0, version = 0;
  if (!IntMember(*list, "_size", size) || !IntMember(*list, "_version", version))
    return Fail(error, "list without _size or _version");
  const auto* items = list->Find("_items");
  if (!items) return Fail(error, "list without _items");
  std::vector<std::string> strings;
  std::int32_t capacity = 0;
  if (const auto* itemsRef = std::get_if<Reference>(items)) {
    const auto* array = doc.FindStringArray(itemsRef->id);
    if (!array) return Fail(error, "_items is not a string array");
    capacity = static_cast<std::int32_t>(array->size());
    // Must come before the loop, which indexes the array up to size: a _size of 5 with 4 slots is
    // refused. Slots past _size count only towards the capacity.
    if (size < 0 || size > capacity) return Fail(error, "_size outside the item array");
    for (std::int32_t i = 0; i < size; ++i) {
      const auto* s = std::get_if<Reference>(&(*array)[i]);
      strings.push_back(s ? *doc.FindString(s->id) : std::string());  // a null item reads as ""
    }
  } else if (size != 0) {
    // An _items that is not a reference is accepted only with a _size of 0.
    return Fail(error, "items missing for a non-empty list");
  }
  // Reached only after all checks, so a failed read leaves out untouched. An array of 8 slots with
  // 3 items comes back with capacity 8.
  out = StringList::Restore(std::move(strings), capacity, version);
  return true;
}

}  // namespace

std::vector<std::uint8_t> SerializeGameData(const GameData& data) {
  kel::nrbf::Writer w;
  w.Header(kRootId);
  w.Library(kLibraryId, kGameDataLibrary);
  w.Class(kRootId, "GameData", kGameDataMembers, kLibraryId);
  w.Boolean(data.isRated);
  // Only the id goes here; the list object itself follows once the root's values are done.
  w.MemberReference(kListId);
  w.Int32(data.miniMoregamesVersion);

  const StringList& list = data.miniMoregames;
  w.Class(kListId, kStringListClass, kListMembers, 0);
  w.MemberReference(kItemsId);
  w.Int32(static_cast<std::int32_t>(list.Count()));
  w.Int32(list.Version());
  w.StringArray(kItemsId, list.Capacity());
  // Each item takes the next id, even when its text repeats an earlier one.
  std::int32_t id = kFirstStringId;
  for (const auto& item : list) w.String(id++, item);
  // Fills the array up to its declared length: 3 items at capacity 4 need one null.
  w.Nulls(list.Capacity() - static_cast<std::int32_t>(list.Count()));
  w.MessageEnd();
  return w.Bytes();
}

std::optional<GameData> DeserializeGameData(const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto doc = kel::nrbf::Read(bytes, error);
  if (!doc) return std::nullopt;
  const auto* root = doc->FindClass(doc->rootId);
  if (!root || root->name != "GameData" || root->libraryId == 0) {
    Fail(error, "root is not a GameData");
    return std::nullopt;
  }
  GameData data;
  const MemberInfo* rated = MemberNamed(*root, "isRated");
  const auto* list = root->Find("miniMoregames");
  // The type check on isRated is what allows the std::get<bool> below to succeed.
  if (!rated || rated->type != BinaryType::Primitive || rated->primitive != PrimitiveType::Boolean || !list ||
      !IntMember(*root, "miniMoregamesVersion", data.miniMoregamesVersion)) {
    Fail(error, "GameData members missing or of the wrong type");
    return std::nullopt;
  }
  data.isRated = std::get<bool>(*root->Find("isRated"));
  if (!ReadList(*doc, *list, data.miniMoregames, error)) return std::nullopt;
  return data;
}

std::string GameDataToJson(const GameData& data) {
  // The ordered variant writes the members in the order they are assigned.
  nlohmann::ordered_json j;
  j["isRated"] = data.isRated;
  j["miniMoregames"] = data.miniMoregames.Items();
  j["miniMoregamesVersion"] = data.miniMoregamesVersion;
  // Invalid UTF-8 in an item is replaced with U+FFFD; the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<GameData> GameDataFromJson(std::string_view text) {
  if (!kel::JsonNestingWithin(text)) return std::nullopt;  // deeper than any record
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  GameData data;
  if (auto it = j.find("isRated"); it != j.end() && it->is_boolean()) data.isRated = it->get<bool>();
  if (auto it = j.find("miniMoregames"); it != j.end() && it->is_array())
    for (const auto& item : *it)
      data.miniMoregames.Add(item.is_string() ? item.get<std::string>() : std::string());
  if (auto it = j.find("miniMoregamesVersion"); it != j.end() && it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    // A number outside 32 bits, such as 3000000000, is passed over and the default version stays.
    if (v >= INT32_MIN && v <= INT32_MAX) data.miniMoregamesVersion = static_cast<std::int32_t>(v);
  }
  return data;
}

std::vector<std::uint8_t> EncodeAscii(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // UTF-8 "é" is C3 A9: C3 starts a character and gives '?', A9 is a continuation byte and gives
    // nothing.
    if (c < 0x80) out.push_back(c);
    else if ((c & 0xC0) != 0x80) out.push_back('?');  // one '?' per character, not per byte
  }
  return out;
}

std::string DecodeAscii(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
  return out;
}

}  // namespace kelvora
