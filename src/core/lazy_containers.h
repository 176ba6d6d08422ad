// Maps and lists that most graphs leave empty (atom numbers, queries, SMILES
// orders, contractions, fills, orbitals, ...), held only once something is put
// in them: an empty one costs a pointer instead of the container's own header,
// which matters for a document of thousands of small structures. Reads while one
// is empty see a shared empty container, so the iterators it hands out then are
// only good until the first entry; whatever may insert makes it real first.
// Copies are deep (an empty container copies as none), so value semantics hold.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane {

template <class C>
class LazyHeld {
 public:
  using size_type = typename C::size_type;
  using value_type = typename C::value_type;
  using iterator = typename C::iterator;
  using const_iterator = typename C::const_iterator;

  LazyHeld() = default;
  LazyHeld(std::initializer_list<value_type> init) { assign_from(C(init)); }
  LazyHeld(const LazyHeld& o) { assign_from(o.view()); }
  LazyHeld(LazyHeld&&) noexcept = default;
  LazyHeld& operator=(const LazyHeld& o) {
    if (this != &o) assign_from(o.view());
    return *this;
  }
  LazyHeld& operator=(LazyHeld&&) noexcept = default;
  LazyHeld& operator=(const C& c) {
    assign_from(c);
    return *this;
  }
  LazyHeld& operator=(C&& c) {
    if (c.empty()) held_.reset();
    else held_ = std::make_unique<C>(std::move(c));
    return *this;
  }
  operator const C&() const { return view(); }  // NOLINT(google-explicit-constructor)

  const_iterator begin() const { return view().begin(); }
  const_iterator end() const { return view().end(); }
  iterator begin() { return held_ ? held_->begin() : shared_empty().begin(); }
  iterator end() { return held_ ? held_->end() : shared_empty().end(); }
  size_type size() const { return held_ ? held_->size() : 0; }
  bool empty() const { return !held_ || held_->empty(); }
  bool operator==(const LazyHeld& o) const { return view() == o.view(); }
  friend bool operator==(const LazyHeld& a, const C& b) { return a.view() == b; }

  void clear() { held_.reset(); }
  void swap(LazyHeld& o) noexcept { held_.swap(o.held_); }
  template <class Pred>
  size_type erase_if(Pred pred) {
    return held_ ? std::erase_if(*held_, pred) : 0;
  }
  // The container itself, for code that takes one to fill (held from now on).
  C& edit() {
    if (!held_) held_ = std::make_unique<C>();
    return *held_;
  }

 protected:
  static C& shared_empty() {
    static C empty;  // never written: every write goes through edit()
    return empty;
  }
  const C& view() const { return held_ ? *held_ : shared_empty(); }
  void assign_from(const C& c) { held_ = c.empty() ? nullptr : std::make_unique<C>(c); }
  std::unique_ptr<C> held_;
};

template <class Map>
class LazyMap : public LazyHeld<Map> {
  using Base = LazyHeld<Map>;
  using Base::held_;

 public:
  using key_type = typename Map::key_type;
  using mapped_type = typename Map::mapped_type;
  using typename Base::const_iterator;
  using typename Base::iterator;
  using typename Base::size_type;
  using typename Base::value_type;
  using Base::Base;
  using Base::operator=;

  const_iterator find(const key_type& k) const { return this->view().find(k); }
  iterator find(const key_type& k) { return held_ ? held_->find(k) : this->shared_empty().end(); }
  size_type count(const key_type& k) const { return held_ ? held_->count(k) : 0; }
  bool contains(const key_type& k) const { return count(k) != 0; }
  const mapped_type& at(const key_type& k) const { return this->view().at(k); }
  mapped_type& at(const key_type& k) { return this->edit().at(k); }

  mapped_type& operator[](const key_type& k) { return this->edit()[k]; }
  template <class... A>
  std::pair<iterator, bool> emplace(A&&... a) {
    return this->edit().emplace(std::forward<A>(a)...);
  }
  template <class... A>
  std::pair<iterator, bool> try_emplace(const key_type& k, A&&... a) {
    return this->edit().try_emplace(k, std::forward<A>(a)...);
  }
  template <class V>
  std::pair<iterator, bool> insert_or_assign(const key_type& k, V&& v) {
    return this->edit().insert_or_assign(k, std::forward<V>(v));
  }
  std::pair<iterator, bool> insert(const value_type& v) { return this->edit().insert(v); }
  template <class It>
  void insert(It first, It last) {
    if (first != last) this->edit().insert(first, last);
  }
  size_type erase(const key_type& k) { return held_ ? held_->erase(k) : 0; }
  iterator erase(const_iterator it) { return this->edit().erase(it); }
  iterator erase(iterator it) { return this->edit().erase(it); }
};

template <class T>
class LazyVector : public LazyHeld<std::vector<T>> {
  using Base = LazyHeld<std::vector<T>>;
  using Base::held_;

 public:
  using typename Base::const_iterator;
  using typename Base::iterator;
  using Base::Base;
  using Base::operator=;
  LazyVector& operator=(std::initializer_list<T> init) {
    Base::operator=(std::vector<T>(init));
    return *this;
  }

  const T& operator[](size_t i) const { return (*held_)[i]; }
  T& operator[](size_t i) { return (*held_)[i]; }
  const T& at(size_t i) const { return this->view().at(i); }
  T& at(size_t i) { return this->edit().at(i); }
  const T& front() const { return held_->front(); }
  T& front() { return held_->front(); }
  const T& back() const { return held_->back(); }
  T& back() { return held_->back(); }
  const T* data() const { return this->view().data(); }

  void push_back(const T& v) { this->edit().push_back(v); }
  void push_back(T&& v) { this->edit().push_back(std::move(v)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return this->edit().emplace_back(std::forward<A>(a)...);
  }
  // A position from an empty list is its end (and its beginning).
  template <class... A>
  iterator insert(const_iterator pos, A&&... a) {
    if (!held_) return this->edit().insert(held_->end(), std::forward<A>(a)...);
    return held_->insert(pos, std::forward<A>(a)...);
  }
  // Positions from an empty list name an empty range: nothing to erase.
  iterator erase(const_iterator pos) { return held_ ? held_->erase(pos) : this->end(); }
  iterator erase(const_iterator first, const_iterator last) {
    return held_ ? held_->erase(first, last) : this->end();
  }
  void pop_back() { held_->pop_back(); }
  void resize(size_t n) {
    if (n == 0) this->clear();
    else this->edit().resize(n);
  }
  void resize(size_t n, const T& v) {
    if (n == 0) this->clear();
    else this->edit().resize(n, v);
  }
  void reserve(size_t n) {
    if (n != 0) this->edit().reserve(n);
  }
  template <class... A>
  void assign(A&&... a) {
    this->edit().assign(std::forward<A>(a)...);
  }
};

}  // namespace quorvane
