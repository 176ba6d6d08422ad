/*
 * Assigns bond orders and formal charges to a structure whose atoms and bonds are known, judging
 * by distances and angles. Each nonmetal atom gets a valence target; what its neighbours do not
 * fill is its open valence, which a bounded search pairs up along short bonds. Later passes settle
 * the rest as iminium bonds, units moved onto metal ligands, ions or valences left for hydrogens,
 * and then pick oxidation states that make the whole neutral. The passes share one `Work` record
 * and read what earlier ones wrote, so their order matters.
 */
#include "formats/crystal/crystal_bond_orders.h"

#include <algorithm>
#include <cmath>

#include "formats/crystal/crystal_charge_table.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

namespace {

bool is_halogen(int e) { return e == 9 || e == 17 || e == 35 || e == 53; }

std::array<double, 3> position(const MoleculeGraph& g, int32_t a) {
  const AtomRecord& r = g.atoms[size_t(a)];
  // A z that is not finite counts as 0, so a graph without depth still gives distances.
  return {double(r.x), double(r.y), std::isfinite(r.z) ? double(r.z) : 0.0};
}

std::array<double, 3> vector_to(const MoleculeGraph& g, int32_t from, int32_t to) {
  const auto p = position(g, from), q = position(g, to);
  return {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
}

double norm(const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
double dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Per-atom working values, indexed by atom slot.
struct Work {
  // `metal` and `nonmetal` must be filled before `count` and `terminal` mean anything.
  explicit Work(const MoleculeGraph& g)
      : n(size_t(g.atom_slot_count)), nonmetal(n), metal_bound(n, 0), metal(n, 0), sigma(n, 0),
        charge(n, 0), open(n, 0), residual(n, 0) {}
  // Must stay the first member: members are initialised in the order of declaration, and the
  // vectors below take their size from this one.
  size_t n;
  // Neighbours that are not metals, hydrogens included; stays empty for a metal atom.
  std::vector<std::vector<int32_t>> nonmetal;
  std::vector<uint8_t> metal_bound, metal;
  // `sigma` counts a carbon's end-on metal bonds. `open` is the valence that multiple bonds may
  // still fill before the search, and `residual` is what remains of it afterwards.
  std::vector<int> sigma, charge, open, residual;

  int count(int32_t a) const { return int(nonmetal[size_t(a)].size()); }
  // A hydroxyl oxygen whose hydrogen is in the graph has two neighbours and is therefore not
  // terminal.
  bool terminal(int32_t a) const { return count(a) == 1 && !metal_bound[size_t(a)]; }
};

struct SearchResult {
  // Order to add to a single bond: 0, 1 or 2.
  std::vector<int> extra;  // per edge
  // Number of connected parts whose search hit a limit; their result may not be the best one.
  int stopped = 0;
};

// Branch and bound over the extra bond orders. It looks for the assignment that gives up the
// fewest valence units and, among equals, keeps the first one found. Example: three atoms in a row
// with one open unit each. The first end atom takes the bond to the middle, the other end has no
// partner and gives up, so the penalty is 1. The alternative, where the first atom gives up, also
// reaches 1 and is cut off. The object keeps references to the edges, the open valences and the
// work budget.
class BondOrderSearch {
 public:
  BondOrderSearch(const std::vector<BondOrderEdge>& edges, const std::vector<int>& open, size_t slots,
                  long long& work)
      : edges_(edges), open_(open), work_(work) {
    atom_edges_.assign(slots, {});
    for (size_t e = 0; e < edges.size(); ++e) {
      atom_edges_[size_t(edges[e].a)].push_back(int(e));
      atom_edges_[size_t(edges[e].b)].push_back(int(e));
    }
    // Relatively shortest bonds come first, so the first solution found favours them. The stable
    // sort keeps equal ratios in edge order, which makes the result repeatable.
    for (std::vector<int>& list : atom_edges_)
      std::stable_sort(list.begin(), list.end(),
                       [&](int x, int y) { return edges_[size_t(x)].ratio < edges_[size_t(y)].ratio; });
  }

  SearchResult solve(const std::vector<int32_t>& atoms_in_order) {
    SearchResult result;
    result.extra.assign(edges_.size(), 0);
    std::vector<int> component(open_.size(), -1);
    residual_ = open_;
    extra_.assign(edges_.size(), 0);
    int next_component = 0;
    for (int32_t start : atoms_in_order) {
      // Each connected part is searched on its own, because parts share no edge and cannot affect
      // each other.
      if (open_[size_t(start)] <= 0 || component[size_t(start)] >= 0) continue;
      const int id = next_component++;
      std::vector<int32_t> members, stack{start};
      component[size_t(start)] = id;
      while (!stack.empty()) {
        const int32_t a = stack.back();
        stack.pop_back();
        members.push_back(a);
        for (int e : atom_edges_[size_t(a)]) {
          const int32_t o = edges_[size_t(e)].a == a ? edges_[size_t(e)].b : edges_[size_t(e)].a;
          if (component[size_t(o)] < 0) {
            component[size_t(o)] = id;
            stack.push_back(o);
          }
        }
      }
      // Slot order settles ties in `choose`, so it must not depend on how the stack visited the
      // atoms.
      std::sort(members.begin(), members.end());
      run_component(members);
      if (aborted_) ++result.stopped;
      // Empty when the search stopped before its first complete assignment; the bonds of that part
      // then get no extra order.
      if (!best_extra_.empty())
        for (int32_t a : members)
          for (int e : atom_edges_[size_t(a)]) result.extra[size_t(e)] = best_extra_[size_t(e)];
    }
    return result;
  }

 private:
  int other(int e, int32_t a) const {
    return edges_[size_t(e)].a == a ? edges_[size_t(e)].b : edges_[size_t(e)].a;
  }
  // Checks the far atom and the edge's own limit. The caller must know that `a` itself still has a
  // unit to give.
  bool usable(int e, int32_t a) const {
    return extra_[size_t(e)] < edges_[size_t(e)].max_extra && residual_[size_t(other(e, a))] > 0;
  }
  // With d = 1 a step is made, and with d = -1 the same step is undone exactly; backtracking
  // depends on that.
  void apply(int e, int d) {
    extra_[size_t(e)] += d;
    residual_[size_t(edges_[size_t(e)].a)] -= d;
    residual_[size_t(edges_[size_t(e)].b)] -= d;
  }

  // The atom with open valence and the fewest usable edges; -1 when none is left.
  int32_t choose() {
    // The most constrained atom goes first, which exposes dead ends early: an atom with no usable
    // edge has to give up a unit whatever else is chosen. Ties go to the first atom in the list.
    int32_t chosen = -1;
    int fewest = 0;
    // The budget is shared by all parts and by both searches of a structure. Once it is negative,
    // later parts stop at their first step.
    work_ -= (long long)(atoms_->size());
    for (int32_t a : *atoms_) {
      if (residual_[size_t(a)] <= 0) continue;
      int usable_count = 0;
      for (int e : atom_edges_[size_t(a)])
        if (usable(e, a)) ++usable_count;
      if (chosen < 0 || usable_count < fewest) {
        chosen = a;
        fewest = usable_count;
      }
    }
    return chosen;
  }

  // One step of the search: false when it ended at once (limit, pruned or leaf),
  // true when it pushed a frame that decides the next choice.
  bool enter() {
    if (++steps_ > kBondOrderStepLimit || work_ < 0) {
      aborted_ = true;
      return false;
    }
    // The penalty can just grow further down, so a branch that already equals the best cannot beat
    // it.
    if (penalty_ >= best_) return false;
    const int32_t atom = choose();
    // No open valence is left, so the assignment is complete, and it is better than the best so
    // far because of the test above.
    if (atom < 0) {
      best_ = penalty_;
      best_extra_ = extra_;
      return false;
    }
    frames_.push_back({atom, 0, -1, false});
    return true;
  }

  // Depth-first search with an explicit stack: the depth can reach the step limit.
  void run_component(const std::vector<int32_t>& atoms) {
    atoms_ = &atoms;
    for (int32_t a : atoms) residual_[size_t(a)] = open_[size_t(a)];
    for (int32_t a : atoms)
      for (int e : atom_edges_[size_t(a)]) extra_[size_t(e)] = 0;
    penalty_ = 0;
    // Larger than a penalty reached in practice, so the first complete assignment is accepted.
    best_ = 1073741824;
    steps_ = 0;
    aborted_ = false;
    best_extra_.clear();
    frames_.clear();
    enter();
    while (!frames_.empty()) {
      Frame& f = frames_.back();
      // Control returns here when everything below this frame has been tried. The last step is
      // undone before the next one is chosen.
      if (f.applied >= 0) {
        apply(f.applied, -1);
        f.applied = -1;
        // A penalty of 0 cannot be improved, and an aborted search must end. The stack is unwound
        // frame by frame so that each step is still undone.
        if (best_ == 0 || aborted_) {
          frames_.pop_back();
          continue;
        }
      }
      // Giving up a unit is an atom's last option, so after it is restored the frame is finished.
      if (f.gave_up) {
        ++residual_[size_t(f.atom)];
        --penalty_;
        frames_.pop_back();
        continue;
      }
      const std::vector<int>& list = atom_edges_[size_t(f.atom)];
      while (f.pos < int(list.size()) && !usable(list[size_t(f.pos)], f.atom)) ++f.pos;
      if (f.pos < int(list.size())) {
        // One step adds a single unit. A triple bond arises when a later frame picks the same edge
        // again.
        const int e = list[size_t(f.pos++)];
        apply(e, 1);
        f.applied = e;
      } else {
        --residual_[size_t(f.atom)];
        ++penalty_;
        f.gave_up = true;
      }
      enter();  // may invalidate f
    }
  }

  struct Frame {
    int32_t atom;
    // Next entry to try in the atom's edge list.
    int pos;
    // Edge raised by this frame at the moment, or -1.
    int applied;
    bool gave_up;
  };

  const std::vector<BondOrderEdge>& edges_;
  const std::vector<int>& open_;
  long long& work_;
  std::vector<std::vector<int>> atom_edges_;
  const std::vector<int32_t>* atoms_ = nullptr;
  std::vector<int> residual_, extra_, best_extra_;
  std::vector<Frame> frames_;
  int penalty_ = 0, best_ = 1073741824, steps_ = 0;
  bool aborted_ = false;
};

std::vector<BondOrderEdge> collect_bond_order_edges(const MoleculeGraph& g, const Work& w,
                                                    bool relaxed) {
  std::vector<BondOrderEdge> edges;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& br = g.bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN) continue;
    const int32_t x = br.atom1, y = br.atom2;
    if (w.metal[size_t(x)] || w.metal[size_t(y)]) continue;
    // Both ends need open valence. Clearing `open` on an atom is thus how earlier passes keep its
    // bonds out of the search.
    if (w.open[size_t(x)] <= 0 || w.open[size_t(y)] <= 0) continue;
    const double s = covalent_radius_sum(g.atoms[size_t(x)].elem, g.atoms[size_t(y)].elem);
    const double d = atom_distance(g, x, y);
    // With radii of 0.75 each the sum is 1.50: a bond under 1.46 may become double and one under
    // 1.28 triple. A distance that is not a number fails both tests.
    bool candidate = d < s - 0.04;
    // Relaxed mode also takes bonds up to 0.02 above the sum between two planar atoms, so 1.51
    // would pass in the same example. The strict candidates all stay in the list.
    if (!candidate && relaxed)
      candidate = d < s + 0.02 && is_planar_trigonal(g, x) && is_planar_trigonal(g, y);
    if (!candidate) continue;
    edges.push_back({x, y, b, float(d / s), d < s - 0.22 ? 2 : 1});
  }
  return edges;
}

int unsatisfied(const MoleculeGraph& g, const Work& w, const std::vector<BondOrderEdge>& edges,
                const std::vector<int>& extra) {
  std::vector<int> filled(w.n, 0);
  for (size_t e = 0; e < edges.size(); ++e) {
    filled[size_t(edges[e].a)] += extra[e];
    filled[size_t(edges[e].b)] += extra[e];
  }
  int total = 0;
  // Metal-bound atoms are left out: a unit remaining on them is accounted for later as donation to
  // the metal.
  for (int32_t a : g.atom_slots())
    if (!w.metal[size_t(a)] && !w.metal_bound[size_t(a)])
      total += std::max(0, w.open[size_t(a)] - filled[size_t(a)]);
  return total;
}

void set_bond(MoleculeGraph& g, int32_t bond, int order) {
  BondRecord& br = g.bonds[size_t(bond)];
  br.order = uint8_t(order);
  br.bond_type = order == 3 ? BT_TRIPLE : order == 2 ? BT_DOUBLE : BT_SINGLE;
}

// Valence target of a non-metal atom and the charge that goes with it.
void valence_target(const MoleculeGraph& g, const Work& w, int32_t a, int& target, int& charge) {
  const int e = g.atoms[size_t(a)].elem;
  const std::vector<int32_t>& nb = w.nonmetal[size_t(a)];
  const int count = int(nb.size());
  // `j` counts terminal oxygen and sulfur neighbours, and `i` the terminal oxygens closer than
  // 1.3.
  int j = 0, i = 0;
  for (int32_t n : nb) {
    const int ne = g.atoms[size_t(n)].elem;
    if ((ne == 8 || ne == 16) && w.terminal(n)) {
      ++j;
      if (ne == 8 && atom_distance(g, a, n) < 1.3) ++i;
    }
  }
  target = 0;
  charge = 0;
  switch (e) {
    case 5: {
      int borons = 0;
      for (int32_t n : nb)
        if (g.atoms[size_t(n)].elem == 5) ++borons;
      // Inside a boron cluster the neighbour count itself is the target, so no multiple bonds are
      // looked for.
      if (borons >= 2) {
        target = count;
      } else if (count >= 4) {
        target = 4;
        charge = -1;
      } else {
        target = 3;
      }
      break;
    }
    case 7:
      // A nitro nitrogen has three neighbours and a short N-O, so its target is 4 with charge +1
      // and one unit stays open for a double bond.
      if (count >= 4 || (count == 3 && i >= 1)) {
        target = 4;
        charge = 1;
      } else {
        target = 3;
      }
      break;
    case 15:
    case 33: {
      // A phosphate phosphorus has four neighbours and terminal oxygens: target 5 leaves one unit
      // for P=O. Without such an oxygen or sulfur, or a short bond to a nitrogen with at most two
      // neighbours, it is a phosphonium with charge +1.
      if (count < 4) {
        target = 3;
      } else if (j >= 1) {
        target = 5;
      } else {
        bool imide = false;
        for (int32_t n : nb)
          if (g.atoms[size_t(n)].elem == 7 && w.count(n) <= 2 && atom_distance(g, a, n) < 1.62) imide = true;
        target = imide ? 5 : 4;
        if (target == 4) charge = 1;
      }
      break;
    }
    case 6:
    case 14:
    case 32: target = 4; break;
    case 9:
    case 17:
    case 35:
    // Perchlorate has four terminal oxygens: 7 - 4 leaves three units for three Cl=O bonds, and
    // the fourth oxygen becomes the anion in the charge pass.
    case 53: target = count >= 3 && j >= count - 1 ? 7 : 1; break;
    case 16:
    case 34:
      if (count <= 2) {
        target = 2;
      } else if (count == 3) {
        // Three neighbours with no terminal oxygen or sulfur make a sulfonium; with one, the
        // fourth unit is for S=O.
        target = j == 0 ? 3 : 4;
        if (target == 3) charge = 1;
      } else {
        target = 6;
      }
      break;
    case 8: target = 2; break;
    // Other elements keep target 0, and the caller clamps their open valence to 0.
    default: break;
  }
}

// Moves a leftover valence unit of a ligand atom along alternating single and
// double bonds onto a metal-bound atom with none left.
bool alternating_path_repair(MoleculeGraph& g, Work& w, int32_t s, CrystalBondReport& rep) {
  // Breadth-first search over pairs of atom and parity; the parity tells whether the next bond
  // must be single (0) or double (1). Example: in s-a=b with b bound to a metal, the bonds become
  // s=a-b and the open unit moves from s to b. Inner atoms keep their valence because each gains
  // one unit and loses one.
  struct State {
    int32_t atom;
    int parity;
    int previous;  // index into states, -1 for the start
    int32_t bond;
  };
  std::vector<State> states{{s, 0, -1, -1}};
  // Two marks per atom, since reaching it by a single bond and by a double bond lead to different
  // continuations.
  std::vector<uint8_t> seen(w.n * 2, 0);
  seen[size_t(s) * 2] = 1;
  std::vector<int> level{0};
  int target = -1;
  // Paths end after a double bond and so have an even length, which makes ten bonds the longest
  // one.
  for (int depth = 1; depth < 12 && target < 0 && !level.empty(); ++depth) {
    std::vector<int> next;
    for (int si : level) {
      // A copy, because the `push_back` below can move the vector's storage.
      const State cur = states[size_t(si)];
      const int want = cur.parity == 0 ? 1 : 2;
      for (int32_t b : g.incident_bonds(cur.atom, false)) {
        if (g.bonds[size_t(b)].order != want) continue;
        const int32_t nb = g.other_atom(b, cur.atom);
        if (w.metal[size_t(nb)] || g.atoms[size_t(nb)].elem <= 1 || nb == s) continue;
        const int parity = 1 - cur.parity;
        uint8_t& mark = seen[size_t(nb) * 2 + size_t(parity)];
        if (mark) continue;
        mark = 1;
        states.push_back({nb, parity, si, b});
        const int idx = int(states.size()) - 1;
        // Parity 1 means that the bond just crossed is double, so flipping the path frees one unit
        // on this atom.
        if (cur.parity == 1 && w.metal_bound[size_t(nb)] && w.residual[size_t(nb)] == 0) {
          target = idx;
          break;
        }
        next.push_back(idx);
      }
      if (target >= 0) break;
    }
    level.swap(next);
  }
  if (target < 0) return false;
  // Walks back to the start and swaps single and double. The path has as many of one as of the
  // other, so the count of double bonds ends unchanged.
  for (int k = target; states[size_t(k)].previous >= 0; k = states[size_t(k)].previous) {
    const int32_t b = states[size_t(k)].bond;
    if (g.bonds[size_t(b)].order == 1) {
      set_bond(g, b, 2);
      ++rep.double_bonds;
    } else {
      set_bond(g, b, 1);
      --rep.double_bonds;
    }
  }
  w.residual[size_t(s)] = 0;
  // The charge pass reads this unit and turns it into donation to the metal, so the repair has to
  // run before it.
  w.residual[size_t(states[size_t(target)].atom)] = 1;
  ++rep.path_repairs;
  return true;
}

}  // namespace

