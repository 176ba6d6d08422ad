#include "naming/n2s/pipeline/name_pipeline.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>

#include "chem/aromaticity.h"
#include "chem/canonical_ranking.h"
#include "chem/double_bond_marks.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"
#include "chem/stereo_perception.h"
#include "naming/n2s/base/build_budget.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/components/component_generation.h"
#include "naming/n2s/parse/fixed_name_tables.h"
#include "naming/n2s/parse/name_normalisation.h"
#include "naming/n2s/parse/word_trees.h"
#include "naming/n2s/pipeline/molecule_build.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/stereo/name_stereo.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

using Clock = std::chrono::steady_clock;

// Timing lines report the seconds since the mark and move the mark.
struct PhaseTimer {
  bool on = false;
  Clock::time_point mark = Clock::now();
  void line(const char* phase) {
    if (!on) return;
    const Clock::time_point now = Clock::now();
    std::fprintf(stderr, "[n2s timing] %-22s %8.3fs\n", phase, std::chrono::duration<double>(now - mark).count());
    mark = now;
  }
};

std::vector<NameParseResult> single_result(const std::string& smiles) {
  std::vector<NameParseResult> out(1);
  out[0].graph = parse_smiles(smiles);
  return out;
}

void clear_parities(MoleculeGraph& g) {
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a)) g.atoms[size_t(a)].chirality = 0;
}

// The perception marks centres of four single-bonded neighbours: a sulfoxide,
// sulfinate, sulfonium, phosphine oxide or phosphine centre (P, S, As or Se with a
// multiple bond or three neighbours) it leaves out, and the stereo stage's own test,
// which compares the centre's neighbours by their symmetry classes, judges it.
bool centre_left_to_the_stereo_stage(const MoleculeGraph& g, int32_t a) {
  const int e = g.atoms[size_t(a)].elem;
  if (e != 15 && e != 16 && e != 33 && e != 34) return false;
  bool multiple = false;
  for (int32_t b : g.incident_bonds(a)) multiple = multiple || g.bonds[size_t(b)].order > 1;
  return multiple || g.neighbors(a).size() + size_t(g.implicit_hydrogens(a)) == 3;
}

bool bears_isotopic_hydrogen(const MoleculeGraph& g, int32_t a) {
  for (int32_t n : g.neighbors(a))
    if (g.atoms[size_t(n)].elem == 1 && g.atoms[size_t(n)].iso != 0) return true;
  return false;
}

// A parity the build placed on an atom that is no stereocentre (a descriptor put on
// the wrong atom) is not written, and the structure would lack the stereo the name
// asks for: the reading is refused instead.
void refuse_parities_off_stereocentres(const MoleculeGraph& g) {
  std::vector<int32_t> chiral;
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].chirality != 0) chiral.push_back(a);
  if (chiral.empty()) return;
  MoleculeGraph copy = g.copy_structure();
  perceive_aromaticity(copy, RingSet{});
  // Ring atoms whose parities pair up as a cis/trans relation (1,4-disubstituted
  // cyclohexanes) are no stereocentres, yet their parities mean something.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  non_stereogenic_centres(copy, &pairs);
  std::set<int32_t> related;
  for (const auto& [x, y] : pairs) related.insert({x, y});
  MoleculeGraph bare = copy.copy_structure();
  clear_parities(bare);  // a stored parity alone would make any atom a stereocentre
  mark_stereocentres(bare);
  for (int32_t a : chiral) {
    if (bare.atoms[size_t(a)].stereocentre >= 1 || related.count(a)) continue;
    if (centre_left_to_the_stereo_stage(g, a) && is_stereocentre_candidate(g, a)) continue;
    // Only the stereo stage's test tells a deuterium from a hydrogen (CHD centres).
    if (bears_isotopic_hydrogen(g, a) && is_stereocentre_candidate(g, a)) continue;
    // A centre that only the configurations of others make one (the middle carbon
    // of a meso pentitol, 3r) is judged with those kept and its own taken away.
    MoleculeGraph own = copy.copy_structure();
    own.clear_atom_stereo(a);
    mark_stereocentres(own);
    if (own.atoms[size_t(a)].stereocentre < 1)
      throw std::runtime_error("ZODEV port: deferred feature: a stereo parity landed on atom " + std::to_string(a) +
                               ", which is no stereocentre");
  }
}

