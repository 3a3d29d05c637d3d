// The structural NRBF reader. One loop over an explicit stack of open containers (a class's
// member list or an array's elements), so nesting costs no native stack; references are kept as
// ids and resolved after MessageEnd, so forward references work and cycles are never followed.
#include "engine/storage/nrbf/Codec.h"
#include "engine/storage/nrbf/internal/BlockCache.h"
#include "engine/storage/nrbf/internal/ByteIo.h"
#include "engine/storage/nrbf/internal/IdTable.h"
#include "engine/storage/nrbf/internal/PrimitiveIo.h"
#include "engine/storage/nrbf/internal/RecordType.h"
#include "engine/storage/nrbf/internal/SlotRules.h"
#include "engine/storage/nrbf/internal/TypeNameCheck.h"
#include "engine/storage/nrbf/internal/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>

namespace engine::storage::nrbf {
namespace {

using internal::ByteReader;
using internal::RecordType;

template <class V>
using IdMap = internal::IdTable<V>;

// One type byte and four 32-bit integers: root id, header id, major version and minor version.
constexpr std::size_t kHeaderSize = 17;
constexpr std::size_t kMapEntryCost = 48;  // rough heap cost of one id-table entry

// Decodes one stream and is used once, since run() moves the document out. A step that goes wrong
// records the reason through fail() and returns false, and its callers pass the false straight up.
// The input bytes and the limits are borrowed, so both must outlive the decoder.
class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
      : in_(bytes), limits_(limits), nameLimits_{limits.maxTypeNameNodes, limits.maxGenericDepth} {
    // A record takes 5 bytes at least (its type and id), so ids numbered from 1 up stay below
    // this, and the array of them below 16 bytes for every 5 of input.
    objects_.indexDirectly(static_cast<std::int32_t>(
        std::min<std::size_t>({bytes.size() / 5, limits.maxRecords, INT32_MAX - 1}) + 1));
  }

  Result<Document> run(DecodeStats* stats) {
    if (in_.remaining() > limits_.maxInputBytes) {
      return Error{fmt::format("the data is {} bytes, more than the limit of {}", in_.remaining(),
                               limits_.maxInputBytes)};
    }
    // The order matters: a reference may point forward, so it can be resolved only after the last
    // record has registered its object. The chain stops at the first step that fails, and error_
    // then holds the message. The stats are taken before the document is moved out.
    if (!readHeader() || !readRecords() || !resolveReferences()) return Error{error_};
    if (stats) *stats = {records_, doc_.objectCount(), libraries_.size()};
    return std::move(doc_);
  }

 private:
  // An open container whose slots are being filled.
  struct Frame {
    // Exactly one of owner and array is set, and the slot helpers choose by owner. next is the
    // slot to fill; it rises to count, which is fixed when the frame is pushed.
    ClassObject* owner = nullptr;  // a class's members, or
    ArrayObject* array = nullptr;  // an array's elements
    std::uint32_t next = 0;
    std::uint32_t count = 0;
  };
  // A MemberReference waiting for the end of the stream.
  struct Pending {
    // The slot holds a null until resolveReferences() puts the target in. The offset is that of
    // the reference's own record, so that an error found after the end of the stream can still
    // point at it.
    Object* container;
    std::uint32_t slot;
    std::int32_t id;
    std::size_t offset;
  };

  // ---- errors and budgets -------------------------------------------------------------------

  bool fail(std::string message) {
    // The first message wins: it comes from the step closest to the fault, and a later call cannot
    // replace it.
    if (error_.empty()) error_ = fmt::format("at byte {}: {}", recordStart_, message);
    return false;
  }
  bool failAt(std::size_t offset, std::string message) {
    recordStart_ = offset;
    return fail(std::move(message));
  }
  bool truncated(std::string_view what) {
    return fail(fmt::format("the data ends inside {}", what));
  }
  // Adds an estimate to a running total that is never lowered; nothing is measured. Class objects
  // and arrays are charged before they are made, so a huge declared size is refused while it is
  // still only a number.
  bool charge(std::size_t bytes) {
    memory_ += bytes;
    if (memory_ > limits_.maxMemoryBytes) {
      return fail(fmt::format("the document would need more than {} bytes of memory",
                              limits_.maxMemoryBytes));
    }
    return true;
  }

  template <class T>
  bool read(T& value, std::string_view what) {
    return in_.read(value) || truncated(what);
  }

