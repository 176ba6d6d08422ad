// Suffix preparation: the suffix of a trivially named polyacid spread over its
// positions, default positions, suffix fragments, prefixes and infixes, hydroxy
// conversions of non-carboxylic acids, and the early suffix rules of chalcogen acid
// stems and "oxal".
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/suffix_rules.h"

namespace quorvane::naming {
namespace {

[[noreturn]] void inappropriate(const PtNode* s) {
  throw std::runtime_error("suffix: " + s->value + " used on an inappropriate group");
}

// Hydroxy oxygens that are no out-atoms, each with its neighbour when that is no oxygen.
std::vector<std::pair<int32_t, int32_t>> convertible_hydroxy_groups(const Frag& f) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t o = 0; o < f.graph.atom_slot_count; ++o) {
    if (!f.graph.is_atom_live(o)) continue;
    const AtomRecord& r = f.graph.atoms[size_t(o)];
    const std::vector<int32_t> bonds = f.graph.incident_bonds(o);
    // An oxygen that is already an out-atom is left out, because its open valence is meant for a
    // substituent and not for conversion.
    if (r.elem != 8 || r.charge != 0 || bonds.size() != 1 || f.graph.bonds[size_t(bonds[0])].order != 1 ||
        f.out_atom_index(o) >= 0)
      continue;
    const int32_t b = f.graph.other_atom(bonds[0], o);
    // The outer oxygen of an O-O-H chain is skipped, as its neighbour is itself an oxygen.
    if (f.graph.atoms[size_t(b)].elem != 8) out.emplace_back(o, b);
  }
  return out;
}

}  // namespace

// The search begins after this node, so calling it on the suffix it returned gives the next one.
// It returns null when no further suffix follows.
PtNode* PtNode::next_non_charge_suffix() const {
  for (PtNode* s = next_sibling(); s; s = s->next_sibling())
    if (s->name == "suffix" && s->attribute_or("type", "") != "charge") return s;
  return nullptr;
}

void Frag::convert_hydroxy_groups_to_out_atoms() {
  for (int32_t o = 0; o < graph.atom_slot_count; ++o) {
    if (!graph.is_atom_live(o)) continue;
    // The list is made anew for each oxygen because every removal changes the graph. The neighbour
    // comes from that separate list, so it can still be read once the oxygen is gone. A phosphorus
    // with three hydroxy groups gets three add_out_atom calls.
    for (const auto& [oxygen, neighbour] : convertible_hydroxy_groups(*this))
      if (oxygen == o) {
        remove_atom_with_bonds(o);
        add_out_atom(neighbour, 1, true);
      }
  }
}

// This follows the same walk as the out-atom conversion, but each lost hydroxy raises its
// neighbour's charge by one: an atom that loses two ends two units higher.
void Frag::convert_hydroxy_groups_to_positive_charge() {
  for (int32_t o = 0; o < graph.atom_slot_count; ++o) {
    if (!graph.is_atom_live(o)) continue;
    for (const auto& [oxygen, neighbour] : convertible_hydroxy_groups(*this))
      if (oxygen == o) {
        remove_atom_with_bonds(o);
        AtomRecord& r = graph.atoms[size_t(neighbour)];
        r.charge = int8_t(r.charge + 1);
        if (r.explicit_h > 0) --r.explicit_h;
      }
  }
}

