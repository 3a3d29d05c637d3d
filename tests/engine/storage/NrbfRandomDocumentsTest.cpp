// Random documents of every shape the model holds encode, decode and encode to the same bytes,
// and survive the JSON form: the decoder reads everything the encoder writes.
#include "engine/storage/Nrbf.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace engine::storage::nrbf {
namespace {

// Generates documents from a seed and sends each through encode, decode and the JSON form,
// expecting the same bytes each time. Generator::document picks a root, then classObject,
// objectSlot and array call one another to fill it, adding objects to the document at doc_.
// Finished or started objects are remembered in made_ and strings in strings_, so later members
// can refer back to them, which gives shared references and cycles. The draws come from one
// generator in call order, so adding or removing one changes the documents that existing seeds
// produce.
const std::string kLibraryName = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kOtherLib = "Tools, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // The helpers work on the local document through doc_, so they may run only during this call.
  // Clearing both lists drops pointers into the previous document.
  Document document() {
    Document doc;
    doc_ = &doc;
    made_.clear();
    strings_.clear();
    doc.setRoot(pick(4) == 0 ? static_cast<Object&>(array(0)) : classObject(0, false));
    return doc;
  }

 private:
  // Gives 0 to n - 1, and n must not be 0. Plain modulo gives the same choices with every standard
  // library, which the standard distributions do not promise.
  int pick(int n) { return static_cast<int>(random_() % n); }

