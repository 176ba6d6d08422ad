// The editor selection: ordered id sets of atoms, bonds, arrows and other sheet
// objects, plus the single item of each that a plain click selected.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

// Ids in insertion order, with a hash set for membership; both hold the same ids.
struct IdSet {
  std::vector<int32_t> order;
  std::unordered_set<int32_t> members;

  bool insert(int32_t id) {
    if (!members.insert(id).second) return false;
    order.push_back(id);
    return true;
  }
  bool contains(int32_t id) const { return members.count(id) != 0; }
  bool erase(int32_t id) {
    if (members.erase(id) == 0) return false;
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == id) {
        order.erase(order.begin() + ptrdiff_t(i));
        break;
      }
    return true;
  }
  bool remove(int32_t id) { return erase(id); }
  size_t size() const { return order.size(); }
  bool empty() const { return order.empty(); }
  void clear() {
    order.clear();
    members.clear();
  }
  // Rebuilt from the old ids in their old order through map; negative results
  // are dropped and repeats kept once.
  template <class Map>
  void remap(const Map& map) {
    std::vector<int32_t> old;
    old.swap(order);
    members.clear();
    for (int32_t id : old) {
      const int32_t m = map(id);
      if (m >= 0) insert(m);
    }
  }
  std::vector<int32_t>::const_iterator begin() const { return order.begin(); }
  std::vector<int32_t>::const_iterator end() const { return order.end(); }
};

struct Selection {
  IdSet atoms;    // of the working structure
  IdSet bonds;    // of the working structure
  IdSet arrows;   // object ids of the active sheet
  IdSet objects;  // other object ids of the active sheet
  int32_t current_atom = -1;
  int32_t current_bond = -1;
  int32_t current_arrow = -1;   // below 1: none
  int32_t current_object = -1;  // below 1: none

  void clear() {
    atoms.clear();
    bonds.clear();
    arrows.clear();
    objects.clear();
    current_atom = current_bond = current_arrow = current_object = -1;
  }
  // Folds the single items into the sets (an item already there keeps its place);
  // each folded item is reset to -1, an arrow or object below 1 stays as it is.
  void absorb_current() {
    if (current_atom >= 0) atoms.insert(current_atom), current_atom = -1;
    if (current_bond >= 0) bonds.insert(current_bond), current_bond = -1;
    if (current_arrow > 0) arrows.insert(current_arrow), current_arrow = -1;
    if (current_object > 0) objects.insert(current_object), current_object = -1;
  }
  // Folds the single items in, then adds the id (true) or removes it (false).
  bool toggle_atom(int32_t id) { return toggle(atoms, id); }
  bool toggle_bond(int32_t id) { return toggle(bonds, id); }
  bool toggle_arrow(int32_t id) { return toggle(arrows, id); }
  bool toggle_object(int32_t id) { return toggle(objects, id); }

  bool toggle(IdSet& set, int32_t id) {
    absorb_current();
    if (set.erase(id)) return false;
    set.insert(id);
    return true;
  }
};