// One written suffix is spread over the positions in suffixAppliesTo. With "1,4" the written
// suffix takes 1 and a new sibling takes 4. The new siblings are also appended to the caller's
// list, so that the later steps build fragments for them.
void expand_polyacid_suffixes(BuildState&, PtNode* group, std::vector<PtNode*>& suffixes, Frag*) {
  PtNode* r = group->next_non_charge_suffix();
  const bool acid_stem = group->attribute_or("type", "") == "acidStem";
  // An acid stem cannot stand without a suffix, whereas other groups are left unchanged.
  if (!r) {
    if (acid_stem) throw std::runtime_error("No suffix where suffix was expected");
    return;
  }
  if (suffixes.size() >= 2 && acid_stem)
    throw std::runtime_error("More than one suffix detected on trivial polyAcid. Not believed to be allowed");
  const std::vector<std::string> targets = split_at_commas(group->attribute_or("suffixAppliesTo", ""));
  if (r->attribute_or("subType", "") == "cycleformer") {
    // A written pair of positions ("glucono-1,5-lactone") says where the ring closes.
    if (r->attribute("locant")) return;
    if (targets.size() != 2) inappropriate(r);
    // A ring-closing suffix needs both ends at once, so it stays one suffix carrying a pair
    // instead of being copied.
    r->set_attribute("locantID", targets[0] + "," + targets[1]);
    return;
  }
  // A copy: setting an attribute of r below may move its attribute storage.
  const std::string* additional_attr = r->attribute("additionalValue");
  const std::optional<std::string> additional =
      additional_attr ? std::optional<std::string>(*additional_attr) : std::nullopt;
  if (additional && targets.size() < 2) inappropriate(r);
  // A locant written in the name is kept; otherwise the first position belongs to the written
  // suffix, which is why the loop below starts at 1.
  if (!r->attribute("locant")) r->set_attribute("locantID", targets[0]);
  for (size_t i = 1; i < targets.size(); ++i) {
    auto n = make_node("suffix");
    if (additional) {
      n->set_attribute("value", *additional);
      n->set_attribute("type", "root");
    } else {
      n->set_attribute("value", r->attribute_or("value", ""));
      n->set_attribute("type", r->attribute_or("type", ""));
      if (const std::string* sub = r->attribute("subType")) n->set_attribute("subType", *sub);
      const std::string infix = r->attribute_or("infix", "");
      // An infix whose text begins with "=" is repeated on the copies; one beginning with "-"
      // stays on the written suffix alone.
      if (!infix.empty() && infix[0] == '=') n->set_attribute("infix", infix);
    }
    n->set_attribute("locantID", targets[i]);
    // Each new node goes directly after r, so with three positions the copies stand in the tree in
    // reverse order, while the list keeps the order of the positions.
    suffixes.push_back(r->insert_after(std::move(n)));
  }
}

void assign_default_suffix_locants(PtNode* group) {
  const std::string* defaults = group->attribute("suffixAppliesToByDefault");
  if (!defaults) return;
  const std::vector<std::string> ids = split_at_commas(*defaults);
  std::vector<PtNode*> found;
  for (PtNode* s = group->next_non_charge_suffix(); s; s = s->next_non_charge_suffix()) found.push_back(s);
  // Defaults are matched to suffixes one by one in tree order, so a differing count sets none.
  // Suffixes made by expand_polyacid_suffixes count here as well.
  if (found.size() != ids.size()) return;
  for (size_t i = 0; i < ids.size(); ++i) found[i]->set_attribute("defaultLocantID", ids[i]);
}

void apply_hydroxy_conversions(const std::vector<PtNode*>& suffixes, Frag& g, const std::string& type,
                               const std::string& sub) {
  const std::string key = suffix_type_key(type);
  for (const PtNode* s : suffixes)
    for (const SuffixInstruction& ins : applicable_suffix_instructions(key, s->attribute_or("value", ""), sub)) {
      // The conversion covers the whole group fragment, not just the suffix's attachment atom. If
      // a second suffix asks for the same conversion, it finds no hydroxy left.
      if (ins.name == "convertHydroxyGroupsToOutAtoms") g.convert_hydroxy_groups_to_out_atoms();
      else if (ins.name == "convertHydroxyGroupsToPositiveCharge") g.convert_hydroxy_groups_to_positive_charge();
    }
}

