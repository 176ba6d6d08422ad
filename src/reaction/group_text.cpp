/*
 * Turns the text of a chemical group into a molecule graph and finds the abbreviation for a given
 * graph. tokenize_group_text cuts the text into components, each with its own small graph,
 * attachment atom, exit atom and count of free bonds; the assemble functions join them around a
 * centre or as a chain. For the way back, group_key writes a graph as SMILES with the attachment
 * marked, and abbreviation_for_group looks that up in a map made by parsing the known names along
 * the same path. parse_group_text and group_key turn exceptions into a failure result, while
 * parse_star_smiles and tokenize_group_text let them through.
 */
#include "reaction/group_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "chem/aromaticity.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"

namespace quorvane {

namespace {

std::string trim(const std::string& s) {
  const char* blank = " \t\r\n";
  const size_t a = s.find_first_not_of(blank);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(blank) - a + 1);
}

// Length of the longest name of the table that the text holds at pos; the
// earlier row wins between equal lengths. index receives the row.
template <typename Table>
size_t longest_match(const Table& table, const std::string& text, size_t pos, size_t& index) {
  size_t best = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const size_t n = std::strlen(table[i].name);
    // compare stops at the end of the text, so a name longer than what is left cannot match.
    if (n > best && text.compare(pos, n, table[i].name) == 0) {
      best = n;
      index = i;
    }
  }
  return best;
}

GroupComponent element_component(int element) {
  GroupComponent c;
  // One atom is both entry and exit, which build_centre demands of a centre.
  c.attach_atom = c.exit_atom = c.graph.add_atom(int16_t(element));
  return c;
}

GroupComponent star_component(const char* smiles, int free_bonds, bool linker) {
  GroupComponent c;
  // A linker takes its exit from the second star. If both stars sit on the same atom, entry and
  // exit are equal and the linker can still act as a centre.
  parse_star_smiles(smiles, c.graph, c.attach_atom, linker ? &c.exit_atom : nullptr);
  if (!linker) c.exit_atom = c.attach_atom;
  c.free_bonds = free_bonds;
  return c;
}

void drop_skipped(std::vector<GroupComponent>& components) {
  // A skipped hydrogen has an empty graph and nothing to bond to, so it must go before parts are
  // counted or joined; its count goes with it, so "H3" vanishes as a whole.
  std::erase_if(components, [](const GroupComponent& c) { return c.skip; });
}

// A centre with the other components hung on its attachment atom, count times each.
bool build_centre(const std::vector<GroupComponent>& parts, size_t centre, int parent_bonds,
                  MoleculeGraph& out, int32_t& attach) {
  const GroupComponent& c = parts[centre];
  if (c.free_bonds <= 1 || c.attach_atom != c.exit_atom) return false;
  int hung = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == centre) continue;
    // Parts hung on a centre end there, so one with more free bonds, such as a linker, is refused.
    if (parts[i].free_bonds != 1) return false;
    hung += parts[i].count;
  }
  // parent_bonds are held back for the rest of the molecule: a centre with 4 free bonds and 1 held
  // back takes up to three parts. Fewer parts are accepted too.
  if (hung > c.free_bonds - parent_bonds) return false;
  out = MoleculeGraph();
  attach = append_graph(out, c, c.attach_atom);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == centre) continue;
    for (int k = 0; k < parts[i].count; ++k) {
      // Each repeat appends a new copy, so equal groups share no atoms.
      const int32_t a = append_graph(out, parts[i], parts[i].attach_atom);
      out.add_bond(attach, a, 1, BT_SINGLE);
    }
  }
  return true;
}

// Each component bonded to the previous one; first_used bonds of the first are
// already spoken for.
bool build_chain(const std::vector<GroupComponent>& parts, int first_used, MoleculeGraph& out,
                 int32_t& attach) {
  for (const GroupComponent& c : parts)
    if (c.count != 1) return false;
  for (size_t i = 0; i < parts.size(); ++i) {
    // An inner component spends one bond on each neighbour. With first_used at 1 and two parts,
    // the first needs two free bonds and the last needs one.
    const int used = (i == 0 ? first_used : 1) + (i + 1 < parts.size() ? 1 : 0);
    if (used > parts[i].free_bonds) return false;
  }
  out = MoleculeGraph();
  int32_t previous_exit = -1;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::vector<int32_t> map;
    const int32_t a = append_graph(out, parts[i], parts[i].attach_atom, &map);
    if (i == 0) attach = a;
    if (previous_exit >= 0) out.add_bond(previous_exit, a, 1, BT_SINGLE);
    // exit_atom is an id in the component's own graph, so it has to be translated through the map
    // before the next bond is made.
    previous_exit = map[size_t(parts[i].exit_atom)];
  }
  return true;
}