  // The length is compared with the limit and then with the bytes left before anything is copied,
  // so a false length costs no memory. On a length of 0 the result is an empty string, even at the
  // end of the data.
  bool readString(std::size_t maxBytes, std::string& out, std::string_view what) {
    std::uint32_t length = 0;
    std::string error;
    if (!internal::readLength(in_, length, error)) return fail(fmt::format("{}: {}", what, error));
    if (length > maxBytes) {
      return fail(
          fmt::format("{} is {} bytes long, more than the limit of {}", what, length, maxBytes));
    }
    std::span<const std::uint8_t> bytes;
    if (!in_.read(length, bytes)) return truncated(what);
    out.assign(bytes.begin(), bytes.end());
    if (!internal::isValidUtf8(out)) return fail(fmt::format("{} is not valid UTF-8", what));
    return true;
  }

  bool readName(std::string& out, std::string_view what) {
    return readString(limits_.maxNameBytes, out, what);
  }

  bool checkTypeName(const std::string& name, std::string_view what) {
    if (auto problem = internal::checkTypeName(name, nameLimits_)) {
      return fail(fmt::format("{} '{}': {}", what, name, *problem));
    }
    return true;
  }

  // ---- ids ------------------------------------------------------------------------------------

  // Libraries are checked here; objects when they are registered, which refuses a taken id.
  bool claimId(std::int32_t id, std::string_view what) {
    if (id == 0) return fail(fmt::format("{} has id 0", what));
    // Library ids are always positive, so a negative id cannot clash with one.
    if (id > 0 && libraries_.contains(id)) return fail(fmt::format("id {} is used twice", id));
    return true;
  }

  // Takes positive ids only; classes with negative ids go to inlineClasses_ instead. The object is
  // already in the document at this point, but a taken id fails the whole decode, so that document
  // is never returned.
  bool registerObject(std::int32_t id, Object& object) {
    if (!objects_.insert(id, &object)) return fail(fmt::format("id {} is used twice", id));
    return charge(kMapEntryCost);
  }

  bool readPositiveId(std::int32_t& id, std::string_view what) {
    if (!read(id, what)) return false;
    if (id <= 0) return fail(fmt::format("{} needs a positive id, not {}", what, id));
    return claimId(id, what);
  }

  // ---- the stream -----------------------------------------------------------------------------

  bool readHeader() {
    recordStart_ = 0;
    std::uint8_t type = 0;
    std::int32_t headerId = 0, major = 0, minor = 0;
    // The check covers 1 + 4 * 4 = 17 bytes, which is why the results of the five reads below can
    // be ignored.
    if (in_.remaining() < kHeaderSize) {
      return fail(fmt::format("{} bytes are too few for an NRBF stream", in_.remaining()));
    }
    (void)in_.read(type);
    (void)in_.read(rootId_);
    (void)in_.read(headerId);  // used by remoting only
    (void)in_.read(major);
    (void)in_.read(minor);
    // The header counts as a record too: it uses up one of maxRecords and shows in the stats.
    ++records_;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      return fail("not an NRBF stream: it does not start with a SerializedStreamHeader");
    }
    if (major != 1 || minor != 0) {
      return fail(fmt::format("NRBF version {}.{} is not 1.0", major, minor));
    }
    if (rootId_ <= 0) return fail(fmt::format("the root id {} is not positive", rootId_));
    return true;
  }

  bool readRecordType(std::uint8_t& type) {
    // Errors are reported at the type byte of the record being read. Reading a nested record moves
    // this on, so an error raised after that points at the nested one.
    recordStart_ = in_.offset();
    if (!in_.read(type)) return fail("the data ends before MessageEnd");
    if (++records_ > limits_.maxRecords) {
      return fail(fmt::format("more than {} records", limits_.maxRecords));
    }
    return true;
  }