// Builds one tree into a result; throws to drop it.
NameParseResult build_tree(PtNode& tree, int index, PhaseTimer& timer) {
  begin_structure_budget();
  BuildState state;
  const bool labelled = !tree.descendants_named("isotopeSpecification").empty();
  component_generate(tree);
  timer.line("component_generate");
  component_process(state, &tree);
  timer.line("component_process");
  BuiltMolecule built = build_molecule(state, tree);
  timer.line("build_molecule");
  MoleculeGraph& g = built.graph;
  // A label the builder found no place for must not vanish from the structure.
  if (labelled) {
    bool any = false;
    for (int32_t a = 0; a < g.atom_slot_count && !any; ++a) any = g.is_atom_live(a) && g.atoms[size_t(a)].iso != 0;
    if (!any) throw std::runtime_error("the isotope label of the name was not placed on the structure");
  }
  std::vector<int32_t> triple_bonded;
  for (int32_t b = 0; b < g.bond_slot_count; ++b)
    if (g.is_bond_live(b) && g.bonds[size_t(b)].order == 3) triple_bonded.push_back(g.bonds[size_t(b)].atom1);
  // A ring with a triple bond (1,2-didehydrobenzene, an aryne) keeps its bonds as
  // built: perceived here, the triple bond would become an aromatic one and the
  // aryne the plain arene. The SMILES writer writes the aryne itself.
  RingSet rings;
  bool aryne = false;
  if (!triple_bonded.empty())
    for (Ring& r : find_sssr(g)) {
      bool triple = false;
      for (size_t i = 0; i < r.size() && !triple; ++i) {
        const int32_t b = g.bond_between(r[i], r[(i + 1) % r.size()]);
        triple = b >= 0 && g.bonds[size_t(b)].order == 3;
      }
      aryne = aryne || triple;
      if (!triple) rings.push_back(std::move(r));
    }
  if (!aryne || !rings.empty()) perceive_aromaticity(g, rings);
  // Perceived all the same, an aryne would come out as the plain arene.
  for (int32_t a : triple_bonded)
    if (g.atoms[size_t(a)].aromatic)
      throw std::runtime_error("a triple bond in an aromatic ring (an aryne) is not read");
  timer.line("perceive_aromaticity");
  std::vector<std::pair<int32_t, uint8_t>> marks;
  for (int32_t b = 0; b < g.bond_slot_count; ++b)
    if (g.is_bond_live(b) && (g.bonds[size_t(b)].stereo == 6 || g.bonds[size_t(b)].stereo == 7))
      marks.emplace_back(b, g.bonds[size_t(b)].stereo);
  perceive_stereo(g);
  for (const auto& [b, mark] : marks)
    if (g.bonds[size_t(b)].stereo == 0) g.bonds[size_t(b)].stereo = mark;
  // Hydrogen chase: an explicit count on an aromatic atom that the valence rules
  // give anyway is dropped.
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a) || !g.atoms[size_t(a)].aromatic || g.atoms[size_t(a)].explicit_h < 0) continue;
    const int8_t old = g.atoms[size_t(a)].explicit_h;
    g.atoms[size_t(a)].explicit_h = -1;
    if (g.implicit_hydrogens(a) != old) g.atoms[size_t(a)].explicit_h = old;
  }
  timer.line("assign_ez + H chase");
  refuse_parities_off_stereocentres(g);
  fill_neighbor_orders(g);
  timer.line("neighbor_orders");
  apply_unlocanted_element_descriptors(g, state.deferred_axial_descriptors);
  if (state.has_deferred_axial_descriptors) {
    MoleculeGraph copy = g.copy_structure();
    perceive_aromaticity(copy, RingSet{});
    mark_stereocentres(copy);
    for (int32_t a = 0; a < copy.atom_slot_count; ++a)
      if (copy.is_atom_live(a) && copy.atoms[size_t(a)].stereocentre >= 1 && copy.atoms[size_t(a)].chirality == 0)
        throw std::runtime_error(
            "ZODEV port: deferred feature: unlocanted R/S taken as axial while a stereocentre is left unassigned");
    for (const StereoElement& e : copy.stereo_elements)
      if (e.kind != 2 || e.end0 < 0 || e.end1 < 0 || !copy.atoms[size_t(e.end0)].aromatic ||
          !copy.atoms[size_t(e.end1)].aromatic)
        throw std::runtime_error(
            "ZODEV port: deferred feature: unlocanted R/S as axial stereo is only read on an aryl-aryl bond");
  }
  NameParseResult result;
  result.warnings = std::move(state.warnings);
  if (platform::switch_on(platform::Switch::parse_trace))
    std::fprintf(stderr, "[parse %d] built, %d warning(s)%s%s\n", index, int(result.warnings.size()),
                 result.warnings.empty() ? "" : ": ", result.warnings.empty() ? "" : result.warnings[0].c_str());
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    auto it = built.atom_locants.find(a);
    if (it != built.atom_locants.end() && !it->second.empty()) result.atom_locants[a] = it->second;
  }
  result.graph = std::move(g);
  return result;
}

