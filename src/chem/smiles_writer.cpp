#include "chem/smiles_writer.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "chem/canonical_ranking.h"
#include "chem/canonical_renumber.h"
#include "chem/smiles_read_stamp.h"
#include "chem/direction_marks.h"
#include "chem/aromaticity.h"
#include "chem/kekule_matching.h"
#include "core/elements.h"
#include "chem/ring_closure.h"

namespace quorvane {

using AtomRings = std::vector<std::vector<int32_t>>;

namespace {

uint8_t swapped_parity(uint8_t p) { return p == 1 ? 2 : 1; }

// Live bonds at an atom in adjacency order, hydrogen bonds left out.
template <class F>
void for_each_bond(const MoleculeGraph& g, int32_t atom, F&& f) {
  auto it = g.adjacency.find(atom);
  if (it == g.adjacency.end()) return;
  for (const auto& [bond, other] : it->second) {
    if (!g.is_bond_live(bond) || g.bonds[size_t(bond)].bond_type == BT_HYDROGEN) continue;
    f(bond, other);
  }
}

int inversions(const std::vector<int>& v) {
  int n = 0;
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j) n += v[i] > v[j];
  return n;
}

void append_ring_label(std::string& out, int n) {
  char buf[24];
  if (n < 10)
    out += char('0' + n);
  else if (n < 100) {
    std::snprintf(buf, sizeof buf, "%%%02d", n);
    out += buf;
  } else {
    std::snprintf(buf, sizeof buf, "%%(%d)", n);
    out += buf;
  }
}

void append_atom_token(std::string& out, const MoleculeGraph& g, int32_t atom, int parity);
void append_bond_symbol(std::string& out, const MoleculeGraph& g, int32_t bond, int32_t from, int32_t to);

// The arrays of one component write. They are kept per thread between writes
// (a structure's components and the next structures reuse them); a write started
// while another one runs on the thread gets arrays of its own. Those by atom
// slot are kept clean between writes: a write cleans what the last one marked
// (its visited atoms, the chain interiors it marked), so that one component of
// many costs what it holds, not the whole graph.
struct WriteArrays {
  bool busy = false;
  std::vector<int32_t> parent, position, visiting, child_at, child_list, fill, outside, inside;
  std::vector<uint8_t> interior, has_parity, visited;
  std::vector<int32_t> interior_marked;
  std::vector<int16_t> parity;      // 0 none; else the chirality code to write
  std::vector<char> open;           // by closure number: opened
  std::vector<std::pair<int32_t, int32_t>> stack;
  // Ring closures as (number, bond) per visited atom, by visiting position and
  // number: closure_list [closure_at[p], closure_at[p + 1]).
  std::vector<int32_t> closure_at;
  std::vector<std::pair<int, int32_t>> closure_list;
  struct Closure {
    int32_t hi, lo, bond;
  };
  std::vector<Closure> closure_order;
  struct Frame {
    int32_t atom;
    size_t next;
    bool close_paren;
  };
  std::vector<Frame> frames;
};

class WriteArraysLease {
 public:
  WriteArraysLease() {
    thread_local WriteArrays shared;
    if (shared.busy) {
      own_ = std::make_unique<WriteArrays>();
      arrays_ = own_.get();
    } else {
      arrays_ = &shared;
    }
    arrays_->busy = true;
  }
  ~WriteArraysLease() { arrays_->busy = false; }
  WriteArraysLease(const WriteArraysLease&) = delete;
  WriteArraysLease& operator=(const WriteArraysLease&) = delete;
  WriteArrays& operator*() const { return *arrays_; }

 private:
  std::unique_ptr<WriteArrays> own_;
  WriteArrays* arrays_ = nullptr;
};

// One component write: the walk, the ring closures, the parities and the text.
class ComponentWrite {
 public:
  // Ranks per atom slot (-1 for none).
  ComponentWrite(const MoleculeGraph& g, const std::vector<int32_t>& component,
                 const std::vector<int>& ranks)
      : g_(g), component_(component), ranks_(&ranks) {
    init(size_t(g.atom_slot_count));
  }

  void init(size_t n) {
    std::vector<uint8_t>& visited = a_.visited;
    for (int32_t a : visiting_) {
      parent_[size_t(a)] = position_[size_t(a)] = -1;
      parity_[size_t(a)] = 0;
      has_parity_[size_t(a)] = visited[size_t(a)] = 0;
    }
    for (int32_t a : a_.interior_marked) interior_[size_t(a)] = 0;
    a_.interior_marked.clear();
    visiting_.clear();
    if (parent_.size() < n) {
      parent_.resize(n, -1);
      position_.resize(n, -1);
      interior_.resize(n, 0);
      parity_.resize(n, 0);
      has_parity_.resize(n, 0);
      visited.resize(n, 0);
    }
  }

  std::string run(std::vector<int32_t>* output_order);

  // The atom's neighbours in the order the text presents them: its parent, the far
  // ends of its ring closures by closure number, then its children.
  std::vector<int32_t> output_neighbour_order(int32_t atom) const;

