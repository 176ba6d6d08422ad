// The stereo stage of name to structure: every stereo element of the parse tree,
// in its processing order, becomes a configuration of the unified structure;
// R and S on atoms outside the registry are settled together at the end.
#include <algorithm>
#include <cctype>
#include <map>

#include "chem/cip_labels.h"
#include "chem/smiles_reader.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/processing/carbohydrates.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {

namespace {

std::string type_of(const PtNode* e) { return e->attribute_or("type", ""); }

// The first free centre of the fragments an unlocanted R or S may name, and how
// many centres its fragment had configured before this stage (its table entry's).
int32_t unlocanted_centre(StereoRun& run, const PtNode* element, size_t* configured_beside) {
  for (const Frag* f : candidate_fragments_for_descriptor(run, element, false)) {
    const std::vector<int32_t> atoms = run.structure_atoms(f);
    for (int32_t a : atoms)
      if (run.registry.free_centres.count(a)) {
        *configured_beside = size_t(
            std::count_if(atoms.begin(), atoms.end(), [&](int32_t b) { return run.before_atoms.count(b) > 0; }));
        return a;
      }
  }
  return -1;
}

// A trivial parent whose name covers both isomers ("cinnamic acid": the Z acid is
// cis-cinnamic acid as well as allocinnamic acid; its token says
// geometryByDescriptor) fixes its double bond only until a descriptor sets it.
bool parent_geometry_yields(const StereoRun& run, int32_t bond) {
  const BondRecord& r = run.graph.bonds[size_t(bond)];
  if (r.order != 2 || (r.stereo != 6 && r.stereo != 7)) return false;
  for (const auto& entry : run.atom_map) {
    const Frag* f = entry.first;
    if (!f->token || f->token->attribute_or("geometryByDescriptor", "") != "yes") continue;
    const std::vector<int32_t> atoms = run.structure_atoms(f);
    if (std::find(atoms.begin(), atoms.end(), r.atom1) != atoms.end() &&
        std::find(atoms.begin(), atoms.end(), r.atom2) != atoms.end())
      return true;
  }
  return false;
}

// The geometry of the double bond at the atom, when its parent's yields, cleared for
// the descriptor to set.
void release_parent_geometry(StereoRun& run, int32_t atom) {
  MoleculeGraph& g = run.graph;
  const int32_t partner = double_bond_partner(g, atom);
  const int32_t bond = partner < 0 ? -1 : g.bond_between(atom, partner);
  if (bond < 0 || !parent_geometry_yields(run, bond)) return;
  g.bonds[size_t(bond)].stereo = 0;
  set_directional_marks(g, atom, partner, 0);
  set_directional_marks(g, partner, atom, 0);
  for (int32_t end : {atom, partner})
    for (int32_t b : g.incident_bonds(end))
      if (b != bond) run.restamped_bonds.insert(b);
}

bool configuration_implied(const StereoRun& run, int32_t atom) {
  for (const auto& entry : run.atom_map) {
    const Frag* f = entry.first;
    if (!f->token || f->token->attribute_or("impliedConfiguration", "") != "yes") continue;
    const std::vector<int32_t> atoms = run.structure_atoms(f);
    if (std::find(atoms.begin(), atoms.end(), atom) != atoms.end()) return true;
  }
  return false;
}

int32_t unlocanted_bond(StereoRun& run, const PtNode* element) {
  const MoleculeGraph& g = run.graph;
  const auto usable = [&](int32_t b) {
    return run.registry.free_bonds.count(b) && (g.bonds[size_t(b)].stereo == 0 || parent_geometry_yields(run, b));
  };
  for (const Frag* f : candidate_fragments_for_descriptor(run, element, true)) {
    if (!run.atom_map.count(f)) continue;
    const std::vector<int32_t> mapped = run.structure_atoms(f);
    const std::set<int32_t> s(mapped.begin(), mapped.end());
    for (int32_t b : g.bond_slots())
      if (usable(b) && s.count(g.bonds[size_t(b)].atom1) && s.count(g.bonds[size_t(b)].atom2)) return b;
    std::vector<int32_t> l1, l2;
    for (int32_t b : g.bond_slots()) {
      const bool in1 = s.count(g.bonds[size_t(b)].atom1) > 0, in2 = s.count(g.bonds[size_t(b)].atom2) > 0;
      if (in1 && !in2) l1.push_back(b);
      if (in2 && !in1) l2.push_back(b);
    }
    for (auto it = l1.rbegin(); it != l1.rend(); ++it)
      if (usable(*it)) return *it;
    for (int32_t b : l2)
      if (usable(b)) return b;
  }
  return -1;
}

// The sign of an optical rotation ("(+)-", "[-]"): '+', '-', or 0 for both or none.
char rotation_sign(const std::string& text) {
  const size_t open = text.find_first_of("([");
  const size_t close = text.find_first_of(")]", open == std::string::npos ? 0 : open);
  const std::string inside = open == std::string::npos || close == std::string::npos
                                 ? text
                                 : text.substr(open + 1, close - open - 1);
  const bool plus = inside.find('+') != std::string::npos, minus = inside.find('-') != std::string::npos;
  return plus == minus ? 0 : plus ? '+' : '-';
}

// R and S alone, which are checked against the enantiomer a sign selects
// ("(S)-(+)-nicotine" contradicts itself).
bool only_r_and_s(const PtNode* e) {
  const std::string t = type_of(e);
  if (t != "stereochemistryBracket" && t != "RorS") return false;
  int k = 0;
  bool whole = false;
  const std::vector<StereoDescriptor> records = parse_stereo_descriptors(e->value, &k, &whole);
  if (whole || k != 0 || records.empty()) return false;
  return std::all_of(records.begin(), records.end(),
                     [](const StereoDescriptor& r) { return (r.letter == 'R' || r.letter == 'S') && !r.lowercase; });
}

// A sign of rotation before a trivial parent whose table entry fixes an absolute
// configuration ("menthol" is the natural (-) enantiomer): the entry records that
// enantiomer's sign, so the opposite sign names the mirror image ("(+)-menthol").
// A parent recorded without its configuration but with its (+) enantiomer
// ("limonene") has had that enantiomer selected by the sign already. R and S beside
// the sign must name the same enantiomer ("(S)-(+)-nicotine" contradicts itself). A
// sign the entry does not record, one before a compound built on such a parent (a
// derivative or salt, whose own sign no table holds), or one on a compound nothing
// configures ("(+)-butan-2-ol") cannot be checked and is refused. Beside other
// descriptors the sign says nothing more.
void apply_optical_rotation(StereoRun& run, PtNode* root, const PtNode* element) {
  const char sign = rotation_sign(element->value);
  if (sign == 0) return;
  bool beside_r_s = false;
  for (const PtNode* e : root->descendants_named("stereoChemistry")) {
    if (type_of(e) == "opticalRotation") continue;
    if (!only_r_and_s(e)) return;
    beside_r_s = true;
  }
  const std::vector<PtNode*> groups = root->descendants_named("group");
  std::vector<const PtNode*> configured;
  for (const PtNode* g : groups)
    if (g->attribute_or("value", "").find('@') != std::string::npos) configured.push_back(g);
  const bool parent_alone = groups.size() == 1 && root->descendants_named("word").size() == 1;
  const std::string recorded =
      parent_alone && !configured.empty() ? configured.front()->attribute_or("signOfRotation", "") : std::string();
  if (recorded != "+" && recorded != "-") {
    // Beside R and S an unrecorded sign says nothing more; alone, it names an
    // enantiomer the name does not give ("(+)-butan-2-ol").
    if (beside_r_s) return;
    throw std::runtime_error(
        "No sign of rotation is recorded for the compound, so the sign cannot be checked against the configuration "
        "its parent fixes");
  }
  const Frag* f = run.state.frag_of(configured.front());
  if (!f || !run.atom_map.count(f)) throw_deferred_feature("a sign of rotation whose parent has no fragment");
  for (int32_t a : run.structure_atoms(f)) {
    uint8_t& p = run.graph.atoms[size_t(a)].chirality;
    if (p != 1 && p != 2) continue;
    if (recorded[0] != sign) p = uint8_t(3 - p);
    run.sign_fixed.insert(a);
  }
}

}  // namespace

