/*
 * Converts between molecule graphs with query features and SMARTS text. write_smarts walks each
 * connected fragment twice, first to sort its bonds into tree and ring closure bonds, then to emit
 * atoms, branches and digits. smarts_to_query_graph goes the other way, turning parsed atoms and
 * bonds into ordinary records where these suffice and into query records otherwise. The bond table
 * ties masks to the kind and topology codes that bond_query_smarts spells out, so the table and
 * that switch have to change together.
 */
#include "chem/smarts_writer.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
#include <vector>

#include "chem/smarts_compiler.h"
#include "core/elements.h"
#include "core/generic_groups.h"

namespace quorvane {

// ---- bond query table -----------------------------------------------------------

const std::vector<BondQueryRow>& bond_query_table() {
  // Built on the first call and kept, so pointers into it stay valid. Each base row is followed by
  // its ring form (odd bits, 170) and its chain form (even bits, 85): double, 12, gives 8 and 4.
  // The 24 masks all differ, so a lookup by mask has one answer at most.
  static const std::vector<BondQueryRow> table = [] {
    const BondQueryRow base[] = {
        {3, 1, false, 0, 0},    {12, 2, false, 0, 0},  {48, 3, false, 0, 0},
        {192, 1, true, 0, 0},   {15, 1, false, 1, 0},  {195, 1, false, 2, 0},
        {204, 2, false, 3, 0},  {255, 1, false, 4, 0},
    };
    std::vector<BondQueryRow> rows;
    for (const BondQueryRow& r : base) {
      rows.push_back(r);
      BondQueryRow ring = r;
      ring.mask = uint8_t(r.mask & 170);
      ring.topology = 1;
      rows.push_back(ring);
      BondQueryRow chain = r;
      chain.mask = uint8_t(r.mask & 85);
      chain.topology = 2;
      rows.push_back(chain);
    }
    return rows;
  }();
  return table;
}

// Null for a set of bond kinds without a row, such as 60 for double or triple;
// smarts_to_query_graph then keeps the bond's text.
const BondQueryRow* find_bond_query_row(uint8_t mask) {
  for (const BondQueryRow& r : bond_query_table())
    if (r.mask == mask) return &r;
  return nullptr;
}

// ---- query record texts --------------------------------------------------------

std::string atom_query_smarts(const AtomQuery& query) {
  switch (query.kind) {
    case 2: {
      const auto group = find_generic_group(query.group_label);
      return group ? std::string(group->definition) : std::string("*");
    }
    case 3: {
      if (query.elements.empty()) return "*";
      std::string out;
      // Allowed elements are alternatives, while excluded ones must all be ruled out: 6 and 7 give
      // "#6,#7" or, negated, "!#6;!#7".
      for (size_t i = 0; i < query.elements.size(); ++i) {
        if (i) out += query.negated ? ";" : ",";
        if (query.negated) out += "!";
        out += "#" + std::to_string(query.elements[i]);
      }
      return out;
    }
    case 4: return query.smarts.empty() ? std::string("*") : query.smarts;
    default: return "*";
  }
}

std::string bond_query_smarts(const BondQuery& query, const std::string& default_symbol) {
  std::string base;
  switch (query.kind) {
    case 0: base = default_symbol; break;
    case 1: base = "-,="; break;
    case 2: base = "-,:"; break;
    case 3: base = "=,:"; break;
    case 4: base = "~"; break;
    case 5: base = query.smarts.empty() ? std::string("~") : query.smarts; break;
    default: break;
  }
  if (query.topology != 1 && query.topology != 2) return base;
  const std::string symbol = query.topology == 1 ? "@" : "!@";
  // An unwritten bond means single or aromatic, which has to be spelled out before a ring
  // condition can follow. The ";" binds looser than ",", so "-,=;@" puts the ring test on both
  // alternatives; with "&" it would apply to the double bond alone.
  if (base.empty()) base = "-,:";
  if (base == "~") return symbol;
  return base + ";" + symbol;
}

// ---- writer ----------------------------------------------------------------------

namespace {

bool is_plain_atom(const MoleculeGraph& g, int32_t a) {
  return g.atoms[size_t(a)].elem != 0 && g.atom_queries.find(a) == g.atom_queries.end();
}

// A query record takes precedence over the element fields, which are then not written at all.
std::string atom_text(const MoleculeGraph& g, int32_t a) {
  auto q = g.atom_queries.find(a);
  if (q != g.atom_queries.end()) {
    const std::string s = atom_query_smarts(q->second);
    return s == "*" ? s : "[" + s + "]";
  }
  const AtomRecord& rec = g.atoms[size_t(a)];
  if (rec.elem == 0) return "*";
  std::string symbol = element_symbol(rec.elem);
  bool numbered = false;
  // Lower case marks an aromatic atom with a one-letter symbol. Longer symbols go by number with a
  // separate aromatic test: selenium becomes "[#34;a]".
  if (rec.aromatic) {
    if (symbol.size() == 1) {
      symbol[0] = char(symbol[0] - 'A' + 'a');
    } else {
      symbol = "#" + std::to_string(rec.elem);
      numbered = true;
    }
  }
  // Only neutral atoms without an isotope, and only these elements, are written without brackets.
  // Others look like "[13C]" or "[Fe+2]".
  if (rec.charge == 0 && rec.iso == 0) {
    static const std::set<int> bare_aromatic{5, 6, 7, 8, 15, 16};
    static const std::set<int> bare_aliphatic{5, 6, 7, 8, 9, 15, 16, 17, 35, 53};
    if ((rec.aromatic ? bare_aromatic : bare_aliphatic).count(rec.elem)) return symbol;
  }
  std::string out = "[";
  if (rec.iso != 0) out += std::to_string(rec.iso);
  out += symbol;
  if (numbered) out += ";a";
  if (rec.charge != 0) {
    out += rec.charge > 0 ? "+" : "-";
    const int magnitude = rec.charge > 0 ? rec.charge : -rec.charge;
    if (magnitude > 1) out += std::to_string(magnitude);
  }
  out += "]";
  return out;
}

// A single bond gets its hyphen only between two plain atoms. Elsewhere it stays without a symbol,
// which SMARTS reads as single or aromatic. The symbol also serves as the default text of a kind 0
// bond query.
std::string bond_text(const MoleculeGraph& g, int32_t b) {
  const BondRecord& bond = g.bonds[size_t(b)];
  std::string symbol;
  if (is_aromatic_bond(bond))
    symbol = ":";
  else if (bond.order == 2)
    symbol = "=";
  else if (bond.order == 3)
    symbol = "#";
  else if (is_plain_atom(g, bond.atom1) && is_plain_atom(g, bond.atom2))
    symbol = "-";
  auto q = g.bond_queries.find(b);
  if (q != g.bond_queries.end()) return bond_query_smarts(q->second, symbol);
  return symbol;
}

std::string ring_digit(int d) { return d < 10 ? std::to_string(d) : "%" + std::to_string(d); }

struct WalkAtom {
  std::vector<int32_t> children;
  std::vector<std::pair<int32_t, int32_t>> closures;  // (bond, partner)
};

// One fragment from its start atom; every walk is iterative so that long chains
// do not exhaust the call stack.
void write_fragment(const MoleculeGraph& g, int32_t start, std::vector<uint8_t>& visited,
                    std::vector<uint8_t>& bond_role, std::string& out) {
  // Closure digits stand right behind an atom, ahead of its branches, so all closures must be
  // known before text is written. Hence one pass over the bonds and a second over the recorded
  // tree.
  std::unordered_map<int32_t, WalkAtom> walk;
  struct Frame {
    int32_t atom;
    int32_t entry;
    std::vector<int32_t> bonds;
    size_t next;
  };
  std::vector<Frame> stack;
  auto enter = [&](int32_t atom, int32_t entry) {
    visited[size_t(atom)] = 1;
    walk[atom];
    stack.push_back({atom, entry, g.incident_bonds(atom), 0});
  };
  enter(start, -1);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next >= f.bonds.size()) {
      stack.pop_back();
      continue;
    }
    const int32_t b = f.bonds[f.next++];
    if (b == f.entry) continue;
    const int32_t a = f.atom;
    const int32_t d = g.other_atom(b, a);
    if (!visited[size_t(d)]) {
      bond_role[size_t(b)] = 1;
      walk[a].children.push_back(d);
      enter(d, b);  // invalidates f
    } else if (bond_role[size_t(b)] == 0) {
      // The bond leads to an atom already visited, so it closes a ring. Marking it 2 keeps it from
      // being recorded again when the walk meets it from the other end. Both atoms get an entry,
      // one to open the digit and one to close it.
      bond_role[size_t(b)] = 2;
      walk[d].closures.emplace_back(b, a);
      walk[a].closures.emplace_back(b, d);
    }
  }