 private:
  int rank_of(int32_t atom) const {
    const int r = size_t(atom) < ranks_->size() ? (*ranks_)[size_t(atom)] : -1;
    if (r < 0) throw std::out_of_range("atom without a canonical rank");
    return r;
  }
  void mark_chain_interior();
  int32_t choose_start() const;
  void walk(int32_t start);
  void number_ring_closures();
  void choose_parities();
  void choose_allene_parities();
  void write_text(int32_t start, std::vector<int32_t>* output_order, std::string& out);
  // The atom's ring closures as (number, bond), by number.
  std::span<const std::pair<int, int32_t>> closures_at(int32_t atom) const {
    if (closure_count_ == 0) return {};
    const size_t p = size_t(position_[size_t(atom)]);
    return {a_.closure_list.data() + a_.closure_at[p], size_t(a_.closure_at[p + 1] - a_.closure_at[p])};
  }

  const MoleculeGraph& g_;
  const std::vector<int32_t>& component_;
  WriteArraysLease lease_;
  WriteArrays& a_ = *lease_;
  const std::vector<int>* ranks_;  // by atom slot (-1 for none)
  std::vector<int32_t>& parent_ = a_.parent;
  std::vector<int32_t>& position_ = a_.position;
  std::vector<uint8_t>& interior_ = a_.interior;
  size_t interior_count_ = 0;
  std::vector<int32_t>& visiting_ = a_.visiting;
  size_t closure_count_ = 0;
  // By visiting position.
  std::span<const int32_t> children_of(int32_t atom) const {
    const size_t p = size_t(position_[size_t(atom)]);
    return {child_list_.data() + child_at_[p], size_t(child_at_[p + 1] - child_at_[p])};
  }
  std::vector<int32_t>& child_at_ = a_.child_at;
  std::vector<int32_t>& child_list_ = a_.child_list;
  std::vector<int16_t>& parity_ = a_.parity;
  std::vector<uint8_t>& has_parity_ = a_.has_parity;
};

void ComponentWrite::mark_chain_interior() {
  for (const StereoElement& e : g_.stereo_elements) {
    if (e.kind != SE_CUMULENE) continue;
    int32_t ends[2], inner[2];
    if (!g_.find_cumulene_ends(e.focus, -1, ends, inner)) continue;
    for (int s = 0; s < 2; ++s) {
      int32_t previous = ends[s];
      int32_t current = inner[s];
      while (current != ends[1 - s]) {
        if (interior_[size_t(current)]) break;
        interior_[size_t(current)] = 1;
        a_.interior_marked.push_back(current);
        ++interior_count_;
        int32_t next = -1;
        for_each_bond(g_, current, [&](int32_t, int32_t other) {
          if (other != previous) next = other;
        });
        if (next < 0) break;
        previous = current;
        current = next;
      }
    }
  }
}

int32_t ComponentWrite::choose_start() const {
  const bool skip_interior = interior_count_ < component_.size();
  int32_t best = -1;
  for (int32_t a : component_) {
    if (skip_interior && interior_[size_t(a)]) continue;
    if (best < 0 || rank_of(a) < rank_of(best)) best = a;
  }
  return best >= 0 ? best : component_.front();
}

void ComponentWrite::walk(int32_t start) {
  std::vector<std::pair<int32_t, int32_t>>& stack = a_.stack;
  stack.assign(1, {start, -1});
  std::vector<uint8_t>& visited = a_.visited;  // clean (init)
  std::vector<int32_t>& outside = a_.outside;
  std::vector<int32_t>& inside = a_.inside;
  visiting_.reserve(component_.size());
  while (!stack.empty()) {
    const auto [atom, parent] = stack.back();
    stack.pop_back();
    if (visited[size_t(atom)]) continue;
    visited[size_t(atom)] = 1;
    parent_[size_t(atom)] = parent;
    position_[size_t(atom)] = int32_t(visiting_.size());
    visiting_.push_back(atom);
    outside.clear();
    inside.clear();
    for_each_bond(g_, atom, [&](int32_t, int32_t other) {
      if (visited[size_t(other)]) return;
      (interior_[size_t(other)] ? inside : outside).push_back(other);
    });
    // Stable insertion sorts: a handful of neighbours, and no buffer to allocate.
    auto by_descending_rank = [this](std::vector<int32_t>& v) {
      for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && rank_of(v[j]) > rank_of(v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    };
    by_descending_rank(outside);
    by_descending_rank(inside);
    for (int32_t n : outside) stack.emplace_back(n, atom);
    for (int32_t n : inside) stack.emplace_back(n, atom);
  }
}

void ComponentWrite::number_ring_closures() {
  using Closure = WriteArrays::Closure;
  std::vector<Closure>& closures = a_.closure_order;
  closures.clear();
  for (int32_t a : visiting_) {
    for_each_bond(g_, a, [&](int32_t bond, int32_t other) {
      if (other < a) return;  // each bond once, from its lower id
      if (position_[size_t(other)] < 0) return;
      if (parent_[size_t(a)] == other || parent_[size_t(other)] == a) return;
      const int32_t pa = position_[size_t(a)], po = position_[size_t(other)];
      closures.push_back({std::max(pa, po), std::min(pa, po), bond});
    });
  }
  std::sort(closures.begin(), closures.end(), [](const Closure& x, const Closure& y) {
    if (x.hi != y.hi) return x.hi < y.hi;
    if (x.lo != y.lo) return x.lo < y.lo;
    return x.bond < y.bond;
  });
  closure_count_ = closures.size();
  if (closure_count_ == 0) return;
  // Each atom's closures, listed once: in number order, they come out sorted.
  std::vector<int32_t>& at = a_.closure_at;
  at.assign(visiting_.size() + 1, 0);
  for (const Closure& c : closures) {
    const BondRecord& b = g_.bonds[size_t(c.bond)];
    ++at[size_t(position_[size_t(b.atom1)]) + 1];
    ++at[size_t(position_[size_t(b.atom2)]) + 1];
  }
  for (size_t i = 1; i < at.size(); ++i) at[i] += at[i - 1];
  std::vector<int32_t>& fill = a_.fill;
  fill.assign(at.begin(), at.end() - 1);
  a_.closure_list.resize(size_t(at.back()));
  for (size_t i = 0; i < closures.size(); ++i) {
    const BondRecord& b = g_.bonds[size_t(closures[i].bond)];
    for (int32_t end : {b.atom1, b.atom2})
      a_.closure_list[size_t(fill[size_t(position_[size_t(end)])]++)] = {int(i) + 1, closures[i].bond};
  }
}

std::vector<int32_t> ComponentWrite::output_neighbour_order(int32_t atom) const {
  std::vector<int32_t> out;
  if (parent_[size_t(atom)] >= 0) out.push_back(parent_[size_t(atom)]);
  for (const auto& [number, bond] : closures_at(atom)) out.push_back(g_.other_atom(bond, atom));
  for (int32_t c : children_of(atom)) out.push_back(c);
  return out;
}

void ComponentWrite::choose_parities() {
  for (int32_t a : visiting_) {
    const uint8_t stored = g_.atoms[size_t(a)].chirality;
    if (stored == 0) continue;
    has_parity_[size_t(a)] = 1;
    if (!g_.can_be_stereocentre(a)) {
      parity_[size_t(a)] = 0;
      continue;
    }
    const std::vector<int32_t> ref = g_.reference_order(a);
    parity_[size_t(a)] = stored;
    if (ref.size() < 3) continue;
    const std::vector<int32_t> out = output_neighbour_order(a);
    if (out.size() != ref.size()) continue;
    std::vector<int> perm;
    perm.reserve(out.size());
    for (int32_t n : out) {
      auto it = std::find(ref.begin(), ref.end(), n);
      if (it == ref.end()) break;
      perm.push_back(int(it - ref.begin()));
    }
    if (perm.size() != out.size()) continue;
    uint8_t p = stored;
    if (inversions(perm) % 2 == 1) p = swapped_parity(p);
    if (parent_[size_t(a)] < 0 && ref.size() == 3) {
      const AtomRecord& rec = g_.atoms[size_t(a)];
      const int h = rec.explicit_h >= 0 ? rec.explicit_h : g_.implicit_hydrogens(a);
      if (h > 0) p = swapped_parity(p);
    }
    parity_[size_t(a)] = p;
  }
}

void ComponentWrite::choose_allene_parities() {
  for (const StereoElement& e : g_.stereo_elements) {
    if (e.kind != SE_CUMULENE || e.focus < 0 || e.focus >= g_.atom_slot_count) continue;
    if (position_[size_t(e.focus)] < 0) continue;
    if (!g_.is_stereo_element_valid(e)) continue;
    int32_t ends[2], inner[2];
    if (!g_.find_cumulene_ends(e.focus, -1, ends, inner)) continue;
    int order[2] = {0, 1};
    if (position_[size_t(ends[1])] < position_[size_t(ends[0])]) std::swap(order[0], order[1]);
    std::vector<int32_t> combined;
    bool ok = true;
    for (int k : order) {
      const int32_t end = ends[k];
      std::vector<int32_t> list = output_neighbour_order(end);
      const bool placeholder = e.ref0 == end || e.ref1 == end || e.ref2 == end || e.ref3 == end;
      if (placeholder) {
        const size_t at = parent_[size_t(end)] >= 0 ? std::min<size_t>(1, list.size()) : 0;
        list.insert(list.begin() + long(at), end);
      }
      list.erase(std::remove(list.begin(), list.end(), inner[k]), list.end());
      if (list.size() != 2) {
        ok = false;
        break;
      }
      combined.insert(combined.end(), list.begin(), list.end());
    }
    if (!ok) continue;
    const int32_t refs[4] = {e.ref0, e.ref1, e.ref2, e.ref3};
    std::vector<int> idx;
    for (int32_t a : combined) {
      const auto it = std::find(std::begin(refs), std::end(refs), a);
      if (it == std::end(refs)) {
        ok = false;
        break;
      }
      idx.push_back(int(it - std::begin(refs)));
    }
    if (!ok) continue;
    uint8_t p = e.config;
    if (inversions(idx) % 2 == 1) p = swapped_parity(p);
    parity_[size_t(e.focus)] = p;
    has_parity_[size_t(e.focus)] = 1;
  }
}

void ComponentWrite::write_text(int32_t start, std::vector<int32_t>* output_order,
                                std::string& out) {
  std::vector<char>& open = a_.open;
  open.assign(closure_count_ + 1, 0);
  auto emit_atom = [&](int32_t atom) {
    if (output_order) output_order->push_back(atom);
    append_atom_token(out, g_, atom, has_parity_[size_t(atom)] ? parity_[size_t(atom)] : -1);
    if (closure_count_ == 0) return;
    for (const auto& [number, bond] : closures_at(atom)) {
      if (!open[size_t(number)]) {
        open[size_t(number)] = 1;
        append_bond_symbol(out, g_, bond, atom, g_.other_atom(bond, atom));
      }
      append_ring_label(out, number);
    }
  };
  using Frame = WriteArrays::Frame;
  // An explicit stack: a chain of any length never deepens the call stack.
  std::vector<Frame>& stack = a_.frames;
  stack.clear();
  emit_atom(start);
  stack.push_back({start, 0, false});
  while (!stack.empty()) {
    Frame& f = stack.back();
    const std::span<const int32_t> kids = children_of(f.atom);
    if (f.next >= kids.size()) {
      const bool close = f.close_paren;
      stack.pop_back();
      if (close) out += ')';
      continue;
    }
    const int32_t child = kids[f.next];
    const bool branch = f.next + 1 < kids.size();
    ++f.next;
    if (branch) out += '(';
    const int32_t bond = g_.bond_between(f.atom, child);
    if (bond >= 0) append_bond_symbol(out, g_, bond, f.atom, child);
    emit_atom(child);
    stack.push_back({child, 0, branch});
  }
}

std::string ComponentWrite::run(std::vector<int32_t>* output_order) {
  if (component_.empty()) return "";
  mark_chain_interior();
  const int32_t start = choose_start();
  walk(start);
  number_ring_closures();
  // Children per atom (by its visiting position) in visiting order, as one array.
  child_at_.assign(visiting_.size() + 1, 0);
  for (int32_t a : visiting_)
    if (parent_[size_t(a)] >= 0) ++child_at_[size_t(position_[size_t(parent_[size_t(a)])]) + 1];
  for (size_t i = 1; i < child_at_.size(); ++i) child_at_[i] += child_at_[i - 1];
  child_list_.assign(size_t(child_at_.back()), -1);
  {
    std::vector<int32_t>& fill = a_.fill;
    fill.assign(child_at_.begin(), child_at_.end() - 1);
    for (int32_t a : visiting_)
      if (parent_[size_t(a)] >= 0) child_list_[size_t(fill[size_t(position_[size_t(parent_[size_t(a)])])]++)] = a;
  }
  choose_parities();
  choose_allene_parities();
  std::string out;
  out.reserve(visiting_.size() * 2);
  write_text(start, output_order, out);
  return out;
}

bool organic_subset(int z) {
  switch (z) {
    case 0: case 5: case 6: case 7: case 8: case 15: case 16: case 9: case 17: case 35: case 53:
      return true;
    default:
      return false;
  }
}

// Default valence of the organic-subset elements that the reader fills up with
// hydrogens; 0 for the halogens and the wildcard.
int organic_default_valence(int z) {
  switch (z) {
    case 5: return 3;
    case 6: return 4;
    case 7: return 3;
    case 8: return 2;
    case 15: return 5;
    case 16: return 6;
    default: return 0;
  }
}

// The hydrogens every SMILES reader gives a bare organic-subset atom with these
// bonds, or -1 where readers differ. Up to the smallest normal valence they all
// fill with hydrogens, and at a normal valence they all add none; between and past
// the normal valences their valence lists differ (a two-bonded iodine reads with
// one hydrogen in some, none in others).
int bare_atom_hydrogens(int z, int bond_sum) {
  static constexpr int boron[] = {3}, carbon[] = {4}, nitrogen[] = {3, 5}, oxygen[] = {2},
                       phosphorus[] = {3, 5}, sulfur[] = {2, 4, 6}, halogen[] = {1};
  std::span<const int> normal;
  switch (z) {
    case 5: normal = boron; break;
    case 6: normal = carbon; break;
    case 7: normal = nitrogen; break;
    case 8: normal = oxygen; break;
    case 15: normal = phosphorus; break;
    case 16: normal = sulfur; break;
    case 9: case 17: case 35: case 53: normal = halogen; break;
    default: return -1;
  }
  if (bond_sum <= normal.front()) return normal.front() - bond_sum;
  for (int v : normal)
    if (v == bond_sum) return 0;
  return -1;
}

}  // namespace

namespace {

void append_int(std::string& out, int v) {
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The atom as written, appended to `out`; a parity of -1 stands for the stored
// chirality.
void append_atom_token(std::string& out, const MoleculeGraph& g, int32_t atom, int parity) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  const int z = a.elem;
  const int p = parity == -1 ? a.chirality : parity;
  bool bare = organic_subset(z) && a.iso == 0 && a.charge == 0 && a.radical == 0 &&
              a.atom_map == 0 && p == 0 && a.explicit_h == -1;
  if (bare) {
    // One walk over the bonds: bond_order_sum (in half units) and whether a
    // dative bond, which a bare symbol cannot carry, ends here.
    int sum2 = 0;
    bool dative = false;
    for_each_bond(g, atom, [&](int32_t bond, int32_t) {
      const BondRecord& b = g.bonds[size_t(bond)];
      if (b.bond_type == BT_DATIVE)
        dative = true;
      else
        sum2 += bond_order_halves(b);
    });
    if (!a.aromatic) {
      const int dv = organic_default_valence(z);
      const int sum = (sum2 + 1) / 2;
      if (dv != 0 && sum > dv) bare = false;
      // A bare symbol must give every reader our hydrogen count (a two-bonded
      // iodine written "I" reads with a hydrogen elsewhere).
      if (bare && z != 0 && bare_atom_hydrogens(z, sum) != g.implicit_hydrogens(atom)) bare = false;
    }
    if (dative) bare = false;
  }
  if (!bare) {
    out += '[';
    // A mass number no nuclide has would be refused on reading: it is left out.
    if (a.iso != 0 && possible_mass_number(z, a.iso)) append_int(out, a.iso);
  }
  if (z == 0) {
    out += '*';
  } else if (z >= 1 && z <= 118) {
    // Symbols are ASCII letters; aromatic ones are written in lower case.
    for (const char* c = element_symbols[size_t(z)]; *c; ++c)
      out += a.aromatic && *c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : *c;
  }
  if (bare) return;
  if (p == 1) out += "@@";
  else if (p == 2) out += '@';
  const int h = a.explicit_h >= 0 ? a.explicit_h : g.implicit_hydrogens(atom);
  if (h > 0) {
    out += 'H';
    if (h > 1) append_int(out, h);
  }
  if (a.charge != 0) {
    out += a.charge > 0 ? '+' : '-';
    const int m = std::abs(int(a.charge));
    if (m > 1) append_int(out, m);
  }
  if (a.atom_map != 0) {
    out += ':';
    append_int(out, a.atom_map);
  }
  out += ']';
}

// The symbol of a bond written from one atom to the other, 0 when none is needed.
char bond_symbol(const MoleculeGraph& g, int32_t bond, int32_t from, int32_t to) {
  const BondRecord& b = g.bonds[size_t(bond)];
  if (b.stereo == BS_UP || b.stereo == BS_DOWN) {
    const int32_t frame = is_ring_closure_bond(g, bond) ? std::max(b.atom1, b.atom2)
                                                       : std::min(b.atom1, b.atom2);
    const bool up = (b.stereo == BS_UP) == (from == frame);
    return up ? '/' : '\\';
  }
  if (b.order == 2) return '=';
  if (b.order == 3) return '#';
  if (!b.aromatic && b.bond_type != BT_AROMATIC && g.atoms[size_t(from)].aromatic &&
      g.atoms[size_t(to)].aromatic)
    return '-';
  return 0;
}

void append_bond_symbol(std::string& out, const MoleculeGraph& g, int32_t bond, int32_t from, int32_t to) {
  if (const char c = bond_symbol(g, bond, from, to)) out += c;
}

}  // namespace

std::string write_component_canonical(const MoleculeGraph& graph,
                                      const std::vector<int32_t>& component,
                                      const std::vector<int>& ranks,
                                      std::vector<int32_t>* output_order) {
  ComponentWrite w(graph, component, ranks);
  return w.run(output_order);
}

namespace {

std::string write_ranked_components(const std::vector<std::vector<int32_t>>& components,
                                    const MoleculeGraph& graph, const std::vector<int>& ranks,
                                    std::vector<int32_t>* output_order);

}  // namespace

std::string write_components(const std::vector<std::vector<int32_t>>& components,
                             const MoleculeGraph& graph, std::vector<int32_t>* output_order) {
  return write_ranked_components(components, graph, prepared_rank_slots(graph), output_order);
}

namespace {

std::string write_ranked_components(const std::vector<std::vector<int32_t>>& components,
                                    const MoleculeGraph& graph, const std::vector<int>& ranks,
                                    std::vector<int32_t>* output_order) {
  if (components.size() == 1)  // one component is its own text: nothing to sort or join
    return write_component_canonical(graph, components.front(), ranks, output_order);
  std::vector<std::pair<std::string, std::vector<int32_t>>> texts;
  texts.reserve(components.size());
  for (const std::vector<int32_t>& c : components) {
    std::vector<int32_t> order;
    std::string s = write_component_canonical(graph, c, ranks, output_order ? &order : nullptr);
    texts.emplace_back(std::move(s), std::move(order));
  }
  std::stable_sort(texts.begin(), texts.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += '.';
    out += texts[i].first;
    if (output_order)
      output_order->insert(output_order->end(), texts[i].second.begin(), texts[i].second.end());
  }
  return out;
}

}  // namespace

namespace {

bool configured_double_bond(const BondRecord& b) {
  return b.order == 2 && !b.aromatic && b.bond_type != BT_AROMATIC &&
         (b.stereo == BS_DB_CONF1 || b.stereo == BS_DB_CONF2);
}

// in_order: the graph ranks in its own atom order (see write_smiles), and so does
// its copy with the parities that mean nothing dropped.
std::string write_in_given_order(const MoleculeGraph& graph, bool keep_stereo_groups,
                                 std::vector<int32_t>* output_order, bool in_order = false);

std::vector<int> identity_ranks(const MoleculeGraph& graph) {
  std::vector<int> ranks(size_t(graph.atom_slot_count), -1);
  for (int32_t a : graph.atom_slots()) ranks[size_t(a)] = a;
  return ranks;
}

}  // namespace

namespace {

// write_smiles_with_order; rings, when given, are the graph's SSSR (as a set).
std::string write_with_order(const MoleculeGraph& graph, bool keep_stereo_groups,
                             std::vector<int32_t>* output_order, const AtomRings* rings);

}  // namespace

std::string write_smiles_with_order(const MoleculeGraph& graph, bool keep_stereo_groups,
                                    std::vector<int32_t>* output_order) {
  return write_with_order(graph, keep_stereo_groups, output_order, nullptr);
}

namespace {

std::string write_with_order(const MoleculeGraph& graph, bool keep_stereo_groups,
                             std::vector<int32_t>* output_order, const AtomRings* rings) {
  bool any_configured = false;
  for (int32_t b : graph.bond_slots())
    if (configured_double_bond(graph.bonds[size_t(b)])) any_configured = true;
  if (!any_configured) return write_in_given_order(graph, keep_stereo_groups, output_order);

  // Direction marks carry an arbitrary choice ("F/C=C/F" and "F\C=C\F" say the
  // same): the ones around configured double bonds are set afresh on the graph in
  // canonical atom order, so that the choice, and with it the text, follows from the
  // structure alone.
  MoleculeGraph q(graph);
  for (int32_t b : q.bond_slots()) {
    const BondRecord& db = q.bonds[size_t(b)];
    if (!configured_double_bond(db)) continue;
    for (int32_t end : {db.atom1, db.atom2})
      for (int32_t s : q.incident_bonds(end)) {
        BondRecord& sb = q.bonds[size_t(s)];
        if (s != b && (sb.stereo == BS_UP || sb.stereo == BS_DOWN)) sb.stereo = BS_NONE;
      }
  }
  std::unordered_map<int32_t, int32_t> to_canonical;
  static const AtomRings no_rings;
  bool in_order = false;
  // The id map is only wanted for the caller's output order.
  MoleculeGraph c =
      canonical_renumber(q, output_order ? &to_canonical : nullptr, rings ? *rings : no_rings, &in_order);
  assign_direction_marks(c);
  std::vector<int32_t> order;
  std::string text = write_in_given_order(c, keep_stereo_groups, output_order ? &order : nullptr, in_order);
  if (output_order) {
    std::unordered_map<int32_t, int32_t> back;
    for (const auto& [old_id, new_id] : to_canonical) back[new_id] = old_id;
    for (int32_t a : order) output_order->push_back(back.at(a));
  }
  return text;
}

std::string write_in_given_order(const MoleculeGraph& graph, bool keep_stereo_groups,
                                 std::vector<int32_t>* output_order, bool in_order) {
  const std::vector<std::vector<int32_t>> components = molecule_components(graph);
  if (components.empty()) return "";
  bool any_parity = false;
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].chirality != 0) any_parity = true;
  // Nothing below changes a graph without parities, stereo elements or stereo
  // groups: such a graph is written as it is, without a working copy.
  if (!any_parity && graph.stereo_elements.empty() && !graph.has_stereo_groups())
    return in_order ? write_ranked_components(components, graph, identity_ranks(graph), output_order)
                    : write_components(components, graph, output_order);
  MoleculeGraph q(graph);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  // Without a stored parity there is nothing to drop and no centre pair (and the
  // symmetry classes behind the test are not cheap).
  const std::vector<int32_t> dropped =
      any_parity ? non_stereogenic_centres(q, &pairs) : std::vector<int32_t>{};
  for (int32_t a : dropped) {
    q.atoms[size_t(a)].chirality = 0;
    q.set_reference_order(a, {});
    q.set_stereo_group(a, pack_stereo_group(0, 1));
  }
  std::vector<int> drop = non_stereogenic_elements(q);
  std::sort(drop.begin(), drop.end());
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) q.remove_stereo_element(*it);
  if (!keep_stereo_groups) clear_single_member_group_stereo(q);

  std::vector<int32_t> best_order;
  std::string best =
      in_order ? write_ranked_components(components, q, identity_ranks(q), output_order ? &best_order : nullptr)
               : write_components(components, q, output_order ? &best_order : nullptr);
  // A cis/trans pair of ring centres reads the same with both parities inverted:
  // trying both forms and keeping the smaller text makes the result independent
  // of which one was stored.
  const size_t k = std::min<size_t>(pairs.size(), 4);
  for (uint32_t mask = 1; mask < (1u << k); ++mask) {
    MoleculeGraph v(q);
    for (size_t j = 0; j < k; ++j) {
      if (!(mask & (1u << j))) continue;
      for (int32_t a : {pairs[j].first, pairs[j].second})
        v.atoms[size_t(a)].chirality = swapped_parity(v.atoms[size_t(a)].chirality);
    }
    std::vector<int32_t> order;
    std::string text = write_components(components, v, output_order ? &order : nullptr);
    if (text < best) {
      best = std::move(text);
      best_order = std::move(order);
    }
  }
  if (output_order) output_order->insert(output_order->end(), best_order.begin(), best_order.end());
  return best;
}

}  // namespace

