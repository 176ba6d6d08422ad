// The addGroup, addBond and addHeteroAtom instructions of group resources, run on a
// freshly built fragment; locants written before the group may replace their atom
// references (xylene-like nomenclature).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

// Gives one entry per instruction and one string per field: "C locant 2;N id 3" becomes {C,
// locant, 2} and {N, id, 3}.
std::vector<std::vector<std::string>> instruction_fields(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& instruction : split_string(text, ';')) out.push_back(split_string(instruction, ' '));
  return out;
}

// Replaces the references of the records by locants written before the group.
bool take_locants_from_name(const Frag* target, PtNode* group, std::vector<AtomReference*> refs, bool allow_one_less) {
  // Until all the checks below have passed nothing is changed, so a false return leaves both the
  // references and the tree as they were.
  const size_t n = refs.size();
  PtNode* locant = group->previous_sibling();
  if (!locant || locant->name != "locant") return false;
  std::vector<std::string> list = split_string(locant->value, ',');
  const bool one_less = allow_one_less && list.size() + 1 == n;
  if (list.size() != n && !one_less) return false;
  // The counts are compared first because this call throws for a group without
  // frontLocantsExpected; a locant list of another length is simply left alone.
  if (!locants_are_front_locants(list, group)) return false;
  // With one locant too few, the first reference has to stand for position 1, which the name
  // leaves unsaid. Its atom is looked up by locant for types 2 and 3, by id otherwise.
  if (one_less) {
    const AtomReference& first = *refs.front();
    const int32_t atom = first.type >= 2 ? target->atom_position_by_locant_or_throw(first.value)
                                         : target->atom_id_at(text_to_int(first.value));
    if (target->first_locant_at(atom) != "1") return false;
  }
  // Filling from the back leaves the unsaid reference at the front untouched: references 1 and 2
  // with the single locant 4 become 1 and 4.
  for (auto it = refs.rbegin(); it != refs.rend() && !list.empty(); ++it) {
    **it = AtomReference{2, list.back()};
    list.pop_back();
  }
  // The locant is used up here: it leaves the tree, so a later step cannot read it as a
  // substituent position as well.
  group->remove_attribute("frontLocantsExpected");
  locant->parent->detach_child(size_t(locant->parent->index_of_child(locant)));
  return true;
}

// "4-tolylmorpholine": a number before a substituent whose ring takes its positions
// from the name may as well be where the substituent sits on its parent. Unless the
// next group has no such position ("4-tolylmethanol"), the name does not say which,
// and the ring is left without its positions (the name is refused).
bool locant_may_belong_to_parent(const PtNode* group) {
  const PtNode* locant = group->previous_sibling();
  const PtNode* holder = group->parent;
  if (!locant || locant->name != "locant" || locant->value.empty() || !std::isdigit(static_cast<unsigned char>(locant->value[0])))
    return false;
  // The doubt arises only for a substituent standing directly in a word; inside a bracket or on a
  // root the answer is false.
  if (!holder || holder->name != "substituent" || !holder->parent || holder->parent->name != "word") return false;
  const PtNode* next = holder->next_sibling();
  while (next && next->name != "substituent" && next->name != "bracket" && next->name != "root") next = next->next_sibling();
  if (!next) return false;
  // A bracket is not searched for its positions; the locant is taken as one that could belong to
  // it.
  if (next->name == "bracket") return true;
  const std::vector<PtNode*> groups = next->children_named("group");
  if (groups.empty()) return false;
  // The next group's own positions, from its token (the fragment is built later).
  const std::string labels = groups.front()->attribute_or("labels", "none");
  if (labels == "none") return false;
  int atoms = 0;
  // Atoms are counted from the letters of the SMILES: "c1ccccc1" gives 6, hence positions 1 to 6
  // for numeric labels. The l of Cl and the r of Br add nothing.
  for (char ch : groups.front()->attribute_or("value", "")) atoms += std::isupper(static_cast<unsigned char>(ch)) || std::strchr("cnosp", ch) ? 1 : 0;
  std::vector<std::string> positions;
  if (labels == "numeric") {
    for (int i = 1; i <= atoms; ++i) positions.push_back(std::to_string(i));
  } else {
    // Slashes separate atoms and commas the alternative labels of one atom, so "1/2,ortho" offers
    // 1, 2 and ortho.
    for (const std::string& slot : split_string(labels, '/'))
      for (const std::string& l : split_string(slot, ',')) positions.push_back(l);
  }
  // A single locant the next group lacks settles the matter: the whole list must then belong to
  // this group.
  for (const std::string& l : split_string(locant->value, ','))
    if (std::find(positions.begin(), positions.end(), l) == positions.end()) return false;
  return true;
}

}  // namespace

