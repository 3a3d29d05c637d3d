/*
 * Checks type and library names by scanning them once, without building a tree or resolving
 * anything. Parser is a recursive descent over the text: parseType reads a name and its brackets,
 * and calls parseGenericArguments, which calls parseType again for the arguments. They share pos_,
 * the next unread character, and nodes_, the running count of names. The first failure stores its
 * message in error_ and unwinds as false, and parseTop hands that message out. A Parser serves one
 * parse, as its state is not reset.
 */
#include "engine/storage/nrbf/internal/TypeNameCheck.h"

#include <fmt/format.h>

namespace engine::storage::nrbf::internal {
namespace {

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
// controls.
bool isControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Grammar (a subset of .NET's):
//   type     := simple generics? suffix*
//   simple   := 1+ characters other than [ ] , & * \ and controls
//   generics := '[' arg (',' arg)* ']'
//   arg      := '[' type ',' assembly ']' | type
//   suffix   := '[' ','* ']'
//   assembly := 1+ characters other than [ ] & * \ and controls
class Parser {
 public:
  Parser(std::string_view text, const TypeNameLimits& limits) : text_(text), limits_(limits) {}

  std::optional<std::string> parseTop() {
    if (!parseType(0)) return error_;
    if (pos_ != text_.size()) {
      // parseType stops at a ',' without judging it, so a top-level "Foo, Bar" ends here with text
      // left over.
      return text_[pos_] == ',' ? std::string("a class name must not carry an assembly name")
                                : fmt::format("unexpected '{}' at {}", text_[pos_], pos_);
    }
    return std::nullopt;
  }

 private:
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  bool parseType(std::size_t depth) {
    // Counts over the whole name and never goes back down, so sibling arguments add up as well:
    // with a limit of 20, the 21st name fails.
    if (++nodes_ > limits_.maxNodes) {
      return fail(fmt::format("more than {} type names in one name", limits_.maxNodes));
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '[' || c == ']' || c == ',') break;
      if (c == '&' || c == '*') return fail("pointer and by-reference types are not supported");
      if (c == '\\') return fail("escaped characters in type names are not supported");
      if (isControl(c)) return fail("control character in a type name");
      ++pos_;
    }
    if (pos_ == start) return fail(fmt::format("empty type name at {}", start));
    bool first = true;
    while (peek('[')) {
      // One character of lookahead tells the two brackets apart: "[]" and "[,]" are array
      // suffixes, while "[[" or "[A" opens generic arguments. A '[' at the very end goes to
      // parseArraySuffix, which refuses it.
      const bool generic =
          pos_ + 1 < text_.size() && text_[pos_ + 1] != ']' && text_[pos_ + 1] != ',';
      if (generic) {
        // Arguments must follow the simple name directly, so both "A[][B]" and a second list as in
        // "A[B][C]" are refused.
        if (!first) return fail("generic arguments after an array suffix");
        if (!parseGenericArguments(depth + 1)) return false;
      } else if (!parseArraySuffix()) {
        return false;
      }
      first = false;
    }
    return true;
  }

  bool parseGenericArguments(std::size_t depth) {
    // Bounds the recursion between this method and parseType. The top-level name has depth 0 and
    // its arguments depth 1.
    if (depth > limits_.maxGenericDepth) {
      return fail(fmt::format("generic arguments nested deeper than {}", limits_.maxGenericDepth));
    }
    ++pos_;  // '['
    while (true) {
      // In brackets the first ',' after the type starts the assembly name; without them it
      // separates arguments. "[[A, lib],B]" therefore holds two arguments, A and B.
      if (peek('[')) {
        ++pos_;
        if (!parseType(depth)) return false;
        if (!peek(',')) return fail("a generic argument in brackets needs an assembly name");
        ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ']') {
          const char c = text_[pos_];
          if (c == '[' || c == '&' || c == '*' || c == '\\' || isControl(c)) {
            return fail(fmt::format("unexpected '{}' in an assembly name", c));
          }
          ++pos_;
        }
        if (pos_ == start || !peek(']')) return fail("unterminated generic argument");
        ++pos_;
      } else if (!parseType(depth)) {
        return false;
      }
      if (peek(',')) {
        ++pos_;
        continue;
      }
      if (!peek(']')) return fail("unterminated generic argument list");
      ++pos_;
      return true;
    }
  }

  bool parseArraySuffix() {
    ++pos_;  // '['
    while (peek(','))
      ++pos_;
    if (!peek(']')) return fail("malformed array suffix");
    ++pos_;
    return true;
  }

  std::string_view text_;
  // Held by reference, so the limits must outlive the parser.
  const TypeNameLimits& limits_;
  std::size_t pos_ = 0;
  std::size_t nodes_ = 0;
  std::string error_;
};

}  // namespace

std::optional<std::string> checkTypeName(std::string_view name, const TypeNameLimits& limits) {
  return Parser(name, limits).parseTop();
}

std::optional<std::string> checkLibraryName(std::string_view name) {
  const std::size_t comma = name.find(',');
  // Without a comma, find returns npos and substr takes the whole name.
  std::string_view simple = name.substr(0, comma);
  while (!simple.empty() && simple.front() == ' ')
    simple.remove_prefix(1);
  while (!simple.empty() && simple.back() == ' ')
    simple.remove_suffix(1);
  if (simple.empty()) return std::string("a library name needs a simple name before any ','");
  // Runs over the whole name, including the part after the comma that the trimming above did not
  // look at.
  for (char c : name) {
    if (c == '[' || c == ']' || c == '&' || c == '*' || c == '\\' || isControl(c)) {
      return fmt::format("unexpected '{}' in a library name", c);
    }
  }
  return std::nullopt;
}

}  // namespace engine::storage::nrbf::internal
