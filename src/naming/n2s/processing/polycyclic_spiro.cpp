// Polycyclic spiro systems: ring components joined through shared atoms, written
// as a bracketed list (spiro[A-x,y'-B]), one after another (old method), as two or
// three identical components (spirobi, spiroter) or three joined twice (dispiroter).
// Each component's own tokens are applied to it first; one fragment remains.
#include <stdexcept>
#include <utility>
#include <vector>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

// `kept` takes the place of `gone` (bonds and locants move over); a spare valency
// moves with it.
void share_spiro_atom(BuildState& state, Frag* from, int32_t gone, Frag* to, int32_t kept) {
  // The flag is read first because `gone` is replaced below and can no longer be asked for it. It
  // is set on `kept` only when true, so a spare valency that `kept` already has is left alone.
  const bool spare = from->spare(gone);
  std::vector<std::pair<int32_t, int>> moved;
  // Neighbours and bond orders are noted before the replacement, while the bonds still hang on
  // `gone`. Between two different fragments `moved` stays empty, and the loop below lowers
  // nothing.
  if (from == to)  // bonds within one fragment are made at once: settle their hydrogens as a merge would
    for (int32_t b : from->graph.incident_bonds(gone))
      moved.emplace_back(from->graph.other_atom(b, gone), from->graph.bonds[size_t(b)].order);
  state.replace_atom_preserving_bonds(from, gone, to, kept);
  for (const auto& [neighbour, order] : moved) {
    to->lower_explicit_hydrogens(neighbour, order);
    to->lower_explicit_hydrogens(kept, order);
  }
  if (spare) to->set_spare(kept, true);
}

// A locant without a prime gets exactly one, so "5" is looked up as "5'". One that already ends in
// a prime, such as "5''", is used as it stands. A miss throws.
int32_t primed_lookup(const Frag& f, const std::string& locant) {
  if (locant.ends_with("'")) return f.atom_position_by_locant_or_throw(locant);
  return f.atom_position_by_locant_or_throw(locant + "'");
}

// The atom for a spiro join from an optional locant element beside the descriptor.
int32_t old_method_atom(Frag& f, PtNode* locant, const char* malformed) {
  // The element may be null or of another kind; it is then left in the tree and the atom is chosen
  // from the fragment's default atom. A locant that is used leaves the tree, and one with a comma
  // is refused, since a join takes one atom on each side.
  std::string text;
  if (locant && locant->name == "locant") {
    text = locant->value;
    if (text.find(',') != std::string::npos) throw std::runtime_error(malformed);
    locant->remove_from_parent();
  }
  if (!text.empty()) return f.atom_position_by_locant_or_throw(text);
  const std::vector<int32_t> atoms = f.next_suitable_atom(f.default_atom(), 1, 2, true, false, nullptr);
  if (atoms.empty()) throw std::runtime_error("No suitable atom found for spiro fusion");
  return atoms.front();
}

}  // namespace