// "phenylthioacetic acid" is (phenylthio)acetic acid to a chemist, not the thio acid
// of phenylacetic acid: an unlocanted "...ylthio" straight before a short acid stem
// is bracketed as the sulfanyl prefix it is, and so before acetone, acetaldehyde and
// acetophenone ("methylthioacetone" is no butanethione). "thioacetic acid" alone
// keeps its thio.
std::string bracket_ylthio_acid_prefix(const std::string& name) {
  if (name.find("ylthio") == std::string::npos) return name;
  static const std::regex kYlthioAcid(
      "^([a-z]+yl)thio((?:acet|propion|propano|butyr|butano)(?:ic acid|ate|amide)|acet(?:one|aldehyde|ophenone))$");
  std::smatch m;
  if (!std::regex_match(name, m, kYlthioAcid)) return name;
  return "(" + m[1].str() + "thio)" + m[2].str();
}

// A leading locant before "<group>thio<acid>" or "<ring group><acid>" belongs to the
// parent when the group is a plain alkyl or phenyl ("4-methylthiobenzoic acid" is
// 4-(methylsulfanyl)benzoic acid; read as a thio acid the sulfur would leave the
// ring; "4-methylthiobenzaldehyde" likewise, a thioaldehyde being no compound one
// keeps in a bottle), and to the group when it is a ring group named by its own attachment
// locant ("p-tolylthioacetic acid", "2-pyridylthioacetic acid", "3-indolylbutyric
// acid", the last as indole-3-butyric acid is meant). Where the locant could name
// either group's position it is refused.
bool takes_parent_locant(const std::string& yl) {
  static const std::set<std::string> kPlain{"methyl", "ethyl",  "propyl", "isopropyl", "butyl", "isobutyl",
                                            "pentyl", "hexyl",  "octyl",  "decyl",     "dodecyl", "allyl",
                                            "vinyl",  "phenyl", "benzyl"};
  return kPlain.count(yl) != 0;
}

std::string place_leading_locant_of_group_before_acid(const std::string& name) {
  if (name.size() < 3 || name.find("yl") == std::string::npos || name.find('-') > 2) return name;
  static const std::regex kLinked(
      "^([0-9]+|[omp])-([a-z]+yl)(thio|oxy)((?:acet|propion|propano|butyr|butano)(?:ic acid|ate|amide)|benzo(?:ic acid|ate)|benzaldehyde)$");
  static const std::regex kIndolyl("^([1-7])-indolyl(acet|propion|propano|butyr|butano)(ic acid|ate|amide)$");
  std::smatch m;
  if (std::regex_match(name, m, kLinked)) {
    const std::string locant = m[1].str(), yl = m[2].str(), link = m[3].str(), acid = m[4].str();
    const bool benzoic = acid.rfind("benz", 0) == 0;
    const bool letter = !std::isdigit(static_cast<unsigned char>(locant[0]));
    if (takes_parent_locant(yl)) {
      if (link != "thio" || (letter && !benzoic)) return name;
      return locant + "-(" + yl + "thio)" + acid;
    }
    if (acid.rfind("acet", 0) == 0) return link == "thio" ? "(" + locant + "-" + yl + "thio)" + acid : name;
    throw std::runtime_error("ZODEV: the locant of " + name +
                             " may be the group's own or its place on the parent; write the group in brackets");
  }
  // "2-methylthioacetophenone": the 2-(methylthio) ketone, a methylated thioketone
  // or, as many catalogues mean, the 2'-ring compound: no reading is sound.
  static const std::regex kLocantedKetone("^([0-9]+'*|[omp])-([a-z]+yl)thioacet(one|aldehyde|ophenone)$");
  if (std::regex_match(name, m, kLocantedKetone) && takes_parent_locant(m[2].str()))
    throw std::runtime_error("ZODEV: the locant of " + name +
                             " may place the group or the thio ketone's substituent; write the group in brackets");
  if (std::regex_match(name, m, kIndolyl)) {
    const std::string stem = m[2].str();
    const std::string end = stem == "acet" ? "" : stem.rfind("pro", 0) == 0 ? "3-" : "4-";
    return end + "(" + m[1].str() + "-indolyl)" + stem + m[3].str();
  }
  return name;
}