// The order of steps matters: expansion completes the suffix list, the build step creates the
// fragments and notes the prefixes, and the prefix and infix steps then work on those fragments.
void process_group_suffixes(BuildState& state, PtNode* group, std::vector<PtNode*>& suffixes) {
  Frag* g = state.frag_of(group);
  if (!g) throw std::runtime_error("ZODEV Bug: group with suffixes had no fragment");
  const std::string type = group->attribute_or("type", "");
  if (group->attribute("suffixAppliesTo")) {
    expand_polyacid_suffixes(state, group, suffixes, g);
  } else {
    // Without listed positions there is no second place where an additional suffix could go.
    for (const PtNode* s : suffixes)
      if (s->attribute("additionalValue")) inappropriate(s);
  }
  assign_default_suffix_locants(group);
  build_suffix_fragments(state, suffixes, *g, type, group->attribute_or("subType", ""));
  bool applied = false;
  if (type == "chalcogenAcidStem") {
    // For this stem the rules run before the infixes, which then replace oxygens in the group's
    // own fragment, as apply_suffix_infixes selects it for this type.
    apply_suffix_rules(state, group, suffixes);
    applied = true;
  }
  attach_suffix_prefixes(state, suffixes);
  apply_suffix_infixes(state, suffixes);
  apply_hydroxy_conversions(suffixes, *g, type, group->attribute_or("subType", ""));
  // Here the rules wait until the infixes have been applied, and the type changes last, so the
  // steps above still see the original type.
  if (group->value == "oxal") {
    apply_suffix_rules(state, group, suffixes);
    group->set_attribute("type", "nonCarboxylicAcid");
    applied = true;
  }
  if (applied) {
    // Suffixes whose rules have run leave the tree and the list, so they are not applied a second
    // time. The hydroxy conversions above still need them and must come first.
    for (PtNode* s : suffixes) s->remove_from_parent();
    suffixes.clear();
  }
  if (const std::string* n = group->attribute("numberOfFunctionalAtomsToRemove")) {
    const int count = text_to_int(*n);
    // The count is checked before the loop, which would otherwise call front() on an empty list.
    // With three functional atoms and a count of 1, the first is dropped and loses its charge, and
    // two remain.
    if (int(g->functional_atoms.size()) < count)
      throw std::runtime_error("Too many hydrogen for the number of positions on non carboxylic acid");
    for (int i = 0; i < count; ++i) {
      const int32_t a = g->functional_atoms.front();
      g->functional_atoms.erase(g->functional_atoms.begin());
      g->clear_charge(a);
    }
  }
}

