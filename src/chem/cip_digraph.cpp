// The CIP labeller's molecule view and its lazily grown hierarchical digraph.
#include "chem/cip_digraph.h"

#include <algorithm>
#include <deque>
#include <map>

#include "chem/kekule_matching.h"
#include "core/elements.h"

namespace quorvane {

// new_node gives up through this when a node limit is passed or an atom id is out of range, so
// calls that expand the digraph can throw CipFail.
void cip_fail() { throw CipFail{}; }

namespace {

double hydrogen_average_mass() {
  static const double mass = element_average_mass(1);
  return mass;
}

bool is_carbon_group(int z) { return z == 6 || z == 14 || z == 32; }
bool is_pnictogen(int z) { return z == 7 || z == 15 || z == 33; }

// Value of an atom as a member of a mancude ring system: 1 for a ring atom that
// gives one electron pair position to the averaging, 2 for an anionic one.
int mancude_value(const CipMolecule& m, int atom) {
  // d counts double bonds and h single bonds plus implicit hydrogens. A benzene CH has d = 1 and h
  // = 1 + 1 = 2, giving 1; a carbanion CH in a cyclopentadienyl ring has d = 0 and h = 2 + 1 = 3,
  // giving 2. Any bond order but 1 or 2 rules the atom out.
  int d = 0, s = 0;
  for (const CipNeighbour& n : m.adjacency[size_t(atom)]) {
    if (n.order == 2)
      ++d;
    else if (n.order == 1)
      ++s;
    else
      return 0;
  }
  const int h = s + m.implicit_h[size_t(atom)];
  const int z = m.atomic_number[size_t(atom)];
  const int q = m.charge[size_t(atom)];
  if (is_carbon_group(z)) {
    if (q == 0 && d == 1 && h == 2) return 1;
    if (q == -1 && d == 0 && h == 3) return 2;
    return 0;
  }
  if (is_pnictogen(z)) {
    if (q == 0 && d == 1 && h == 1) return 1;
    if (q == -1 && d == 0 && h == 2) return 2;
    if (q == 1 && d == 1 && h == 2) return 1;
    return 0;
  }
  if (z == 8) return q == 1 && d == 1 && h == 1 ? 1 : 0;
  return 0;
}

}  // namespace

// Marks every bond as a ring bond, then clears the bridges found by a depth-first low-link search.
// The explicit stack keeps long chains from using up the call stack. In entry, 0 means not
// visited, which is why the counter is raised before it is used.
void find_ring_bonds(CipMolecule& m) {
  std::fill(m.ring_bond.begin(), m.ring_bond.end(), uint8_t(1));
  const size_t n = m.adjacency.size();
  std::vector<int> entry(n, 0), low(n, 0);
  int counter = 0;
  struct Frame {
    int atom;
    int in_bond;
    size_t next;
  };
  std::vector<Frame> stack;
  for (size_t start = 0; start < n; ++start) {
    if (entry[start] != 0 || m.adjacency[start].empty()) continue;
    entry[start] = low[start] = ++counter;
    stack.push_back({int(start), -1, 0});
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& adj = m.adjacency[size_t(f.atom)];
      if (f.next < adj.size()) {
        // The neighbour is copied and f.next advanced before any push, because push_back may move
        // the frames and leave f dangling.
        const CipNeighbour nb = adj[f.next++];
        // Skipping by bond id rather than by atom lets a second bond between the same two atoms
        // count as a cycle.
        if (nb.bond == f.in_bond) continue;
        if (entry[size_t(nb.atom)] == 0) {
          entry[size_t(nb.atom)] = low[size_t(nb.atom)] = ++counter;
          stack.push_back({nb.atom, nb.bond, 0});
        } else {
          low[size_t(f.atom)] = std::min(low[size_t(f.atom)], entry[size_t(nb.atom)]);
        }
        continue;
      }
      const Frame done = f;
      stack.pop_back();
      if (stack.empty()) break;
      Frame& parent = stack.back();
      low[size_t(parent.atom)] = std::min(low[size_t(parent.atom)], low[size_t(done.atom)]);
      // The bond is a bridge when nothing below the child reaches the parent or higher. In a chain
      // of two atoms the entries are 1 and 2 and the child's low stays 2, so 1 < 2 clears it. In a
      // triangle the last atom sees the first, low falls to 1 along the way back, and no bond is
      // cleared.
      if (entry[size_t(parent.atom)] < low[size_t(done.atom)] && done.in_bond >= 0 &&
          size_t(done.in_bond) < m.ring_bond.size())
        m.ring_bond[size_t(done.in_bond)] = 0;
    }
  }
}

