// A value or a message saying why there is none: what the engine returns wherever bad input (a
// file, a byte stream, a JSON text, content) can make an operation fail. Nothing throws through
// its callers.
#pragma once

#include "engine/core/Assert.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string message;
  std::string path = {};  // where in structured input (a JSON pointer) the problem lies, if known

  // Prefixes the path with the segment of the enclosing value (propagation out of nested input).
  Error& under(std::string_view segment) & {
    path = "/" + std::string(segment) + path;
    return *this;
  }
  Error&& under(std::string_view segment) && { return std::move(under(segment)); }
  std::string describe() const { return (path.empty() ? "/" : path) + ": " + message; }
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}
  static Result failure(std::string message) { return Error{std::move(message)}; }

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    ENGINE_ASSERT(ok(), "Result::value() on a failure: check ok() first");
    return std::get<0>(data_);
  }
  const T& value() const& {
    ENGINE_ASSERT(ok(), "Result::value() on a failure: check ok() first");
    return std::get<0>(data_);
  }
  T&& value() && {
    ENGINE_ASSERT(ok(), "Result::value() on a failure: check ok() first");
    return std::get<0>(std::move(data_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The message of a failure; empty for a success.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(data_).message;
  }
  // Moves the failure into a result of another type (propagation).
  Error takeError() && { return std::get<1>(std::move(data_)); }

  T valueOr(T fallback) const& { return ok() ? std::get<0>(data_) : std::move(fallback); }

 private:
  std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}
  static Result failure(std::string message) { return Error{std::move(message)}; }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_.message; }
  // The failure with its location; "/: " and the message when it has none.
  std::string describe() const { return error_.describe(); }
  Error takeError() && { return std::move(error_); }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace engine
