/*
 * Reads SMILES-like text into a MoleculeGraph, copies a graph under shuffled atom and bond ids,
 * and grows random structures. The reader walks the text once, with branches as recursive calls
 * that share one position and one current atom; written atoms and ring closures both add their
 * bonds through the same method. Neighbour orders and marks on ring closures can only be settled
 * once every bond exists, so a finishing pass runs last. The random generator likewise builds its
 * skeleton first and adds stereo at the end. All randomness comes from the engine the caller
 * passes in.
 */
#include "support/fixture_graph.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/elements.h"
#include "core/hydrogen_folding.h"

namespace quorvane::testing {

namespace {

// A bond symbol waiting for its second atom. While `set` is false no symbol was written, and
// bond() decides between single and aromatic from the two atoms. The type codes are 0 single, 1
// double, 2 triple, 3 aromatic.
struct PendingBond {
  bool set = false;
  uint8_t order = 1, type = 0, stereo = BS_NONE;
  bool aromatic = false;
};

// The atom and bond symbol at a ring number's first appearance, held until the number appears
// again.
struct OpenRing {
  int32_t atom;
  PendingBond bond;
};

// One-shot reader: it keeps only a view of the text, which must outlive build(), and build() moves
// the graph out.
class Builder {
 public:
  explicit Builder(std::string_view t) : text_(t) {}

  MoleculeGraph build() {
    run(false);
    // A ring number seen only once leaves an entry here; without this check its bond would be
    // silently absent.
    if (!open_.empty()) throw std::invalid_argument("unclosed ring(s)");
    finish();
    for (int32_t a : g_.atom_slots()) g_.atoms[size_t(a)].input_index = a;
    return std::move(g_);
  }

 private:
  // Reads until the end of the text or, inside a branch, its ')'. The position is shared, so the
  // outer call goes on just behind that ')'. Reaching the end while in_branch is true means the
  // branch was never closed.
  void run(bool in_branch) {
    while (pos_ < text_.size()) {
      const char ch = text_[pos_];
      if (ch == ')') {
        if (!in_branch) throw std::invalid_argument("unexpected ')'");
        ++pos_;
        return;
      }
      if (ch == '(') {
        ++pos_;
        // The branch moves current_ along its own atoms. Putting it back makes the next atom bond
        // to the branch point: in C(O)N the nitrogen joins the carbon, not the oxygen.
        const int32_t saved = current_;
        const PendingBond saved_bond = pending_;
        run(true);
        current_ = saved;
        pending_ = saved_bond;
        continue;
      }
      if (ch == '.') {
        ++pos_;
        // With no current atom the next one starts a new chain without a bond. Open ring numbers
        // survive the dot, so C1.C1 still joins its two atoms.
        current_ = -1;
        pending_ = {};
        continue;
      }
      if (std::strchr("-=#:/\\", ch)) {
        ++pos_;
        pending_.set = true;
        pending_.order = ch == '=' ? 2 : ch == '#' ? 3 : 1;
        pending_.type = ch == '=' ? 1 : ch == '#' ? 2 : ch == ':' ? 3 : 0;
        pending_.aromatic = ch == ':';
        pending_.stereo = ch == '/' ? BS_UP : ch == '\\' ? BS_DOWN : 0;
        continue;
      }
      if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '%') {
        int n = 0;
        // '%' takes exactly two digits: %12 is ring 12, while a bare 12 is ring 1 followed by ring
        // 2.
        if (ch == '%') {
          n = (text_[pos_ + 1] - '0') * 10 + (text_[pos_ + 2] - '0');
          pos_ += 3;
        } else {
          n = ch - '0';
          ++pos_;
        }
        ring(n);
        continue;
      }
      atom();
    }
    if (in_branch) throw std::invalid_argument("unclosed '(' branch");
  }