// "4-methylthiophenyl" is 4-(methylsulfanyl)phenyl to one chemist and a methylated
// thiophenyl group, its attachment left open, to another: with a leading locant
// and a plain alkyl or phenyl before an unlocanted "thiophenyl", at the start of
// the name or of a bracketed group, there is no sound reading, so the name is
// refused rather than guessed.
std::string refuse_alkylthiophenyl(const std::string& name) {
  if (name.find("thiophenyl") == std::string::npos) return name;
  static const std::regex kAlkylThiophenyl("(?:^|[ ([{])(([0-9]+|[omp])-([a-z]+yl)thiophenyl)");
  for (std::sregex_iterator it(name.begin(), name.end(), kAlkylThiophenyl), end; it != end; ++it)
    if (takes_parent_locant((*it)[3].str()))
      throw std::runtime_error("ZODEV: " + (*it)[1].str() +
                             " may be an alkylsulfanylphenyl or an alkylthiophenyl group; write the group in brackets");
  return name;
}

// "methyl malonyl chloride" is the half ester, half acid chloride of malonic acid
// (methyl 3-chloro-3-oxopropanoate): the alkyl written as a word of its own is the
// ester's, never a substituent on the diacyl dihalide.
std::string half_ester_acid_halide(const std::string& name) {
  if (name.find("yl ") == std::string::npos || name.find("ide") == std::string::npos) return name;
  static const std::regex kHalfEster(
      "^(methyl|ethyl|propyl|isopropyl|butyl|tert-butyl|benzyl) (oxalyl|malonyl|succinyl|glutaryl|adipoyl) "
      "(fluoride|chloride|bromide)$");
  static const std::map<std::string, std::pair<std::string, std::string>> kDiacids{
      {"oxalyl", {"2", "acetate"}},      {"malonyl", {"3", "propanoate"}}, {"succinyl", {"4", "butanoate"}},
      {"glutaryl", {"5", "pentanoate"}}, {"adipoyl", {"6", "hexanoate"}}};
  std::smatch m;
  if (!std::regex_match(name, m, kHalfEster)) return name;
  const auto& [end, acid] = kDiacids.at(m[2].str());
  const std::string halide = m[3].str();
  const std::string halo = halide.substr(0, halide.size() - 3) + "o";
  return m[1].str() + " " + end + "-" + halo + "-" + end + "-oxo" + acid;
}

// An organomercury carboxylate ("phenylmercuric acetate") is covalent, the acyloxy
// group on the mercury, as its halides are read.
std::string organomercury_carboxylate(const std::string& name) {
  if (name.find("mercur") == std::string::npos) return name;
  static const std::regex kMercuric("^([a-z]+yl)mercur(?:ic|y) (acet|propion|benzo)ate$");
  std::smatch m;
  if (!std::regex_match(name, m, kMercuric)) return name;
  return "(" + m[2].str() + "yloxy)(" + m[1].str() + ")mercury";
}

}  // namespace

bool is_substituent_word_rule(const PtNode& tree) {
  for (const auto& c : tree.children)
    if (c->name == "wordRule") return c->attribute_or("wordRule", "") == "substituent";
  return false;
}

void count_nodes_and_leaves(const PtNode& tree, int& nodes, int& leaves) {
  ++nodes;
  if (tree.children.empty()) ++leaves;
  for (const auto& c : tree.children) count_nodes_and_leaves(*c, nodes, leaves);
}

bool tree_precedes(const PtNode& a, const PtNode& b) {
  const bool sa = is_substituent_word_rule(a);
  const bool sb = is_substituent_word_rule(b);
  if (sa != sb) return !sa;
  int na = 0, la = 0, nb = 0, lb = 0;
  count_nodes_and_leaves(a, na, la);
  count_nodes_and_leaves(b, nb, lb);
  if (la != lb) return la < lb;
  if (na != nb) return na < nb;
  // Of two otherwise alike splits the one with fewer groups, the longer ring name,
  // comes first: "2,3-dihydroselenochromen-4-one" is the hydro prefix on
  // selenochromenone, not two hydroseleno groups on chromenone.
  return a.descendants_named("group").size() < b.descendants_named("group").size();
}