void apply_descriptor_list(StereoRun& run, PtNode* element) {
  const std::string text = element->value;
  int k = 0;
  bool whole = false;
  std::vector<StereoDescriptor> records = parse_stereo_descriptors(text, &k, &whole);
  const size_t n = records.size();
  for (const StereoDescriptor& r : records)
    if (r.letter == '~') {
      if (k != 0) throw_deferred_feature("rac-/rel- on an axial, helical or planar descriptor in '" + text + "'");
      run.state.deferred_axial_descriptors.push_back(r.text);
    }
  drop_set_aside_descriptors(records);
  if (n > 0 && records.empty()) return;
  if (whole) {
    apply_racemic_or_relative(run, element, uint8_t(k));
    return;
  }
  if (records.empty()) throw_deferred_feature("unsupported stereo descriptor in '" + text + "'");
  const size_t unlocanted_rs = size_t(std::count_if(records.begin(), records.end(), [](const StereoDescriptor& r) {
    return (r.letter == 'R' || r.letter == 'S') && r.locant.empty();
  }));
  for (const StereoDescriptor& r : records) {
    const char l = r.letter;
    if (l == 'A' || l == 'B' || l == 'a' || l == 'b' || l == 'x') {
      if (r.locant.empty()) throw_deferred_feature("alpha/beta stereochemistry without a locant");
      const char* value = (l == 'A' || l == 'a') ? "alpha" : (l == 'x' ? "xi" : "beta");
      apply_alpha_beta(run, element, r.locant, value, l == 'A' || l == 'B');
      continue;
    }
    int32_t atom = -1, bond = -1;
    if ((l == 'R' || l == 'S') && r.locant.empty()) {
      size_t configured = 0;
      atom = unlocanted_centre(run, element, &configured);
      // One letter without a locant says which centre it names only when the
      // parent has one: before a parent whose entry fixes several ("(S)-menthol")
      // it would silently change one of them to a diastereomer.
      if (atom >= 0 && unlocanted_rs == 1 && run.before_atoms.count(atom) && configured > 1)
        throw std::runtime_error(
            "An R/S descriptor without a locant before a parent that fixes several stereocentres does not say which "
            "centre it names: the name is ambiguous");
      if (atom < 0) {
        if (k != 0 || r.group != 0 || r.lowercase)
          throw_deferred_feature("unlocanted stereo descriptor with no free stereocentre to apply it to");
        run.state.deferred_axial_descriptors.push_back(l == 'R' ? "Ra" : "Sa");
        run.state.has_deferred_axial_descriptors = true;
        continue;
      }
    } else if ((l == 'E' || l == 'Z') && r.locant.empty()) {
      bond = unlocanted_bond(run, element);
      if (bond < 0) throw_deferred_feature("unlocanted E/Z descriptor with no free stereogenic double bond to apply it to");
      atom = run.graph.bonds[size_t(bond)].atom1;
      run.registry.free_bonds.erase(bond);
    } else if (!place_locanted_descriptor(run, element, r, false, atom, bond)) {
      if ((l == 'R' || l == 'S') && place_locanted_descriptor(run, element, r, true, atom, bond)) {
        if (run.graph.atoms[size_t(atom)].chirality != 0)
          throw_deferred_feature("unable to assign stereo locant '" + r.locant + "'");
        run.deferred.push_back({atom, r.lowercase ? char(std::tolower(l)) : l, r.locant});
        continue;
      }
      throw_deferred_feature("unable to assign stereo locant '" + r.locant + "'");
    }
    if ((l == 'R' || l == 'S') && r.lowercase && run.graph.atoms[size_t(atom)].chirality == 0) {
      // r and s name pseudo-asymmetric centres, which the round trip cannot label:
      // they are settled with the deferred centres, whose search labels r and s.
      run.deferred.push_back({atom, char(std::tolower(l)), r.locant});
      run.registry.free_centres.erase(atom);
      continue;
    }
    if ((l == 'R' || l == 'S') && (run.dl_fixed.count(atom) || run.sign_fixed.count(atom))) {
      // "D-(2S)-alanine", "(S)-L-cysteine": the letters disagree with D or L;
      // "(S)-(+)-nicotine": with the enantiomer the sign selects.
      const char now = round_trip_cip_label(run.graph, atom, run.graph.atoms[size_t(atom)].chirality);
      if (now != 0 && now != l && !run.dl_fixed.count(atom))
        throw std::runtime_error(
            "A sign of rotation and an R/S descriptor give one centre opposite configurations: the name contradicts "
            "itself");
      if (now != 0 && now != l)
        throw std::runtime_error(
            "A D/L prefix and an R/S descriptor give one centre opposite configurations: the name contradicts itself");
      run.assigned.insert(atom);
      run.registry.free_centres.erase(atom);
      continue;
    }
    if (l == 'R' || l == 'S') {
      // A parent that implies the configuration of its ring nucleus (the steroids)
      // has it checked, never overwritten: changing it takes alpha or beta. A default
      // configuration ("alanine" is L, a steroid's side chain 20R) yields to the letter.
      if (run.before_atoms.count(atom) && !run.assigned.count(atom) &&
          !(run.ring_atoms.count(atom) && configuration_implied(run, atom)))
        run.graph.clear_atom_stereo(atom);
      run.assigned.insert(atom);
      stamp_atom_rs(run.graph, atom, l);
      if (r.group != 0) run.graph.set_stereo_group(atom, pack_stereo_group(r.group, 1));
      run.registry.free_centres.erase(atom);
    } else if (l == 'E' || l == 'Z') {
      release_parent_geometry(run, atom);
      stamp_bond_ez(run.graph, atom, l);
      if (bond >= 0) run.registry.free_bonds.erase(bond);
    }
  }
}

