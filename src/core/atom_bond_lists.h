// The bond lists of MoleculeGraph: per atom id, the (bond, other end) pairs in the
// order the bonds were added.
//
// AtomBondLists answers the lookups the graph code makes of a map from atom id to
// list (find, operator[], end, it->first, it->second) by indexing an array, and a
// BondList keeps its first three entries inline (the address of a longer list
// takes their room): most atoms then cost no allocation of their own, a copy of a
// graph copies one array, and an atom's entry is 32 bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quorvane {

class BondList {
 public:
  using value_type = std::pair<int32_t, int32_t>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  static constexpr uint32_t kInline = 3;

  BondList() = default;
  BondList(const BondList& o) { append(o.data(), o.size()); }
  BondList(BondList&& o) noexcept { take(o); }
  BondList& operator=(const BondList& o) {
    if (this != &o) {
      clear();
      append(o.data(), o.size());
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
  ~BondList() { release(); }

  value_type* data() { return on_heap() ? block() + 1 : inline_; }
  const value_type* data() const { return on_heap() ? block() + 1 : inline_; }
  size_t size() const { return size_ & ~kHeapBit; }
  bool empty() const { return size() == 0; }
  iterator begin() { return data(); }
  iterator end() { return data() + size(); }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size(); }
  value_type& operator[](size_t i) { return data()[i]; }
  const value_type& operator[](size_t i) const { return data()[i]; }

  void reserve(size_t n) {
    if (n > capacity()) grow(n);
  }
  void clear() { size_ &= kHeapBit; }
  void emplace_back(int32_t bond, int32_t other) {
    const size_t n = size();
    if (n == capacity()) grow(n * 2);
    data()[n] = value_type(bond, other);
    ++size_;
  }
  void push_back(const value_type& v) { emplace_back(v.first, v.second); }
  bool operator==(const BondList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }
  // Removes [first, end()): the tail left by std::remove_if.
  iterator erase(iterator first, iterator last) {
    std::copy(last, end(), first);
    size_ -= uint32_t(last - first);
    return first;
  }

 private:
  // Set in size_ while the entries are on the heap: a block whose first slot
  // holds its capacity, its address kept in the bytes of the inline entries.
  static constexpr uint32_t kHeapBit = 0x80000000u;
  bool on_heap() const { return (size_ & kHeapBit) != 0; }
  value_type* block() const {
    value_type* b;
    std::memcpy(&b, inline_, sizeof b);
    return b;
  }
  size_t capacity() const { return on_heap() ? size_t(block()[0].first) : kInline; }
  void grow(size_t n) {
    if (n >= kHeapBit - 1) throw std::length_error("too many bonds at one atom");
    value_type* bigger = new value_type[n + 1];
    bigger[0].first = int32_t(n);
    std::copy(data(), data() + size(), bigger + 1);
    if (on_heap()) delete[] block();
    std::memcpy(static_cast<void*>(inline_), &bigger, sizeof bigger);
    size_ |= kHeapBit;
  }
  void append(const value_type* from, size_t n) {
    reserve(size() + n);
    std::copy(from, from + n, data() + size());
    size_ += uint32_t(n);
  }
  void release() {
    if (on_heap()) delete[] block();
    size_ = 0;
  }
  // Called with this list empty and inline.
  void take(BondList& o) {
    size_ = o.size_;
    std::copy(o.inline_, o.inline_ + kInline, inline_);
    o.size_ = 0;
  }

  uint32_t size_ = 0;
  value_type inline_[kInline];
  static_assert(sizeof(value_type*) <= sizeof(value_type) * kInline);
};
static_assert(sizeof(BondList) == 28);

// An atom id and its bond list.
struct AtomBonds {
  int32_t first = 0;
  BondList second;

  bool operator==(const AtomBonds&) const = default;
};
static_assert(sizeof(AtomBonds) == 32);

// Lists for atom ids 0 .. size()-1; operator[] makes room for a new id. Every id
// below the size has a list (empty when the atom has no bonds).
class AtomBondLists {
 public:
  using value_type = AtomBonds;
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
  bool operator==(const AtomBondLists& o) const { return lists_ == o.lists_; }

 private:
  bool in_range(int32_t atom) const { return atom >= 0 && size_t(atom) < lists_.size(); }
  std::vector<value_type> lists_;
};

}  // namespace quorvane