const std::unordered_map<std::string, std::string>& abbreviation_map() {
  // Built once, on the first call. parse_group_text and group_key must not come to use this map,
  // because entering the initialisation again while it runs is undefined.
  static const std::unordered_map<std::string, std::string> map = [] {
    std::unordered_map<std::string, std::string> m;
    for (const char* name : abbreviation_names) {
      MoleculeGraph g;
      int32_t attach = -1;
      if (!parse_group_text(name, g, attach)) continue;
      const std::string key = group_key(g, attach);
      // emplace keeps the entry already there, so of two names for the same group the earlier one
      // in abbreviation_names is the one given back.
      if (!key.empty()) m.emplace(key, name);
    }
    return m;
  }();
  return map;
}

}  // namespace

void parse_star_smiles(const std::string& smiles, MoleculeGraph& out, int32_t& attach_atom,
                       int32_t* exit_atom) {
  const MoleculeGraph parsed = parse_smiles(smiles);
  std::vector<int32_t> stars;
  for (int32_t a : parsed.atom_slots())
    if (parsed.atoms[size_t(a)].elem == 0) stars.push_back(a);
  // The order in the written SMILES decides the roles, whatever the atom ids: in "*CC(=O)*" the
  // first star makes the CH2 carbon the attachment and the second makes the carbonyl carbon the
  // exit.
  std::sort(stars.begin(), stars.end(), [&](int32_t a, int32_t b) {
    return parsed.atoms[size_t(a)].input_index < parsed.atoms[size_t(b)].input_index;
  });
  if (stars.empty()) throw std::invalid_argument("no attachment star");
  auto star_neighbour = [&](int32_t star) {
    const std::vector<int32_t> n = parsed.neighbors(star);
    // A star stands for one open bond, so it must have a single neighbour to name as the
    // attachment or exit.
    if (n.size() != 1) throw std::invalid_argument("bad star valence");
    return n[0];
  };
  const int32_t attach = star_neighbour(stars[0]);
  const int32_t exit = stars.size() > 1 ? star_neighbour(stars[1]) : attach;
  GroupComponent whole;
  whole.graph = parsed;
  MoleculeGraph fresh;
  std::vector<int32_t> map;
  append_graph(fresh, whole, attach, &map);
  // The stars were needed only to find their neighbours. The ids of the remaining atoms must
  // survive the removal, since the map is read again below.
  for (int32_t s : stars)
    if (fresh.is_atom_live(map[size_t(s)])) fresh.remove_atom(map[size_t(s)]);
  // The outputs are set after the last check, so a SMILES that is refused leaves the caller's
  // graph as it was.
  out = std::move(fresh);
  attach_atom = map[size_t(attach)];
  if (exit_atom) *exit_atom = map[size_t(exit)];
}

int32_t append_graph(MoleculeGraph& target, const GroupComponent& component, int32_t atom,
                     std::vector<int32_t>* id_map) {
  const MoleculeGraph& g = component.graph;
  // Slots of dead atoms stay at -1. The atoms are added before the bonds because each bond needs
  // the new ids of both its ends.
  std::vector<int32_t> map(size_t(g.atom_slot_count), -1);
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    map[size_t(a)] = target.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                     r.aromatic != 0);
  }
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    target.add_bond(map[size_t(r.atom1)], map[size_t(r.atom2)], r.order, r.bond_type, r.stereo,
                    r.aromatic != 0);
  }
  // An atom id outside the component, such as -1, gives -1 instead of an invalid read.
  const int32_t result = atom >= 0 && atom < int32_t(map.size()) ? map[size_t(atom)] : -1;
  if (id_map) *id_map = std::move(map);
  return result;
}