  // Always returns false, after choosing the message. `where` is used only for a known record that
  // stands in the wrong place. fillSlot() can pass an empty one because it comes here only for
  // unknown types and for the kinds in isRefusedKind().
  bool refuseRecordType(std::uint8_t type, std::string_view where) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembers:
        return fail(fmt::format("{} records (written without member types) are not supported",
                                internal::recordTypeName(type)));
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        return fail("remoting method records are not supported");
      case RecordType::SerializedStreamHeader:
        return fail("a second stream header");
      default:
        if (internal::recordTypeName(type) == "unknown") {
          return fail(fmt::format("unknown record type {}", type));
        }
        return fail(
            fmt::format("a {} record cannot stand {}", internal::recordTypeName(type), where));
    }
  }

  static bool isRefusedKind(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembers:
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        return true;
      default:
        return false;
    }
  }

  bool readRecords() {
    while (true) {
      // With no container open, a record stands on its own. MessageEnd is accepted only here, so a
      // stream cannot end successfully while a container still has slots to fill.
      if (stack_.empty()) {
        std::uint8_t type = 0;
        if (!readRecordType(type)) return false;
        switch (static_cast<RecordType>(type)) {
          case RecordType::MessageEnd:
            return finishStream();
          case RecordType::BinaryLibrary:
            if (!readLibrary()) return false;
            break;
          case RecordType::ClassWithMembersAndTypes:
          case RecordType::SystemClassWithMembersAndTypes:
          case RecordType::ClassWithId:
          case RecordType::BinaryObjectString:
          case RecordType::BinaryArray:
          case RecordType::ArraySinglePrimitive:
          case RecordType::ArraySingleObject:
          case RecordType::ArraySingleString: {
            Object* object = nullptr;
            if (!readObject(type, false, object)) return false;
            break;
          }
          default:
            return refuseRecordType(type, "at top level");
        }
        continue;
      }
      // Only the innermost container advances. Take a class with two members whose first is an
      // array of three strings: filling member 0 sets the class's next to 1 and pushes a frame for
      // the array. Three turns fill the array, the fourth pops it, and the turn after that fills
      // member 1 of the class.
      Frame& frame = stack_.back();
      if (frame.next == frame.count) {
        stack_.pop_back();
        continue;
      }
      if (!fillSlot(stack_.size() - 1)) return false;
    }
  }

  bool finishStream() {
    // The message must use up the input exactly; bytes left over after it are an error, not
    // ignored.
    if (!in_.atEnd()) {
      return failAt(in_.offset(), fmt::format("{} bytes after MessageEnd", in_.remaining()));
    }
    return true;
  }

  // frame.next must still be below frame.count, because it is used as the member index.
  const MemberType& slotType(const Frame& frame) const {
    return frame.owner ? frame.owner->member(frame.next).type : frame.array->elementType();
  }

  static void store(const Frame& frame, std::uint32_t slot, Value value) {
    if (frame.owner) {
      frame.owner->setValue(slot, std::move(value));
    } else {
      // Array items are appended and `slot` is not looked at, so it must equal the current size.
      // That holds because each element is stored before the next one is read, and because
      // readNullRun() grows the vector and the frame's counter together.
      frame.array->mutableItems().push_back(std::move(value));
    }
  }

  std::string describeSlot(const Frame& frame) const {
    if (frame.owner) {
      return fmt::format("member '{}' of {}", frame.owner->member(frame.next).name,
                         frame.owner->className());
    }
    return fmt::format("element {} of an array", frame.next);
  }

  // Fills the next slot of stack_[index]; reading a nested record may push a frame.
  bool fillSlot(std::size_t index) {
    Frame frame = stack_[index];  // a copy: pushing a frame may move the stack
    // This refers into the class description or the array, not into the stack, so it can still be
    // used after readObject() has pushed a frame.
    const MemberType& slot = slotType(frame);
    const std::uint32_t slotIndex = frame.next;
    if (slot.isPrimitive()) {
      // A primitive in a typed slot has no record type byte, so readRecordType() is not called:
      // errors must be given this position by hand, and the value does not count towards
      // maxRecords.
      recordStart_ = in_.offset();
      Value value;
      std::string error;
      if (!internal::readPrimitive(in_, slot.primitive, value, error)) {
        return fail(fmt::format("{}: {}", describeSlot(frame), error));
      }
      store(frame, slotIndex, std::move(value));
      ++stack_[index].next;
      return true;
    }
    std::uint8_t type = 0;
    if (!readRecordType(type)) return false;
    // Libraries may come right before the record that needs them, even in the middle of a
    // container. They fill no slot, so reading goes on until some other record turns up.
    while (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
      if (!readLibrary() || !readRecordType(type)) return false;
    }
    const bool inArray = frame.array != nullptr;
    // This test comes before anything is read for the record, so the branches below can rely on
    // the record type being allowed here. Null runs in particular need an array, which is why
    // inArray is passed.
    if (!internal::recordFitsSlot(slot.binaryType, type, inArray)) {
      if (internal::recordTypeName(type) == "unknown" || isRefusedKind(type)) {
        return refuseRecordType(type, "");
      }
      return fail(fmt::format("a {} record cannot fill {}, declared {}",
                              internal::recordTypeName(type), describeSlot(frame),
                              slot.describe()));
    }
    switch (static_cast<RecordType>(type)) {
      case RecordType::ObjectNull:
        store(frame, slotIndex, Value{});
        ++stack_[index].next;
        return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple:
        return readNullRun(index, type);
      case RecordType::MemberReference: {
        std::int32_t id = 0;
        if (!read(id, "a MemberReference")) return false;
        if (id <= 0) return fail(fmt::format("a reference to id {}", id));
        Object* container = frame.owner ? static_cast<Object*>(frame.owner) : frame.array;
        pending_.push_back({container, slotIndex, id, recordStart_});
        // The null keeps the place: an array's later elements get their right indexes, and
        // resolveReferences() can overwrite this slot by its number.
        store(frame, slotIndex, Value{});
        ++stack_[index].next;
        return charge(sizeof(Pending));
      }
      case RecordType::MemberPrimitiveTyped: {
        // The slot's declared type does not name a primitive here, so the record carries its own
        // type code in front of the value.
        std::uint8_t code = 0;
        if (!read(code, "a MemberPrimitiveTyped")) return false;
        if (!isValidPrimitiveCode(code)) {
          return fail(fmt::format("invalid primitive type {} in a MemberPrimitiveTyped", code));
        }
        Value value;
        std::string error;
        if (!internal::readPrimitive(in_, static_cast<PrimitiveType>(code), value, error)) {
          return fail(error);
        }
        store(frame, slotIndex, std::move(value));
        ++stack_[index].next;
        return true;
      }
      default: {
        ++stack_[index].next;  // before a nested record pushes its own frame
        Object* object = nullptr;
        if (!readObject(type, true, object)) return false;
        // A ClassWithId can give an in-place record the other kind of class than declared.
        const ClassObject* inPlace = object->asClass();
        const bool kindMismatch = inPlace && slot.binaryType != BinaryType::Object &&
                                  !internal::inPlaceKindMatches(slot, *inPlace);
        // Objects read in place are checked now. Those that are only referred to get the same
        // mayHold() check in resolveReferences(), once the target is known.
        if (kindMismatch || !internal::mayHold(slot, *object)) {
          return fail(fmt::format("{}, declared {}, holds {}", describeSlot(frame), slot.describe(),
                                  describe(*object)));
        }
        // The object goes into its container before its own slots are filled. The frame that
        // readObject() pushed is now on top of the stack, and later turns of readRecords() fill
        // it.
        store(frame, slotIndex, *object);
        return true;
      }
    }
  }

  // One record stands for several null elements. The frame must be an array's, since frame.array
  // is used without a check.
  bool readNullRun(std::size_t index, std::uint8_t type) {
    std::uint32_t count = 0;
    if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
      std::uint8_t n = 0;
      if (!read(n, "an ObjectNullMultiple256")) return false;
      count = n;
    } else {
      std::int32_t n = 0;
      if (!read(n, "an ObjectNullMultiple")) return false;
      // A negative count becomes 0, so the check below refuses it together with an empty run.
      count = n < 0 ? 0 : static_cast<std::uint32_t>(n);
    }
    Frame& frame = stack_[index];
    // With next at 3 and count at 10, a run of 7 fits and a run of 8 is refused. Comparing with
    // the difference, which cannot go below 0, avoids an overflow in next + count.
    if (count == 0 || count > frame.count - frame.next) {
      return fail(fmt::format("a run of {} nulls where {} elements remain", count,
                              frame.count - frame.next));
    }
    // The vector holds frame.next items at this point, so the resize appends exactly `count` null
    // values. Their memory was charged when the array's length was checked.
    frame.array->mutableItems().resize(frame.next + count);
    frame.next += count;
    return true;
  }

  bool readLibrary() {
    std::int32_t id = 0;
    if (!readPositiveId(id, "a BinaryLibrary")) return false;
    // Libraries and objects share one range of ids. readPositiveId() has looked among the
    // libraries, so the objects are left to check here; registerObject() and claimId() cover the
    // opposite order.
    if (objects_.contains(id)) return fail(fmt::format("id {} is used twice", id));
    std::string name;
    if (!readName(name, "a library name")) return false;
    if (auto problem = internal::checkLibraryName(name)) {
      return fail(fmt::format("library '{}': {}", name, *problem));
    }
    if (libraries_.size() >= limits_.maxLibraries) {
      return fail(fmt::format("more than {} libraries", limits_.maxLibraries));
    }
    // Worked out before the insert, because the name is moved away there.
    const std::size_t cost = kMapEntryCost + name.size();
    libraries_.insert(id, std::move(name));
    return charge(cost);
  }

  // The library record must come before the record that names it, as there is no second pass for
  // libraries. The name is copied, so each description has its own.
  bool lookUpLibrary(std::string& out) {
    std::int32_t id = 0;
    if (!read(id, "a library id")) return false;
    const std::string* name = libraries_.find(id);
    if (!name) return fail(fmt::format("library id {} names no library read before", id));
    out = *name;
    return true;
  }

  // ---- records that make objects --------------------------------------------------------------

  bool readObject(std::uint8_t type, bool inSlot, Object*& out) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithId:
        return readClass(type, inSlot, out);
      case RecordType::BinaryObjectString:
        return readStringRecord(out);
      case RecordType::ArraySinglePrimitive:
        return readArraySinglePrimitive(out);
      case RecordType::ArraySingleObject:
        return readArraySingle(MemberType::object(), "an ArraySingleObject", out);
      case RecordType::ArraySingleString:
        return readArraySingle(MemberType::string(), "an ArraySingleString", out);
      case RecordType::BinaryArray:
        return readBinaryArray(out);
      default:
        return refuseRecordType(type, "here");
    }
  }

  bool pushFrame(Frame frame) {
    // An empty container has nothing to fill, so it gets no frame and does not count towards the
    // depth. With maxDepth at 3, three containers can be open at once and a fourth that has slots
    // is refused.
    if (frame.count == 0) return true;
    if (stack_.size() >= limits_.maxDepth) {
      return fail(fmt::format("records nested deeper than {}", limits_.maxDepth));
    }
    stack_.push_back(frame);
    return true;
  }

  // Reads whatever follows a binary type code: a primitive code, a type name, or a type name and a
  // library id. The other types carry nothing more, so for them the code alone completes the
  // description.
  bool readMemberType(BinaryType binaryType, MemberType& type, std::string_view what) {
    type.binaryType = binaryType;
    switch (binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        std::uint8_t code = 0;
        if (!read(code, what)) return false;
        if (!isValidPrimitiveCode(code)) {
          return fail(fmt::format("{}: invalid primitive type {}", what, code));
        }
        type.primitive = static_cast<PrimitiveType>(code);
        return true;
      }
      case BinaryType::SystemClass:
        return readName(type.typeName, what) && checkTypeName(type.typeName, what);
      case BinaryType::Class:
        return readName(type.typeName, what) && checkTypeName(type.typeName, what) &&
               lookUpLibrary(type.library);
      default:
        return true;
    }
  }

  bool readBinaryType(BinaryType& type, std::string_view what) {
    std::uint8_t code = 0;
    if (!read(code, what)) return false;
    // PrimitiveArray is the highest code, so one comparison is enough before the cast.
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      return fail(fmt::format("{}: invalid binary type {}", what, code));
    }
    type = static_cast<BinaryType>(code);
    return true;
  }

  // The parts must be read in stream order: class name, member count, all member names, all type
  // codes, then the extra data of each type, and last the library id. Names and types therefore
  // fill the same members in separate passes.
  bool readClassInfo(std::uint8_t type, std::shared_ptr<ClassInfo>& out) {
    auto info = std::make_shared<ClassInfo>();
    if (!readName(info->name, "a class name") || !checkTypeName(info->name, "class")) {
      return false;
    }
    std::int32_t count = 0;
    if (!read(count, "a member count")) return false;
    // Each member takes at least a name length and a type byte.
    if (count < 0 || static_cast<std::size_t>(count) > limits_.maxMembers ||
        static_cast<std::size_t>(count) * 2 > in_.remaining()) {
      return fail(
          fmt::format("{} declares {} members (limit {})", info->name, count, limits_.maxMembers));
    }
    // The count has been checked by now. A record that declares a million members needs at least
    // two million bytes behind it to get this far, so this allocation is in proportion to the
    // input.
    info->members.resize(count);
    std::size_t cost = sizeof(ClassInfo) + info->name.size();
    for (auto& member : info->members) {
      if (!readName(member.name, "a member name")) return false;
      cost += sizeof(MemberInfo) + member.name.size();
    }
    // Sorting brings equal names together, which avoids comparing every pair. Only views are
    // sorted: the members keep their declared order, which is the order their values come in. The
    // views stay valid because the names are not touched while they are in use.
    std::vector<std::string_view> names;
    names.reserve(info->members.size());
    for (const auto& member : info->members)
      names.push_back(member.name);
    std::sort(names.begin(), names.end());
    if (auto dup = std::adjacent_find(names.begin(), names.end()); dup != names.end()) {
      return fail(fmt::format("{} declares member '{}' twice", info->name, *dup));
    }
    // All the codes come before the extra data of the first member, so they have to be held until
    // the second loop.
    std::vector<BinaryType> binaryTypes(count);
    for (auto& b : binaryTypes) {
      if (!readBinaryType(b, "a member type")) return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      if (!readMemberType(binaryTypes[i], info->members[i].type, "a member type")) return false;
      cost += info->members[i].type.typeName.size();
    }
    // Only this record type ends with a library id. For a system class there is none to read, and
    // reading one would swallow the first bytes of its members.
    if (type == static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes) &&
        !lookUpLibrary(info->library)) {
      return false;
    }
    // Counts records that bring a description of their own; a ClassWithId reuses one and is not
    // counted.
    if (++classRecords_ > limits_.maxClassRecords) {
      return fail(fmt::format("more than {} class records", limits_.maxClassRecords));
    }
    out = std::move(info);
    return charge(cost);
  }

  bool readClass(std::uint8_t type, bool inSlot, Object*& out) {
    std::int32_t id = 0;
    if (!read(id, "a class record")) return false;
    if (!claimId(id, "a class record")) return false;
    // .NET writes value types (enums, structs) inline with negative ids; anything at top level
    // is reached by reference and so needs a positive one.
    if (id < 0 && !inSlot) return fail(fmt::format("a class record at top level with id {}", id));
    std::shared_ptr<ClassInfo> info;
    if (type == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
      std::int32_t metadataId = 0;
      if (!read(metadataId, "a ClassWithId")) return false;
      // Objects made from a ClassWithId share the earlier record's description instead of copying
      // it, so ten thousand equal objects cost one member list.
      info = classInfoOf(metadataId);
      if (!info) {
        return fail(
            fmt::format("ClassWithId refers to class record {}, not read before", metadataId));
      }
    } else if (!readClassInfo(type, info)) {
      return false;
    }
    // Room for all the member values is charged before the object is made. This matters most for a
    // ClassWithId, where a few bytes can ask for a class with many members.
    if (!charge(sizeof(ClassObject) + info->members.size() * sizeof(Value) + kMapEntryCost)) {
      return false;
    }
    ClassObject& object = doc_.addClass(info, id < 0);
    if (id < 0) {
      inlineClasses_.assign(id, info);  // negative ids may repeat; the latest wins
    } else if (!registerObject(id, object)) {
      return false;
    }
    out = &object;
    // The members are not read here. The frame leaves them to readRecords(), so nested classes do
    // not deepen the native call stack.
    return pushFrame({&object, nullptr, 0, static_cast<std::uint32_t>(info->members.size())});
  }

  // The description of class record `id`, decoded before; null if there is none.
  std::shared_ptr<ClassInfo> classInfoOf(std::int32_t id) const {
    if (id < 0) {
      const auto* info = inlineClasses_.find(id);
      return info ? *info : nullptr;
    }
    // The id may belong to a string or an array, which has no class description; that gives null
    // just like an unknown id.
    Object* const* object = objects_.find(id);
    const ClassObject* c = object ? (*object)->asClass() : nullptr;
    return c ? c->sharedInfo() : nullptr;
  }

  bool readStringRecord(Object*& out) {
    std::int32_t id = 0;
    std::string text;
    if (!readPositiveId(id, "a BinaryObjectString") ||
        !readString(limits_.maxStringBytes, text, "a string")) {
      return false;
    }
    // Here the charge can follow the read, since maxStringBytes and the input have already bounded
    // the text.
    if (!charge(sizeof(StringObject) + text.size())) return false;
    StringObject& object = doc_.addString(std::move(text));
    out = &object;
    return registerObject(id, object);
  }

  // Takes 64 bits so that a product of several dimensions can be checked as it is. It must be
  // called before the array is made, because it also charges for all the element values.
  bool checkArrayLength(std::int64_t length, std::string_view what) {
    if (length < 0 || static_cast<std::uint64_t>(length) > limits_.maxArrayLength) {
      return fail(
          fmt::format("{} of {} elements (limit {})", what, length, limits_.maxArrayLength));
    }
    // The total covers all arrays of the stream. The input size alone would be no bound: an
    // ObjectNullMultiple takes 5 bytes and can stand for a great many elements.
    arraySlots_ += static_cast<std::size_t>(length);
    if (arraySlots_ > limits_.maxTotalArraySlots) {
      return fail(fmt::format("more than {} array elements in all", limits_.maxTotalArraySlots));
    }
    return charge(sizeof(ArrayObject) + static_cast<std::size_t>(length) * sizeof(Value));
  }

  // Reads `count` raw primitives; their minimum size is checked before anything is reserved.
  bool readPrimitiveElements(PrimitiveType type, std::size_t count, ArrayObject& array) {
    // Unlike other elements, raw primitives have no null runs, so a length the input cannot back
    // up is refused here and the full reserve below is justified.
    const std::size_t needed = count * internal::minimumWireSize(type);
    if (needed > in_.remaining()) {
      return fail(fmt::format("an array of {} {} needs at least {} bytes, {} remain", count,
                              primitiveName(type), needed, in_.remaining()));
    }
    std::pmr::vector<Value>& items = array.mutableItems();
    items.reserve(count);
    std::string error;
    if (type == PrimitiveType::Char) {
      if (!internal::readCharArray(in_, count, items, error)) return fail(error);
      return true;
    }
    for (std::size_t i = 0; i < count; ++i) {
      Value value;
      if (!internal::readPrimitive(in_, type, value, error)) {
        return fail(fmt::format("element {}: {}", i, error));
      }
      items.push_back(std::move(value));
    }
    return true;
  }

  bool readArraySinglePrimitive(Object*& out) {
    std::int32_t id = 0, length = 0;
    std::uint8_t code = 0;
    if (!readPositiveId(id, "an ArraySinglePrimitive") || !read(length, "an array length") ||
        !read(code, "an array element type")) {
      return false;
    }
    if (!isValidPrimitiveCode(code)) {
      return fail(fmt::format("invalid primitive type {} in an ArraySinglePrimitive", code));
    }
    if (!checkArrayLength(length, "an ArraySinglePrimitive")) return false;
    const auto type = static_cast<PrimitiveType>(code);
    ArrayObject& array =
        doc_.addArray(ArrayKind::Single, {length}, MemberType::ofPrimitive(type), {});
    out = &array;
    // Primitives cannot nest, so the elements are read on the spot and no frame is pushed.
    return registerObject(id, array) && readPrimitiveElements(type, length, array);
  }

  bool readArraySingle(MemberType elementType, std::string_view what, Object*& out) {
    std::int32_t id = 0, length = 0;
    if (!readPositiveId(id, what) || !read(length, "an array length")) return false;
    if (!checkArrayLength(length, what)) return false;
    ArrayObject& array = doc_.addArray(ArrayKind::Single, {length}, std::move(elementType), {});
    // Each element takes a byte at least, except inside null runs: reserve no more than that.
    array.mutableItems().reserve(std::min<std::size_t>(length, in_.remaining()));
    out = &array;
    return registerObject(id, array) &&
           pushFrame({nullptr, &array, 0, static_cast<std::uint32_t>(length)});
  }

  bool readBinaryArray(Object*& out) {
    std::int32_t id = 0, rank = 0;
    std::uint8_t kindCode = 0;
    if (!readPositiveId(id, "a BinaryArray") || !read(kindCode, "a BinaryArray") ||
        !read(rank, "a BinaryArray")) {
      return false;
    }
    // Kinds 3 to 5 are valid in the format but add lower bounds for each dimension, so they get a
    // message of their own. What is left, 0 to 2, can be cast to ArrayKind.
    if (kindCode >= 3 && kindCode <= 5) return fail("arrays with lower bounds are not supported");
    if (kindCode > 5) return fail(fmt::format("invalid BinaryArray type {}", kindCode));
    const auto kind = static_cast<ArrayKind>(kindCode);
    if (rank < 1 || rank > 32) return fail(fmt::format("invalid array rank {}", rank));
    // Both sides being equal is the error: a rectangular array of rank 1, or a single or jagged
    // one of rank 2 or more.
    if ((kind == ArrayKind::Rectangular) == (rank == 1)) {
      return fail(fmt::format("a {} array of rank {}",
                              kind == ArrayKind::Rectangular ? "rectangular" : "one-dimensional",
                              rank));
    }
    if (static_cast<std::size_t>(rank) > limits_.maxRank) {
      return fail(fmt::format("array rank {} above the limit of {}", rank, limits_.maxRank));
    }
    std::vector<std::int32_t> lengths(rank);
    std::int64_t total = 1;
    for (auto& length : lengths) {
      if (!read(length, "array lengths")) return false;
      if (length < 0) return fail(fmt::format("negative array length {}", length));
      // Saturate: the product only has to be compared with the limit.
      constexpr std::int64_t kCap = INT64_C(1) << 40;
      // The division tests for overflow before multiplying. For lengths of 100000 three times, the
      // total goes to 10^5 and 10^10; the third step finds 10^10 above 2^40 / 100000, about 1.1 *
      // 10^7, and settles at 2^40. A zero length makes the total 0, and it stays 0 whatever
      // follows.
      total = length == 0 ? 0 : (total > kCap / length ? kCap : total * length);
    }
    MemberType elementType;
    BinaryType binaryType{};
    if (!readBinaryType(binaryType, "an array element type") ||
        !readMemberType(binaryType, elementType, "an array element type")) {
      return false;
    }
    // A jagged array is an array of arrays, so any other element type contradicts the declared
    // kind.
    if (kind == ArrayKind::Jagged && !elementType.isArrayType()) {
      return fail("a jagged array whose elements are not arrays");
    }
    if (!checkArrayLength(total, "a BinaryArray")) return false;
    ArrayObject& array = doc_.addArray(kind, std::move(lengths), elementType, {});
    out = &array;
    if (!registerObject(id, array)) return false;
    const auto count = static_cast<std::size_t>(total);
    if (elementType.isPrimitive())
      return readPrimitiveElements(elementType.primitive, count, array);
    // Null runs can make count far larger than the bytes left. The smaller of the two is reserved,
    // and the vector grows if such runs do arrive.
    array.mutableItems().reserve(std::min(count, in_.remaining()));
    return pushFrame({nullptr, &array, 0, static_cast<std::uint32_t>(count)});
  }

  // ---- after MessageEnd -----------------------------------------------------------------------

  bool resolveReferences() {
    // Each reference is looked up once and its target is stored without being followed, so objects
    // that refer to each other, or to themselves, need no special care.
    for (const Pending& p : pending_) {
      Object* const* found = objects_.find(p.id);
      if (!found) {
        return failAt(p.offset,
                      libraries_.contains(p.id)
                          ? fmt::format("a reference to library {}", p.id)
                          : fmt::format("a reference to id {}, which is not in the data", p.id));
      }
      Object& target = **found;
      if (auto* owner = p.container->asClass()) {
        const MemberInfo& member = owner->member(p.slot);
        if (!internal::mayHold(member.type, target)) {
          return failAt(p.offset,
                        fmt::format("member '{}' of {}, declared {}, refers to {}", member.name,
                                    owner->className(), member.type.describe(), describe(target)));
        }
        owner->setValue(p.slot, target);
      } else {
        // A container is either a class or an array, because only those two push frames; asArray()
        // therefore needs no null check here.
        ArrayObject& array = *p.container->asArray();
        if (!internal::mayHold(array.elementType(), target)) {
          return failAt(p.offset, fmt::format("an element of an array of {} refers to {}",
                                              array.elementType().describe(), describe(target)));
        }
        // The index exists because fillSlot() left a null in this place.
        array.mutableItems()[p.slot] = target;
      }
    }
    // The header names the root before any object has been read, so its existence can be checked
    // only now. Offset 0 points the error at the header.
    Object* const* root = objects_.find(rootId_);
    if (!root) return failAt(0, fmt::format("the root object {} is not in the data", rootId_));
    doc_.setRoot(**root);
    return true;
  }

  ByteReader in_;
  const DecodeLimits& limits_;
  internal::TypeNameLimits nameLimits_;
  Document doc_;
  // Both can grow large with the input. Their big buffers come from the block cache and go back to
  // it, so the next decode can reuse them.
  std::pmr::vector<Frame> stack_{&internal::BlockCache::instance()};
  std::pmr::vector<Pending> pending_{&internal::BlockCache::instance()};
  IdMap<Object*> objects_;
  IdMap<std::string> libraries_;
  IdMap<std::shared_ptr<ClassInfo>> inlineClasses_;  // value-type records, by negative id
  std::int32_t rootId_ = 0;
  std::size_t recordStart_ = 0;
  // These are running totals for the whole stream, compared with the limits as they grow.
  std::size_t records_ = 0;
  std::size_t classRecords_ = 0;
  std::size_t arraySlots_ = 0;
  std::size_t memory_ = 0;
  std::string error_;
};

}  // namespace

Result<Document> decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                        DecodeStats* stats) {
  // The decoder is a temporary that lives until the end of this statement, so the borrowed bytes
  // and limits stay valid for the whole run.
  return Decoder(bytes, limits).run(stats);
}

// A cheap test that reads only the header. It compares the type byte and, from offset 1 + 4 + 4 =
// 9 on, the major version 1 and minor version 0 as little-endian integers. The root id is not
// looked at, so decode() can still refuse data that passes.
bool startsWithNrbfHeader(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kVersion[] = {1, 0, 0, 0, 0, 0, 0, 0};
  return bytes.size() >= kHeaderSize && bytes[0] == 0 &&
         std::equal(std::begin(kVersion), std::end(kVersion), bytes.begin() + 9);
}

}  // namespace engine::storage::nrbf