namespace {

// The fusion atoms of a bicycle whose two rings match (decalin's 4a and 8a) are no
// CIP centres: their branches differ only through each other. Names still give them
// R and S, by the convention that the pair differs when cis (as in a meso pair) and
// matches when trans; the pair becomes that ring relation.
bool settle_fusion_pair_as_ring_relation(StereoRun& run) {
  if (run.deferred.size() != 2) return false;
  const DeferredCentre &x = run.deferred[0], &y = run.deferred[1];
  const auto plain = [](char l) { return l == 'R' || l == 'S'; };
  if (!plain(x.letter) || !plain(y.letter) || !run.ring_atoms.count(x.atom) || !run.ring_atoms.count(y.atom)) return false;
  MoleculeGraph& g = run.graph;
  if (g.bond_between(x.atom, y.atom) < 0) return false;
  const AtomPredicate in_ring = [&run](int32_t a) { return run.ring_atoms.count(a) > 0; };
  const std::vector<std::vector<int32_t>> paths =
      paths_between(g, x.atom, y.atom, fragment_ring_bonds(g, run.rings, in_ring));
  if (paths.size() != 2 || paths[0].empty() || paths[1].empty()) return false;
  for (int32_t a : {x.atom, y.atom}) {
    g.atoms[size_t(a)].chirality = 0;
    g.set_reference_order(a, {});
  }
  return set_ring_pair_configuration(g, x.atom, y.atom, paths, x.letter == y.letter ? "trans" : "cis", false, in_ring,
                                     in_ring);
}

}  // namespace