double atom_distance(const MoleculeGraph& g, int32_t a, int32_t b) { return norm(vector_to(g, a, b)); }

double covalent_radius_sum(int ea, int eb) {
  double ra = pyykko_covalent_radius(ea, 1), rb = pyykko_covalent_radius(eb, 1);
  // Written as a negated test so that a radius that is not a number gets the fallback as well.
  if (!(ra > 0)) ra = 0.75;
  if (!(rb > 0)) rb = 0.75;
  return ra + rb;
}

// Adds up the three angles between the nonmetal neighbours: a flat centre gives 360 degrees and a
// tetrahedral one about 328, so 350 allows slight bending.
bool is_planar_trigonal(const MoleculeGraph& g, int32_t a) {
  std::vector<int32_t> nb;
  for (int32_t n : g.neighbors(a, false))
    if (!is_metal(g.atoms[size_t(n)].elem)) nb.push_back(n);
  if (nb.size() != 3) return false;
  double total = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      const auto u = vector_to(g, a, nb[size_t(i)]), v = vector_to(g, a, nb[size_t(j)]);
      const double lu = norm(u), lv = norm(v);
      // Coincident or undefined positions have no usable angle and count as not planar.
      if (lu < 1e-4 || lv < 1e-4 || !std::isfinite(lu * lv)) return false;
      // Rounding can push the cosine just past 1, where `acos` gives no number.
      const double c = std::clamp(dot(u, v) / (lu * lv), -1.0, 1.0);
      total += std::acos(c) * 57.29578;
    }
  return total >= 350.0;
}