  void atom() {
    // h stays -1, meaning not stated, for an atom without brackets. A bracket atom starts from 0
    // instead, so [C] has no hydrogens.
    int elem = 0, iso = 0, charge = 0, h = -1, map = 0;
    uint8_t chir = 0;
    bool aromatic = false;
    const char ch = text_[pos_];
    if (ch == '[') {
      const size_t end = text_.find(']', pos_);
      std::string in(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      // The bracket parts are read in a fixed order: isotope, symbol, chirality, hydrogens,
      // charge, map number. [13CH3+:2] gives iso 13, element 6, h 3, charge 1 and map 2.
      size_t i = 0;
      while (i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) iso = iso * 10 + (in[i++] - '0');
      if (in[i] == '*') {
        ++i;
      } else if (std::islower(static_cast<unsigned char>(in[i]))) {
        aromatic = true;
        std::string two = in.substr(i, 2);
        // The two-letter aromatic symbols have to be tried first, or [se] would be read as sulfur
        // with a stray 'e'.
        if (two == "se" || two == "te" || two == "as" || two == "si" || two == "ge") {
          elem = element_number(std::string(1, char(std::toupper(two[0]))) + two[1]);
          i += 2;
        } else {
          elem = element_number(std::string(1, char(std::toupper(in[i]))));
          ++i;
        }
      } else {
        std::string sym(1, in[i++]);
        // A second letter is taken only if the pair names an element.
        if (i < in.size() && std::islower(static_cast<unsigned char>(in[i])) &&
            element_number(sym + in[i]) != 0)
          sym += in[i++];
        elem = element_number(sym);
        if (elem == 0) throw std::invalid_argument("unknown element symbol");
      }
      if (i < in.size() && in[i] == '@') {
        ++i;
        // '@' is stored as 2 and '@@' as 1; finish() may still exchange the two.
        chir = 2;
        if (i < in.size() && in[i] == '@') {
          ++i;
          chir = 1;
        }
      }
      h = 0;
      if (i < in.size() && in[i] == 'H') {
        ++i;
        h = 1;
        if (i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) h = in[i++] - '0';
      }
      if (i < in.size() && (in[i] == '+' || in[i] == '-')) {
        const int s = in[i] == '+' ? 1 : -1;
        ++i;
        int mag = 1;
        if (i < in.size() && std::isdigit(static_cast<unsigned char>(in[i]))) mag = in[i++] - '0';
        charge = s * mag;
      }
      if (i < in.size() && in[i] == ':') map = std::stoi(in.substr(i + 1));
    } else {
      std::string sym(1, ch);
      if ((ch == 'C' || ch == 'B') && pos_ + 1 < text_.size() &&
          (text_[pos_ + 1] == 'l' || text_[pos_ + 1] == 'r')) {
        sym += text_[pos_ + 1];
        ++pos_;
      }
      ++pos_;
      if (std::islower(static_cast<unsigned char>(sym[0]))) {
        aromatic = true;
        sym[0] = char(std::toupper(sym[0]));
      }
      elem = element_number(sym);
      // Element 0 is accepted only for the wildcard '*'.
      if (elem == 0 && sym != "*") throw std::invalid_argument("unexpected character");
    }
    const int32_t a = g_.add_atom(int16_t(elem), int16_t(iso), int8_t(charge), 0, int8_t(h), chir,
                                  aromatic, kNoCoord, kNoCoord, kNoCoord, map);
    // An atom with nothing before it is remembered as a chain start, because finish() orders its
    // neighbours differently.
    if (current_ >= 0)
      bond(current_, a, pending_);
    else
      chain_starts_.insert(a);
    current_ = a;
    pending_ = {};
  }

  void bond(int32_t x, int32_t y, PendingBond p) {
    // Without a symbol, two aromatic atoms get an aromatic bond. The single bond between two
    // aromatic rings therefore needs a written '-', as in c1ccccc1-c1ccccc1.
    if (!p.set) {
      const bool arom = g_.atoms[size_t(x)].aromatic && g_.atoms[size_t(y)].aromatic;
      p.order = 1;
      p.type = arom ? 3 : 0;
      p.aromatic = arom;
    }
    g_.add_bond(x, y, p.order, p.type, p.stereo, p.aromatic);
    // Neighbours are recorded for chiral atoms only, in the order their bonds are made. A ring
    // partner thus lands where the ring closes, not where its digit stands, which finish()
    // corrects.
    for (auto [u, v] : {std::pair{x, y}, std::pair{y, x}}) {
      if (g_.atoms[size_t(u)].chirality == 0) continue;
      auto& order = neighbours_[u];
      if (std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
    }
  }

  // The first use of a number opens the ring and reserves a place with partner -1; the second adds
  // the bond and frees the number for reuse.
  void ring(int n) {
    if (current_ < 0) throw std::invalid_argument("ring closure with no preceding atom");
    auto it = open_.find(n);
    if (it == open_.end()) {
      open_[n] = {current_, pending_};
      slots_[current_].push_back({n, -1});
    } else {
      const OpenRing o = it->second;
      open_.erase(it);
      // A symbol at the closing digit wins over one at the opening digit. `at` keeps the atom
      // beside which the winning symbol was written, since a direction mark depends on the end it
      // is read from.
      PendingBond p = pending_.set ? pending_ : o.bond;
      const int32_t at = pending_.set ? current_ : o.atom;
      const bool marked = p.set;
      bond(o.atom, current_, p);
      // The bond was added just above, so it holds the last slot.
      if (marked) marked_closures_.emplace_back(g_.bond_slot_count - 1, at);
      for (auto& s : slots_[o.atom])
        if (s.first == n && s.second < 0) s.second = current_;
      slots_[current_].push_back({n, o.atom});
    }
    pending_ = {};
  }

  // Runs once all bonds are in: first turns direction marks on ring closures, then sets the
  // neighbour order of each chiral atom.
  void finish() {
    for (const auto& [b, at] : marked_closures_) {
      BondRecord& br = g_.bonds[size_t(b)];
      if (br.stereo != BS_UP && br.stereo != BS_DOWN) continue;
      const int32_t frame = g_.is_atom_live(at) ? bond_reference_end(g_, b) : at;
      // A mark written at the end that is not the frame atom means the opposite direction when
      // read from the frame atom.
      if (at != frame) br.stereo = br.stereo == BS_UP ? BS_DOWN : BS_UP;
    }
    // The order wanted is the preceding atom, then ring partners in digit order, then the rest. In
    // N[C@]1(C)CCO1 the bonds of atom 1 were made in the order 0, 2, 3, 5; its ring partner is 5,
    // so the order becomes 0, 5, 2, 3. A chain start has no preceding atom, so its ring partners
    // come first.
    for (auto& [a, order] : neighbours_) {
      std::vector<int32_t> rebuilt = order;
      auto sit = slots_.find(a);
      if (sit != slots_.end()) {
        std::vector<int32_t> partners;
        for (const auto& s : sit->second)
          if (s.second >= 0) partners.push_back(s.second);
        if (!partners.empty()) {
          rebuilt.clear();
          const bool start = chain_starts_.count(a) != 0;
          if (!start && !order.empty()) rebuilt.push_back(order[0]);
          rebuilt.insert(rebuilt.end(), partners.begin(), partners.end());
          for (size_t i = start ? 0 : 1; i < order.size(); ++i)
            if (std::find(partners.begin(), partners.end(), order[i]) == partners.end())
              rebuilt.push_back(order[i]);
        }
      }
      g_.set_reference_order(a, rebuilt);
      AtomRecord& r = g_.atoms[size_t(a)];
      // In SMILES the bracket hydrogen follows the preceding atom, but comes first at a chain
      // start: x,H,y,z against H,x,y,z. These are one swap apart, and the stored order lists only
      // the three neighbours, so the chirality code is exchanged to give both cases the same
      // meaning.
      if (chain_starts_.count(a) && r.explicit_h > 0 && g_.neighbors(a, false).size() == 3)
        r.chirality = r.chirality == 1 ? 2 : 1;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  MoleculeGraph g_;
  // -1 while the next atom has nothing to bond to.
  int32_t current_ = -1;
  PendingBond pending_;
  std::map<int, OpenRing> open_;
  std::unordered_map<int32_t, std::vector<int32_t>> neighbours_;
  // Per atom, its ring numbers in written order with the partner atom, -1 until the ring closes.
  std::unordered_map<int32_t, std::vector<std::pair<int, int32_t>>> slots_;
  std::unordered_set<int32_t> chain_starts_;
  // Bond id and the atom beside which the closure's symbol was written.
  std::vector<std::pair<int32_t, int32_t>> marked_closures_;
};

}  // namespace

// The text is needed only during the call. An unclosed ring or branch throws
// std::invalid_argument.
MoleculeGraph fixture_graph(std::string_view text) { return Builder(text).build(); }

// Returns the same molecule under new ids. `atom_map`, if not null, receives the new id of each
// old atom.
MoleculeGraph shuffled_graph(const MoleculeGraph& graph, std::mt19937& rng,
                             std::unordered_map<int32_t, int32_t>* atom_map) {
  std::vector<int32_t> atoms;
  for (int32_t a : graph.atom_slots()) atoms.push_back(a);
  std::vector<int32_t> perm = atoms;
  std::shuffle(perm.begin(), perm.end(), rng);
  MoleculeGraph out;
  std::unordered_map<int32_t, int32_t> map;
  for (int32_t a : perm) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    const int32_t n = out.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                   r.aromatic != 0, r.x, r.y, r.z, r.atom_map);
    // Copying the whole record brings over the fields add_atom does not take, input_index among
    // them, but the serial must stay the one the new graph gave out.
    const int32_t serial = out.atoms[size_t(n)].serial;
    out.atoms[size_t(n)] = r;
    out.atoms[size_t(n)].serial = serial;
    map[a] = n;
  }
  std::vector<int32_t> bonds;
  for (int32_t b : graph.bond_slots()) bonds.push_back(b);
  std::shuffle(bonds.begin(), bonds.end(), rng);
  // Indexed by new bond id, which works because `out` starts empty and bonds are added in this
  // order.
  std::vector<int32_t> old_of_new;
  for (int32_t b : bonds) {
    const BondRecord& br = graph.bonds[size_t(b)];
    int32_t x = map[br.atom1], y = map[br.atom2];
    // Plain bonds may come with either end first; wedges and dative bonds keep theirs.
    const bool directed = br.stereo == BS_WEDGE || br.stereo == BS_HASH || br.bond_type == BT_DATIVE;
    if (!directed && (rng() & 1)) std::swap(x, y);
    out.add_bond(x, y, br.order, br.bond_type, br.stereo, br.aromatic != 0);
    old_of_new.push_back(b);
  }
  // Direction marks read from their frame atom, which the new ids may move.
  for (size_t nb = 0; nb < old_of_new.size(); ++nb) {
    const int32_t b = old_of_new[nb];
    const uint8_t s = graph.bonds[size_t(b)].stereo;
    if (s != BS_UP && s != BS_DOWN) continue;
    if (map[bond_reference_end(graph, b)] != bond_reference_end(out, int32_t(nb)))
      out.bonds[nb].stereo = s == BS_UP ? BS_DOWN : BS_UP;
  }
  for (int32_t a : graph.atom_slots()) {
    // Ids are translated but their sequence is kept, so the copied chirality codes still hold.
    std::vector<int32_t> ref = graph.reference_order(a);
    for (int32_t& r : ref) r = map[r];
    if (!ref.empty()) out.set_reference_order(map[a], ref);
    const uint32_t packed = graph.stereo_group(a);
    if (stereo_group_type(packed) != 0) out.set_stereo_group(map[a], packed);
  }
  graph.copy_stereo_elements_to(out, map);
  if (atom_map) *atom_map = map;
  return out;
}

namespace {

// Bonding limits for the generator. Sulfur and phosphorus stay at their lowest common valences, 2
// and 3, and whatever is not listed gets one bond.
int max_valence(int elem) {
  switch (elem) {
    case 6: case 14: return 4;
    case 7: case 15: return 3;
    case 8: case 16: return 2;
    default: return 1;
  }
}

class RandomBuilder {
 public:
  RandomBuilder(std::mt19937& rng, int max_atoms) : rng_(rng), max_(max_atoms) {}