namespace {

// The elements SMILES readers take in lower case: the organic subset's aromatic
// atoms, and as, se and te in brackets.
bool has_aromatic_symbol(int z) {
  return z == 5 || z == 6 || z == 7 || z == 8 || z == 15 || z == 16 || z == 33 || z == 34 || z == 52;
}

// An aromatic system holding an atom with no lower-case symbol (the Al of
// alumabenzene, the Si of silabenzene: "[al]" and "[si]" are refused by other
// readers) is written in a Kekule form, its hydrogen counts kept. The form is
// found in canonical atom order, so that the text follows from the structure and
// not from the order the atoms came in. A system with no Kekule form keeps its
// marks. Returns whether it changed anything.
bool kekulise_systems_without_aromatic_symbols(MoleculeGraph& q) {
  std::vector<int32_t> stack;
  for (int32_t a : q.atom_slots()) {
    const AtomRecord& r = q.atoms[size_t(a)];
    if (r.aromatic && r.elem > 0 && !has_aromatic_symbol(r.elem)) stack.push_back(a);
  }
  if (stack.empty()) return false;
  std::vector<char> in_system(size_t(q.atom_slot_count), 0);
  std::vector<int32_t> system;
  for (int32_t a : stack) in_system[size_t(a)] = 1;
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    system.push_back(a);
    for (int32_t b : q.incident_bonds(a)) {
      const int32_t o = q.other_atom(b, a);
      if (!is_aromatic_bond(q.bonds[size_t(b)]) || in_system[size_t(o)] || !q.atoms[size_t(o)].aromatic) continue;
      in_system[size_t(o)] = 1;
      stack.push_back(o);
    }
  }
  std::unordered_map<int32_t, int32_t> to_canonical;
  MoleculeGraph ordered = canonical_renumber(q, &to_canonical);
  // The form is sought for these systems alone: another aromatic system with no
  // Kekule form of its own (a wrongly charged ring elsewhere) must not keep them
  // in lower case. No aromatic bond leaves a system, so only atoms and bonds wholly
  // outside lose their marks.
  std::vector<char> ordered_in_system(size_t(ordered.atom_slot_count), 0);
  for (int32_t a : system) {
    const auto c = to_canonical.find(a);
    if (c == to_canonical.end()) return false;
    ordered_in_system[size_t(c->second)] = 1;
  }
  for (int32_t a : ordered.atom_slots())
    if (!ordered_in_system[size_t(a)]) ordered.atoms[size_t(a)].aromatic = 0;
  for (int32_t b : ordered.bond_slots()) {
    BondRecord& r = ordered.bonds[size_t(b)];
    if (is_aromatic_bond(r) && !ordered_in_system[size_t(r.atom1)]) {
      r.aromatic = 0;
      r.order = 1;
      r.bond_type = BT_SINGLE;
    }
  }
  bool kekulisable = true;
  const std::map<int32_t, int> ordered_form = rdkit_arom::kekule_assign(ordered, &kekulisable);
  if (!kekulisable) return false;
  std::unordered_map<int32_t, int32_t> from_canonical;
  for (const auto& [own, canonical] : to_canonical) from_canonical[canonical] = own;
  std::set<int32_t> form;
  for (const auto& [b, order] : ordered_form) {
    const BondRecord& r = ordered.bonds[size_t(b)];
    const auto a1 = from_canonical.find(r.atom1), a2 = from_canonical.find(r.atom2);
    if (a1 == from_canonical.end() || a2 == from_canonical.end()) return false;
    const int32_t own = q.bond_between(a1->second, a2->second);
    if (own < 0) return false;
    form.insert(own);
  }
  for (int32_t a : system) {
    AtomRecord& r = q.atoms[size_t(a)];
    if (r.explicit_h < 0) r.explicit_h = int8_t(q.implicit_hydrogens(a));
  }
  for (int32_t a : system) {
    q.atoms[size_t(a)].aromatic = 0;
    for (int32_t b : q.incident_bonds(a)) {
      BondRecord& r = q.bonds[size_t(b)];
      if (!is_aromatic_bond(r)) continue;
      const bool dbl = form.count(b) != 0;
      r.aromatic = 0;
      r.order = dbl ? 2 : 1;
      r.bond_type = dbl ? BT_DOUBLE : BT_SINGLE;
    }
  }
  return true;
}