// Gives atoms of mancude rings an averaged atomic number for their duplicates. It reads ring_bond,
// so find_ring_bonds must have run, and it needs bond orders, charges and implicit hydrogens
// filled in.
void compute_mancude_numbers(CipMolecule& m) {
  const size_t n = m.adjacency.size();
  std::vector<int> value(n, 0);
  for (size_t a = 0; a < n; ++a) {
    const auto& adj = m.adjacency[a];
    if (adj.empty()) continue;
    bool in_ring = false;
    for (const CipNeighbour& nb : adj)
      if (m.ring_bond[size_t(nb.bond)]) in_ring = true;
    if (in_ring) value[a] = mancude_value(m, int(a));
  }
  // Prune candidates that do not lie on a cycle of candidates.
  std::vector<int> count(n, 0);
  std::deque<int> queue;
  for (size_t a = 0; a < n; ++a) {
    if (value[a] <= 0) continue;
    for (const CipNeighbour& nb : m.adjacency[a])
      if (m.ring_bond[size_t(nb.bond)] && value[size_t(nb.atom)] > 0) ++count[a];
    if (count[a] <= 1) queue.push_back(int(a));
  }
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    if (value[size_t(a)] <= 0) continue;
    value[size_t(a)] = 0;
    for (const CipNeighbour& nb : m.adjacency[size_t(a)]) {
      if (!m.ring_bond[size_t(nb.bond)] || value[size_t(nb.atom)] <= 0) continue;
      // The test fires only as the count drops from 2 to 1, so an atom is queued once by this
      // path; those that started at 1 or 0 are queued already.
      if (count[size_t(nb.atom)]-- == 2) queue.push_back(nb.atom);
    }
  }
  // Components over ring bonds, numbered from their lowest atom id.
  std::vector<int> component(n, 0);
  int components = 0;
  for (size_t a = 0; a < n; ++a) {
    if (value[a] <= 0 || component[a] != 0) continue;
    const int c = ++components;
    std::vector<int> stack{int(a)};
    component[a] = c;
    while (!stack.empty()) {
      const int x = stack.back();
      stack.pop_back();
      for (const CipNeighbour& nb : m.adjacency[size_t(x)]) {
        if (!m.ring_bond[size_t(nb.bond)] || value[size_t(nb.atom)] <= 0 ||
            component[size_t(nb.atom)] != 0)
          continue;
        component[size_t(nb.atom)] = c;
        stack.push_back(nb.atom);
      }
    }
  }
  if (components == 0) return;
  std::vector<std::vector<int>> members(size_t(components) + 1);
  for (size_t a = 0; a < n; ++a)
    if (component[a] != 0) members[size_t(component[a])].push_back(int(a));
  for (int c = 1; c <= components; ++c) {
    const auto& atoms = members[size_t(c)];
    bool anionic = false;
    for (int a : atoms)
      if (value[size_t(a)] == 2) anionic = true;
    if (anionic && atoms.size() > 1) {
      // An anionic system shares its charge: every atom gets the system's mean.
      double sum = 0.0;
      // Each double bond is seen from both ends. A cyclopentadienyl anion has two, so the sum is 4
      // x 6 = 24 and each of its five atoms gets 24 / 5 = 4.8.
      for (int a : atoms)
        for (const CipNeighbour& nb : m.adjacency[size_t(a)])
          if (component[size_t(nb.atom)] == c && nb.order > 1)
            sum += double(nb.order - 1) * m.atomic_number[size_t(nb.atom)];
      for (int a : atoms) {
        m.fractional_number[size_t(a)] = sum / double(atoms.size());
        m.has_fractional[size_t(a)] = 1;
      }
      continue;
    }
    // Without an anionic member each atom gets the mean over its own neighbours in the system.
    // Carbon 2 of pyridine lies between N and C and gets (7 + 6) / 2 = 6.5.
    for (int a : atoms) {
      double sum = 0.0;
      int k = 0;
      for (const CipNeighbour& nb : m.adjacency[size_t(a)]) {
        if (component[size_t(nb.atom)] != c) continue;
        sum += m.atomic_number[size_t(nb.atom)];
        ++k;
      }
      if (k >= 2) {
        m.fractional_number[size_t(a)] = sum / k;
        m.has_fractional[size_t(a)] = 1;
      }
    }
  }
}