  Value primitive(PrimitiveType type) {
    const auto bits = random_();
    switch (type) {
      case PrimitiveType::Boolean:
        return bits % 2 == 0;
      case PrimitiveType::Byte:
        return static_cast<std::uint8_t>(bits);
      case PrimitiveType::Char: {
        // These take one, two and three bytes in UTF-8, plus the zero character. Surrogate halves
        // are left to array, which can place them as a pair.
        static constexpr char16_t kChars[] = {u'a', u'\u00E9', u'\u20AC', u'\uFFFD', 0};
        return kChars[bits % 5];
      }
      case PrimitiveType::Decimal: {
        // The third text is 2^96 - 1, the largest value a .NET decimal holds.
        static const char* kTexts[] = {"0", "-12.5", "79228162514264337593543950335", "0.001"};
        return Decimal{kTexts[bits % 4]};
      }
      case PrimitiveType::Double:
        return std::ldexp(static_cast<double>(bits), pick(80) - 40);
      case PrimitiveType::Int16:
        return static_cast<std::int16_t>(bits);
      case PrimitiveType::Int32:
        return static_cast<std::int32_t>(bits);
      case PrimitiveType::Int64:
        // With 32 random bits the shifted result stays below 2^63, so it is never negative.
        return static_cast<std::int64_t>(bits) << 31;
      case PrimitiveType::SByte:
        return static_cast<std::int8_t>(bits);
      case PrimitiveType::Single:
        // The mask clears the lowest exponent bit. An exponent of all ones, which marks infinity
        // and NaN, can then not occur.
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits & 0xFF7FFFFF));  // finite
      case PrimitiveType::TimeSpan:
        return TimeSpan{-static_cast<std::int64_t>(bits) * 999};
      case PrimitiveType::DateTime:
        // At most 4294967295 * 700,000,000, about 3.006e18 ticks, which is below .NET's last date
        // at about 3.156e18. The remainder by 4 covers kinds 0 to 3.
        return DateTime{static_cast<std::int64_t>(bits) * 700'000'000,
                        static_cast<DateTimeKind>(bits % 4)};
      case PrimitiveType::UInt16:
        return static_cast<std::uint16_t>(bits);
      case PrimitiveType::UInt32:
        return static_cast<std::uint32_t>(bits);
      case PrimitiveType::UInt64:
        return static_cast<std::uint64_t>(bits) << 32;
    }
    return nullptr;
  }

  PrimitiveType anyPrimitive() {
    static constexpr PrimitiveType kAll[] = {
        PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
        PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
        PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
        PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
        PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};
    // The 15 has to match the length of the list above; a type added there is not drawn until it
    // is raised.
    return kAll[pick(15)];
  }

  // A string: new, one met before (a reference), or null.
  Value string() {
    const int p = pick(6);
    if (p == 0) return nullptr;
    // The check for an empty list also keeps pick from dividing by zero. With no earlier string,
    // this falls through to a new one.
    if (p == 1 && !strings_.empty()) return *strings_[pick(static_cast<int>(strings_.size()))];
    StringObject& s = doc_->addString(p == 2 ? "" : "text \u00E9 " + std::to_string(random_()));
    strings_.push_back(&s);
    return s;
  }

  ClassObject& classObject(int depth, bool valueType, bool allowSystem = true) {
    const bool system = allowSystem && pick(4) == 0;
    // Only three numbers are used, so one document often has several classes of the same name with
    // different members. The encoder has to keep their layouts apart.
    const std::string name = (valueType ? "Demo.Struct" : "Demo.Record") + std::to_string(pick(3));
    ClassObject& c = doc_->addClass(system ? "System." + name : name,
                                    system ? "" : (pick(3) == 0 ? kOtherLib : kLibraryName));
    c.setValueType(valueType);
    // Registered before its members are filled, so a member can refer to the object that holds it,
    // and made_ is never empty in case 6.
    made_.push_back(&c);
    const int members = pick(6);
    for (int i = 0; i < members; ++i) {
      const std::string member = "m" + std::to_string(i);
      // Beyond depth 3 only the first three cases remain. An object slot can still nest further,
      // so growth dies out by chance rather than at a fixed depth.
      switch (depth > 3 ? pick(3) : pick(8)) {
        case 0:
          c.set(member, primitive(anyPrimitive()));
          break;
        case 1:
          c.set(member, MemberType::string(), string());
          break;
        case 2:
          c.set(member, MemberType::object(), objectSlot(depth));
          break;
        case 3:
          c.set(member, classObject(depth + 1, true));
          break;  // inline value type
        case 4:
          c.set(member, classObject(depth + 1, false));
          break;
        case 5:
          c.set(member, array(depth + 1));
          break;
        case 6:  // a reference back to anything made so far, cycles included
          c.set(member, MemberType::object(), *made_[pick(static_cast<int>(made_.size()))]);
          break;
        case 7:
          c.set(member, MemberType::userClass("Demo.Record0", kLibraryName), nullptr);
          break;
      }
    }
    return c;
  }

  Value objectSlot(int depth) {
    switch (pick(5)) {
      case 0:
        return nullptr;
      case 1:
        return primitive(anyPrimitive());  // boxed
      case 2:
        return string();
      case 3:
        return classObject(depth + 1, pick(2) == 0);
      default:
        return array(depth + 1);
    }
  }

  ArrayObject& array(int depth) {
    const int n = pick(depth > 3 ? 3 : 12);
    std::vector<Value> items;
    ArrayObject* a = nullptr;
    switch (pick(6)) {
      case 0: {
        const PrimitiveType type = anyPrimitive();
        for (int i = 0; i < n; ++i)
          items.push_back(primitive(type));
        // Overwrites the first two items with the halves of one character outside the 16-bit
        // range, so char arrays cover a pair that has to stay together.
        if (type == PrimitiveType::Char && n >= 2)
          items[0] = char16_t{0xD83D}, items[1] = char16_t{0xDE00};
        a = &doc_->addArray(MemberType::ofPrimitive(type), std::move(items));
        break;
      }
      case 1:
        for (int i = 0; i < n; ++i)
          items.push_back(string());
        a = &doc_->addArray(MemberType::string(), std::move(items));
        break;
      case 2:
        for (int i = 0; i < n; ++i)
          items.push_back(pick(3) == 0 ? Value{} : objectSlot(depth));
        a = &doc_->addArray(MemberType::object(), std::move(items));
        break;
      case 3: {
        const bool structs = pick(2) == 0;
        for (int i = 0; i < n; ++i) {
          // Null elements are used only when the elements are reference types; an array of structs
          // gets a value in every slot.
          items.push_back(!structs && pick(3) == 0 ? Value{}
                                                   : Value(classObject(depth + 1, structs, false)));
        }
        a = &doc_->addArray(MemberType::userClass("Demo.Any", kLibraryName), std::move(items));
        break;
      }
      case 4:  // jagged: int[][]
        for (int i = 0; i < n; ++i) {
          items.push_back(pick(4) == 0
                              ? Value{}
                              : Value(doc_->addArray(MemberType::ofPrimitive(PrimitiveType::Int32),
                                                     {1, 2, 3})));
        }
        a = &doc_->addArray(ArrayKind::Jagged, {n},
                            MemberType::primitiveArray(PrimitiveType::Int32), std::move(items));
        break;
      default: {  // rectangular: int[2, n]
        // Two rows of n need 2 * n items in one flat list. When n is 0 the array has the shape 2
        // by 0 and no items.
        for (int i = 0; i < 2 * n; ++i)
          items.push_back(primitive(PrimitiveType::Int32));
        a = &doc_->addArray(ArrayKind::Rectangular, {2, n},
                            MemberType::ofPrimitive(PrimitiveType::Int32), std::move(items));
        break;
      }
    }
    // Unlike a class object, an array is registered only once it is complete, so its own items
    // cannot refer to it directly.
    made_.push_back(a);
    return *a;
  }

  std::mt19937 random_;
  Document* doc_ = nullptr;
  std::vector<Object*> made_;
  std::vector<StringObject*> strings_;
};

TEST(NrbfRandomDocuments, EncodeDecodeEncodeIsExactDirectlyAndThroughJson) {
  DecodeLimits limits;
  // Rectangular arrays made here have two dimensions, so the decoder must accept rank 2.
  limits.maxRank = 2;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    // A failure prints the seed, which is enough to build the same document again.
    SCOPED_TRACE(seed);
    Generator generator(seed);
    const Document doc = generator.document();
    auto bytes = encode(doc);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto decoded = decode(*bytes, limits);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    auto again = encode(*decoded);
    ASSERT_TRUE(again.ok()) << again.error();
    ASSERT_EQ(*again, *bytes);
    // Dumps the generated document, not the decoded one, so the JSON path is tested without help
    // from the decoder.
    auto json = toJson(doc);
    ASSERT_TRUE(json.ok()) << json.error();
    auto packed = fromJson(*json);
    ASSERT_TRUE(packed.ok()) << packed.error();
    auto fromPacked = encode(*packed);
    ASSERT_TRUE(fromPacked.ok()) << fromPacked.error();
    ASSERT_EQ(*fromPacked, *bytes) << *json;
  }
}

}  // namespace
}  // namespace engine::storage::nrbf
