/*
 * Names compounds built around one oxoacid centre by matching the centre's ligands to a row of the
 * rules and taking the words from that row. Free acids and anions are handled by
 * `name_free_oxoacid`, which wants no atoms beyond the centre and its ligands. Esters go through
 * `name_oxoacid_ester`, which names the organic branches, puts the anion word after them and
 * passes centres with a peroxy ligand to `name_peroxy_oxoacid_ester`. In each route the named
 * parts must add up to the whole of `atoms`, so that no atom is dropped silently.
 */
#include "naming/oc/ions/oxoacid_names.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "naming/oc/base/baked_documents.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/ions/shortcut_walks.h"

namespace quorvane::naming::oc {

bool name_free_oxoacid(const Molecule& m, const std::set<int>& atoms, std::string& out) {
  const std::vector<OxoacidCentre> centres = find_oxoacid_centres(m, atoms);
  if (centres.size() != 1) return false;
  const OxoacidCentre& c = centres[0];
  if (c.has_kind3_ligand() || c.has_kind4_ligand()) return false;
  std::set<int> own{c.central_atom};
  for (const int o : c.ligand_atoms()) own.insert(o);
  // Any atom outside the centre and its ligands means this is not a free acid or anion.
  if (own != atoms) return false;
  const oc_json::Value* spec = oxoacid_spec_of_centre(m, c);
  if (!spec) return false;
  const oc_json::Value* charge = spec->find("charge");
  // The row's charge is the number of oxido ligands that do not count as deprotonation. With
  // charge 1, one oxido ligand still gives the acid name and two give the anion word. Without a
  // charge, one oxido and one hydroxy ligand on sulfur give "hydrogen sulfate".
  const int q = charge ? int(charge->as_int()) : 0;
  const std::string suffix = json_string_or_empty(spec, "ester_suffix");
  const std::string name = c.count_ligands_of_kind(oxido) > q && !suffix.empty() ? oxoacid_ester_suffix(spec, c)
                                                                                 : json_string_or_empty(spec, "name");
  if (name.empty()) return false;
  out = name;
  return true;
}

std::string oxoacid_ester_suffix(const oc_json::Value* spec, const OxoacidCentre& centre) {
  const std::string word = json_string_or_empty(spec, "ester_suffix");
  const int h = centre.count_ligands_of_kind(hydroxy);
  // Rows with a charge get the bare word even if hydroxy groups remain. Both callers first check
  // that the row has an `ester_suffix`, since an empty word with one hydroxy group would come out
  // as a lone "hydrogen ".
  if (h == 0 || (spec && spec->find("charge"))) return word;
  // One hydroxy group takes no multiplier, two on a phosphate give "dihydrogen phosphate".
  return (h == 1 ? std::string() : simple_multiplier(h)) + "hydrogen " + word;
}

std::string oxoacid_ester_suffix_template(const Molecule& m, const OxoacidCentre& centre, bool& matched) {
  matched = false;
  const int k0 = centre.count_ligands_of_kind(oxo), k1 = centre.count_ligands_of_kind(oxido),
            k2 = centre.count_ligands_of_kind(hydroxy), k3 = centre.count_ligands_of_kind(alkoxy),
            k4 = centre.count_ligands_of_kind(peroxy);
  const int q = m.atom(centre.central_atom).charge;
  const oc_json::Value* templates = baked_document("parser_grammar_snapshot.json").find("oxoacid_ester_suffix_templates");
  if (!templates) return "";
  // This covers phosphate monoesters only: one alkoxy, one oxo and two further oxygens that are
  // hydroxy, oxido or one of each. A diester has a different alkoxy count and leaves `matched`
  // false, so the caller builds the word from the row.
  if (centre.symbol == "P" && q == 0 && k3 == 1 && k4 == 0 && k0 == 1) {
    const char* key = k2 == 2 && k1 == 0   ? "neutral_monoester"
                      : k2 == 1 && k1 == 1 ? "monoanion_monoester"
                      : k2 == 0 && k1 == 2 ? "dianion_monoester"
                                           : nullptr;
    if (key) {
      matched = true;
      return json_nested_string_or_empty(templates, "phosphate", key);
    }
  }
  const bool halogen = centre.symbol == "Cl" || centre.symbol == "Br" || centre.symbol == "I";
  if (halogen && q == 2 && k0 == 2 && k1 == 0 && k2 == 0) {
    if (k4 == 0 && k3 == 1) {
      // Matched with an empty text tells the caller to use the row's own `ester_suffix`.
      matched = true;
      return "";
    }
    if (k3 == 0 && k4 == 1) {
      matched = true;
      return json_nested_string_or_empty(templates, "charge_normalized_halogen_peroxy_oxoester", centre.symbol);
    }
  }
  return "";
}

namespace {

// These atoms act as the wall for the branch walks, so a walk from an ester carbon cannot cross
// the acid into another group.
std::set<int> centre_and_oxygens(const OxoacidCentre& c) {
  std::set<int> out{c.central_atom};
  for (const int o : c.ligand_atoms()) out.insert(o);
  return out;
}

// The group names with their counts in order of first appearance, then sorted
// alphanumerically and joined by blanks: "ethyl methyl", "bis(2-chloroethyl)".
std::string joined_group_names(const std::vector<std::string>& names) {
  // The names "methyl", "ethyl", "methyl" become the pairs (methyl, 2) and (ethyl, 1), and after
  // sorting the text is "ethyl dimethyl".
  std::vector<std::pair<std::string, int>> groups;
  for (const std::string& n : names) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == n; });
    if (it == groups.end())
      groups.emplace_back(n, 1);
    else
      ++it->second;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return prefix_name_less(a.first, b.first); });
  std::string out;
  for (const auto& [name, count] : groups)
    out += (out.empty() ? "" : " ") + (count == 1 ? name : multiply_prefix(name, count, false));
  return out;
}

}  // namespace