// The arrays are indexed by the graph's slot ids, so unused slots stay in place with zeros and an
// empty adjacency list, and no id needs translating.
CipMolecule build_cip_molecule(const MoleculeGraph& g) {
  CipMolecule m;
  const size_t na = size_t(g.atom_slot_count), nb = size_t(g.bond_slot_count);
  m.atomic_number.assign(na, 0);
  m.isotope.assign(na, 0);
  m.implicit_h.assign(na, 0);
  m.charge.assign(na, 0);
  m.mass.assign(na, 0.0);
  m.adjacency.assign(na, {});
  m.ring_bond.assign(nb, 1);
  m.fractional_number.assign(na, 0.0);
  m.has_fractional.assign(na, 0);

  bool any_aromatic = false;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (is_aromatic_bond(r)) any_aromatic = true;
  }
  std::map<int32_t, int> kekule;
  if (any_aromatic) kekule = rdkit_arom::kekule_assign(g);

  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    const size_t i = size_t(a);
    // An atom without a positive elem gets 200, above the atomic number of any real element. It
    // also keeps zero implicit hydrogens.
    m.atomic_number[i] = r.elem > 0 ? r.elem : 200;
    m.isotope[i] = r.iso;
    m.charge[i] = r.charge;
    if (r.elem > 0) {
      m.implicit_h[i] = std::max(0, g.implicit_hydrogens(a));
      m.mass[i] = r.iso > 0 ? isotope_mass(r.elem, r.iso) : element_average_mass(r.elem);
    }
    // When no positive mass is known for a labelled atom, the isotope number itself serves as its
    // mass.
    if (r.iso > 0 && m.mass[i] <= 0.0) m.mass[i] = r.iso;
  }
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.bond_type == BT_HYDROGEN || r.atom1 == r.atom2 || !g.is_atom_live(r.atom1) ||
        !g.is_atom_live(r.atom2))
      continue;
    int order = r.order;
    if (is_aromatic_bond(r)) {
      const auto it = kekule.find(b);
      // An aromatic bond that the Kekulé assignment does not list counts as single.
      order = it == kekule.end() ? 1 : it->second;
    }
    order = std::clamp(order, 1, 4);
    // Each bond is entered from both ends under the same id; the ring search and expand rely on
    // that id to recognise the way back.
    m.adjacency[size_t(r.atom1)].push_back({r.atom2, b, order});
    m.adjacency[size_t(r.atom2)].push_back({r.atom1, b, order});
  }
  find_ring_bonds(m);
  compute_mancude_numbers(m);
  // Mode 1 turns on the mancude branch in expand. The fractional numbers are computed in either
  // mode, and add_bond_duplicates uses them as ranks without looking at the mode.
  m.mode = 0;
  return m;
}

// ---- CipDigraph -------------------------------------------------------------

CipDigraph::CipDigraph(const CipMolecule& molecule, int root_atom, CipWorkCounters& counters,
                       bool ligand_rooted)
    : molecule_(&molecule),
      visited_(molecule.atomic_number.size(), 0),
      ligand_rooted_(ligand_rooted),
      counters_(counters) {
  const double rank =
      root_atom >= 0 && size_t(root_atom) < molecule.atomic_number.size()
          ? molecule.atomic_number[size_t(root_atom)]
          : 1.0;
  base_root_ = new_node(root_atom, nullptr, -1, CipNodeKind::Atom, rank, 0);
  viewing_root_ = base_root_;
}

// Node addresses are kept in parent, children and path_map_, so store_ must not move nodes as it
// grows. seq follows creation order from 1 and the root has depth 1. Duplicates take the atom's z
// but not its isotope or mass, which are set for real atoms only; an implicit hydrogen gets the
// average mass.
CipNode* CipDigraph::new_node(int atom, CipNode* parent, int bond, CipNodeKind kind,
                              double rank_number, int dup_depth) {
  ++node_count_;
  ++counters_.nodes;
  if (node_count_ > kMaxNodes || counters_.nodes > kMaxCallNodes) cip_fail();
  if (atom >= 0 && size_t(atom) >= visited_.size()) cip_fail();
  store_.emplace_back();
  CipNode& n = store_.back();
  n.seq = uint32_t(node_count_);
  n.atom = atom;
  n.parent = parent;
  n.bond = bond;
  n.depth = parent ? parent->depth + 1 : 1;
  n.dup_depth = dup_depth;
  n.kind = kind;
  n.rank_number = rank_number;
  if (atom >= 0) {
    visited_[size_t(atom)] = 1;
    n.z = molecule_->atomic_number[size_t(atom)];
  } else {
    n.z = 1;
  }
  if (kind == CipNodeKind::Atom && atom >= 0) {
    n.isotope = molecule_->isotope[size_t(atom)];
    n.mass = molecule_->mass[size_t(atom)];
  } else if (kind == CipNodeKind::ImplicitHydrogen) {
    n.mass = hydrogen_average_mass();
  }
  return &n;
}