  MoleculeGraph build() {
    // Case 3 pastes two to four copies of one fragment without joining them, giving repeated
    // components. The default case likewise leaves its chain and its symmetric part unconnected.
    switch (pick(5)) {
      case 0: chain_with_rings(2 + pick(max_)); break;
      case 1: symmetric(); break;
      case 2: aromatic(); break;
      case 3: {
        const int parts = 2 + pick(3);
        const int size = 1 + pick(4);
        MoleculeGraph frag = fragment(size);
        for (int i = 0; i < parts; ++i) paste(frag);
        if (pick(2)) chain_with_rings(1 + pick(6));
        break;
      }
      default: chain_with_rings(2 + pick(max_)); symmetric(); break;
    }
    // Has to come last: paste() drops chirality and bond marks, and stereo centres are chosen by
    // their final neighbours.
    decorate();
    for (int32_t a : g_.atom_slots()) g_.atoms[size_t(a)].input_index = a;
    return std::move(g_);
  }

 private:
  // A number from 0 to n - 1; an n below 1 gives 0 but still advances the engine.
  int pick(int n) { return int(rng_() % uint32_t(std::max(1, n))); }

  int16_t element() {
    // Repeats act as weights: carbon fills 6 of the 16 places.
    static const int16_t pool[] = {6, 6, 6, 6, 6, 6, 7, 7, 8, 8, 16, 9, 17, 35, 15, 14};
    return pool[pick(int(std::size(pool)))];
  }

