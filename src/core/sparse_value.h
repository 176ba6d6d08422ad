// A value that most records leave at its default, held only once it is set: a
// default one costs a pointer. Copies are deep, so it keeps value semantics.
#pragma once

#include <concepts>
#include <memory>

namespace quorvane {

template <class T>
class SparseValue {
 public:
  SparseValue() = default;
  SparseValue(const SparseValue& o) : held_(o.held_ ? std::make_unique<T>(*o.held_) : nullptr) {}
  SparseValue(SparseValue&&) noexcept = default;
  SparseValue& operator=(const SparseValue& o) {
    if (this != &o) held_ = o.held_ ? std::make_unique<T>(*o.held_) : nullptr;
    return *this;
  }
  SparseValue& operator=(SparseValue&&) noexcept = default;
  // A default value frees what was held (where values can be compared).
  SparseValue& operator=(const T& v) {
    if constexpr (std::equality_comparable<T>) {
      if (v == T{}) {
        held_.reset();
        return *this;
      }
    }
    if (held_) *held_ = v;
    else held_ = std::make_unique<T>(v);
    return *this;
  }

  const T& get() const {
    static const T kDefault{};
    return held_ ? *held_ : kDefault;
  }
  // The value to change in place (held from now on).
  T& edit() {
    if (!held_) held_ = std::make_unique<T>();
    return *held_;
  }
  void reset() { held_.reset(); }
  bool operator==(const SparseValue& o) const { return get() == o.get(); }

 private:
  std::unique_ptr<T> held_;
};

}  // namespace quorvane
