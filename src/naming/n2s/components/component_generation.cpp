// The component generation driver: the fixed order of the passes and which elements
// each one is given.
#include "naming/n2s/components/component_generation.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>


namespace quorvane::naming {
namespace {

// The element itself when it has the name, then its descendants of that name, for
// each child of the root.
void collect_from_children(const PtNode& root, std::string_view name, std::vector<PtNode*>& out) {
  for (const auto& c : root.children) {
    if (c->name == name) out.push_back(c.get());
    for (PtNode* d : c->descendants_named(name)) out.push_back(d);
  }
}

// Numbers a parent before its children and siblings from left to right, which is the reading order
// of the name.
void number_in_document_order(PtNode* node, std::unordered_map<const PtNode*, size_t>& order) {
  order.emplace(node, order.size());
  for (const auto& c : node->children) number_in_document_order(c.get(), order);
}

}  // namespace

void component_generate(PtNode& root) {
  std::vector<PtNode*> components;
  collect_from_children(root, "substituent", components);
  collect_from_children(root, "root", components);
  {
    std::unordered_map<const PtNode*, size_t> order;
    number_in_document_order(&root, order);
    // The collection lists all substituents before the roots. make_bracket_elements pairs opening
    // and closing tokens across components, so it needs them in reading order.
    std::sort(components.begin(), components.end(),
              [&](const PtNode* a, const PtNode* b) { return order.at(a) < order.at(b); });
  }
  for (PtNode* c : components) {
    resolve_ambiguities(c);
    process_locant_tokens(c);
    convert_ortho_meta_para(c);
    // The numeral pieces must be merged first, because the modifier pass expects a finished chain
    // group right after each modifier.
    merge_alkane_stem_components(c);
    apply_alkane_stem_modifiers(c);
    process_heteroatom_chains(c);
    expand_stereo_tokens(c);
    place_lambda_convention_tokens(c);
    split_indicated_hydrogen(c);
    split_isotope_lists(c);
    attach_infixes_to_suffix(c);
    fold_suffix_prefixes(c);
  }
  std::vector<PtNode*> brackets;
  make_bracket_elements(components, brackets);
  for (PtNode* c : components) {
    build_semi_trivial_hydrocarbon_rings(c);
    fix_suffix_irregularities(c);
  }
  std::unordered_set<const PtNode*> visited;
  // The groups are collected again in each round because the passes below may change the tree. The
  // visited set gives every group one turn, and the loop ends when no new group turns up.
  while (true) {
    std::vector<PtNode*> groups;
    collect_from_children(root, "group", groups);
    PtNode* group = nullptr;
    for (PtNode* g : groups)
      if (!visited.count(g)) {
        group = g;
        break;
      }
    if (!group) break;
    visited.insert(group);
    convert_ring_bridge_prefix(group);
    // Has to come before the "cyclo" case below, which counts the atoms in the group's value: the
    // phane chain is written here. It also removes the multiplier that would otherwise hide
    // "cyclo" from the sibling lookup.
    build_phane_skeleton_chain(group);
    if (PtNode* before = group->previous_sibling_skipping({"locant"})) {
      if (before->name == "spiro") {
        apply_spiro_descriptor(group, before);
      } else if (before->name == "vonBaeyer") {
        apply_von_baeyer_descriptor(group, before->previous_sibling_skipping({"locant"}), before);
      } else if (before->name == "cyclo") {
        cyclise_chain(group, before);
      }
    }
    apply_special_group_rules(group);
  }
  // Done after the group loop, so that the moved heteroatoms do not stand in front of a group
  // while its preceding siblings are being examined.
  for (PtNode* b : brackets) move_heteroatom_prefixes(b);
}

}  // namespace quorvane::naming