  std::unordered_map<int32_t, int> digit_of;  // closure bond -> digit
  std::set<int> in_use;
  struct Out {
    int32_t atom;
    size_t child;
    bool close_paren;
  };
  std::vector<Out> emit{{start, 0, false}};
  // Refers to the top of the stack: set on a push and cleared once the atom is written, so
  // returning to a parent does not write it twice.
  bool first_visit = true;
  while (!emit.empty()) {
    Out& o = emit.back();
    const WalkAtom& w = walk[o.atom];
    if (first_visit) {
      out += atom_text(g, o.atom);
      // The end written first takes the lowest free digit and carries the bond symbol; the second
      // end repeats the digit and frees it for later rings. A ring of three plain carbons comes
      // out as "C-1-C-C1".
      for (const auto& [b, partner] : w.closures) {
        (void)partner;
        auto it = digit_of.find(b);
        if (it != digit_of.end()) {
          out += ring_digit(it->second);
          in_use.erase(it->second);
          digit_of.erase(it);
        } else {
          int d = 1;
          while (in_use.count(d)) ++d;
          in_use.insert(d);
          digit_of[b] = d;
          out += bond_text(g, b) + ring_digit(d);
        }
      }
      first_visit = false;
    }
    if (o.child >= w.children.size()) {
      // Copied first because the pop destroys o. The parenthesis closes only after the child's
      // whole subtree is written.
      const bool close = o.close_paren;
      emit.pop_back();
      if (close) out += ")";
      continue;
    }
    const size_t i = o.child++;
    const int32_t c = w.children[i];
    const bool last = i + 1 == w.children.size();
    int32_t joining = -1;
    for (int32_t b : g.incident_bonds(o.atom))
      if (g.other_atom(b, o.atom) == c) {
        joining = b;
        break;
      }
    // Every child but the last is a branch in parentheses; the last continues the chain. Four
    // carbons around a central one, started from an outer atom, begin "C-C(-C)" and go on
    // likewise.
    if (!last) out += "(";
    out += bond_text(g, joining);
    emit.push_back({c, 0, !last});
    first_visit = true;
  }
}

}  // namespace