  // Bonds the atom can still take. N+ with a single and a double bond has 3 + 1 - 3 = 1 left.
  // Aromatic atoms report 0, so a caller that wants to substitute them must test the flag first.
  int room(const MoleculeGraph& g, int32_t a) const {
    if (g.atoms[size_t(a)].aromatic) return 0;
    return max_valence(g.atoms[size_t(a)].elem) + g.atoms[size_t(a)].charge -
           int(g.bond_order_sum(a) + 0.5);
  }

  // A random tree with ring closures and a few double bonds, in `g`.
  void grow(MoleculeGraph& g, int n) {
    // Atoms from earlier calls lie below `first` and are never bonded to or changed here.
    const int32_t first = g.atom_slot_count;
    for (int i = 0; i < n; ++i) {
      int16_t e = element();
      const int32_t a = g.add_atom(e);
      // The charge is set before any bond is made, so room() already counts the fourth bond of N+.
      if (pick(12) == 0 && e == 7) g.atoms[size_t(a)].charge = 1;
      if (pick(25) == 0) g.atoms[size_t(a)].iso = int16_t(e == 6 ? 13 : 15);
      if (i == 0) continue;
      std::vector<int32_t> open;
      for (int32_t b = first; b < a; ++b)
        if (room(g, b) > 0) open.push_back(b);
      // An atom that finds no partner stays separate: after F-F both atoms are full, and the third
      // starts a component of its own.
      if (open.empty() || room(g, a) <= 0) continue;
      g.add_bond(open[size_t(pick(int(open.size())))], a);
    }
    const int rings = pick(3);
    for (int r = 0; r < rings; ++r) {
      const int32_t x = first + pick(n), y = first + pick(n);
      // Unsuitable pairs are skipped, not redrawn, so there may be fewer closures than `rings`.
      if (x == y || g.bond_between(x, y) >= 0 || room(g, x) <= 0 || room(g, y) <= 0) continue;
      g.add_bond(x, y);
    }
    for (int32_t b : g.bond_slots()) {
      BondRecord& br = g.bonds[size_t(b)];
      if (br.atom1 < first || br.aromatic || pick(4) != 0) continue;
      // Raising a single bond to double costs each end one more valence.
      if (room(g, br.atom1) > 0 && room(g, br.atom2) > 0) {
        br.order = 2;
        br.bond_type = BT_DOUBLE;
      }
    }
  }

