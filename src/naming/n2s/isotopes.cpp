// Isotope specifications: hydrogen isotopes are added as new atoms bonded to the
// labelled atoms, other isotopes set the mass number of existing atoms; with
// locants the atoms are named, without them chosen.
#include <regex>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/structure_building.h"
#include "naming/n2s/tree_edits.h"

namespace quorvane::naming {
namespace {

void detach(PtNode* element) {
  if (!element->parent) return;
  element->parent->detach_child(size_t(element->parent->index_of_child(element)));
}

// Adds a real hydrogen atom and takes off one counted hydrogen if there is one. The per-atom
// arrays are not extended, so callers run resize_atom_arrays after their last hydrogen.
void add_hydrogen_isotope(Frag* f, int32_t slot, int mass) {
  const int32_t h = f->graph.add_atom(1, int16_t(mass), 0, 0, 0, 0, false);
  f->graph.add_bond(slot, h, 1, BT_SINGLE, BS_NONE, false);
  // The record is fetched after add_atom because growing the graph can move the atom records.
  AtomRecord& r = f->atom_rec(slot);
  if (r.explicit_h > 0) --r.explicit_h;
  f->adjust_reference_order_for_new_bond(slot, h);
  f->atoms.push_back(h);
}

void apply_locanted(Frag* f, const IsotopeSpec& spec) {
  if (spec.element == 1) {
    // Each locant adds one hydrogen, so a repeated locant such as "2,2" puts two on the same atom.
    for (const std::string& l : spec.locants) add_hydrogen_isotope(f, f->atom_position_by_locant_or_throw(l), spec.mass);
    f->resize_atom_arrays();
    return;
  }
  for (const std::string& l : spec.locants) {
    const int32_t a = f->atom_position_by_locant_or_throw(l);
    if (f->element(a) != spec.element)
      throw std::runtime_error("The atom at locant: " + l + " was not a " + element_symbol(spec.element));
    f->atom_rec(a).iso = int16_t(spec.mass);
  }
}

// The symmetric cases in which a single unlocanted hydrogen isotope needs no warning.
bool symmetric_placement(const Frag* f, const std::vector<int32_t>& slots) {
  // slots must not be empty; the caller has at least two when it asks. If the first choice is not
  // the fragment's first atom, the placement is not treated as symmetric.
  if (f->atoms.empty() || f->atoms.front() != slots.front()) return false;
  const int32_t first = f->atoms.front();
  // With two atoms of the same element, as in ethane, either end gives the same molecule.
  if (f->atoms.size() == 2 && f->element(f->atoms[0]) == f->element(f->atoms[1])) return true;
  if (!f->ring_atom(first)) return false;
  // In a ring, every atom must match the first in element, bonding and spare valency, as in
  // benzene. A single substituent atom or heteroatom ends the symmetry.
  for (size_t i = 1; i < f->atoms.size(); ++i) {
    const int32_t a = f->atoms[i];
    if (f->element(a) != f->element(first) || f->incoming_valency(a) != f->incoming_valency(first) ||
        f->spare(a) != f->spare(first))
      return false;
  }
  return true;
}

}  // namespace

// Each superscript digit takes several bytes in UTF-8 and is replaced by one ASCII byte, so the
// patterns below need only plain digits.
std::string superscript_digits_to_ascii(std::string text) {
  static const char* const kDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  for (int d = 0; d < 10; ++d) {
    const std::string from = kDigits[d];
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, from.size(), 1, char('0' + d));
  }
  return text;
}

// Reads both notations into one IsotopeSpec. "1,2-13C2" gives locants 1 and 2, mass 13, carbon and
// count 2. The whole text must match or it throws.
IsotopeSpec parse_isotope_specification(const std::string& type, const std::string& raw) {
  static const std::regex iupac(R"(^(?:([^,]+(?:,[^,]+)*)-)?(\d+)([A-Z][a-z]?)(\d+)?$)", std::regex::ECMAScript);
  // Groups 3 and 4 lie inside group 2 and are empty for the short form "d", so the count is group
  // 5. "-d3" has no locants and count 3.
  static const std::regex boughton(R"(^-?([^,]+(?:,[^,]+)*)?-((\d+)([A-Z][a-z]?)|d)(\d+)?$)", std::regex::ECMAScript);
  const std::string text = superscript_digits_to_ascii(raw);
  std::smatch m;
  IsotopeSpec spec;
  std::string locants, count;
  if (type != "boughtonSystem") {
    if (!std::regex_match(text, m, iupac)) throw std::runtime_error("Malformed isotope specification: " + text);
    locants = m[1].str();
    spec.mass = text_to_int(m[2].str());
    spec.element = element_number(m[3].str());
    count = m[4].str();
  } else {
    if (!std::regex_match(text, m, boughton)) throw std::runtime_error("Malformed isotope specification: " + text);
    locants = m[1].str();
    if (m[2].str() == "d") {
      spec.element = 1;
      spec.mass = 2;
    } else {
      spec.mass = text_to_int(m[3].str());
      spec.element = element_number(m[4].str());
    }
    count = m[5].str();
  }
  spec.count = 1;
  if (!locants.empty()) {
    spec.has_locants = true;
    spec.locants = split_string(locants, ',');
    // A count written beside locants must agree with their number, repeats included: "1,2-13C3"
    // throws.
    if (!count.empty() && text_to_int(count) != int(spec.locants.size()))
      throw std::runtime_error("Mismatch between number of locants: " + std::to_string(spec.locants.size()) +
                               " and number of isotopes requested: " + count);
    spec.count = int(spec.locants.size());
  } else if (!count.empty()) {
    spec.count = text_to_int(count);
  }
  return spec;
}