std::string write_smarts(const MoleculeGraph& graph) {
  std::string out;
  std::vector<uint8_t> visited(size_t(graph.atom_slot_count), 0);
  std::vector<uint8_t> bond_role(size_t(graph.bond_slot_count), 0);  // 1 tree, 2 closure
  bool first = true;
  // The marks are shared by all fragments, so an atom not reached so far starts a new one. An
  // empty graph gives an empty string.
  for (int32_t a : graph.atom_slots()) {
    if (visited[size_t(a)]) continue;
    if (!first) out += ".";
    first = false;
    write_fragment(graph, a, visited, bond_role, out);
  }
  return out;
}

// ---- pasting SMARTS as a query drawing ------------------------------------------

namespace {

// A plain element with at most isotope, charge and map numbers beside it, whose
// values fit the atom record (a larger charge or isotope stays a SMARTS query).
bool plain_element(const Pred& p, int& elem, int& iso, int& charge, bool& aromatic) {
  const Pred* element = nullptr;
  iso = 0;
  charge = 0;
  if (p.pred_kind() == PredKind::Element) {
    element = &p;
  } else if (p.pred_kind() == PredKind::And) {
    bool have_iso = false, have_charge = false;
    // The first isotope and the first charge win, and map numbers are dropped. A second element or
    // any other kind of predicate rules out a plain atom.
    for (const Pred& c : p.children) {
      switch (c.pred_kind()) {
        case PredKind::MapNumber: break;
        case PredKind::Isotope:
          if (!have_iso) iso = c.a;
          have_iso = true;
          break;
        case PredKind::Charge:
          if (!have_charge) charge = c.a;
          have_charge = true;
          break;
        case PredKind::Element:
          if (element) return false;
          element = &c;
          break;
        default: return false;
      }
    }
  }
  if (!element || element->a < 1) return false;
  // The caller narrows these values to 16 and 8 bits, where a charge of 200 would turn into -56.
  if (iso > std::numeric_limits<int16_t>::max()) return false;
  if (charge < std::numeric_limits<int8_t>::min() || charge > std::numeric_limits<int8_t>::max())
    return false;
  elem = element->a;
  aromatic = element->b == 1;
  return true;
}

}  // namespace