// prepare_for_smiles into q, whose storage the copy reuses. A graph just read
// takes the perception its reading made (stamped: as the stamp says; else when
// it is the read's result unchanged), or perceives with the read's rings; those
// come back in *rings for the ranking's copy.
void prepare_into(const MoleculeGraph& graph, MoleculeGraph& q, bool stamped = false,
                  const AtomRings** rings = nullptr, bool* kekulised = nullptr) {
  graph.copy_structure_to(q);
  const AtomRings* read_rings = nullptr;
  const bool taken = stamped ? take_stamped_read_perception(graph, q)
                             : rings && take_unstamped_read_perception(graph, q, &read_rings);
  if (rings) *rings = read_rings;
  // Perception starts from a Kekule form; aromatic bonds that have none (a ring
  // atom given a wrong charge or hydrogen count) keep their aromatic marks and are
  // written in lower case, rather than come out as a saturated ring. The form
  // found here is the one perception then starts from.
  bool kekulisable = true, matched = false;
  std::map<int32_t, int> form;
  if (!taken)
    for (int32_t b : q.bond_slots())
      if (is_aromatic_bond(q.bonds[size_t(b)])) {
        form = rdkit_arom::kekule_assign(q, &kekulisable);
        matched = true;
        break;
      }
  if (!taken && kekulisable) {
    try {
      static const RingSet no_rings;
      perceive_aromaticity(q, read_rings ? *read_rings : no_rings, matched ? &form : nullptr);
    } catch (const std::exception&) {
      // The copy is written in whatever state perception left it.
    }
  }
  const bool changed = kekulise_systems_without_aromatic_symbols(q);
  if (kekulised) *kekulised = changed;
  fold_hydrogens_keeping_double_bond_marks(q);
  normalise_hydrogen_counts(q);
  if (needs_direction_marks(q)) {
    for (int32_t b : q.bond_slots()) {
      const BondRecord& db = q.bonds[size_t(b)];
      if (db.order != 2 || db.aromatic || (db.stereo != BS_DB_CONF1 && db.stereo != BS_DB_CONF2))
        continue;
      for (int32_t end : {db.atom1, db.atom2}) {
        for (int32_t s : q.incident_bonds(end)) {
          BondRecord& sb = q.bonds[size_t(s)];
          if (s == b || sb.order != 1) continue;
          if (sb.stereo != BS_NONE && sb.stereo != BS_UP && sb.stereo != BS_DOWN)
            sb.stereo = BS_NONE;
        }
      }
    }
    assign_direction_marks(q);
  }
}

}  // namespace