// Each centre's neighbours are found in the round trip by their place in the text:
// stereo-free ranks cannot tell apart centres that only their stereo distinguishes
// (the two of butane-2,3-diol) and would hand one centre the other's order.
void fill_neighbor_orders(MoleculeGraph& g) {
  bool any = false;
  for (int32_t a = 0; a < g.atom_slot_count && !any; ++a) any = g.is_atom_live(a) && g.atoms[size_t(a)].chirality != 0;
  if (!any) return;
  std::vector<int32_t> order;
  const MoleculeGraph g2 = parse_smiles(smiles_with_order(g, order));
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a) || g.atoms[size_t(a)].chirality == 0 || !g.reference_order(a).empty()) continue;
    const int32_t b = image_in_text_order(order, g2, g, a);
    if (b < 0) continue;
    std::vector<int32_t> mapped;
    bool ok = true;
    for (int32_t n : g2.reference_order(b)) {
      const int32_t k = g2.is_atom_live(n) ? g2.atoms[size_t(n)].input_index : -1;
      if (k < 0 || size_t(k) >= order.size()) {
        ok = false;
        break;
      }
      mapped.push_back(order[size_t(k)]);
    }
    if (!ok || mapped.empty()) continue;
    std::vector<int32_t> sorted_mapped = mapped;
    std::vector<int32_t> neighbours = g.neighbors(a);
    std::sort(sorted_mapped.begin(), sorted_mapped.end());
    std::sort(neighbours.begin(), neighbours.end());
    if (sorted_mapped != neighbours) continue;
    // The text's parity goes with the text's order: the two differ in sense where an
    // implicit hydrogen leads (a first atom written [C@H]).
    g.set_reference_order(a, mapped);
    g.atoms[size_t(a)].chirality = g2.atoms[size_t(b)].chirality;
  }
  g.drop_stale_reference_orders();
}

std::vector<NameParseResult> parse_name_candidates(std::string_view name) {
  check_name_length(name);  // before the spelling rewrites' patterns
  const NameBuildBudgetScope budget;
  PhaseTimer timer;
  timer.on = platform::switch_on(platform::Switch::naming_timing);
  timer.mark = Clock::now();
  const std::string n = naphthalic_without_peri_locants(alkali_amide_as_azanide(pyrazolone_with_added_hydrogen(space_before_trailing_oxide(
      bracket_ylthio_acid_prefix(place_leading_locant_of_group_before_acid(refuse_alkylthiophenyl(organomercury_carboxylate(
          half_ester_acid_halide(hydride_joined_to_acid_word(spiro_hydrogen_to_front(lambda_before_ring_locants(normalise_name(name)))))))))))));
  const std::string fixed = lookup_fixed_name(n);
  if (!fixed.empty()) return single_result(fixed);
  std::vector<std::unique_ptr<PtNode>> trees;
  std::string parser_error;
  try {
    trees = build_word_trees(n, false);
    timer.line("parse");
  } catch (const std::exception& e) {
    parser_error = e.what();
  }
  std::string special;
  if (trees.empty()) {
    if (lookup_special_name(name, special)) return single_result(special);
    throw std::runtime_error(parser_error.empty() ? "ZODEV: name did not parse to any structure" : parser_error);
  }
  std::stable_sort(trees.begin(), trees.end(),
                   [](const std::unique_ptr<PtNode>& a, const std::unique_ptr<PtNode>& b) { return tree_precedes(*a, *b); });
  std::vector<NameParseResult> results;
  std::string last_error;
  for (size_t i = 0; i < trees.size(); ++i) {
    try {
      results.push_back(build_tree(*trees[i], int(i), timer));
    } catch (const std::exception& e) {
      last_error = e.what();
      if (platform::switch_on(platform::Switch::parse_trace)) std::fprintf(stderr, "[parse %d] %s\n", int(i), last_error.c_str());
    }
  }
  if (results.empty()) {
    if (lookup_special_name(name, special)) return single_result(special);
    throw std::runtime_error(last_error.empty() ? "ZODEV: no parse tree built a structure" : last_error);
  }
  return results;
}

}  // namespace quorvane::naming