  void chain_with_rings(int n) { grow(g_, std::min(n, max_)); }

  MoleculeGraph fragment(int n) {
    MoleculeGraph f;
    grow(f, n);
    return f;
  }

  // Pastes a copy of `frag`; returns the id its atom 0 got.
  int32_t paste(const MoleculeGraph& frag) {
    // Fragment ids run from 0 without gaps and atoms are appended, so atom i becomes base + i:
    // with base 10, bond 0-2 becomes 10-12.
    const int32_t base = g_.atom_slot_count;
    for (int32_t a : frag.atom_slots()) {
      const AtomRecord& r = frag.atoms[size_t(a)];
      const int32_t n = g_.add_atom(r.elem, r.iso, r.charge, 0, r.explicit_h, 0, r.aromatic != 0);
      (void)n;
    }
    for (int32_t b : frag.bond_slots()) {
      const BondRecord& br = frag.bonds[size_t(b)];
      g_.add_bond(base + br.atom1, base + br.atom2, br.order, br.bond_type, 0, br.aromatic != 0);
    }
    return base;
  }

  // Copies of one fragment around a central atom or a ring.
  void symmetric() {
    // One fragment is pasted at several sites, which yields equivalent atoms.
    MoleculeGraph frag = fragment(1 + pick(5));
    std::vector<int32_t> sites;
    if (pick(2)) {
      const int16_t core = pick(2) ? 6 : 14;
      const int32_t c = g_.add_atom(core);
      const int k = 2 + pick(3);
      // The same centre is listed k times; the loop below checks its room before each copy and
      // stops adding when it is full.
      for (int i = 0; i < k; ++i) sites.push_back(c);
    } else {
      const int k = 3 + pick(6);
      const bool arom = k == 6 && pick(2);
      std::vector<int32_t> ring;
      for (int i = 0; i < k; ++i) ring.push_back(g_.add_atom(6, 0, 0, 0, -1, 0, arom));
      for (int i = 0; i < k; ++i)
        g_.add_bond(ring[size_t(i)], ring[size_t((i + 1) % k)], 1, arom ? BT_AROMATIC : BT_SINGLE, 0, arom);
      // Every step-th ring atom is a site: a six-ring with step 2 uses atoms 0, 2 and 4.
      const int step = 1 + pick(k / 2);
      for (int i = 0; i < k; i += step) sites.push_back(ring[size_t(i)]);
    }
    for (int32_t site : sites) {
      if (frag.live_atom_count > 0 && room(g_, site) > 0 && (g_.atoms[size_t(site)].aromatic || true)) {
        const int32_t head = paste(frag);
        // A copy whose first atom is already full remains as a separate component.
        if (room(g_, head) > 0 || g_.atoms[size_t(site)].aromatic) g_.add_bond(site, head);
      }
    }
  }