// Every centre in `atoms` is tried as the acid part and each complete name is collected. The name
// is accepted only if exactly one centre yields one, so two possible readings count as a failure.
bool name_oxoacid_ester(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out) {
  std::vector<std::string> results;
  for (const OxoacidCentre& c : find_oxoacid_centres(m, atoms)) {
    const auto [single, doubled] = c.ligand_kind_counts();
    const oc_json::Value* spec = find_oxoacid_spec(c.symbol, single, doubled, m.atom(c.central_atom).charge);
    // A centre with a peroxy ligand is settled here, named or not, and never goes on to the alkoxy
    // steps.
    if (c.has_kind4_ligand()) {
      bool matched = false;
      const std::string text = oxoacid_ester_suffix_template(m, c, matched);
      std::string name;
      if (matched && name_peroxy_oxoacid_ester(m, atoms, c, text, namer, name)) results.push_back(name);
      continue;
    }
    const Molecule::Atom& centre = m.atom(c.central_atom);
    // The ester phrase has no place for a stereodescriptor, so a stereogenic centre is skipped.
    if (!centre.cip_label.empty() || !centre.chirality.empty()) continue;
    if (!c.has_kind3_ligand() || json_string_or_empty(spec, "ester_suffix").empty()) continue;
    const std::set<int> excluded = centre_and_oxygens(c);
    std::set<int> covered;
    std::vector<std::string> names;
    bool complete = true;
    for (const OxoLigand& l : c.ligands) {
      if (l.kind != alkoxy) continue;
      const std::set<int> branch = branch_atoms_avoiding(m, atoms, l.partner, excluded);
      // Two alkoxy oxygens leading into the same branch form a cyclic ester. If both carbons of a
      // CH2-CH2 bridge carry such an oxygen, the walk from the first covers both, and the second
      // overlaps.
      const bool overlaps =
          std::any_of(branch.begin(), branch.end(), [&](int a) { return covered.count(a) > 0; });
      std::string name;
      if (!branch.empty() && !overlaps)
        name = substituent_prefix_via_callback(m, atoms, l.partner, l.oxygen, excluded, namer);
      if (name.empty()) {
        complete = false;
        break;
      }
      names.push_back(std::move(name));
      covered.insert(branch.begin(), branch.end());
    }
    if (!complete) continue;
    // Branches, centre and oxygens together must be the whole component, otherwise the name would
    // leave atoms out.
    covered.insert(excluded.begin(), excluded.end());
    if (covered != atoms) continue;
    bool matched = false;
    const std::string text = oxoacid_ester_suffix_template(m, c, matched);
    // An unmatched centre gets the row's word with its "hydrogen" words, a matched one the fixed
    // text, or the plain row word if that text is empty.
    const std::string word = !matched ? oxoacid_ester_suffix(spec, c)
                             : !text.empty() ? text
                                             : json_string_or_empty(spec, "ester_suffix");
    if (word.empty()) continue;
    results.push_back(joined_group_names(names) + " " + word);
  }
  if (results.size() != 1) return false;
  out = results[0];
  return true;
}

bool name_peroxy_oxoacid_ester(const Molecule& m, const std::set<int>& atoms, const OxoacidCentre& centre,
                               const std::string& template_text, const SubstituentNamer& namer, std::string& out) {
  // With the count known to be 1, `ligand` is certain to be set by the loop below. An empty
  // template is refused, as the name would lack its acid part.
  if (centre.count_ligands_of_kind(peroxy) != 1 || template_text.empty()) return false;
  const OxoLigand* ligand = nullptr;
  for (const OxoLigand& l : centre.ligands)
    if (l.kind == peroxy) ligand = &l;
  const int d = ligand->partner;
  if (!m.atoms.count(d)) return false;
  std::vector<int> roots;
  for (const int n : m.neighbors(d))
    if (atoms.count(n) && n != centre.central_atom && n != ligand->oxygen) roots.push_back(n);
  // The outer peroxy atom must carry exactly one branch; none leaves nothing to name, and two do
  // not fit the phrase.
  if (roots.size() != 1) return false;
  std::set<int> excluded = centre_and_oxygens(centre);
  // The outer atom joins the wall, so the branch starts at its neighbour and the name describes
  // only the organic group.
  excluded.insert(d);
  const std::set<int> branch = branch_atoms_avoiding(m, atoms, roots[0], excluded);
  if (branch.empty()) return false;
  std::set<int> whole = branch;
  whole.insert(excluded.begin(), excluded.end());
  if (whole != atoms) return false;
  const std::string name = substituent_prefix_via_callback(m, atoms, roots[0], d, excluded, namer);
  if (name.empty()) return false;
  out = name + " " + template_text;
  return true;
}

}  // namespace quorvane::naming::oc