// Case is ignored. The numbers carry meaning elsewhere: 2 and above look an atom up by locant, and
// the odd ones mark a default that leads to a warning.
int parse_atom_reference_type(const std::string& text) {
  std::string up = text;
  for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (up == "ID") return 0;
  if (up == "DEFAULTID") return 1;
  if (up == "LOCANT") return 2;
  if (up == "DEFAULTLOCANT") return 3;
  throw std::runtime_error("malformed atom reference type: " + text);
}

// default_used is only ever set, never cleared, so one flag can gather the defaults of many
// references. References replaced from the name have type 2 and leave it alone.
int32_t Frag::resolve_atom_reference(const AtomReference& ref, const std::string& group_text, bool& default_used) const {
  if (ref.type == 0 || ref.type == 1) {
    if (ref.type == 1) default_used = true;
    return atom_id_at(text_to_int(ref.value));
  }
  if (ref.type == 2 || ref.type == 3) {
    if (ref.type == 3) default_used = true;
    // The word "required" stands in for a position; still finding it here means that no locant
    // from the name has replaced it.
    if (ref.value == "required") throw std::runtime_error(group_text + " requires an allowed locant");
    return atom_position_by_locant_or_throw(ref.value);
  }
  throw std::runtime_error("malformed atom reference");
}

bool locants_are_front_locants(const std::vector<std::string>& locants, const PtNode* group) {
  const std::string* front = group->attribute("frontLocantsExpected");
  if (!front) throw std::runtime_error("Group must have frontLocantsExpected to implement xylene-like nomenclature");
  const std::vector<std::string> allowed = split_string(*front, ',');
  for (const std::string& l : locants)
    if (std::find(allowed.begin(), allowed.end(), l) == allowed.end()) return false;
  return true;
}