bool tokenize_group_text(const std::string& text, std::vector<GroupComponent>& out) {
  if (text.empty()) return false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t ig = 0, it = 0, il = 0, ic = 0;
    // All four tables are tried at each position and the longest name wins. A linker has to be
    // strictly longest; on equal length a substituent goes before a terminal group and a terminal
    // group before a centre atom.
    const size_t lg = longest_match(substituent_groups, text, pos, ig);
    const size_t lt = longest_match(terminal_groups, text, pos, it);
    const size_t ll = longest_match(linker_groups, text, pos, il);
    const size_t lc = longest_match(centre_atoms, text, pos, ic);
    GroupComponent c;
    size_t length = 0;
    // H is skipped only where no table has a name starting at it, so names that begin with H take
    // precedence.
    if (lg == 0 && lt == 0 && ll == 0 && lc == 0 && text[pos] == 'H') {
      c.skip = true;
      length = 1;
    } else if (ll > lg && ll > lt && ll > lc) {
      c = star_component(linker_groups[il].smiles, 2, true);
      length = ll;
    } else if (lg > 0 && lg >= lt && lg >= lc) {
      c = star_component(substituent_groups[ig].smiles, 1, false);
      length = lg;
    } else if (lt > 0 && lt >= lc) {
      const TerminalGroupRow& row = terminal_groups[it];
      c = row.smiles ? star_component(row.smiles, 1, false) : element_component(row.element);
      length = lt;
    } else if (lc > 0) {
      const CentreAtomRow& row = centre_atoms[ic];
      // Element 0 in a row stands for a carbonyl: a carbon with a double-bonded oxygen, attached
      // through the carbon.
      if (row.element == 0) {
        c.attach_atom = c.exit_atom = c.graph.add_atom(6);
        c.graph.add_bond(c.attach_atom, c.graph.add_atom(8), 2, BT_DOUBLE);
      } else {
        c = element_component(row.element);
      }
      c.free_bonds = row.free_bonds;
      length = lc;
    } else {
      // Components read before this point stay in out, so on failure a caller must not use them.
      return false;
    }
    pos += length;
    if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      size_t end = pos;
      long value = 0;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        // The cap keeps a long run of digits from overflowing and still lies outside the accepted
        // range of 1 to 6.
        value = std::min(value * 10 + (text[end] - '0'), 1000L);
        ++end;
      }
      if (value < 1 || value > 6) return false;
      c.count = int32_t(value);
      pos = end;
    }
    out.push_back(std::move(c));
  }
  return true;
}

bool assemble_attached_group(std::vector<GroupComponent> parts, MoleculeGraph& out,
                             int32_t& attach_atom) {
  drop_skipped(parts);
  // The first component carries the single bond to the parent, so it cannot be repeated.
  if (parts.empty() || parts[0].count != 1) return false;
  if (parts.size() == 1) {
    out = parts[0].graph;
    attach_atom = parts[0].attach_atom;
    return true;
  }
  // Three or more parts after a first one with several free bonds, or any repeated part, mean a
  // centre. A first part with 3 free bonds and a second of count 2 hangs two copies and keeps one
  // bond for the parent.
  bool centre_form = parts[0].free_bonds > 1 && parts.size() >= 3;
  for (const GroupComponent& c : parts) centre_form = centre_form || c.count >= 2;
  if (centre_form) return build_centre(parts, 0, 1, out, attach_atom);
  return build_chain(parts, 1, out, attach_atom);
}

bool assemble_molecule(std::vector<GroupComponent> parts, MoleculeGraph& out) {
  drop_skipped(parts);
  if (parts.empty()) return false;
  int32_t attach = -1;
  if (parts.size() == 1 && parts[0].count == 1) {
    out = parts[0].graph;
    return true;
  }
  bool multiple = false;
  int centres = 0;
  size_t centre = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    multiple = multiple || parts[i].count >= 2;
    if (parts[i].free_bonds > 1) {
      ++centres;
      centre = i;
    }
  }
  // Here the centre may stand anywhere in the text. A single centre among three or more parts
  // collects the others, and parts without repeats otherwise form a chain; no bond is held back,
  // as there is no parent.
  const bool chain = !multiple && !(centres == 1 && parts.size() >= 3);
  if (chain) return build_chain(parts, 0, out, attach);
  if (centres != 1 || parts[centre].count != 1) return false;
  return build_centre(parts, centre, 0, out, attach);
}