  void aromatic() {
    const int rings = 1 + pick(2);
    int32_t prev = -1;
    for (int r = 0; r < rings; ++r) {
      std::vector<int32_t> ring;
      const bool kekule = pick(2) == 0;  // drawn with alternating double bonds
      for (int i = 0; i < 6; ++i) {
        const int16_t e = (i == 0 && pick(3) == 0) ? 7 : 6;
        ring.push_back(g_.add_atom(e, 0, 0, 0, -1, 0, !kekule));
      }
      // Picks one of the two Kekule forms: shift 0 puts the double bonds at i = 1, 3, 5 and shift
      // 1 at 0, 2, 4.
      const int shift = pick(2);
      for (int i = 0; i < 6; ++i) {
        if (kekule)
          g_.add_bond(ring[size_t(i)], ring[size_t((i + 1) % 6)], uint8_t((i + shift) % 2 ? 2 : 1));
        else
          g_.add_bond(ring[size_t(i)], ring[size_t((i + 1) % 6)], 1, BT_AROMATIC, 0, true);
      }
      if (prev >= 0) g_.add_bond(prev, ring[3]);
      prev = ring[0];
      // Starts at 1 to keep atom 0 for the link to the next ring.
      for (int i = 1; i < 6; ++i) {
        const int32_t site = ring[size_t(i)];
        if (pick(3) != 0 || g_.atoms[size_t(site)].elem != 6) continue;
        if (!g_.atoms[size_t(site)].aromatic && room(g_, site) <= 0) continue;
        MoleculeGraph f = fragment(1 + pick(4));
        const int32_t head = paste(f);
        if (room(g_, head) > 0) g_.add_bond(ring[size_t(i)], head);
      }
    }
  }

