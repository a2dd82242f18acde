#pragma once
// The value of a package operation or the reason it failed. Packages come from outside (a
// download, a file an author made), so failing is ordinary and carries a message a person can act on.

#include <optional>
#include <string>
#include <utility>

namespace omb {

template <class T>
class PackageResult {
public:
    PackageResult(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose, reads like a return of the value
    static PackageResult Fail(std::string message) { return PackageResult(std::move(message), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const T& operator*() const& { return *value_; }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    PackageResult(std::string message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    std::string error_;
};

// For operations that give nothing back but can fail.
struct Done {};

}  // namespace omb
