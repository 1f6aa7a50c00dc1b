#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/diagnostics/exception_text.h"

namespace orvanta::state {

// The state of an asynchronous value: loading, data or error.
//
// A reload keeps what was there before: while a provider recomputes, its value
// is `loading` yet still carries the previous data (and error), and an error
// that ends a reload keeps the previous data too. So a screen can keep showing
// the last good data under a progress indicator or an error banner.
template <class T>
class AsyncValue {
 public:
  using ValueType = T;

  // Default: loading, with nothing to show yet.
  AsyncValue() = default;

  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue result;
    result.loading_ = false;
    result.value_ = std::move(value);
    return result;
  }
  static AsyncValue error(std::exception_ptr error) {
    AsyncValue result;
    result.loading_ = false;
    result.error_ = std::move(error);
    return result;
  }
  template <class E>
    requires std::derived_from<E, std::exception>
  static AsyncValue error(E exception) {
    return error(std::make_exception_ptr(std::move(exception)));
  }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  bool hasError() const { return error_ != nullptr; }

  // The data, also while reloading or after a failed reload; null when none.
  const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }

  // The data. Rethrows the error when there is one; throws std::logic_error
  // when the first load has not finished.
  const T& value() const {
    if (error_) std::rethrow_exception(error_);
    if (!value_) throw std::logic_error("AsyncValue has no value yet");
    return *value_;
  }

  std::exception_ptr error() const { return error_; }

  // The error's what() text, "unknown error" for a non-standard exception,
  // empty when there is no error.
  std::string errorMessage() const {
    return exceptionText(error_);
  }

  // This value with what `previous` held carried over: a loading value keeps
  // the previous data and error, an error keeps the previous data. Data is
  // returned unchanged.
  AsyncValue withPrevious(const AsyncValue& previous) const {
    AsyncValue result = *this;
    if (loading_) {
      result.value_ = previous.value_;
      result.error_ = previous.error_;
    } else if (error_) {
      result.value_ = previous.value_;
    }
    return result;
  }

  // Chooses by state: loading first (also while reloading), then error, then
  // data. Use valueOrNull() to show stale data during a reload.
  template <class OnData, class OnError, class OnLoading>
  auto when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
    if (loading_) return onLoading();
    if (error_) return onError(error_);
    return onData(*value_);
  }

  friend bool operator==(const AsyncValue& a, const AsyncValue& b)
    requires std::equality_comparable<T>
  {
    return a.loading_ == b.loading_ && a.error_ == b.error_ && a.value_ == b.value_;
  }

 private:
  bool loading_ = true;
  std::optional<T> value_;
  std::exception_ptr error_;
};

}  // namespace orvanta::state
