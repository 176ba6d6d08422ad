// A map that most graphs leave empty, held only once something is put in it: an
// empty one costs a pointer instead of the map's own header, which matters for a
// document of thousands of small structures. Lookups while it is empty read one
// shared empty map; whatever may insert makes it real first. Copies are deep
// (an empty map copies as none), so it keeps the value semantics of the map.
#pragma once

#include <initializer_list>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>

namespace quorvane {

template <class Map>
class LazyMap {
 public:
  using key_type = typename Map::key_type;
  using mapped_type = typename Map::mapped_type;
  using value_type = typename Map::value_type;
  using size_type = typename Map::size_type;
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;

  LazyMap() = default;
  LazyMap(std::initializer_list<value_type> init) { assign(Map(init)); }
  LazyMap(const LazyMap& o) { assign(o.view()); }
  LazyMap(LazyMap&&) noexcept = default;
  LazyMap& operator=(const LazyMap& o) {
    if (this != &o) assign(o.view());
    return *this;
  }
  LazyMap& operator=(LazyMap&&) noexcept = default;
  LazyMap& operator=(const Map& m) {
    assign(m);
    return *this;
  }
  LazyMap& operator=(Map&& m) {
    if (m.empty()) held_.reset();
    else held_ = std::make_unique<Map>(std::move(m));
    return *this;
  }
  operator const Map&() const { return view(); }  // NOLINT(google-explicit-constructor)

  // Reads. The iterators of an empty map are those of the shared empty one, so
  // they are only good until something is put in.
  const_iterator begin() const { return view().begin(); }
  const_iterator end() const { return view().end(); }
  iterator begin() { return held_ ? held_->begin() : empty_map().begin(); }
  iterator end() { return held_ ? held_->end() : empty_map().end(); }
  const_iterator find(const key_type& k) const { return view().find(k); }
  iterator find(const key_type& k) { return held_ ? held_->find(k) : empty_map().end(); }
  size_type count(const key_type& k) const { return held_ ? held_->count(k) : 0; }
  bool contains(const key_type& k) const { return count(k) != 0; }
  size_type size() const { return held_ ? held_->size() : 0; }
  bool empty() const { return !held_ || held_->empty(); }
  const mapped_type& at(const key_type& k) const { return view().at(k); }
  mapped_type& at(const key_type& k) { return edit().at(k); }
  bool operator==(const LazyMap& o) const { return view() == o.view(); }
  friend bool operator==(const LazyMap& a, const Map& b) { return a.view() == b; }

  // Writes.
  mapped_type& operator[](const key_type& k) { return edit()[k]; }
  template <class... A>
  std::pair<iterator, bool> emplace(A&&... a) {
    return edit().emplace(std::forward<A>(a)...);
  }
  template <class... A>
  std::pair<iterator, bool> try_emplace(const key_type& k, A&&... a) {
    return edit().try_emplace(k, std::forward<A>(a)...);
  }
  template <class V>
  std::pair<iterator, bool> insert_or_assign(const key_type& k, V&& v) {
    return edit().insert_or_assign(k, std::forward<V>(v));
  }
  std::pair<iterator, bool> insert(const value_type& v) { return edit().insert(v); }
  template <class It>
  void insert(It first, It last) {
    if (first != last) edit().insert(first, last);
  }
  size_type erase(const key_type& k) { return held_ ? held_->erase(k) : 0; }
  iterator erase(const_iterator it) { return edit().erase(it); }
  iterator erase(iterator it) { return edit().erase(it); }
  void clear() { held_.reset(); }
  void swap(LazyMap& o) noexcept { held_.swap(o.held_); }
  template <class Pred>
  size_type erase_if(Pred pred) {
    return held_ ? std::erase_if(*held_, pred) : 0;
  }

  // The map itself, for code that takes one to fill (held from now on).
  Map& edit() {
    if (!held_) held_ = std::make_unique<Map>();
    return *held_;
  }

 private:
  static Map& empty_map() {
    static Map empty;  // never written: every write goes through edit()
    return empty;
  }
  const Map& view() const { return held_ ? *held_ : empty_map(); }
  void assign(const Map& m) { held_ = m.empty() ? nullptr : std::make_unique<Map>(m); }
  std::unique_ptr<Map> held_;
};

}  // namespace quorvane