void solve_deferred_centres(StereoRun& run) {
  const size_t m = run.deferred.size();
  if (m == 0) return;
  if (m > 10) throw_deferred_feature("too many centres outside the stereocentre registry");
  MoleculeGraph& g = run.graph;
  for (const DeferredCentre& c : run.deferred) {
    const std::vector<int32_t> n = g.neighbors(c.atom);
    if (n.size() != 3 && n.size() != 4) throw_deferred_feature("unable to assign stereo locant '" + c.locant + "'");
    g.set_reference_order(c.atom, n);
  }
  // Each labelling reads the structure back from its SMILES, as the stamping does:
  // the labeller then sees the parities as written, whatever reference orders the
  // stamps left on the graph.
  bool any_chirality_label = false;  // R or S on a deferred atom under some labelling
  for (uint32_t mask = 0; mask < (1u << m); ++mask) {
    for (size_t j = 0; j < m; ++j) g.atoms[size_t(run.deferred[j].atom)].chirality = (mask >> j) & 1 ? 1 : 2;
    bool all = true;
    try {
      std::vector<int32_t> order;
      const MoleculeGraph parsed = parse_smiles(smiles_with_order(g, order));
      const CipLabels labels = assign_cip_labels(parsed);
      for (const DeferredCentre& c : run.deferred) {
        const int32_t p = image_in_text_order(order, parsed, g, c.atom);
        const char label = p >= 0 && size_t(p) < labels.atom_labels.size() ? labels.atom_labels[size_t(p)] : 0;
        any_chirality_label = any_chirality_label || label == 'R' || label == 'S';
        all = all && label == c.letter;
      }
    } catch (const std::exception&) {
      all = false;
    }
    if (all) return;
  }
  if (!any_chirality_label && settle_fusion_pair_as_ring_relation(run)) return;
  for (const DeferredCentre& c : run.deferred) {
    g.atoms[size_t(c.atom)].chirality = 0;
    g.set_reference_order(c.atom, {});
  }
  throw_deferred_feature("unable to assign stereo locant '" + run.deferred.front().locant + "'");
}