// Raises bond orders in place and writes charges. Each neighbour is counted as one valence unit,
// so the graph is expected to arrive with single bonds; a bond that no pass picks keeps the order
// it came with.
CrystalBondReport perceive_crystal_bonds(MoleculeGraph& g) {
  CrystalBondReport rep;
  if (g.live_atom_count == 0) return rep;
  Work w(g);
  std::vector<int32_t> atoms;
  for (int32_t a : g.atom_slots()) {
    atoms.push_back(a);
    // The flags must be complete before the next loop, which looks at the flags of neighbours.
    w.metal[size_t(a)] = is_metal(g.atoms[size_t(a)].elem) ? 1 : 0;
  }
  auto elem = [&](int32_t a) { return int(g.atoms[size_t(a)].elem); };

  // Neighbour classes and sigma counts of carbons bonded to metals.
  for (int32_t a : atoms)
    for (int32_t n : g.neighbors(a, false)) {
      if (w.metal[size_t(n)])
        w.metal_bound[size_t(a)] = 1;
      else if (!w.metal[size_t(a)])
        w.nonmetal[size_t(a)].push_back(n);
    }
  // A carbon lies side-on to a metal when a nonmetal neighbour of it is bound to the same metal,
  // as in a ring ligand. Such a contact uses up none of the carbon's valence. It needs the
  // complete `nonmetal` lists, hence the separate loop.
  auto side_on = [&](int32_t c, int32_t m) {
    for (int32_t nn : w.nonmetal[size_t(c)])
      if (g.bond_between(nn, m) >= 0) return true;
    return false;
  };
  for (int32_t c : atoms) {
    if (elem(c) != 6) continue;
    for (int32_t m : g.neighbors(c, false))
      if (w.metal[size_t(m)] && !side_on(c, m)) ++w.sigma[size_t(c)];
  }

  // Valence targets.
  for (int32_t a : atoms) {
    if (w.metal[size_t(a)] || elem(a) <= 1) continue;
    int target = 0, charge = 0;
    valence_target(g, w, a, target, charge);
    if (charge != 0) w.charge[size_t(a)] = charge;
    // A ring carbon bound end-on to a metal has 4 - 1 - 2 = 1 open unit, the same as one that
    // carries a hydrogen, 4 - 0 - 3 = 1.
    w.open[size_t(a)] = std::max(0, target - w.sigma[size_t(a)] - w.count(a));
  }
  // N-oxides.
  for (int32_t a : atoms) {
    if (elem(a) != 7 || w.charge[size_t(a)] != 1 || w.count(a) != 3) continue;
    int oxygen = -1, terminal_o = 0;
    for (int32_t n : w.nonmetal[size_t(a)])
      if (elem(n) == 8 && w.terminal(n)) {
        ++terminal_o;
        oxygen = n;
      }
    // A nitro group has two terminal oxygens and is left to the search. With one oxygen and
    // another neighbour that can take the double bond, as in a pyridine N-oxide, the oxygen is
    // made the anion at once so that the search cannot use it up.
    if (terminal_o != 1) continue;
    bool other_open = false;
    for (int32_t n : w.nonmetal[size_t(a)])
      if (n != oxygen && w.open[size_t(n)] > 0) other_open = true;
    if (!other_open) continue;
    w.charge[size_t(oxygen)] = -1;
    w.open[size_t(oxygen)] = 0;
  }
  // Hexahalide anions.
  for (int32_t a : atoms) {
    const int e = elem(a);
    if ((e != 15 && e != 33 && e != 51) || w.count(a) != 6) continue;
    if (!std::all_of(w.nonmetal[size_t(a)].begin(), w.nonmetal[size_t(a)].end(),
                     [&](int32_t n) { return is_halogen(elem(n)); }))
      continue;
    // Replaces the +1 that the valence rule gives phosphorus and arsenic with this many
    // neighbours.
    w.charge[size_t(a)] = -1;
    w.open[size_t(a)] = 0;
  }
  // Linear azides N=N+=N-.
  std::vector<std::pair<int32_t, int32_t>> azide_bonds;  // centre, other end
  for (int32_t c : atoms) {
    if (elem(c) != 7 || w.count(c) != 2 || w.metal_bound[size_t(c)]) continue;
    const int32_t n1 = w.nonmetal[size_t(c)][0], n2 = w.nonmetal[size_t(c)][1];
    if (elem(n1) != 7 || elem(n2) != 7 || (w.count(n1) != 1 && w.count(n2) != 1)) continue;
    const auto u = vector_to(g, c, n1), v = vector_to(g, c, n2);
    const double lu = norm(u), lv = norm(v);
    if (lu < 1e-4 || lv < 1e-4) continue;
    // A cosine of -0.94 is an angle of about 160 degrees.
    if (!(dot(u, v) / (lu * lv) <= -0.94)) continue;
    w.charge[size_t(c)] = 1;
    w.open[size_t(c)] = 0;
    // `e` is an end with no further nonmetal neighbour; `f` is the other end, which may carry a
    // substituent.
    const int32_t e = w.count(n2) == 1 ? n2 : n1;
    const int32_t f = e == n2 ? n1 : n2;
    w.charge[size_t(e)] = -1;
    w.open[size_t(e)] = 0;
    // With both ends free this is the azide ion: +1 - 1 - 1 = -1. Otherwise `f` spends one unit on
    // its double bond to the centre.
    if (w.count(f) == 1 && !w.metal_bound[size_t(f)]) {
      w.charge[size_t(f)] = -1;
      w.open[size_t(f)] = 0;
    } else {
      w.open[size_t(f)] = std::max(0, w.open[size_t(f)] - 1);
    }
    azide_bonds.push_back({c, e});
    azide_bonds.push_back({c, f});
  }
  // Carboxylates and their kin with two equal short C-O bonds.
  for (int32_t c : atoms) {
    if (elem(c) != 6 || w.count(c) != 3) continue;
    std::vector<int32_t> oxygens;
    for (int32_t n : w.nonmetal[size_t(c)])
      if (elem(n) == 8 && w.terminal(n)) oxygens.push_back(n);
    if (oxygens.size() != 2) continue;
    const double d1 = atom_distance(g, c, oxygens[0]), d2 = atom_distance(g, c, oxygens[1]);
    if (!(std::fabs(d1 - d2) < 0.04 && d1 < 1.29 && d2 < 1.29)) continue;
    // The longer bond takes the charge, and the second oxygen does when both are equal. The
    // carbon's one open unit is then left to pair with the other oxygen.
    const int32_t longer = d1 > d2 ? oxygens[0] : oxygens[1];
    w.charge[size_t(longer)] = -1;
    w.open[size_t(longer)] = 0;
  }

  // Bond-order search, strict candidates first, relaxed ones when valence is left.
  long long work = kBondOrderWorkLimit;
  const std::vector<BondOrderEdge> strict = collect_bond_order_edges(g, w, false);
  SearchResult kept = BondOrderSearch(strict, w.open, w.n, work).solve(atoms);
  const std::vector<BondOrderEdge>* kept_edges = &strict;
  const int strict_left = unsatisfied(g, w, strict, kept.extra);
  const std::vector<BondOrderEdge> relaxed =
      strict_left > 0 ? collect_bond_order_edges(g, w, true) : std::vector<BondOrderEdge>{};
  // The relaxed list contains the strict one, so an equal size means the same edges and a second
  // search could not gain anything.
  if (relaxed.size() > strict.size()) {
    SearchResult second = BondOrderSearch(relaxed, w.open, w.n, work).solve(atoms);
    // The relaxed result must satisfy strictly more valence to replace the strict one, which rests
    // on clearly short bonds.
    if (unsatisfied(g, w, relaxed, second.extra) < strict_left) {
      kept = std::move(second);
      kept_edges = &relaxed;
    }
  }
  rep.stopped_searches += kept.stopped;

  // The search cannot raise these bonds, because their centre was left with no open valence.
  for (const auto& [centre, end] : azide_bonds)
    for (int32_t b : g.incident_bonds(centre, false))
      if (g.other_atom(b, centre) == end) {
        set_bond(g, b, 2);
        ++rep.double_bonds;
        break;
      }
  // From here on the passes work with what the search could not place.
  w.residual = w.open;
  for (size_t e = 0; e < kept_edges->size(); ++e) {
    const int x = kept.extra[e];
    if (x <= 0) continue;
    const BondOrderEdge& edge = (*kept_edges)[e];
    set_bond(g, edge.bond, 1 + x);
    w.residual[size_t(edge.a)] -= x;
    w.residual[size_t(edge.b)] -= x;
    if (x == 2)
      ++rep.triple_bonds;
    else
      ++rep.double_bonds;
  }

  // Iminium: a valence left next to a saturated amine nitrogen becomes C=N+.
  for (int32_t i : atoms) {
    if (w.metal[size_t(i)] || w.residual[size_t(i)] <= 0) continue;
    int32_t best_bond = -1, best_n = -1;
    double best_ratio = 0.0;
    for (int32_t b : g.incident_bonds(i, false)) {
      if (g.bonds[size_t(b)].order != 1) continue;
      const int32_t n = g.other_atom(b, i);
      // The nitrogen must be neutral with its valence filled. Setting its charge to 1 below also
      // keeps a second atom from claiming it.
      if (elem(n) != 7 || w.metal[size_t(n)] || w.count(n) != 3 || w.charge[size_t(n)] != 0 ||
          w.residual[size_t(n)] != 0 || w.metal_bound[size_t(n)])
        continue;
      const double s = covalent_radius_sum(elem(i), 7);
      const double d = atom_distance(g, i, n);
      if (!(d < s - 0.04)) continue;
      // Of several fitting nitrogens the one with the relatively shortest bond wins.
      if (best_n < 0 || d / s < best_ratio) {
        best_ratio = d / s;
        best_n = n;
        best_bond = b;
      }
    }
    if (best_n < 0) continue;
    set_bond(g, best_bond, 2);
    w.charge[size_t(best_n)] = 1;
    --w.residual[size_t(i)];
    ++rep.double_bonds;
  }

  // Alternating-path repair inside metal complexes.
  {
    std::vector<int> comp(w.n, -1);
    std::vector<uint8_t> is_complex;
    for (int32_t start : atoms) {
      if (comp[size_t(start)] >= 0) continue;
      const int id = int(is_complex.size());
      is_complex.push_back(0);
      std::vector<int32_t> stack{start};
      comp[size_t(start)] = id;
      while (!stack.empty()) {
        const int32_t a = stack.back();
        stack.pop_back();
        const std::vector<int32_t> nb = g.neighbors(a, false);
        // A metal without neighbours is a free ion and does not make its part a complex.
        if (w.metal[size_t(a)] && !nb.empty()) is_complex[size_t(id)] = 1;
        for (int32_t n : nb)
          if (comp[size_t(n)] < 0) {
            comp[size_t(n)] = id;
            stack.push_back(n);
          }
      }
    }
    for (int32_t s : atoms) {
      if (w.residual[size_t(s)] != 1 || w.metal[size_t(s)] || w.metal_bound[size_t(s)] || elem(s) <= 1)
        continue;
      if (!is_complex[size_t(comp[size_t(s)])]) continue;
      // Each repair changes bond orders and residuals, so later atoms search the graph as the
      // earlier repairs left it.
      alternating_path_repair(g, w, s, rep);
    }
  }

  // No implicit hydrogens on heavy main-group atoms, metal-bound atoms and metal centres.
  for (int32_t a : atoms) {
    const int e = elem(a);
    if (e == 1) continue;
    const bool heavy = e == 31 || e == 32 || e == 33 || e == 49 || e == 50 || e == 51 || e == 52 ||
                       e == 81 || e == 82 || e == 83;
    const bool centre = w.metal[size_t(a)] && !g.neighbors(a, false).empty();
    if (heavy || w.metal_bound[size_t(a)] || centre) g.atoms[size_t(a)].explicit_h = 0;
  }

  // Charges and hydrogens atom by atom.
  std::vector<int32_t> donors, cation_candidates;
  // Each leftover is settled by the first case that fits, so the order of the tests matters.
  for (int32_t a : atoms) {
    if (w.metal[size_t(a)]) {
      if (g.neighbors(a, false).empty()) w.charge[size_t(a)] = free_metal_ion_charge(elem(a));
      continue;
    }
    const int r = w.residual[size_t(a)];
    if (r <= 0) continue;
    const std::vector<int32_t>& nb = w.nonmetal[size_t(a)];
    if (w.metal_bound[size_t(a)]) {
      g.atoms[size_t(a)].explicit_h = 0;
      rep.metal_site_valences += r;
      rep.valence_fills.push_back({a, r, true});
      const bool carbene = elem(a) == 6 && nb.size() == 2 && elem(nb[0]) == 7 && elem(nb[1]) == 7;
      // A carbon between two nitrogens is a neutral carbene donor. Other metal-bound atoms count
      // as anionic and are remembered, because the balance below may withdraw their charge.
      if (!carbene) {
        w.charge[size_t(a)] = -r;
        donors.push_back(a);
      }
      continue;
    }
    if (elem(a) == 8 && nb.size() == 1) {
      // An oxygen on a noncarbon atom, or at most 1.3 from its carbon, is an anion. One on a
      // longer C-O stays neutral and enters neither tally.
      if (elem(nb[0]) != 6 || atom_distance(g, a, nb[0]) <= 1.3) w.charge[size_t(a)] = -1;
      continue;
    }
    if (is_halogen(elem(a)) && nb.empty()) {
      w.charge[size_t(a)] = -1;
      continue;
    }
    if (elem(a) == 6 && r == 1) {
      bool has_h = false;
      for (int32_t n : g.neighbors(a, false))
        if (elem(n) == 1) has_h = true;
      if (nb.size() == 3 || (nb.size() == 2 && has_h)) {
        bool settled = true, conjugated = false;
        for (int32_t n : nb) {
          // A neighbour with its own leftover, or no multiple bond next door, points to missing
          // hydrogen and not to a cation.
          if (w.residual[size_t(n)] > 0) settled = false;
          for (int32_t b : g.incident_bonds(n, false))
            if (g.bonds[size_t(b)].order >= 2) conjugated = true;
        }
        if (settled && conjugated) {
          // Decided later, since the choice depends on the total charge once all other atoms are
          // settled.
          cation_candidates.push_back(a);
          continue;
        }
      }
    }
    // A lone water oxygen arrives here with 2 - 0 = 2 units, counted as two hydrogens.
    rep.hydrogen_valences += r;
    rep.valence_fills.push_back({a, r, false});
  }
  auto charge_total = [&] {
    long long t = 0;
    for (int32_t a : atoms) t += w.charge[size_t(a)];
    return t;
  };
  long long t = charge_total();
  for (int32_t c : cation_candidates) {
    // Cations are accepted while the total is negative. With a total of -1 and two candidates, the
    // first becomes +1 and the second is counted as lacking a hydrogen.
    if (t < 0) {
      w.charge[size_t(c)] = 1;
      g.atoms[size_t(c)].explicit_h = 0;
      ++t;
    } else {
      rep.hydrogen_valences += w.residual[size_t(c)];
      rep.valence_fills.push_back({c, w.residual[size_t(c)], false});
    }
  }

  // Oxidation states of bonded metals so that the whole structure is neutral.
  std::vector<int32_t> metals;
  // End-on carbons per metal. They already counted the metal bond in their own valence and carry
  // no charge for it, so each lowers the metal's formal charge by one: state 4 with two such
  // carbons gives +2.
  std::vector<int> msig;
  for (int32_t m : atoms) {
    if (!w.metal[size_t(m)] || g.neighbors(m, false).empty()) continue;
    metals.push_back(m);
    int count = 0;
    for (int32_t c : g.neighbors(m, false))
      if (elem(c) == 6 && w.sigma[size_t(c)] > 0 && !side_on(c, m)) ++count;
    msig.push_back(count);
  }
  if (!metals.empty()) {
    bool balanced = false;
    const long long total = charge_total();
    const long long n = (long long)metals.size();
    if (n > kMaxBalancedMetals) {
      rep.balance_skipped = true;
    } else {
      // A table index is the charge sum of the metals so far plus `offset`, so negative sums fit
      // too. For two metals the offset is 24 and the width 49, which covers -24 to 24.
      const long long offset = 8 * n + 8, width = 16 * n + 17;
      constexpr int kUnreachable = 268435456;
      std::vector<int> row(static_cast<size_t>(width), kUnreachable), next(static_cast<size_t>(width));
      row[size_t(offset)] = 0;
      // Per metal and total index, the position of the chosen state (-1: none).
      std::vector<int8_t> choice(size_t(n * width), -1);
      for (long long k = 0; k < n; ++k) {
        std::fill(next.begin(), next.end(), kUnreachable);
        const std::span<const int> states = oxidation_states(elem(metals[size_t(k)]));
        for (long long x = 0; x < width; ++x) {
          if (row[size_t(x)] >= kUnreachable) continue;
          for (size_t p = 0; p < states.size(); ++p) {
            const long long y = x + states[p] - msig[size_t(k)];
            if (y < 0 || y >= width) continue;
            // The cost is the sum of positions in the state lists, so states listed earlier are
            // preferred.
            const int cost = row[size_t(x)] + int(p);
            if (cost < next[size_t(y)]) {
              next[size_t(y)] = cost;
              choice[size_t(k * width + y)] = int8_t(p);
            }
          }
        }
        row.swap(next);
      }
      // The metals must cancel everything else. With one metal and a total of -2, the offset is 16
      // and the target 18, which a state of +2 without end-on carbons reaches.
      const long long target = offset - total;
      if (target >= 0 && target < width && row[size_t(target)] < kUnreachable) {
        long long y = target;
        for (long long k = n - 1; k >= 0; --k) {
          const int p = choice[size_t(k * width + y)];
          const int c = oxidation_states(elem(metals[size_t(k)]))[size_t(p)] - msig[size_t(k)];
          w.charge[size_t(metals[size_t(k)])] = c;
          // Steps back to the sum before metal k, where the choice for the previous metal is
          // stored.
          y -= c;
        }
        rep.metals_assigned = int32_t(n);
        balanced = true;
      }
    }
    // Without a balance the donors are made neutral again, so that their charges do not stand
    // without a metal charge to match.
    if (!balanced)
      for (int32_t d : donors) w.charge[size_t(d)] = 0;
  }

  for (int32_t a : atoms) {
    const int c = w.charge[size_t(a)];
    if (c == 0) continue;
    // Charges are clamped to fit the field, while `net_charge` adds the unclamped values. Atoms at
    // 0 are skipped and keep the charge they came with.
    g.atoms[size_t(a)].charge = int8_t(std::clamp(c, -128, 127));
    ++rep.charged_atoms;
    rep.net_charge += c;
  }
  return rep;
}

}  // namespace quorvane