// Works in two passes: the first rewrites the locant elements and collects the groups, the second
// joins component k to one of the components before it. Everything ends up in the last component's
// fragment and group element.
void process_bracketed_spiro(BuildState& state, PtNode* descriptor) {
  const char* no_bracket = "ZODEV Bug: Open bracket not found where open bracket expeced";
  PtNode* open = descriptor->next_sibling();
  if (!open || open->name != "structuralOpenBracket") throw std::runtime_error(no_bracket);
  // With no closing bracket the list runs to the last sibling, so the element after it is null and
  // the check on `close` throws.
  const std::vector<PtNode*> inside = following_siblings_until(open, "structuralCloseBracket");
  if (inside.empty()) throw std::runtime_error(no_bracket);
  PtNode* close = inside.back()->next_sibling();
  if (!close || close->name != "structuralCloseBracket") throw std::runtime_error(no_bracket);
  std::vector<PtNode*> groups;
  for (PtNode* e : inside) {
    if (e->name == "group") groups.push_back(e);
    if (e->name != "spiroLocant") continue;
    std::vector<std::string> two = split_string(strip_trailing_hyphen(e->value), ',');
    if (two.size() != 2)
      throw std::runtime_error("Incorrect number of locants found before component of polycyclic spiro system");
    // The groups seen so far number n, so the locant pair stands between group n-1 and group n,
    // counted from zero. Its first locant belongs to the former and its second to the latter,
    // which is not in `groups` yet.
    const int n = int(groups.size());
    const bool first = split_spiro_added_hydrogen(e, two[0], n - 1, true);
    const bool second = split_spiro_added_hydrogen(e, two[1], n, false);
    if (first || second) e->set_attribute("type", "addedHydrogenLocant");
    // The pair is written back without the trailing hyphen and with what the two calls left in
    // `two`. The joining loop splits this value again without stripping it.
    e->value = two[0] + "," + two[1];
  }
  if (groups.size() < 2) throw std::runtime_error("ZODEV Bug: Atleast two groups were expected in polycyclic spiro system");
  const char* no_locant = "Unable to find spiroLocant for polycyclic spiro system";
  PtNode* first_locant = groups[0]->next_sibling_named("spiroLocant");
  if (!first_locant) throw std::runtime_error(no_locant);
  {
    // The first component has no locant pair in front of it, so its tokens are those from the
    // bracket to the first pair. The loop below handles the tokens of components 1 and up.
    std::vector<PtNode*> tokens;
    for (PtNode* e = open->next_sibling(); e && e != first_locant; e = e->next_sibling()) tokens.push_back(e);
    process_spiro_component_tokens(state, tokens);
  }
  std::vector<Frag*> frags;
  for (PtNode* g : groups) frags.push_back(state.frag_of_or_throw(g));
  const size_t n = groups.size();
  for (size_t k = 1; k < n; ++k) {
    PtNode* l = groups[k - 1]->next_sibling_named("spiroLocant");
    if (!l) throw std::runtime_error(no_locant);
    const std::vector<std::string> two = split_string(l->value, ',');
    if (two.size() != 2)
      throw std::runtime_error("Incorrect number of locants found before component of polycyclic spiro system");
    const std::string first = lowercase_locant_letter(two[0]);
    const std::string second = lowercase_locant_letter(two[1]);
    // A component's tokens run from its own locant pair to the next pair, and for the last
    // component to the closing bracket.
    PtNode* end = k < n - 1 ? groups[k]->next_sibling_named("spiroLocant")
                            : groups[k]->next_sibling_named("structuralCloseBracket");
    if (!end) throw std::runtime_error("ZODEV Bug: malformed polycyclic spiro system");
    std::vector<PtNode*> tokens;
    for (PtNode* e = l->next_sibling(); e && e != end; e = e->next_sibling()) tokens.push_back(e);
    process_spiro_component_tokens(state, tokens);
    l->remove_from_parent();
    // Component k gets k primes, so position 5 is "5'" in the second ring and "5''" in the third.
    // This comes after the component's own tokens, which were therefore applied while its numeric
    // locants had no added primes.
    append_to_numeric_locants(*frags[k], std::string(k, '\''));
    const int32_t b = primed_lookup(*frags[k], second);
    int32_t a = -1;
    size_t owner = 0;
    // The earlier components are searched in order and the first hit wins. The increment still
    // runs after a hit, so `owner` ends one past the fragment that holds the atom: a hit in
    // fragment 0 leaves 1, hence `owner - 1` below.
    for (; owner < k && a < 0; ++owner) a = frags[owner]->atom_position_by_locant(first);
    if (a < 0)
      throw std::runtime_error("Could not find the atom with locant " + first + " for use in polycyclic spiro system");
    Frag* earlier = frags[owner - 1];
    const int ea = earlier->element(a), eb = frags[k]->element(b);
    // Atom b survives, so it must carry the right element. A hetero atom wins over carbon: silicon
    // (14) against carbon (6) turns b into silicon, and carbon against silicon leaves b as it is.
    // Two different hetero atoms, say 14 and 7, are refused.
    if (ea != eb && ea != 6) {
      if (eb != 6) throw std::runtime_error("Disagreement between which element the spiro atom should be");
      frags[k]->atom_rec(b).elem = uint8_t(ea);
    }
    share_spiro_atom(state, earlier, a, frags[k], b);
  }
  // With three or more components a multiplier in front counts the spiro atoms, one fewer than the
  // components: "di" (2) for three. It is dropped only when the number agrees, and with two
  // components it is not looked at.
  if (n >= 3)
    if (PtNode* m = descriptor->previous_sibling(); m && m->name == "multiplier" &&
                                                    text_to_int(m->attribute_or("value", "0")) == int(n - 1))
      m->remove_from_parent();
  std::string text = groups.back()->value;
  // The shared atoms sit in the later fragment of each pair, so the fragments are merged towards
  // the last one. Its group element is the one that stays.
  for (size_t j = 0; j + 1 < n; ++j) {
    state.merge_fragment_into(frags[j], frags.back(), nullptr);
    text = groups[j]->value + text;
    groups[j]->remove_from_parent();
  }
  groups.back()->value = descriptor->value + text;
  open->remove_from_parent();
  close->remove_from_parent();
}