MoleculeGraph smarts_to_query_graph(std::string_view text) {
  const SmartsGraph pattern = parse_smarts_graph(text);
  MoleculeGraph g;
  // Maps pattern atom numbers to graph ids; the bond loop needs it complete, so all atoms are
  // added first.
  std::vector<int32_t> ids;
  for (size_t i = 0; i < pattern.atoms.size(); ++i) {
    const Pred& p = pattern.atoms[i];
    const std::string& t = pattern.atom_texts[i];
    int elem = 0, iso = 0, charge = 0;
    bool aromatic = false;
    if (plain_element(p, elem, iso, charge, aromatic)) {
      ids.push_back(g.add_atom(int16_t(elem), int16_t(iso), int8_t(charge), 0, -1, 0, aromatic));
      continue;
    }
    // Everything else becomes an atom of element 0. For AnyAtom that is enough, since atom_text
    // writes such an atom as "*".
    const int32_t id = g.add_atom(0);
    ids.push_back(id);
    if (p.pred_kind() == PredKind::AnyAtom) continue;
    AtomQuery q;
    bool listed = false;
    // An element list holds bare atomic numbers, so it is used only where no operand asks for
    // aromatic or aliphatic: "#6,#7" becomes a list, while "C,N" stays text.
    if (p.pred_kind() == PredKind::Or && !p.children.empty() &&
        std::all_of(p.children.begin(), p.children.end(), [](const Pred& c) {
          return c.pred_kind() == PredKind::Element && c.b == 0;
        })) {
      for (const Pred& c : p.children) q.elements.push_back(c.a);
      listed = true;
    } else if (p.pred_kind() == PredKind::And && !p.children.empty() &&
               std::all_of(p.children.begin(), p.children.end(), [](const Pred& c) {
                 return c.pred_kind() == PredKind::Not && c.children.size() == 1 &&
                        c.children[0].pred_kind() == PredKind::Element && c.children[0].b == 0;
               })) {
      for (const Pred& c : p.children) q.elements.push_back(c.children[0].a);
      q.negated = 1;
      listed = true;
    }
    if (listed) {
      q.kind = 3;
    } else {
      // A lone Not such as "!#6" lands here as well, since its root is not an And.
      q.kind = 4;
      q.smarts = t.empty() ? std::string("*") : t;
    }
    g.atom_queries[id] = std::move(q);
  }
  for (size_t i = 0; i < pattern.bonds.size(); ++i) {
    const SmartsBond& sb = pattern.bonds[i];
    const int32_t a1 = ids[size_t(sb.atom1)], a2 = ids[size_t(sb.atom2)];
    const std::string& t = pattern.bond_texts[i];
    // Without a symbol the bond follows its ends: aromatic between two aromatic atoms, otherwise
    // single, and no query is attached.
    if (t.empty()) {
      const bool arom = g.atoms[size_t(a1)].aromatic && g.atoms[size_t(a2)].aromatic;
      g.add_bond(a1, a2, 1, arom ? BT_AROMATIC : BT_SINGLE, BS_NONE, arom);
      continue;
    }
    if (const BondQueryRow* row = find_bond_query_row(sb.mask)) {
      const uint8_t type = row->aromatic     ? BT_AROMATIC
                           : row->order == 2 ? BT_DOUBLE
                           : row->order == 3 ? BT_TRIPLE
                                             : BT_SINGLE;
      const int32_t b = g.add_bond(a1, a2, row->order, type, BS_NONE, row->aromatic);
      // Rows with kind and topology 0 are ordinary bonds. Otherwise a query is added beside the
      // row's order: "=;@" has mask 8 and gives a double bond with topology 1.
      if (row->kind != 0 || row->topology != 0) {
        BondQuery q;
        q.kind = row->kind;
        q.topology = row->topology;
        g.bond_queries[b] = q;
      }
      continue;
    }
    // No row has this mask, so the text itself is kept on a single bond; kind 5 makes
    // bond_query_smarts start from that text.
    const int32_t b = g.add_bond(a1, a2, 1, BT_SINGLE);
    BondQuery q;
    q.kind = 5;
    q.smarts = t;
    g.bond_queries[b] = std::move(q);
  }
  return g;
}

}  // namespace quorvane