  void decorate() {
    std::vector<int32_t> atoms;
    for (int32_t a : g_.atom_slots()) atoms.push_back(a);
    for (int32_t a : atoms) {
      const AtomRecord& r = g_.atoms[size_t(a)];
      if (r.aromatic || (r.elem != 6 && r.elem != 14 && r.elem != 7 && r.elem != 15)) continue;
      std::vector<int32_t> nb = g_.neighbors(a, false);
      // A bond order sum above the neighbour count reveals a multiple bond, so the atom is no
      // tetrahedral centre.
      if (nb.size() < 3 || g_.bond_order_sum(a) > double(nb.size()) + 0.1 || pick(2)) continue;
      // A carbon with three neighbours qualifies only if exactly one hydrogen completes the four.
      if (nb.size() == 3 && r.elem == 6 && g_.implicit_hydrogens(a) != 1) continue;
      std::shuffle(nb.begin(), nb.end(), rng_);
      g_.atoms[size_t(a)].chirality = uint8_t(1 + pick(2));
      g_.set_reference_order(a, nb);
    }
    // At most one marked bond per atom, as a writer puts them: two marks at one
    // end could contradict each other.
    auto marked_at = [&](int32_t atom) {
      for (int32_t x : g_.incident_bonds(atom, false)) {
        const uint8_t st = g_.bonds[size_t(x)].stereo;
        if (st == BS_UP || st == BS_DOWN) return true;
      }
      return false;
    };
    for (int32_t b : g_.bond_slots()) {
      const BondRecord br = g_.bonds[size_t(b)];
      if (br.order != 2 || br.aromatic || pick(3) == 0) continue;
      for (int32_t e : {br.atom1, br.atom2}) {
        // In C=C-C=C a mark on the middle bond serves both double bonds, so the second one finds
        // its end already marked.
        if (marked_at(e)) continue;
        std::vector<int32_t> singles;
        for (int32_t x : g_.incident_bonds(e, false))
          if (x != b && g_.bonds[size_t(x)].order == 1 && !g_.bonds[size_t(x)].aromatic &&
              g_.bonds[size_t(x)].stereo == BS_NONE && !marked_at(g_.other_atom(x, e)))
            singles.push_back(x);
        if (singles.empty()) continue;
        g_.bonds[size_t(singles[size_t(pick(int(singles.size())))])].stereo =
            pick(2) ? BS_UP : BS_DOWN;
      }
    }
  }

  std::mt19937& rng_;
  int max_;
  MoleculeGraph g_;
};

}  // namespace

// `max_atoms` limits only the grown chain part. Rings and pasted copies come on top, so the result
// can be larger.
MoleculeGraph random_structure(std::mt19937& rng, int max_atoms) {
  return RandomBuilder(rng, max_atoms).build();
}

}  // namespace quorvane::testing
