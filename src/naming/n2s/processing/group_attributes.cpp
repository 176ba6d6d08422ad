// The fragment of a "group" element with its resource attributes applied in order:
// add instructions, default in-atom, functional atoms, Greek locants of acid stems
// and alkane chains, homology labels, and elementary atoms that carry no hydrogen.
#include <stdexcept>

#include "chem/sssr.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"
#include "naming/n2s/rings/fused_ring_numbering.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

constexpr const char* kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};

}  // namespace

namespace {

// A natural-product parent name implies the configuration of its skeleton (a
// steroid that of its ring fusions); a skeleton written without it would give the
// structure without its stereocentres. The token says so ("impliedConfiguration"
// yes or no); without the attribute a skeleton of four rings or more is taken to
// be a steroid.
void refuse_steroid_without_configuration(const PtNode* group, const Frag& f) {
  if (group->attribute_or("subType", "") != "naturalProduct" || constitution_only_reading()) return;
  const std::string implied = group->attribute_or("impliedConfiguration", "");
  if (implied == "no" || (implied.empty() && find_sssr(f.graph).size() < 4)) return;
  for (int32_t a : f.graph.atom_slots())
    if (f.graph.atoms[size_t(a)].chirality != 0) return;
  throw_deferred_feature("the implied configuration of the " +
                         std::string(implied.empty() ? "steroid" : "natural-product") + " skeleton " + group->value);
}

}  // namespace

Frag* BuildState::build_group_fragment(PtNode* group) {
  const std::string labels = group->attribute_or("labels", "none");
  const std::string value = group->attribute_or("value", "");
  // A semi-trivial fused hydrocarbon made of a multiplier and a class stem
  // (pentaphene, hexahelicene) has no written numbering: it is numbered as fused
  // ring systems are.
  const bool class_stem = labels == "fusedRing";
  Frag* f = build_smiles_fragment(value, group, class_stem ? "none" : labels);
  if (class_stem && find_sssr(f->graph).size() >= 2) number_fused_ring(*f);
  refuse_steroid_without_configuration(group, *f);
  apply_add_instructions(group, f);
  f->apply_default_in_atom(group);
  apply_functional_ids(group, f);
  add_greek_locants(group, f);
  apply_homology_labels(group, f);
  if (group->attribute_or("type", "") == "elementaryAtom")
    for (int32_t a : f->graph.atom_slots()) {
      f->resize_atom_arrays();
      f->may_carry_hydrogen[size_t(a)] = 0;
    }
  return f;
}

void Frag::apply_default_in_atom(PtNode* group) {
  if (const std::string* l = group->attribute("defaultInLocant")) {
    default_in_atom = atom_position_by_locant_or_throw(*l);
    return;
  }
  if (const std::string* id = group->attribute("defaultInID")) default_in_atom = atom_id_at(text_to_int(*id));
}

void apply_functional_ids(PtNode* group, Frag* f) {
  const std::string* ids = group->attribute("functionalIDs");
  if (!ids) return;
  for (const std::string& p : split_string(*ids, ',')) f->add_unique_index(f->atom_id_at(text_to_int(p)));
}

void apply_homology_labels(PtNode* group, Frag* f) {
  const std::string* h = group->attribute("homology");
  if (!h) return;
  const std::vector<std::string> labels = split_string(*h, ';');
  std::vector<int32_t> atoms;
  for (int32_t a : f->graph.atom_slots())
    if (f->element(a) == 0) atoms.push_back(a);
  if (atoms.size() != labels.size())
    throw std::runtime_error("ZODEV Bug: Number of homology atoms should match number of homology labels! for: " +
                             group->value);
  for (size_t j = 0; j < atoms.size(); ++j) f->homology_labels[atoms[j]] = labels[j];
}

std::vector<int32_t> carbon_neighbours_except(const MoleculeGraph& g, int32_t atom, int32_t excluded) {
  std::vector<int32_t> out;
  for (int32_t n : g.neighbors(atom))
    if (g.atoms[size_t(n)].elem == 6 && n != excluded) out.push_back(n);
  return out;
}

void add_greek_locants(PtNode* group, Frag* f) {
  const std::string type = group->attribute_or("type", "");
  if (type == "acidStem") {
    int32_t stem = f->first_atom_id();
    if (const std::string* s = group->attribute("suffixAppliesTo")) {
      const std::vector<std::string> fields = split_string(*s, ',');
      if (fields.size() > 1) return;
      const int p = text_to_int(fields.front());
      if (p < 1 || size_t(p) > f->atoms.size())
        throw std::runtime_error("Group resource error: suffixAppliesTo position " + fields.front() +
                                 " is outside the " + std::to_string(f->atoms.size()) + " atoms of " + group->value);
      stem = f->atom_id_at(p);
    }
    if (stem < 0) return;
    std::vector<int32_t> c = carbon_neighbours_except(f->graph, stem, -1);
    int32_t previous = stem;
    for (int i = 0; i < 6 && c.size() == 1; ++i) {
      const int32_t x = c.front();
      if (f->ring_atom(x)) break;
      f->add_locant(x, kGreek[i]);
      c = carbon_neighbours_except(f->graph, x, previous);
      previous = x;
    }
    return;
  }
  if (type != "chain" || group->attribute_or("subType", "") != "alkaneStem" || f->atoms.size() == 1) return;
  bool offset = false;
  for (PtNode* s = group->next_sibling(); s; s = s->next_sibling()) {
    if (s->name != "suffix") continue;
    if (!s->attribute("suffixPrefix")) {
      const std::string st = s->attribute_or("subType", "");
      offset = st == "terminal" ||
               (st == "cycleformer" && suffix_adds_hetero_multiple_bond(s, type, group->attribute_or("subType", "")));
    }
    break;
  }
  for (int32_t a : f->graph.atom_slots()) {
    if (f->ring_atom(a)) continue;
    const std::string l = f->first_locant_at(a);
    if (l.size() != 1 || l[0] < '0' || l[0] > '9') continue;
    const int d = l[0] - '0';
    if (offset && d >= 2 && d <= 7) f->add_locant(a, kGreek[d - 2]);
    if (!offset && d >= 1 && d <= 6) f->add_locant(a, kGreek[d - 1]);
  }
}

}  // namespace quorvane::naming