MoleculeGraph prepare_for_smiles(const MoleculeGraph& graph) {
  MoleculeGraph q;
  prepare_into(graph, q);
  return q;
}

std::string write_smiles(const MoleculeGraph& graph) {
  // The prepared copy lives per thread: its arrays serve one write after the
  // other. A write started while another runs on the thread uses its own.
  thread_local MoleculeGraph shared;
  thread_local bool shared_busy = false;
  MoleculeGraph own;
  const bool use_shared = !shared_busy;
  MoleculeGraph& q = use_shared ? shared : own;
  struct Release {
    bool active;
    ~Release() {
      if (active) shared_busy = false;
    }
  } release{use_shared};
  if (use_shared) shared_busy = true;
  // A graph the reader left with each part in canonical order (see
  // renumber_smiles_read) ranks, part by part, in its own atom order:
  // ranking the prepared copy again would give each part's order back, and the
  // parts are written one by one.
  const bool in_order = smiles_stamp_shape(graph) && known_smiles_part_order(graph);
  const AtomRings* rings = nullptr;
  // A ring written in its Kekule form ranks afresh: the reader's order came from
  // the aromatic form, which a built graph of the same structure does not give.
  bool kekulised = false;
  prepare_into(graph, q, in_order, &rings, &kekulised);
  const std::string text = in_order && !kekulised && smiles_stamp_shape(q)
                               ? write_in_given_order(q, false, nullptr, true)
                               : write_with_order(q, false, nullptr, rings);
  if (text.empty() && graph.live_atom_count > 0)
    throw std::runtime_error(
        "ZODEV: write_smiles produced an empty string for a non-empty graph (corrupt build); "
        "refusing to emit");
  return text;
}

}  // namespace quorvane

namespace quorvane {

void clear_single_member_group_stereo(MoleculeGraph& graph) {
  if (!graph.has_stereo_groups()) return;
  std::map<uint32_t, std::vector<int32_t>> groups;
  for (int32_t a : graph.atom_slots()) {
    if (graph.atoms[size_t(a)].chirality == 0) continue;
    const uint32_t grp = graph.stereo_group(a);
    if (stereo_group_type(grp) == 0) continue;
    groups[grp].push_back(a);
  }
  for (const auto& [grp, members] : groups)
    if (members.size() == 1) graph.clear_atom_stereo(members.front());
}

}  // namespace quorvane