bool assemble_anion(std::vector<GroupComponent> parts, MoleculeGraph& out) {
  drop_skipped(parts);
  if (parts.empty()) return false;
  // The first component must keep a free bond for the negative charge.
  const int first_used = parts.size() > 1 ? 1 : 0;
  // With two parts and one free bond on the first, 1 >= 1 refuses the text: the bond to the
  // neighbour would leave none for the charge.
  if (first_used >= parts[0].free_bonds) return false;
  MoleculeGraph built;
  int32_t attach = -1;
  if (!build_chain(parts, 0, built, attach)) return false;
  built.atoms[size_t(attach)].charge = -1;
  out = std::move(built);
  return true;
}

bool parse_single_group(const std::string& text, MoleculeGraph& out, int32_t& attach_atom) {
  std::vector<GroupComponent> parts;
  if (!tokenize_group_text(text, parts) || parts.size() != 1) return false;
  const GroupComponent& c = parts[0];
  if (c.count != 1 || c.free_bonds != 1 || c.skip) return false;
  out = c.graph;
  attach_atom = c.attach_atom;
  return true;
}

std::string drop_prefix_hyphens(const std::string& text) {
  std::string s = text;
  for (const char* prefix : {"n-", "i-", "t-", "s-"}) {
    size_t pos = 0;
    while ((pos = s.find(prefix, pos)) != std::string::npos) {
      // The hyphen goes only before a capital letter: "n-Bu" becomes "nBu", while "n-b" stays as
      // it is. The prefix is found anywhere in the text, not just at its start.
      if (pos + 2 < s.size() && std::isupper(static_cast<unsigned char>(s[pos + 2]))) {
        s.erase(pos + 1, 1);
        pos += 1;
      } else {
        pos += 2;
      }
    }
  }
  return s;
}

bool parse_group_text(const std::string& text, MoleculeGraph& out, int32_t& attach_atom) {
  try {
    const std::string t = drop_prefix_hyphens(trim(text));
    if (t.empty()) return false;
    std::vector<GroupComponent> parts;
    if (!tokenize_group_text(t, parts)) return false;
    if (assemble_attached_group(parts, out, attach_atom)) return true;
    // The attachment may be written at the right-hand end. If "MeO" is read as Me and O, Me has no
    // bond for both the parent and O, so the chain fails; reversed, O comes first and can hold
    // both. The components change places, each keeping its count.
    std::reverse(parts.begin(), parts.end());
    return assemble_attached_group(std::move(parts), out, attach_atom);
  } catch (const std::exception&) {
    return false;
  }
}

std::string group_key(const MoleculeGraph& graph, int32_t attach_atom) {
  try {
    MoleculeGraph copy = graph.copy_structure();
    if (!copy.is_atom_live(attach_atom)) return "";
    // Existing map numbers are cleared so that the 1 on the attachment atom is the only mark. It
    // keeps apart groups with the same skeleton, such as propyl and isopropyl, which differ in the
    // carbon they attach through.
    for (int32_t a : copy.atom_slots()) copy.atoms[size_t(a)].atom_map = 0;
    copy.atoms[size_t(attach_atom)].atom_map = 1;
    RingCache rings;
    // Aromaticity is set on the copy before writing, so that a ring drawn with alternating bonds
    // can match the same ring from a parsed name.
    perceive_aromaticity(copy, rings);
    return write_smiles(copy);
  } catch (const std::exception&) {
    return "";
  }
}

std::string abbreviation_for_group(const MoleculeGraph& graph, int32_t attach_atom) {
  const std::string key = group_key(graph, attach_atom);
  // An empty key means that the graph could not be written or the atom is not live, and counts as
  // having no abbreviation.
  if (key.empty()) return "";
  const auto& map = abbreviation_map();
  const auto it = map.find(key);
  return it == map.end() ? "" : it->second;
}

bool is_not_simple_substituent(const std::string& name) {
  for (const char* s : simple_substituents)
    if (name == s) return false;
  return true;
}

}  // namespace quorvane