void apply_suffix_infixes(BuildState& state, const std::vector<PtNode*>& suffixes) {
  for (PtNode* s : suffixes) {
    const std::string attr = s->attribute_or("infix", "");
    if (attr.empty()) continue;
    Frag* c = state.frag_of(s);
    // The nearest sibling before the suffix that is no multiplier, infix or suffix decides. If it
    // is a non-carboxylic acid or chalcogen acid stem, the oxygens to replace belong to the group;
    // otherwise the suffix's own fragment is used.
    for (PtNode* p = s->previous_sibling(); p; p = p->previous_sibling()) {
      if (p->name == "multiplier" || p->name == "infix" || p->name == "suffix") continue;
      const std::string type = p->attribute_or("type", "");
      if (p->name == "group" && (type == "nonCarboxylicAcid" || type == "chalcogenAcidStem")) c = state.frag_of(p);
      break;
    }
    if (!c)
      throw std::runtime_error(
          "infix has erroneously been assigned to a suffix which does not correspond to a suffix fragment. suffix: " +
          s->value);
    std::vector<std::string> list;
    for (const std::string& t : split_string(attr, ';')) list.push_back(t);
    // An infix element still standing before the suffix has a multiplier that applies to the
    // infix. Both nodes are used up here and removed.
    if (PtNode* f = s->previous_sibling(); f && f->name == "infix") {
      PtNode* m = f->previous_sibling();
      if (!m || m->name != "multiplier") throw std::runtime_error("Multiplier expected in front of ambiguous infix");
      const int n = int_attribute(*m, "value");
      int terminal = 0;
      for (int32_t a = 0; a < c->graph.atom_slot_count; ++a)
        if (c->graph.is_atom_live(a) && c->graph.atoms[size_t(a)].elem == 8 && c->graph.incident_bonds(a).size() == 1)
          ++terminal;
      // The list will grow by n - 1 copies of its first entry, and each entry needs an oxygen. One
      // entry with n = 2 needs 1 + 2 - 1 = 2 terminal oxygens.
      if (terminal < int(list.size()) + n - 1) throw_deferred_feature("multiplied infixed suffix");
      const std::string first = list.front();
      list.insert(list.begin(), size_t(n - 1), first);
      m->remove_from_parent();
      f->remove_from_parent();
    }
    // Entries with fewer alternatives go first. With one =O and one -O present, "=O,-O:S" run
    // before "=O:N" would take the =O and leave the strict entry nothing.
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
      return std::count(a.begin(), a.end(), ',') < std::count(b.begin(), b.end(), ',');
    });
    for (const std::string& t : list) {
      const size_t colon = t.find(':');
      if (colon == std::string::npos)
        throw std::runtime_error("Atom to be replaced and replacement not specified correctly in infix: " + t);
      const std::string replacement = t.substr(colon + 1);
      bool single = false, dbl = false, triple = false;
      for (const std::string& item : split_at_commas(t.substr(0, colon))) {
        if (item.empty()) continue;
        if (item[0] == '=') dbl = true;
        else if (item[0] == '-') single = true;
        else if (item[0] == '#') triple = true;
        else
          throw std::runtime_error(
              "Malformed infix transformation. Expected to start with either - or =. Transformation was: " + item);
        if (item.size() < 2 || item[1] != 'O')
          throw std::runtime_error("Only replacement of oxygen is supported. Check infix definitions");
      }
      // The terminal oxygens are sorted again for each entry, since an earlier replacement may
      // have used one up.
      std::vector<int32_t> doubles, singles;
      for (int32_t a = 0; a < c->graph.atom_slot_count; ++a) {
        if (!c->graph.is_atom_live(a) || c->graph.atoms[size_t(a)].elem != 8) continue;
        const std::vector<int32_t> bonds = c->graph.incident_bonds(a);
        if (bonds.size() != 1) continue;
        const int order = c->graph.bonds[size_t(bonds[0])].order;
        if (order == 2) doubles.push_back(a);
        else if (order == 1) singles.push_back(a);
        else throw std::runtime_error("Unexpected bond order to oxygen; expected 1 or 2");
      }
      const std::string tail = replacement + " to modify!";
      // When both "=" and "-" are allowed, either kind of oxygen will do; when one is allowed,
      // that kind must be present.
      if (!single && !triple) {
        if (dbl && doubles.empty()) throw std::runtime_error("Cannot find double bonded oxygen for infix with SMILES: " + tail);
        if (!dbl) throw std::runtime_error("Cannot find oxygen for infix with SMILES: " + tail);
      } else {
        if (!dbl && singles.empty()) throw std::runtime_error("Cannot find single bonded oxygen for infix with SMILES: " + tail);
        if (!single && doubles.empty())
          throw std::runtime_error("Cannot find double bonded oxygen for infix with SMILES: " + tail);
      }
      int32_t e = -1;
      // An S-, Se- or Te-acid ("ethanethioic S-acid", suffix ic_S_acid) puts the
      // replacing chalcogen on the acid's hydroxy; an O-acid keeps the hydroxy.
      const std::string value = s->attribute_or("value", "");
      std::string symbol;  // "S", or "Se" of "[SeH?]"
      for (char ch : replacement) {
        if (ch == '[') continue;
        if (symbol.empty() ? (ch >= 'A' && ch <= 'Z') : (ch >= 'a' && ch <= 'z')) symbol += ch;
        else break;
      }
      // The hydroxy is chosen over the =O just when the entry allows "-" and the replacement's
      // element matches the suffix value, as "[SeH?]" does with ic_Se_acid. In other cases the =O
      // comes first if it is allowed.
      const bool on_hydroxy = single && !singles.empty() && !triple && !symbol.empty() && value == "ic_" + symbol + "_acid";
      if (on_hydroxy) e = singles.front();
      else if ((dbl || triple) && !doubles.empty()) e = doubles.front();
      else if (single && !singles.empty()) e = singles.front();
      else throw std::runtime_error("Cannot find oxygen for infix with SMILES: " + tail);
      // A triple bond takes up both oxygens of the acid: the =O bond rises from 2 to 3 and the
      // single-bonded oxygen goes, so the carbon's total of 2 + 1 = 3 is kept.
      if (triple) {
        BondRecord& bond = c->graph.bonds[size_t(c->graph.incident_bonds(e).front())];
        bond.order = 3;
        if (bond.bond_type < 3) bond.bond_type = BT_TRIPLE;
        if (singles.empty()) throw std::runtime_error("Cannot find single bonded oxygen for infix with SMILES: " + tail);
        c->remove_atom_with_bonds(singles.front());
      }
      // Membership is read before the replacement, while the atom is still the oxygen that was
      // registered.
      const bool functional = std::find(c->functional_atoms.begin(), c->functional_atoms.end(), e) != c->functional_atoms.end();
      c->replace_atom_by_heteroatom(e, replacement);
      if (functional) {
        std::erase(c->functional_atoms, e);
        const int z = c->graph.atoms[size_t(e)].elem;
        // Oxygen, sulfur, selenium and tellurium can still carry the acid function and are put
        // back at the end of the list. As process_group_suffixes drops functional atoms from the
        // front, unreplaced oxygens go first. Any other element, such as nitrogen, loses the role
        // and its charge.
        if (z == 8 || z == 16 || z == 34 || z == 52) c->functional_atoms.push_back(e);
        else c->clear_charge(e);
      }
    }
  }
}

}  // namespace quorvane::naming
