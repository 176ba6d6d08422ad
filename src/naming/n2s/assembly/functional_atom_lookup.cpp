// The functional atom of an acid that an ester locant names: by the locant itself,
// by a numbering locant reached through unnumbered atoms, by an element symbol, or
// by exchanging an oxygen with the chalcogen beside it (S-methyl ...thioate).
#include <algorithm>
#include <regex>
#include <set>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {
namespace {

// Resolves an ester locant to one functional atom of the acid and takes that atom out of the
// acid's list. The taking function runs passes from strict to loose over the list: a locant match
// on the atom, a graph walk or bare element match, then an exchange of two chalcogens. The first
// hit in list order wins, and a looser pass starts only when the earlier ones found nothing. The
// walk is shared by the matching function and the numeric pass.
bool is_chalcogen(int z) { return z == 8 || z == 16 || z == 34 || z == 52; }

const std::regex& element_symbol_with_primes() {
  static const std::regex r("[A-Z][a-z]?'*", std::regex::ECMAScript);
  return r;
}

}  // namespace

// Depth-first walk from the atom that passes through unnumbered atoms and stops at numbered ones,
// so a locant lying behind another numbered atom is not found. The locants of the starting atom
// itself are not tested.
bool functional_atom_near_locant(BuildState& state, Frag* frag, int32_t atom, const std::string& locant) {
  static const std::regex symbol_locant("[A-Z][a-z]?'*", std::regex::ECMAScript);
  std::vector<std::pair<Frag*, int32_t>> stack{{frag, atom}};
  // Keyed by fragment and atom together, since the walk can cross into another fragment; it also
  // keeps rings from looping forever.
  std::set<std::pair<Frag*, int32_t>> expanded;
  while (!stack.empty()) {
    const auto top = stack.back();
    stack.pop_back();
    expanded.insert(top);
    for (const BondedPartner& p : state.bonded_partners(top.first, top.second)) {
      if (expanded.count({p.frag, p.atom})) continue;
      std::vector<std::string> numbering;
      if (size_t(p.atom) < p.frag->locants.size())
        for (const std::string& l : p.frag->locants[size_t(p.atom)])
          if (!std::regex_match(l, symbol_locant)) numbering.push_back(l);
      // Suffix atoms are walked through even when they carry a number, and that number is not
      // compared.
      const bool suffix_atom =
          std::find(p.frag->suffix_atoms.begin(), p.frag->suffix_atoms.end(), p.atom) != p.frag->suffix_atoms.end();
      if (numbering.empty() || suffix_atom) {
        stack.push_back({p.frag, p.atom});
        continue;
      }
      if (std::find(numbering.begin(), numbering.end(), locant) != numbering.end()) return true;
    }
  }
  return false;
}

// A compound locant splits into symbol, primes and position: "O'3" gives "O", "'" and "3", so the
// atom must be an oxygen that carries "O'" and lies near locant 3. "O3'" has no primes on the
// symbol, so only the element and the nearness to "3'" count.
bool functional_atom_matches_locant(const std::string& locant, BuildState& state, Frag* frag, int32_t atom) {
  static const std::regex element_and_locant(
      "([A-Z][a-z]?)('*)((\\d+[a-z]?|alpha|beta|gamma|delta|epsilon|zeta|eta|omega)'*)", std::regex::ECMAScript);
  if (frag->atom_has_locant(atom, locant)) return true;
  std::smatch m;
  if (!std::regex_match(locant, m, element_and_locant)) return false;
  if (m[1].str() != element_symbol(frag->element(atom))) return false;
  if (!m[2].str().empty() && !frag->atom_has_locant(atom, m[1].str() + m[2].str())) return false;
  return functional_atom_near_locant(state, frag, atom, m[3].str());
}

std::pair<Frag*, int32_t> take_functional_atom_by_locant(BuildState& state, const std::string& locant, WordGroups& acid) {
  static const std::regex numeric("(\\d+)[a-z]?'*", std::regex::ECMAScript);
  static const std::regex bare("[A-Z][a-z]?", std::regex::ECMAScript);
  static const std::regex trailing_primes("'+$", std::regex::ECMAScript);
  auto take = [&](size_t i) {
    const auto hit = acid.functional_atoms[i];
    acid.take_functional_atom(int(i));
    return hit;
  };
  for (size_t i = 0; i < acid.functional_atoms.size(); ++i) {
    const auto [f, a] = acid.functional_atoms[i];
    if (functional_atom_matches_locant(locant, state, f, a)) return take(i);
  }
  // True for a plain "S" as well as "S'", because the pattern accepts zero primes.
  const bool primed = std::regex_match(locant, element_symbol_with_primes());
  if (std::regex_match(locant, numeric)) {
    for (size_t i = 0; i < acid.functional_atoms.size(); ++i) {
      const auto [f, a] = acid.functional_atoms[i];
      if (functional_atom_near_locant(state, f, a, locant)) return take(i);
    }
  } else if (primed && std::regex_match(locant, bare)) {
    for (size_t i = 0; i < acid.functional_atoms.size(); ++i) {
      const auto [f, a] = acid.functional_atoms[i];
      if (element_symbol(f->element(a)) == locant) return take(i);
    }
  }
  if (primed) {
    const std::string stripped = std::regex_replace(locant, trailing_primes, "");
    for (size_t i = 0; i < acid.functional_atoms.size(); ++i) {
      const auto [f, o] = acid.functional_atoms[i];
      // The single bond count guarantees that the neighbour taken next exists and is the only one.
      if (!is_chalcogen(f->element(o)) || f->graph.incident_bonds(o).size() != 1) continue;
      const int32_t c = f->graph.neighbors(o).front();
      for (int32_t s : f->graph.neighbors(c)) {
        if (s == o || f->graph.incident_bonds(s).size() != 1 || !is_chalcogen(f->element(s)) ||
            f->element(s) == f->element(o))
          continue;
        if (!(f->atom_has_locant(s, locant) || (locant == stripped && element_symbol(f->element(s)) == locant))) continue;
        // Elements are exchanged while the atom ids, bonds and list entry stay put. For C(=S)O
        // with the oxygen functional, locant "S" yields C(=O)S, and entry i now denotes the
        // sulfur.
        std::swap(f->atom_rec(o).elem, f->atom_rec(s).elem);
        // Both locant lists are copied before clearing, so that each label can follow its element
        // to the other atom.
        const std::vector<std::string> lo = f->locants_at(o), ls = f->locants_at(s);
        f->clear_locants_at(o);
        f->clear_locants_at(s);
        for (const std::string& l : ls) f->add_locant(o, l);
        for (const std::string& l : lo) f->add_locant(s, l);
        return take(i);
      }
    }
  }
  throw std::runtime_error("Cannot find functional atom with locant: " + locant + " to form an ester with");
}

}  // namespace quorvane::naming
