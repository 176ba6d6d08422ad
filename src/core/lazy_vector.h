// A list that most graphs leave empty (contractions, polymer groups, fills,
// highlights, orbitals, R-group rows, conformers), held only once something is put
// in it: an empty one costs a pointer instead of the vector's three. Reads while
// it is empty see one shared empty vector; whatever may insert makes it real
// first. Copies are deep (an empty list copies as none).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quorvane {

template <class T>
class LazyVector {
 public:
  using Vector = std::vector<T>;
  using value_type = T;
  using size_type = size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = typename Vector::iterator;
  using const_iterator = typename Vector::const_iterator;

  LazyVector() = default;
  LazyVector(std::initializer_list<T> init) { assign_from(Vector(init)); }
  LazyVector(const LazyVector& o) { assign_from(o.view()); }
  LazyVector(LazyVector&&) noexcept = default;
  LazyVector& operator=(const LazyVector& o) {
    if (this != &o) assign_from(o.view());
    return *this;
  }
  LazyVector& operator=(LazyVector&&) noexcept = default;
  LazyVector& operator=(const Vector& v) {
    assign_from(v);
    return *this;
  }
  LazyVector& operator=(Vector&& v) {
    if (v.empty()) held_.reset();
    else held_ = std::make_unique<Vector>(std::move(v));
    return *this;
  }
  LazyVector& operator=(std::initializer_list<T> init) { return *this = Vector(init); }
  operator const Vector&() const { return view(); }  // NOLINT(google-explicit-constructor)

  // Reads. The iterators of an empty list are those of the shared empty one.
  const_iterator begin() const { return view().begin(); }
  const_iterator end() const { return view().end(); }
  iterator begin() { return held_ ? held_->begin() : empty_vector().begin(); }
  iterator end() { return held_ ? held_->end() : empty_vector().end(); }
  size_t size() const { return held_ ? held_->size() : 0; }
  bool empty() const { return !held_ || held_->empty(); }
  const T& operator[](size_t i) const { return (*held_)[i]; }
  T& operator[](size_t i) { return (*held_)[i]; }
  const T& at(size_t i) const { return view().at(i); }
  T& at(size_t i) { return edit().at(i); }
  const T& front() const { return held_->front(); }
  T& front() { return held_->front(); }
  const T& back() const { return held_->back(); }
  T& back() { return held_->back(); }
  const T* data() const { return view().data(); }
  bool operator==(const LazyVector& o) const { return view() == o.view(); }
  friend bool operator==(const LazyVector& a, const Vector& b) { return a.view() == b; }

  // Writes.
  void push_back(const T& v) { edit().push_back(v); }
  void push_back(T&& v) { edit().push_back(std::move(v)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return edit().emplace_back(std::forward<A>(a)...);
  }
  template <class... A>
  iterator insert(const_iterator pos, A&&... a) {
    if (!held_) return edit().insert(held_->end(), std::forward<A>(a)...);
    return held_->insert(pos, std::forward<A>(a)...);
  }
  // Iterators of the shared empty list name an empty range: nothing to erase.
  iterator erase(const_iterator pos) { return held_ ? held_->erase(pos) : end(); }
  iterator erase(const_iterator first, const_iterator last) {
    return held_ ? held_->erase(first, last) : end();
  }
  void pop_back() { held_->pop_back(); }
  void resize(size_t n) {
    if (n == 0) clear();
    else edit().resize(n);
  }
  void resize(size_t n, const T& v) {
    if (n == 0) clear();
    else edit().resize(n, v);
  }
  void reserve(size_t n) {
    if (n != 0) edit().reserve(n);
  }
  template <class... A>
  void assign(A&&... a) {
    edit().assign(std::forward<A>(a)...);
  }
  void clear() { held_.reset(); }
  void swap(LazyVector& o) noexcept { held_.swap(o.held_); }
  template <class Pred>
  size_t erase_if(Pred pred) {
    return held_ ? std::erase_if(*held_, pred) : 0;
  }

  // The vector itself, for code that takes one to fill (held from now on).
  Vector& edit() {
    if (!held_) held_ = std::make_unique<Vector>();
    return *held_;
  }

 private:
  static Vector& empty_vector() {
    static Vector empty;  // never written: every write goes through edit()
    return empty;
  }
  const Vector& view() const { return held_ ? *held_ : empty_vector(); }
  void assign_from(const Vector& v) { held_ = v.empty() ? nullptr : std::make_unique<Vector>(v); }
  std::unique_ptr<Vector> held_;
};

}  // namespace quorvane