// Runs the groups first, then the bonds, then the heteroatoms, so later instructions act on the
// fragment as the earlier ones left it. All three look for a locant in front of the group, and the
// first to take it removes it for the others.
void BuildState::apply_add_instructions(PtNode* group, Frag* target) {
  const std::string& t = group->value;
  bool default_used = false;

  if (const std::string* text = group->attribute("addGroup")) {
    struct Record {
      std::unique_ptr<Frag> frag;
      AtomReference ref;
    };
    std::vector<Record> records;
    for (const auto& fields : instruction_fields(*text)) {
      if (fields.size() < 3 || fields.size() > 4) throw std::runtime_error("malformed addGroup tag");
      BuildState scratch;
      PtNode temp("group");
      Frag* built = scratch.build_smiles_fragment(fields[0], &temp, fields.size() == 4 ? fields[3] : "none");
      (void)built;
      // The fragment is moved out of the scratch state, which ends with this pass of the loop. Its
      // token must be cleared too, since it would otherwise point at temp after temp is gone.
      std::unique_ptr<Frag> owned = std::move(scratch.registry[&temp]);
      owned->token = nullptr;
      records.push_back({std::move(owned), {parse_atom_reference_type(fields[1]), fields[2]}});
    }
    // The pointers are collected only after records is complete, because a growing vector may move
    // its elements and leave them dangling.
    std::vector<AtomReference*> refs;
    for (Record& r : records) refs.push_back(&r.ref);
    if (!locant_may_belong_to_parent(group)) take_locants_from_name(target, group, refs, true);
    for (Record& r : records) {
      const int32_t x = target->resolve_atom_reference(r.ref, t, default_used);
      Frag* added = r.frag.get();
      if (added->out_atoms.size() > 1) throw std::runtime_error("too many outAtoms on group to be added");
      // An added group with an outAtom is joined through that atom with its valency; one without
      // is joined by a single bond from its default atom.
      if (added->out_atoms.size() == 1) {
        const OutAtom o = added->out_atoms.front();
        merge_fragment_with_bond(added, o.atom, target, x, o.valency);
      } else {
        merge_fragment_with_bond(added, added->default_atom(), target, x, 1);
      }
      // The emptied fragment is handed to retired instead of being destroyed, so pointers to it
      // stay valid while retired holds it.
      retired.push_back(std::move(r.frag));
    }
  }

  if (const std::string* text = group->attribute("addBond")) {
    if (group->attribute_or("subType", "") == "hantzschWidman") throw_deferred_feature("Hantzsch-Widman addBond");
    std::vector<std::pair<int, AtomReference>> records;
    for (const auto& fields : instruction_fields(*text)) {
      if (fields.size() != 3) throw std::runtime_error("malformed addBond tag");
      records.push_back({text_to_int(fields[0]), {parse_atom_reference_type(fields[1]), fields[2]}});
    }
    std::vector<AtomReference*> refs;
    for (auto& r : records) refs.push_back(&r.second);
    const bool taken = take_locants_from_name(target, group, refs, false);
    for (auto& [order, ref] : records) {
      const int32_t x = target->resolve_atom_reference(ref, t, default_used);
      std::vector<int8_t> hydrogens;
      // The counts are saved for each bond in turn, before unsaturate_from_atom can change them,
      // so that the undo below can put them back.
      for (const AtomRecord& r : target->graph.atoms) hydrogens.push_back(r.explicit_h);
      const int32_t b = target->unsaturate_from_atom(x, order);
      BondRecord& br = target->graph.bonds[size_t(b)];
      // In a fragment of five atoms a double bond between ring atoms is undone unless the name
      // gave the positions.
      if (!taken && order == 2 && target->atom_count() == 5 && target->ring_atom(br.atom1) &&
          target->ring_atom(br.atom2)) {
        br.order = 1;
        if (br.bond_type <= BT_TRIPLE) br.bond_type = BT_SINGLE;
        // The single bond is back, and so are the hydrogens the raise took.
        for (int32_t end : {br.atom1, br.atom2}) target->atom_rec(end).explicit_h = hydrogens[size_t(end)];
      }
    }
  }

  if (const std::string* text = group->attribute("addHeteroAtom")) {
    std::vector<std::pair<std::string, AtomReference>> records;
    for (const auto& fields : instruction_fields(*text)) {
      if (fields.size() != 3) throw std::runtime_error("malformed addHeteroAtom tag");
      records.push_back({fields[0], {parse_atom_reference_type(fields[1]), fields[2]}});
    }
    std::vector<AtomReference*> refs;
    for (auto& r : records) refs.push_back(&r.second);
    take_locants_from_name(target, group, refs, false);
    std::vector<int32_t> replaced;
    for (auto& [smiles, ref] : records) {
      const int32_t x = target->resolve_atom_reference(ref, t, default_used);
      // A locant written twice (1,1-naphthyridine) would leave one heteroatom short.
      if (std::find(replaced.begin(), replaced.end(), x) != replaced.end())
        throw std::runtime_error(t + " places two heteroatoms on the atom with locant " + target->first_locant_at(x));
      replaced.push_back(x);
      FragmentSmiles fs = read_fragment_smiles(smiles);
      // The replacement swaps the identity of one existing atom, so a SMILES with more atoms has
      // nowhere to put the rest.
      if (fs.graph.live_atom_count != 1)
        throw std::runtime_error("Heteroatom smiles described a fragment with multiple atoms!");
      const AtomRecord& h = fs.graph.atoms[size_t(fs.first_atom)];
      AtomRecord& rx = target->atom_rec(x);
      // A charged replacement also shifts the proton count. An uncharged atom takes the charge and
      // the adjustment through add_proton; one with the same charge already only has its
      // adjustment overwritten, so the charge is not counted twice.
      if (h.charge != 0) {
        // The vector may be shorter than the atom list and grows on demand: atom 7 needs a size of
        // at least 8.
        if (target->proton_adjustment.size() <= size_t(x)) target->proton_adjustment.resize(size_t(x) + 1, 0);
        const int w = heteroatom_valency_adjustment(h);
        if (rx.charge != 0) {
          if (rx.charge != h.charge)
            throw std::runtime_error("Charge conflict between replacement term and atom to be replaced");
          target->proton_adjustment[size_t(x)] = int8_t(w);
        } else {
          rx.charge = h.charge;
          target->add_proton(x, w);
        }
      }
      // Element and aromatic flag are copied, while the atom keeps its index and bonds. Locants
      // based on the old element symbol no longer fit and are dropped.
      rx.elem = h.elem;
      rx.aromatic = h.aromatic;
      target->remove_element_locants(x);
    }
  }

  // The warning comes once per group, however many references fell back on a default.
  if (default_used) warnings.push_back(t + " describes multiple structures");
}

}  // namespace quorvane::naming