void CipDigraph::add_bond_duplicates(CipNode* node, int neighbour, int bond, int order,
                                     bool mancude) {
  const CipMolecule& m = *molecule_;
  const int a = node->atom;
  if (mancude && m.has_fractional[size_t(neighbour)] && m.ring_bond[size_t(bond)]) return;
  const bool fractional = m.has_fractional[size_t(a)] != 0;
  // Normally a bond of order n gives n - 1 duplicates: one for a double bond, two for a triple. A
  // negatively charged atom with a fractional number starts at 0 and so gets one more, even on a
  // single bond.
  const int first = fractional && m.charge[size_t(a)] < 0 ? 0 : 1;
  const double rank = fractional ? m.fractional_number[size_t(a)]
                                 : double(m.atomic_number[size_t(neighbour)]);
  for (int k = first; k < order; ++k)
    node->children.push_back(
        new_node(neighbour, node, bond, CipNodeKind::BondDuplicate, rank, 0));
}

// Creates the children on the first call and returns the stored list afterwards. Duplicates and
// implicit hydrogens are leaves, which together with the ancestor check below keeps the tree
// finite in rings.
const std::vector<CipNode*>& CipDigraph::expand(CipNode* node) {
  if (node->expanded) return node->children;
  node->expanded = 1;
  if (node->kind != CipNodeKind::Atom || node->atom < 0) return node->children;
  const CipMolecule& m = *molecule_;
  const int a = node->atom;
  const bool mancude = m.mode == 1 && m.has_fractional[size_t(a)];
  int averaged = -1;
  bool multiple = false;
  if (mancude) {
    for (const CipNeighbour& nb : m.adjacency[size_t(a)]) {
      if (!m.has_fractional[size_t(nb.atom)] || !m.ring_bond[size_t(nb.bond)]) continue;
      if (averaged < 0) averaged = nb.atom;
      if (nb.order > 1) multiple = true;
    }
  }
  const double own_rank = m.has_fractional[size_t(a)] ? m.fractional_number[size_t(a)] : 0.0;
  size_t expected = size_t(m.implicit_h[size_t(a)]) + 1;
  for (const CipNeighbour& nb : m.adjacency[size_t(a)]) expected += size_t(nb.order) + 1;
  node->children.reserve(expected);
  for (const CipNeighbour& nb : m.adjacency[size_t(a)]) {
    const CipNode* ancestor = nullptr;
    // Only the path to the root is searched, starting at the node itself, since the same atom may
    // appear as a real node in several branches.
    for (const CipNode* x = node; x; x = x->parent)
      if (x->atom == nb.atom) {
        ancestor = x;
        break;
      }
    if (ancestor) {
      // A bond other than the incoming one closes a ring, and its duplicate records the depth of
      // the ancestor it stands for. The incoming bond leads back to the parent and adds only the
      // duplicates of a multiple bond: in X-C1=C2 seen from X, C1 gets a duplicate of C2 and C2
      // one of C1. Bonds back to the root atom add none.
      if (nb.bond != node->bond) {
        node->children.push_back(new_node(nb.atom, node, nb.bond, CipNodeKind::RingDuplicate,
                                          m.atomic_number[size_t(nb.atom)], ancestor->depth));
        add_bond_duplicates(node, nb.atom, nb.bond, nb.order, mancude);
      } else if (nb.atom != base_root_->atom) {
        if (!(mancude && m.has_fractional[size_t(nb.atom)] && m.ring_bond[size_t(nb.bond)])) {
          const double rank = m.has_fractional[size_t(a)]
                                  ? own_rank
                                  : double(m.atomic_number[size_t(nb.atom)]);
          for (int k = 1; k < nb.order; ++k)
            node->children.push_back(
                new_node(nb.atom, node, nb.bond, CipNodeKind::BondDuplicate, rank, 0));
        }
      }
      continue;
    }
    node->children.push_back(new_node(nb.atom, node, nb.bond, CipNodeKind::Atom,
                                      m.atomic_number[size_t(nb.atom)], 0));
    // Unless the digraph is ligand-rooted, the root shows just its real neighbours and hydrogens,
    // without duplicates for multiple bonds.
    if (!(node == base_root_ && !ligand_rooted_))
      add_bond_duplicates(node, nb.atom, nb.bond, nb.order, mancude);
  }
  // Bonds inside the averaged system were passed over above in mode 1, so the atom gets this one
  // duplicate in their place, ranked by its fractional number.
  if (mancude && multiple && averaged >= 0)
    node->children.push_back(
        new_node(averaged, node, -1, CipNodeKind::BondDuplicate, own_rank, 0));
  for (int h = 0; h < m.implicit_h[size_t(a)]; ++h)
    node->children.push_back(new_node(-1, node, -1, CipNodeKind::ImplicitHydrogen, 1.0, 0));
  return node->children;
}