void apply_stereochemistry(BuildState& state, PtNode* root, Frag& result, const FragmentAtomMap& positions) {
  std::vector<PtNode*> elements = root->descendants_named("stereoChemistry");
  // A bracket or prefix that says only cis or trans ("(cis)", "trans-") is the
  // ring-or-alkene relation of a cis/trans element.
  for (PtNode* e : elements) {
    if (type_of(e) != "stereochemistryBracket" && type_of(e) != "relativeCisTrans") continue;
    std::string key;
    for (char c : e->value)
      if (std::string(" ()-[]").find(c) == std::string::npos) key += char(std::tolower(static_cast<unsigned char>(c)));
    if (key == "cis" || key == "trans") {
      e->set_attribute("type", "cisOrTrans");
      e->set_attribute("value", key);
    }
  }
  std::vector<PtNode*> ordinary, racemic, ent_epi;
  bool carbohydrate = false;
  for (PtNode* e : elements) {
    const std::string t = type_of(e);
    if (t == "carbohydrateConfigurationalPrefix") {
      carbohydrate = true;
      continue;
    }
    if (t == "dlStereochemistry") {
      const PtNode* next = e->next_sibling();
      if (next && next->name == "stereoChemistry" && type_of(next) == "carbohydrateConfigurationalPrefix") continue;
    }
    if (t == "entStereochemistry" || t == "epiStereochemistry") {
      ent_epi.push_back(e);
      continue;
    }
    bool whole = false;
    if (t == "stereochemistryBracket") parse_stereo_descriptors(e->value, nullptr, &whole);
    if (whole || t == "RAC" || t == "REL")
      racemic.push_back(e);
    else
      ordinary.push_back(e);
  }
  // D and L set their parent's configuration before any R or S is read against it
  // ("(2R)-D-alanine").
  if (!carbohydrate) {
    const auto after_dl = std::stable_partition(ordinary.begin(), ordinary.end(),
                                                [](const PtNode* e) { return type_of(e) == "dlStereochemistry"; });
    // So does a sign of rotation its parent records ("(S)-(+)-nicotine").
    std::stable_partition(after_dl, ordinary.end(), [](const PtNode* e) { return type_of(e) == "opticalRotation"; });
  }
  if (carbohydrate) {
    std::vector<PtNode*> reordered;
    for (PtNode* e : ordinary)
      if (is_locanted_stereo_element(e)) reordered.push_back(e);
    reordered.push_back(nullptr);
    for (PtNode* e : ordinary)
      if (!is_locanted_stereo_element(e)) reordered.push_back(e);
    ordinary = std::move(reordered);
  }
  std::vector<PtNode*> list = ordinary;
  list.insert(list.end(), racemic.begin(), racemic.end());
  list.insert(list.end(), ent_epi.begin(), ent_epi.end());

  MoleculeGraph& g = result.graph;
  std::vector<int32_t> before_atoms, before_bonds;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0) before_atoms.push_back(a);
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].stereo != 0) before_bonds.push_back(b);
  if (elements.empty() && before_atoms.empty() && before_bonds.empty()) return;

  StereoRun run{state, result, g, positions, build_stereo_registry(g), {before_atoms.begin(), before_atoms.end()},
                {}, {}, true, {}, {}};
  std::string first_value;
  bool seen = false;
  for (const PtNode* e : elements)
    if (type_of(e) == "cisOrTrans") {
      const std::string v = e->attribute_or("value", "");
      if (seen && v != first_value) run.cis_trans_agree = false;
      first_value = v;
      seen = true;
    }
  run.rings = find_sssr(g);
  for (const auto& r : run.rings) run.ring_atoms.insert(r.begin(), r.end());

  // Multiplying a substituent ("di" in cis-1,2-dimethyl..., (2R,3R)-2,3-dihydroxy...)
  // copies the stereo prefix written before it into every copy; it is applied once.
  const auto copied_prefix = [](const PtNode* e) {
    const PtNode* p = e->parent;
    if (!p || p->name != "substituent" || p->children.empty() || p->children.front().get() != e) return false;
    const PtNode* before = p->previous_sibling();
    if (!before || before->name != "substituent" || before->children.empty()) return false;
    const PtNode* twin = before->children.front().get();
    if (twin->name != "stereoChemistry" || twin->value != e->value || type_of(twin) != type_of(e)) return false;
    // A copy stands before a copy of the same group; "17alpha-ethynyl-17alpha-hydroxy"
    // are two descriptors.
    const std::vector<PtNode*> mine = p->children_named("group"), theirs = before->children_named("group");
    return mine.size() == 1 && theirs.size() == 1 && mine.front()->value == theirs.front()->value;
  };
  std::map<const PtNode*, std::string> dl_of_group;
  for (PtNode* e : list) {
    if (e && copied_prefix(e)) continue;
    if (!e) {
      apply_carbohydrate_prefix_stereo(state, root, result, positions, run.registry);
      continue;
    }
    const std::string t = type_of(e);
    if (t == "entStereochemistry") {
      for (int32_t a : g.atom_slots()) {
        uint8_t& p = g.atoms[size_t(a)].chirality;
        if (p == 1 || p == 2) p = uint8_t(3 - p);
      }
    } else if (t == "epiStereochemistry") {
      const std::string locant = e->value.substr(0, e->value.find('-'));
      const int32_t a = result.atom_position_by_locant(locant);
      if (a < 0) throw std::runtime_error("Unable to find atom with locant: " + locant + " for the epi- prefix");
      uint8_t& p = g.atoms[size_t(a)].chirality;
      if (p != 1 && p != 2)
        throw std::runtime_error("ZODEV port: the epi- prefix names position " + locant +
                                 ", which is not a defined stereocentre");
      p = uint8_t(3 - p);
    } else if (t == "dlStereochemistry") {
      // The parser keeps the letters as written: D-alanine and d-alanine alike.
      std::string v = e->attribute_or("value", "");
      for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
      PtNode* group = e->next_sibling();
      while (group && group->name == "stereoChemistry") group = group->next_sibling();
      const std::string gt = group ? type_of(group) : "";
      std::set<std::string> inverting;
      if (gt == "aminoAcid")
        inverting = {"d", "ds"};
      else if (gt == "carbohydrate")
        inverting = {"l", "lg"};
      else
        throw_deferred_feature("D/L stereochemistry before unsupported group type '" + gt + "'");
      // "L-D-alanine": two letters for one parent.
      if (const auto [seen, fresh] = dl_of_group.emplace(group, v); !fresh) {
        if (seen->second != v)
          throw std::runtime_error("Two D/L prefixes give one parent opposite configurations: the name contradicts itself");
        continue;
      }
      const bool racemic_dl = v == "dl";
      bool invert = !racemic_dl && inverting.count(v);
      if (group->attribute_or("naturalEntIsOpposite", "") == "yes") invert = !invert;
      const Frag* f = state.frag_of(group);
      if (!f || !positions.count(f)) throw_deferred_feature("D/L stereochemistry whose group has no fragment");
      const std::vector<int32_t> atoms = run.structure_atoms(f);
      if (invert)
        for (int32_t a : atoms) {
          uint8_t& p = g.atoms[size_t(a)].chirality;
          if (p == 1 || p == 2) p = uint8_t(3 - p);
        }
      if (!racemic_dl)
        for (int32_t a : atoms)
          if (g.atoms[size_t(a)].chirality == 1 || g.atoms[size_t(a)].chirality == 2) run.dl_fixed.insert(a);
      if (racemic_dl) {
        ++state.stereo_group_count;
        for (int32_t a : atoms)
          if (g.atoms[size_t(a)].chirality != 0)
            g.set_stereo_group(a, pack_stereo_group(1, uint16_t(state.stereo_group_count)));
      }
    } else if (t == "alphaOrBeta") {
      apply_alpha_beta(run, e, e->attribute_or("locant", ""), e->attribute_or("value", ""), false);
    } else if (t == "RAC" || t == "REL") {
      apply_racemic_or_relative(run, e, t == "RAC" ? 1 : 2);
    } else if (t == "opticalRotation") {
      apply_optical_rotation(run, root, e);
    } else if (t == "cisOrTrans") {
      const std::string v = e->attribute_or("value", "");
      if (v != "cis" && v != "trans") throw_deferred_feature("unexpected cis/trans stereochemistry value '" + v + "'");
      if (apply_bare_ring_cis_trans(run, e, v)) continue;
      const int32_t a = find_bare_cis_trans_atom(run, e);
      if (a < 0)
        throw_deferred_feature("could not find a single unambiguous alkene bond for bare cis/trans '" + e->value + "'");
      const int32_t b = double_bond_partner(g, a);
      if (b < 0 || !has_hydrogen_other_than(g, a, b) || !has_hydrogen_other_than(g, b, a))
        throw_deferred_feature("bare cis/trans on a bond without a hydrogen at each end is ambiguous (needs E/Z)");
      release_parent_geometry(run, a);
      stamp_bond_ez(g, a, v == "cis" ? 'Z' : 'E');
      for (int32_t bond : g.incident_bonds(a))
        if (g.other_atom(bond, a) == b) run.registry.free_bonds.erase(bond);
    } else if (t == "stereochemistryBracket" || t == "RorS" || t == "EorZ") {
      apply_descriptor_list(run, e);
    } else {
      throw_deferred_feature("unimplemented stereochemistry type '" + t + "' in '" + e->value + "'");
    }
  }
  solve_deferred_centres(run);
  for (int32_t a : before_atoms)
    if (g.is_atom_live(a) && !run.registry.centre_index.count(a)) g.clear_atom_stereo(a);
  for (int32_t b : before_bonds)
    if (g.is_bond_live(b) && !run.registry.bond_index.count(b) && !run.restamped_bonds.count(b))
      g.bonds[size_t(b)].stereo = 0;
}

// The stereo stage's call: the late prefixes on the unified structure, with the
// registry's free centres.
void apply_carbohydrate_prefix_stereo(BuildState& state, PtNode* root, Frag& unified, const FragmentAtomMap& map,
                                      StereoRegistry& registry) {
  std::set<int32_t> free(registry.free_centres.begin(), registry.free_centres.end());
  const std::set<int32_t> before = free;
  apply_configurational_prefixes_late(state, root, unified.graph, map, free);
  for (int32_t a : before)
    if (!free.count(a)) registry.free_centres.erase(a);
}

}  // namespace quorvane::naming
