// The bond lists of MoleculeGraph: per atom id, the (bond, other end) pairs in the
// order the bonds were added.
//
// AtomBondLists answers the lookups the graph code makes of a map from atom id to
// list (find, operator[], end, it->first, it->second) by indexing an array, and a
// BondList keeps its first four entries inline (the heap pointer shares their
// room): most atoms then cost no allocation of their own, and a copy of a graph
// copies one array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quorvane {

class BondList {
 public:
  using value_type = std::pair<int32_t, int32_t>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  static constexpr uint32_t kInline = 4;

  BondList() : inline_{} {}
  BondList(const BondList& o) : inline_{} { append(o.data(), o.size_); }
  BondList(BondList&& o) noexcept : inline_{} { take(o); }
  BondList& operator=(const BondList& o) {
    if (this != &o) {
      size_ = 0;
      append(o.data(), o.size_);
    }
    return *this;
  }
  BondList& operator=(BondList&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~BondList() {
    if (on_heap()) delete[] heap_;
  }

  value_type* data() { return on_heap() ? heap_ : inline_; }
  const value_type* data() const { return on_heap() ? heap_ : inline_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  value_type& operator[](size_t i) { return data()[i]; }
  const value_type& operator[](size_t i) const { return data()[i]; }

  void reserve(size_t n) {
    if (n > capacity_) grow(n);
  }
  void clear() { size_ = 0; }
  void emplace_back(int32_t bond, int32_t other) {
    if (size_ == capacity_) grow(size_t(capacity_) * 2);
    data()[size_++] = value_type(bond, other);
  }
  void push_back(const value_type& v) { emplace_back(v.first, v.second); }
  // Removes [first, end()): the tail left by std::remove_if.
  iterator erase(iterator first, iterator last) {
    std::copy(last, end(), first);
    size_ -= uint32_t(last - first);
    return first;
  }

 private:
  bool on_heap() const { return capacity_ > kInline; }
  void grow(size_t n) {
    value_type* bigger = new value_type[n];
    std::copy(data(), data() + size_, bigger);
    if (on_heap()) delete[] heap_;
    heap_ = bigger;
    capacity_ = uint32_t(n);
  }
  // Makes the inline entries the live member again (after heap_ was).
  void use_inline() {
    for (value_type& v : inline_) new (&v) value_type();
    capacity_ = kInline;
  }
  void append(const value_type* from, size_t n) {
    reserve(size_ + n);
    std::copy(from, from + n, data() + size_);
    size_ += uint32_t(n);
  }
  void release() {
    if (on_heap()) {
      delete[] heap_;
      use_inline();
    }
    size_ = 0;
  }
  // Called with this list inline and empty.
  void take(BondList& o) {
    size_ = o.size_;
    if (o.on_heap()) {
      heap_ = o.heap_;
      capacity_ = o.capacity_;
      o.use_inline();
    } else {
      std::copy(o.inline_, o.inline_ + o.size_, inline_);
    }
    o.size_ = 0;
  }

  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;  // above kInline: the entries are on the heap
  union {
    value_type* heap_;
    value_type inline_[kInline];
  };
};
static_assert(sizeof(BondList) == 40);

// Lists for atom ids 0 .. size()-1; operator[] makes room for a new id. Every id
// below the size has a list (empty when the atom has no bonds).
class AtomBondLists {
 public:
  using value_type = std::pair<int32_t, BondList>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  iterator find(int32_t atom) {
    return in_range(atom) ? lists_.begin() + atom : lists_.end();
  }
  const_iterator find(int32_t atom) const {
    return in_range(atom) ? lists_.begin() + atom : lists_.end();
  }
  iterator begin() { return lists_.begin(); }
  iterator end() { return lists_.end(); }
  const_iterator begin() const { return lists_.begin(); }
  const_iterator end() const { return lists_.end(); }
  size_t count(int32_t atom) const { return in_range(atom) ? 1 : 0; }
  size_t size() const { return lists_.size(); }
  bool empty() const { return lists_.empty(); }

  BondList& operator[](int32_t atom) {
    if (atom < 0) throw std::out_of_range("no atom with a negative id");
    if (size_t(atom) >= lists_.size()) {
      const size_t old = lists_.size();
      lists_.resize(size_t(atom) + 1);
      for (size_t i = old; i < lists_.size(); ++i) lists_[i].first = int32_t(i);
    }
    return lists_[size_t(atom)].second;
  }
  // An empty list for the id after the last: what adding an atom asks (cheaper
  // than operator[], which grows the table by resizing).
  void push_empty() {
    lists_.emplace_back();
    lists_.back().first = int32_t(lists_.size() - 1);
  }
  void reserve(size_t n) { lists_.reserve(n); }
  void clear() { lists_.clear(); }

 private:
  bool in_range(int32_t atom) const { return atom >= 0 && size_t(atom) < lists_.size(); }
  std::vector<value_type> lists_;
};

}  // namespace quorvane