void apply_isotope_specification(BuildState& state, Frag* f, PtNode* element, bool locanted_pass) {
  const IsotopeSpec spec = parse_isotope_specification(element->attribute_or("type", ""), element->value);
  // A specification of the other kind is left untouched in the tree, so the pass with the opposite
  // flag can still apply it.
  if (locanted_pass != spec.has_locants) return;
  if (spec.has_locants) {
    apply_locanted(f, spec);
  } else if (spec.element == 1) {
    // Queued bonds will use up valency too, so the search is told of them and does not pick
    // hydrogens that those bonds are going to replace.
    const PromisedValency promised = state.queued_valency(f);
    const std::vector<int32_t> slots = f->next_suitable_atom(f->default_in_atom, spec.count, 1, true, false,
                                                             promised.empty() ? nullptr : &promised);
    if (int(slots.size()) < spec.count)
      throw std::runtime_error("Failed to find sufficient hydrogen atoms for unlocanted hydrogen isotope replacement");
    // More slots than needed means the position was a choice. For a count of 1 the symmetric cases
    // pass in silence; a count of 2 or more always warns, since there are then at least two slots.
    if (slots.size() >= 2 && !(spec.count == 1 && symmetric_placement(f, slots)))
      state.warnings.push_back("Position of hydrogen isotope on " + element->value);
    for (int i = 0; i < spec.count; ++i) add_hydrogen_isotope(f, slots[size_t(i)], spec.mass);
    f->resize_atom_arrays();
  } else {
    std::vector<int32_t> candidates;
    for (int32_t a : f->graph.atom_slots())
      if (f->element(a) == spec.element) candidates.push_back(a);
    if (int(candidates.size()) < spec.count)
      throw std::runtime_error("Failed to find sufficient atoms for " + element_symbol(spec.element) +
                               " isotope replacement");
    if (candidates.size() >= 2) state.warnings.push_back("Position of isotope on " + element->value);
    // The first matching atoms in slot order are labelled. The warning above also appears when
    // every candidate is used.
    for (int i = 0; i < spec.count; ++i) f->atom_rec(candidates[size_t(i)]).iso = int16_t(spec.mass);
  }
  detach(element);
}

// Returns whether the isotope was applied. With must_apply false, a specification that has locants
// or does not fit is refused before anything changes, and element stays in the tree for another
// attempt.
bool apply_suffix_isotope_specification(BuildState& state, Frag* f, PtNode* element, bool must_apply) {
  const IsotopeSpec spec = parse_isotope_specification(element->attribute_or("type", ""), element->value);
  if (spec.has_locants) {
    if (!must_apply) return false;
    apply_locanted(f, spec);
    detach(element);
    return true;
  }
  // The first listed atom is never a candidate. With one atom or none the range is empty, which
  // keeps begin() + 1 from passing the end.
  const std::vector<int32_t> candidates(f->atoms.size() > 1 ? f->atoms.begin() + 1 : f->atoms.end(), f->atoms.end());
  // Fewer than two candidates give false even when must_apply is set.
  if (candidates.size() < 2) return false;
  if (spec.element == 1) {
    const std::vector<int32_t> slots = f->suitable_atoms_among(candidates, -1, spec.count, 1, true, false, nullptr);
    if (int(slots.size()) < spec.count) {
      if (must_apply)
        throw std::runtime_error("Failed to find sufficient hydrogen atoms for unlocanted hydrogen isotope replacement");
      return false;
    }
    if (slots.size() >= 2) state.warnings.push_back("Position of hydrogen isotope on " + element->value);
    for (int i = 0; i < spec.count; ++i) add_hydrogen_isotope(f, slots[size_t(i)], spec.mass);
    f->resize_atom_arrays();
  } else {
    std::vector<int32_t> of_element;
    for (int32_t a : candidates)
      if (f->element(a) == spec.element) of_element.push_back(a);
    // The count is checked before any mass is set, so a refusal leaves the fragment as it was.
    if (int(of_element.size()) < spec.count) {
      if (must_apply)
        throw std::runtime_error("Failed to find sufficient atoms for " + element_symbol(spec.element) +
                                 " isotope replacement");
      return false;
    }
    if (of_element.size() >= 2) state.warnings.push_back("Position of isotope on " + element->value);
    for (int i = 0; i < spec.count; ++i) f->atom_rec(of_element[size_t(i)]).iso = int16_t(spec.mass);
  }
  detach(element);
  return true;
}

}  // namespace quorvane::naming