std::vector<CipNode*> CipDigraph::branches(CipNode* node) {
  std::vector<CipNode*> out;
  branches_into(node, out);
  return out;
}

// Lists the nodes leading away from the current viewing root. Off the path between the two roots
// these are the children. On it the parent becomes a branch and the child toward the viewing root
// is dropped: with A > B > C viewed from C, B yields A and its children except C. The viewing root
// maps to null, so it loses no child.
void CipDigraph::branches_into(CipNode* node, std::vector<CipNode*>& out) {
  out.clear();
  const auto it = viewing_root_ == base_root_ ? path_map_.end() : path_map_.find(node);
  if (it == path_map_.end()) {
    const auto& children = expand(node);
    out.assign(children.begin(), children.end());
    return;
  }
  if (node->parent) out.push_back(node->parent);
  for (CipNode* c : expand(node))
    if (c != it->second) out.push_back(c);
}

void CipDigraph::clear_path_rankings() {
  for (auto& [n, toward] : path_map_) const_cast<CipNode*>(n)->rankings.clear();
}

// Rankings are cleared on the old path before the map is emptied and on the new path after it is
// filled, since those nodes change their branches. Nodes on neither path keep theirs.
void CipDigraph::reroot(CipNode* node) {
  if (node == viewing_root_) return;
  clear_path_rankings();
  viewing_root_ = node;
  path_map_.clear();
  CipNode* previous = nullptr;
  for (CipNode* x = node; x; x = x->parent) {
    path_map_[x] = previous;
    previous = x;
  }
  clear_path_rankings();
}

// The first entry of atoms stands for start and is not compared with it. Each step tries the
// parent, then the children, and takes real atom nodes only; null means the path cannot be
// followed.
CipNode* CipDigraph::follow_path(CipNode* start, const std::vector<int>& atoms) {
  if (atoms.size() < 2) return start;
  CipNode* current = start;
  for (size_t i = 1; i < atoms.size(); ++i) {
    const int next = atoms[i];
    CipNode* step = nullptr;
    if (current->parent && current->parent->kind == CipNodeKind::Atom &&
        current->parent->atom == next) {
      step = current->parent;
    } else {
      for (CipNode* c : expand(current))
        if (c->kind == CipNodeKind::Atom && c->atom == next) {
          step = c;
          break;
        }
    }
    if (!step) return nullptr;
    current = step;
  }
  return current;
}

// Expands the whole digraph from the base root, whatever the viewing root, so it can reach the
// node limit and throw. Each list runs from the shallowest node down, with seq breaking ties so
// that the order is fully determined.
std::unordered_map<int, std::vector<CipNode*>> CipDigraph::atom_node_index() {
  std::unordered_map<int, std::vector<CipNode*>> index;
  std::vector<CipNode*> stack{base_root_};
  while (!stack.empty()) {
    CipNode* n = stack.back();
    stack.pop_back();
    if (n->kind == CipNodeKind::Atom) index[n->atom].push_back(n);
    const auto& children = expand(n);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  for (auto& [atom, list] : index)
    std::sort(list.begin(), list.end(), [](const CipNode* x, const CipNode* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->seq < y->seq;
    });
  return index;
}

char cip_descriptor_sense(char d) {
  switch (d) {
    case 'R':
    case 'M':
    case 'c':
      return 'R';
    case 'S':
    case 'P':
    case 't':
      return 'S';
    default:
      return 0;
  }
}

// The letters of class 2 are exactly those for which cip_descriptor_sense returns a sense, so a
// change to one switch has to be matched in the other.
int cip_descriptor_class(char d) {
  switch (d) {
    case 'R':
    case 'S':
    case 'M':
    case 'P':
    case 'c':
    case 't':
      return 2;
    case 'r':
    case 's':
    case 'm':
    case 'p':
    case 'E':
    case 'Z':
      return 1;
    default:
      return 0;
  }
}

}  // namespace quorvane