// Works from left to right, with the system built so far always moving into the next component.
// For A, B, C, A is merged into B and then B into C, so the last group element remains.
void process_spiro_old_method(BuildState& state, const std::vector<PtNode*>& descriptors) {
  PtNode* component = descriptors.front()->parent;
  {
    std::vector<PtNode*> tokens;
    for (PtNode* e = component->children.front().get(); e && e->name != "polyCyclicSpiro"; e = e->next_sibling())
      tokens.push_back(e);
    process_spiro_component_tokens(state, tokens);
  }
  for (size_t i = 0; i < descriptors.size(); ++i) {
    PtNode* s = descriptors[i];
    // The group of the previous step has been removed, so the nearest group before the descriptor
    // stands for all that has been joined so far.
    PtNode* before = s->previous_sibling_named("group");
    if (!before) throw std::runtime_error("ZODEV bug: unable to locate group before polycylic spiro descriptor");
    PtNode* after = s->next_sibling_named("group");
    if (!after) throw std::runtime_error("ZODEV bug: unable to locate group after polycylic spiro descriptor");
    Frag* e = state.frag_of_or_throw(before);
    Frag* f = state.frag_of_or_throw(after);
    // The component after descriptor i gets i + 1 primes, which keeps its numeric locants apart
    // from those already in the growing system.
    append_to_numeric_locants(*f, std::string(i + 1, '\''));
    process_spiro_component_tokens(state, following_siblings_until(s, "polyCyclicSpiro"));
    const int32_t ea = old_method_atom(*e, s->previous_sibling(), "Malformed locant before polycyclic spiro descriptor");
    const int32_t fa = old_method_atom(*f, s->next_sibling(), "Malformed locant after polycyclic spiro descriptor");
    // Charge, protons and spare valency are read while `ea` is still in place. The charge moves
    // with its protons, and only onto an atom that has none: a charge on `fa` is kept as it is.
    const int charge = e->charge(ea), protons = e->proton(ea);
    const bool spare = e->spare(ea);
    state.replace_atom_preserving_bonds(e, ea, f, fa);
    if (spare) f->set_spare(fa, true);
    if (charge != 0 && f->charge(fa) == 0) {
      f->atom_rec(fa).charge = int8_t(charge);
      f->add_proton(fa, protons);
    }
    state.merge_fragment_into(e, f, nullptr);
    after->value = before->value + s->value + after->value;
    before->remove_from_parent();
  }
}

