// The editor selection (types only): id sets of atoms, bonds, arrows and other
// sheet objects, plus the single item a plain click selected in each group.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

// Ids in insertion order, with a hash set for membership; both hold the same ids once.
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
    order.erase(std::find(order.begin(), order.end(), id));
    return true;
  }
  bool remove(int32_t id) { return erase(id); }
  size_t size() const { return order.size(); }
  bool empty() const { return order.empty(); }
  void clear() {
    order.clear();
    members.clear();
  }
};

// Atom and bond ids start at 0 ("none" is below 0); sheet-object ids start at 1
// ("none" is below 1).
struct Selection {
  IdSet atoms;
  IdSet bonds;
  IdSet arrows;
  IdSet objects;
  int32_t current_atom = -1;
  int32_t current_bond = -1;
  int32_t current_arrow = -1;
  int32_t current_object = -1;

  void clear() {
    atoms.clear();
    bonds.clear();
    arrows.clear();
    objects.clear();
    current_atom = current_bond = current_arrow = current_object = -1;
  }
  void absorb_current() {
    if (current_atom >= 0) atoms.insert(current_atom);
    if (current_bond >= 0) bonds.insert(current_bond);
    if (current_arrow > 0) arrows.insert(current_arrow);
    if (current_object > 0) objects.insert(current_object);
    current_atom = current_bond = current_arrow = current_object = -1;
  }
};
