/*
 * Names each connected component of a molecule and combines the results into one name. A component
 * goes first to the rules for simple metal species, then to the general component namer, and is
 * reduced to a summary of charge, water, hydrogen halide and metal flags. From these summaries a
 * whole-molecule name is attempted for salts, hydrates and hydrohalides; an empty result there
 * means no such form applies, and the sorted component names are joined instead. Names are parsed
 * back and compared with the molecule, and a joined name that fails this is refused by throwing
 * OcUnported.
 */
#include "naming/oc/components/component_driver.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "naming/oc/base/name_parser.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/components/component_namer.h"
#include "naming/oc/components/component_helpers.h"
#include "naming/oc/components/composition.h"
#include "naming/oc/components/unlocanted_isotopes.h"

namespace quorvane::naming::oc {
namespace {

// Components that share both name and charge, kept as the summary of the first one met and a
// count.
struct ComponentGroup {
  ComponentSummary summary;
  int count = 0;
};

// A lone atom other than carbon, with any hydrogens on it, is left out: ammonium acetate gives
// {-1}, not {-1, +1}. The result is tested for equality against graph_component_charges, so both
// must select components by the same rule.
std::multiset<int> molecule_component_charges(const Molecule& m) {
  std::multiset<int> out;
  for (const std::set<int>& c : connected_components(m)) {
    int heavy = 0, charge = 0;
    bool carbon = false;
    for (const int a : c) {
      const Molecule::Atom& at = m.atom(a);
      charge += at.charge;
      heavy += at.symbol != "H";
      carbon = carbon || at.symbol == "C";
    }
    if (heavy > 1 || carbon) out.insert(charge);
  }
  return out;
}

bool has_metal(const Molecule& m) {
  for (const auto& [i, a] : m.atoms)
    if (is_metal_symbol(a.symbol)) return true;
  return false;
}

bool has_charge(const Molecule& m) {
  for (const auto& [i, a] : m.atoms)
    if (a.charge != 0) return true;
  return false;
}

// Since gcd(0, n) is n, a running divisor can start from 0.
int gcd(int a, int b) { return std::gcd(std::abs(a), std::abs(b)); }

}  // namespace

int component_charge(const Molecule& m, const std::set<int>& atoms) {
  int q = 0;
  for (const int a : atoms) q += m.atom(a).charge;
  return q;
}

// Returns false for whatever it does not cover, which sends the component on to the general namer.
// The cation flag may already be set when no name is found, so it has meaning only together with a
// true result.
bool name_single_metal_component(const Molecule& m, const std::set<int>& atoms, std::string& name, bool& cation) {
  name.clear();
  cation = false;
  int metal = -1;
  const MetalEntry* entry = nullptr;
  for (const int a : atoms)
    if (const MetalEntry* e = metal_entry(m.atom(a).symbol)) {
      // A second metal atom rules out the simple forms below.
      if (metal >= 0) return false;
      metal = a;
      entry = e;
    }
  if (metal < 0) return false;
  const Molecule::Atom& ma = m.atom(metal);
  if (ma.isotope != 0) return false;
  const size_t n = atoms.size();
  if (n == 1 && ma.charge == 0 && ma.total_h > 0) {
    if (!ma.h_isotopes.empty()) return false;
    // The hydrogen count takes the place of the metal's charge: with two hydrogens, the cation
    // name for charge 2 is requested.
    const std::string metal_name = metal_cation_name(*entry, ma.total_h);
    if (metal_name.empty()) return false;
    name = metal_name + " hydride";
    return true;
  }
  if (ma.total_h > 0) return false;
  if (n == 1) {
    // A bare neutral atom and a metal anion both end here without a name.
    if (ma.charge <= 0) return false;
    name = metal_cation_name(*entry, ma.charge);
    cation = true;
    return !name.empty();
  }
  if (ma.charge != 0) return false;
  std::string halogen;
  for (const int a : atoms) {
    if (a == metal) continue;
    const Molecule::Atom& x = m.atom(a);
    const bool is_halogen = x.symbol == "F" || x.symbol == "Cl" || x.symbol == "Br" || x.symbol == "I";
    const std::vector<int>& nbrs = m.neighbors(a);
    const Molecule::Bond* b = m.bond_between(a, metal);
    // Each remaining atom must be an unlabelled, neutral halogen bonded singly to the metal and to
    // nothing else, and of the same element as those before it. Mixed halides and bridged
    // structures are therefore left to the general namer.
    if (!is_halogen || x.charge != 0 || x.total_h != 0 || x.isotope != 0 || nbrs.size() != 1 || nbrs[0] != metal ||
        !b || b->order != 1 || (!halogen.empty() && halogen != x.symbol))
      return false;
    halogen = x.symbol;
  }
  const std::string* anion = rules_text_find(namer_rules().single_atom_anions.map, halogen);
  if (!anion) return false;
  // The component is the metal plus its halogens, so n - 1 is the halogen count and also the
  // charge to spell: AlCl3 has n = 4 and asks for charge 3.
  const std::string metal_name = metal_cation_name(*entry, int(n) - 1);
  if (metal_name.empty()) return false;
  name = metal_name + " " + *anion;
  return true;
}

// The metal flags stay false here, because name_one_component sets them on the returned summary.
ComponentSummary summarize_component(const Molecule& m, const std::set<int>& atoms, const std::string& name) {
  ComponentSummary s;
  s.name = name;
  s.charge = component_charge(m, atoms);
  for (const int a : atoms) s.has_nitrogen = s.has_nitrogen || m.atom(a).symbol == "N";
  if (atoms.size() == 1) {
    const Molecule::Atom& a = m.atom(*atoms.begin());
    // An isotope label bars both shortcuts, so D2O is not counted as hydrate water and DCl is not
    // folded into a hydrohalide; each stays an ordinary named component.
    if (a.isotope == 0 && a.h_isotopes.empty()) {
      s.water = a.symbol == "O" && a.charge == 0 && a.total_h == 2;
      if (a.charge == 0 && a.total_h == 1)
        if (const std::string* anion = rules_text_find(namer_rules().single_atom_anions.map, a.symbol))
          s.anion_name = *anion;
    }
  }
  return s;
}

// Spells n / denominator waters per formula unit: (1, 2) is a hemihydrate and (3, 2) a
// sesquihydrate. Ratios without a word here, such as 5/2 or 13, give "", which the caller takes as
// no hydrate name.
std::string hydrate_word(int n, int denominator) {
  if (denominator == 2) return n == 1 ? "hemihydrate" : n == 3 ? "sesquihydrate" : "";
  if (denominator != 1) return "";
  if (n == 1) return "monohydrate";
  if (n >= 2 && n <= 12) return simple_multiplier(n) + "hydrate";
  return "";
}

// Entries with equal rank and name compare as equivalent even if their charges differ; the stable
// sorts that use this order then keep them as they came.
bool salt_component_order(const NamedEntry& a, const NamedEntry& b) {
  const auto rank = [](const NamedEntry& e) {
    return e.second > 0 || namer_rules().parent_groups.salt_metal_names.count(e.first) ? 0 : 1;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb;
  return a.first < b.first;
}

// Merges runs of neighbouring equal names, so the entries must already be sorted by
// salt_component_order.
std::string join_component_names(const std::vector<NamedEntry>& entries) {
  static const std::set<std::string> multipliable = {"fluoride", "chloride", "bromide", "iodide", "hydroxide"};
  std::string out;
  for (size_t i = 0; i < entries.size();) {
    size_t j = i + 1;
    while (j < entries.size() && entries[j].first == entries[i].first &&
           (entries[j].second == 0) == (entries[i].second == 0))
      ++j;
    const int k = int(j - i);
    const NamedEntry& e = entries[i];
    // Repeated cations and the listed simple anions become one multiplied word. Other repeats are
    // written out: two chloride ions share one word, while two acetate ions give "acetate
    // acetate".
    if (k > 1 && (e.second > 0 || (e.second < 0 && multipliable.count(e.first)))) {
      if (!out.empty()) out += " ";
      out += multiply_prefix(e.first, k, false);
    } else {
      for (size_t x = i; x < j; ++x) {
        if (!out.empty()) out += " ";
        out += entries[x].first;
      }
    }
    i = j;
  }
  return out;
}

// Returns "" whenever no whole-molecule form fits or the finished name does not read back, and the
// caller then falls back on joining. Waters, hydrogen halides and the remaining components are
// tallied separately, because the first two become suffix words instead of names of their own.
std::string compose_multi_component_name(const Molecule& m, const std::vector<ComponentSummary>& summaries) {
  if (summaries.empty()) return "";
  int w = 0;
  std::map<std::string, int> halides;
  std::vector<ComponentGroup> groups;
  for (const ComponentSummary& s : summaries) {
    if (s.water) {
      ++w;
    } else if (!s.anion_name.empty()) {
      ++halides[s.anion_name];
    } else {
      auto it = std::find_if(groups.begin(), groups.end(), [&](const ComponentGroup& g) {
        return g.summary.name == s.name && g.summary.charge == s.charge;
      });
      if (it == groups.end()) {
        groups.push_back(ComponentGroup{s, 1});
      } else {
        ++it->count;
      }
    }
  }
  // Water or hydrogen halide alone leaves nothing to attach the suffix to, and two different
  // halides have no single hydrohalide word.
  if (groups.empty() || halides.size() > 1) return "";
  const bool metal = std::any_of(groups.begin(), groups.end(),
                                 [](const ComponentGroup& g) { return g.summary.metal_cation || g.summary.metal_other; });
  if (w == 0 && halides.empty() && !metal) return "";
  // The common divisor reduces the tallies to one formula unit. There is at least one group with a
  // count of 1 or more, so the result is never zero.
  int g = 0;
  for (const ComponentGroup& grp : groups) g = gcd(g, grp.count);
  for (const auto& [name, count] : halides) g = gcd(g, count);
  int divisor = g;
  std::string word;
  if (w > 0) {
    divisor = 0;
    // Tries the reduced formula unit first, then the counts as drawn. Two base molecules with one
    // water have g = 2: 1 % 2 is not 0 but 2 * 1 % 2 is, so hydrate_word(1, 2) gives "hemihydrate"
    // and the divisor is 2. With three molecules and one water neither test passes for 3, and d =
    // 1 gives "monohydrate".
    for (const int d : {g, 1}) {
      if (d <= 0) continue;
      const std::string candidate = w % d == 0 ? hydrate_word(w / d, 1) : (2 * w) % d == 0 ? hydrate_word(2 * w / d, 2) : "";
      if (!candidate.empty()) {
        divisor = d;
        word = candidate;
        break;
      }
    }
    if (divisor == 0) return "";
  }
  // Both possible divisors, g and 1, divide each count exactly.
  for (ComponentGroup& grp : groups) grp.count /= divisor;
  for (auto& [name, count] : halides) count /= divisor;

  const auto general_form = [&]() -> std::string {
    // Without water there is no hydrate word to add, so the empty result leaves the plain list to
    // the caller, which joins it and runs the read-back checks.
    if (w == 0) return "";
    std::vector<NamedEntry> entries;
    for (const ComponentGroup& grp : groups)
      for (int i = 0; i < grp.count; ++i) entries.emplace_back(grp.summary.name, grp.summary.charge);
    std::stable_sort(entries.begin(), entries.end(), salt_component_order);
    return join_component_names(entries);
  };
  std::string name;
  if (halides.size() == 1) {
    const auto& [anion, k] = *halides.begin();
    // A hydrohalide needs one neutral, nitrogen-bearing base with a count of 1 after division. One
    // base with two HCl has k = 2 and gets a multiplied "hydrochloride"; two bases sharing one HCl
    // keep a count of 2 and are turned away.
    if (groups.size() != 1 || groups[0].count != 1 || groups[0].summary.charge != 0 || !groups[0].summary.has_nitrogen ||
        groups[0].summary.metal_other)
      return "";
    name = groups[0].summary.name + " " + (k > 1 ? simple_multiplier(k) : std::string()) + "hydro" + anion;
  } else if (groups.size() == 1 && groups[0].count == 1 &&
             (groups[0].summary.metal_cation || groups[0].summary.metal_other)) {
    name = groups[0].summary.name;
    // A lone cation of charge 2 gains "(2+)" unless its name already contains a parenthesis, which
    // would otherwise be followed by a second one.
    if (groups[0].summary.metal_cation && name.find('(') == std::string::npos)
      name += "(" + std::to_string(groups[0].summary.charge) + "+)";
  } else if (groups.size() == 2) {
    const ComponentGroup& cation = groups[0].summary.charge < 0 ? groups[1] : groups[0];
    const ComponentGroup& anion = groups[0].summary.charge < 0 ? groups[0] : groups[1];
    // Each ion is cited once with no multiplier, because the charge balance fixes the ratio: one
    // calcium ion and two acetates pass as 2 * 1 == 1 * 2 and read "calcium acetate". Unbalanced
    // pairs and cations without a metal go to the general form.
    if (cation.summary.charge > 0 && anion.summary.charge < 0 && cation.summary.metal_cation &&
        cation.summary.charge * cation.count == -anion.summary.charge * anion.count) {
      name = cation.summary.name + " " + anion.summary.name;
    } else {
      name = general_form();
    }
  } else {
    name = general_form();
  }
  if (name.empty()) name = general_form();
  if (name.empty()) return "";
  if (!word.empty()) name += " " + word;
  try {
    // Catches a form that fits the tallies but spells other atoms. A parse failure counts as a
    // mismatch, so it leads to the fallback and not to an error.
    if (molecule_composition(m) != graph_composition(read_whole_name(name))) return "";
  } catch (const std::exception&) {
    return "";
  }
  return name;
}

// Runs after the whole-molecule name has failed. A neutral component counts as a possible ligand
// unless it is water, a hydrogen halide or a metal compound. Both outcomes below are refusals that
// differ only in message: the first needs anions and a total charge of 0, as with Na+, Cl- and
// urea.
void refuse_metal_with_neutral_ligands(const std::vector<ComponentSummary>& summaries) {
  const bool cation = std::any_of(summaries.begin(), summaries.end(), [](const ComponentSummary& s) { return s.metal_cation; });
  const bool ligand = std::any_of(summaries.begin(), summaries.end(), [](const ComponentSummary& s) {
    return s.charge == 0 && !s.water && s.anion_name.empty() && !s.metal_other;
  });
  if (!cation || !ligand) return;
  // Anions that balance the cations make a salt of their own: the neutral
  // component beside it may be a mixture partner as well as a ligand.
  const bool anion = std::any_of(summaries.begin(), summaries.end(), [](const ComponentSummary& s) { return s.charge < 0; });
  const int charge = std::accumulate(summaries.begin(), summaries.end(), 0,
                                     [](int sum, const ComponentSummary& s) { return sum + s.charge; });
  if (anion && charge == 0)
    throw OcUnported(
        "a metal salt beside a neutral component (a mixture, or ligands drawn apart from their metal): neither mixture "
        "names nor additive nomenclature are supported");
  throw OcUnported(
      "metal cation with neutral ligand components (a coordination compound drawn disconnected): additive nomenclature "
      "not supported");
}

void refuse_metal_rings(const Molecule& m, const std::set<int>& atoms) {
  const std::set<int> cyclic = m.cyclic_atoms();
  for (const int a : atoms) {
    if (!cyclic.count(a)) continue;
    const std::string& symbol = m.atom(a).symbol;
    if (!is_metal_symbol(symbol)) continue;
    // A metal missing from the element table is refused like one without a replacement prefix; a
    // metal that has the prefix may stay in a ring and be named.
    const auto it = element_table().find(symbol);
    if (it == element_table().end() || !it->second.has_replacement_prefix)
      throw OcUnported("a ring through the metal '" + symbol +
                       "' (a chelate or a metallocycle): additive nomenclature not supported");
  }
}

// A name that cannot be parsed back is refused: without the parser's answer the
// charges it spells are unchecked.
void check_charge_read_back(const Molecule& m, const std::string& name) {
  if (name.empty() || m.atoms.empty() || !has_charge(m)) return;
  const std::multiset<int> expected = molecule_component_charges(m);
  std::multiset<int> found;
  try {
    found = graph_component_charges(name_to_graph(name));
  } catch (const std::exception& e) {
    throw OcUnported("charge not spelled: '" + name + "' does not read back (" + e.what() + ")");
  }
  // Comparing charges per component catches what a net total would hide: {+1, -1} and {0, 0} both
  // sum to 0 but differ here.
  if (found != expected) throw OcUnported("charge not spelled: '" + name + "' reads back with different component charges");
}

// Unlike the charge check, this one also covers neutral names that contain a metal. A failed parse
// and a different composition give the same refusal.
void check_composition_read_back(const Molecule& m, const std::string& name) {
  if (name.empty() || (!has_metal(m) && !has_charge(m))) return;
  const std::string refusal = "metal- or charge-bearing name does not read back to the same composition: '" + name + "'";
  Composition found;
  try {
    found = graph_composition(name_to_graph(name));
  } catch (const std::exception&) {
    throw OcUnported(refusal);
  }
  if (found != molecule_composition(m)) throw OcUnported(refusal);
}

namespace {

// A component whose labels the parent numbering leaves uncited is named without
// them, after the unlocanted descriptor that places them: "(15N)urea".
// The fully labelled name, "(2H4)methanol", when the parser reads it back with
// every hydrogen labelled; else "".
std::string fully_labelled_name(const Molecule& m, const std::set<int>& atoms, NamedComponent* record) {
  const std::string descriptor = every_hydrogen_isotope_descriptor(m, atoms);
  if (descriptor.empty()) return "";
  try {
    const std::string bare = name_component_directly(without_isotope_labels(m, atoms), atoms, record, false);
    // A functional-class name would have its first word labelled, a name that
    // opens with descriptors of its own its first part only.
    const bool acid = bare.size() > 5 && bare.compare(bare.size() - 5, 5, " acid") == 0;
    // An acid name such as "acetic acid" is let through despite its space, because the descriptor
    // in front belongs to its first word.
    if (bare.empty() || bare.front() == '(' || (bare.find(' ') != std::string::npos && !acid)) return "";
    const std::string name = descriptor + bare;
    // No bonds are copied, since this molecule serves just for the composition comparison.
    Molecule alone;
    for (const int a : atoms) {
      const Molecule::Atom& at = m.atom(a);
      alone.add_atom(at.symbol, a, at.charge, "", "", at.aromatic, at.explicit_h, at.total_h, 0);
    }
    const MoleculeGraph back = name_to_graph(name);
    if (graph_composition(back) != molecule_composition(alone)) return "";
    // stoi skips the opening parenthesis through substr(1) and stops at the element letter, so
    // "(2H4)" gives 2. A descriptor without a number there throws and ends in the catch below.
    const int mass = std::stoi(descriptor.substr(1));
    int labelled = 0, hydrogens = 0;
    for (int32_t a = 0; a < back.atom_slot_count; ++a) {
      if (!back.is_atom_live(a)) continue;
      const AtomRecord& at = back.atoms[size_t(a)];
      if (at.elem == 1) ++hydrogens, labelled += at.iso == mass;
      else if (at.iso != 0 || back.implicit_hydrogens(a) != 0) return "";
    }
    if (labelled != hydrogens) return "";
    // The record was filled while naming the unlabelled copy, so the descriptor has to be added to
    // it here.
    if (record) record->name = name;
    return name;
  } catch (const std::exception&) {
    return "";
  }
}

// Tries three routes in turn: the fully labelled name, the ordinary name with located labels, and
// the unlabelled name behind an unlocanted descriptor. The last is used only after an OcUnported
// from the second; other exceptions pass straight through.
std::string name_component_citing_isotopes(const Molecule& m, const std::set<int>& atoms, NamedComponent* record,
                                           bool isotopes) {
  if (isotopes)
    if (std::string name = fully_labelled_name(m, atoms, record); !name.empty()) return name;
  try {
    return name_component_directly(m, atoms, record, isotopes);
  } catch (const OcUnported&) {
    const std::string descriptor =
        isotopes && has_isotope_labels(m, atoms) ? unlocanted_isotope_descriptor(m, atoms) : std::string();
    if (descriptor.empty()) throw;
    // Kept so that a failure of the fallback reports the original refusal, not the error raised
    // while naming the unlabelled copy.
    const std::exception_ptr refusal = std::current_exception();
    std::string name;
    try {
      name = name_component_directly(without_isotope_labels(m, atoms), atoms, record, false);
    } catch (const std::exception&) {
      std::rethrow_exception(refusal);
    }
    // A name that opens with descriptors of its own would need them ordered with
    // it; a descriptor before a functional-class name would label its first word.
    if (name.find(' ') != std::string::npos) name = oxygen_chain_parent_name(m, atoms);
    if (name.empty() || name.front() == '(') std::rethrow_exception(refusal);
    name = descriptor + name;
    if (record) record->name = name;
    return name;
  }
}

}  // namespace

// The record may be null. For a simple metal species it is filled here, since the general namer
// that otherwise receives it is bypassed.
std::string name_one_component(const Molecule& m, const std::set<int>& atoms, NamedComponent* record, bool isotopes,
                               ComponentSummary& summary) {
  std::string name;
  bool cation = false;
  const bool metal = name_single_metal_component(m, atoms, name, cation);
  if (metal) {
    if (record) {
      record->name = name;
      record->atoms = atoms;
      record->has_parts = false;
    }
  } else {
    refuse_metal_rings(m, atoms);
    name = name_component_citing_isotopes(m, atoms, record, isotopes);
  }
  summary = summarize_component(m, atoms, name);
  // These follow summarize_component because the assignment above replaces the whole summary,
  // flags included.
  summary.metal_cation = metal && cation;
  summary.metal_other = metal && !cation;
  return name;
}

// The records are cleared at once and filled just before a name is returned, so a refusal thrown
// on the way leaves them empty.
std::string name_molecule_components(const Molecule& m, std::vector<NamedComponent>& records, bool isotopes) {
  records.clear();
  if (m.atoms.empty()) return "";
  std::vector<NamedComponent> named;
  std::vector<ComponentSummary> summaries;
  for (const std::set<int>& component : connected_components(m)) {
    NamedComponent record;
    ComponentSummary summary;
    const std::string name = name_one_component(m, component, &record, isotopes, summary);
    if (name.empty()) continue;
    named.push_back(std::move(record));
    summaries.push_back(std::move(summary));
  }
  // Only named is sorted. The summaries stay in component order, so after this step the two
  // vectors must not be matched by index.
  std::stable_sort(named.begin(), named.end(), [&](const NamedComponent& a, const NamedComponent& b) {
    return salt_component_order({a.name, component_charge(m, a.atoms)}, {b.name, component_charge(m, b.atoms)});
  });
  const std::string whole = compose_multi_component_name(m, summaries);
  if (!whole.empty()) {
    records = std::move(named);
    return whole;
  }
  // Comes after the whole-molecule attempt, so a salt or hydrate that can be named is not refused,
  // and before joining, which would list a cation and its ligands as separate words.
  refuse_metal_with_neutral_ligands(summaries);
  // Built from the sorted records, which puts equal names side by side as join_component_names
  // needs.
  std::vector<NamedEntry> entries;
  for (const NamedComponent& r : named) entries.emplace_back(r.name, component_charge(m, r.atoms));
  const std::string joined = join_component_names(entries);
  check_charge_read_back(m, joined);
  check_composition_read_back(m, joined);
  records = std::move(named);
  return joined;
}

}  // namespace quorvane::naming::oc