// One fragment is prepared, copied `count - 1` times and joined at a single atom of the original.
// With three components that one atom is shared by all three.
void process_identical_component_spiro(BuildState& state, PtNode* descriptor, int count) {
  std::string text;
  if (PtNode* l = descriptor->previous_sibling(); l && l->name == "locant") {
    text = l->value;
    l->remove_from_parent();
  } else if (count == 2) {
    // Only two components have a default, position 1 of each. Three must be given their locants,
    // one for each component.
    text = "1,1'";
  } else {
    throw std::runtime_error("Unable to find locant indicating atoms to form polycyclic spiro system!");
  }
  const std::vector<std::string> locants = split_string(text, ',');
  if (int(locants.size()) != count)
    throw std::runtime_error("Mismatch between spiro descriptor and number of locants provided");
  PtNode* group = descriptor->next_sibling_named("group");
  if (!group) throw std::runtime_error("Cannot find group to which spirobi/ter descriptor applies");
  // The tokens are applied before the copies are made, so that each copy has the same changes as
  // the original.
  process_tokens_after_spiro_descriptor(state, descriptor);
  Frag* f = state.frag_of_or_throw(group);
  std::vector<Frag*> copies;
  for (int i = 1; i < count; ++i) copies.push_back(state.add_fragment_copy(f, i));
  const int32_t a = f->atom_position_by_locant_or_throw(locants[0]);
  for (int i = 1; i < count; ++i) {
    Frag* copy = copies[size_t(i - 1)];
    const std::string& l = locants[size_t(i)];
    int32_t b = -1;
    // With two components the prime on the second locant may be left out: "1,1" is first tried as
    // written on the copy and then as "1'". With three it must be written exactly.
    if (count == 2 && !l.ends_with("'")) {
      b = copy->atom_position_by_locant(l);
      if (b < 0) b = copy->atom_position_by_locant(l + "'");
      if (b < 0) throw std::runtime_error("Unable to find atom with locant: " + l);
    } else {
      b = copy->atom_position_by_locant_or_throw(l);
    }
    share_spiro_atom(state, copy, b, f, a);
  }
  for (Frag* copy : copies) state.merge_fragment_into(copy, f, nullptr);
  group->value = descriptor->value + group->value;
}

void process_dispiroter(BuildState& state, PtNode* descriptor) {
  const std::string& d = descriptor->value;
  if (d.size() < 10) throw std::runtime_error("Malformed dispiroter descriptor");
  const char* malformed = "Malformed locants for dispiroter nomenclature";
  // The descriptor ends in the ten letters of "dispiroter"; what stands before them is the
  // locants. "1,1':4',1''-dispiroter" gives the groups "1,1'" and "4',1''". With no locants there
  // is one empty group, which is refused.
  const std::vector<std::string> groups = split_locant_groups(strip_trailing_hyphen(d.substr(0, d.size() - 10)));
  if (groups.size() != 2) throw std::runtime_error(malformed);
  PtNode* group = descriptor->next_sibling_named("group");
  if (!group) throw std::runtime_error("Cannot find group to which dispiroter descriptor applies");
  process_tokens_after_spiro_descriptor(state, descriptor);
  Frag* f = state.frag_of_or_throw(group);
  Frag* one = state.add_fragment_copy(f, 1);
  Frag* two = state.add_fragment_copy(f, 2);
  // The copies are merged before the joins because the locants of a pair may lie in different
  // copies. Both atoms are then looked up in one fragment, and the first atom of each pair is
  // kept.
  state.merge_fragment_into(one, f, nullptr);
  state.merge_fragment_into(two, f, nullptr);
  for (const std::string& g : groups) {
    const std::vector<std::string> pair = split_string(g, ',');
    if (pair.size() != 2) throw std::runtime_error(malformed);
    const int32_t a = f->atom_position_by_locant_or_throw(lowercase_locant_letter(pair[0]));
    const int32_t b = f->atom_position_by_locant_or_throw(lowercase_locant_letter(pair[1]));
    share_spiro_atom(state, f, b, f, a);
  }
  group->value = "dispiroter" + group->value;
}

// Picks the handler from the first descriptor's value; a component without descriptors is left
// untouched. Several descriptors are allowed only in the old method, where each stands between two
// components.
void process_polycyclic_spiro(BuildState& state, PtNode* component) {
  const std::vector<PtNode*> descriptors = component->children_named("polyCyclicSpiro");
  if (descriptors.empty()) return;
  const std::string value = descriptors.front()->attribute_or("value", "");
  if (value != "spiroOldMethod" && descriptors.size() != 1)
    throw std::runtime_error("Nested polyspiro systems are not supported");
  if (value == "spiro") process_bracketed_spiro(state, descriptors.front());
  else if (value == "spiroOldMethod") process_spiro_old_method(state, descriptors);
  else if (value == "spirobi") process_identical_component_spiro(state, descriptors.front(), 2);
  else if (value == "spiroter") process_identical_component_spiro(state, descriptors.front(), 3);
  else if (value == "dispiroter") process_dispiroter(state, descriptors.front());
  else throw std::runtime_error("Unsupported spiro system encountered");
  // Removed last, because the handlers find their neighbours from this element and read its value.
  descriptors.front()->remove_from_parent();
}

}  // namespace quorvane::naming
