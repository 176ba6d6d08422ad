// Isotope specifications ("(13C)", "2,3-d2"): hydrogen isotopes become new hydrogen
// atoms on the labelled atoms; other isotopes set the mass of existing atoms.
#include <algorithm>
#include <regex>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/build_budget.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

const std::regex& iupac_pattern() {
  static const std::regex re("^(?:([^,]+(?:,[^,]+)*)-)?(\\d+)([A-Z][a-z]?)(\\d+)?$");
  return re;
}

// The hyphen before the label is a token of its own: "methanol-d4" hands over "d4",
// "ethanol-1,1-d2" hands over "1,1-d2".
const std::regex& boughton_pattern() {
  static const std::regex re("^-?(?:([^,]+(?:,[^,]+)*)-)?((\\d+)([A-Z][a-z]?)|d)(\\d+)?$");
  return re;
}

}  // namespace

void add_isotope_hydrogen(Frag& f, int32_t atom, int mass) {
  const int32_t h = f.graph.add_atom(1, int16_t(mass), 0, 0, 0);
  f.graph.add_bond(atom, h, 1, BT_SINGLE, BS_NONE, false);
  int8_t& count = f.graph.atoms[size_t(atom)].explicit_h;
  if (count > 0) --count;
  f.adjust_reference_order_for_new_bond(atom, h);
  f.atoms.push_back(h);
}

namespace {

void apply_locanted(Frag& f, const IsotopeSpec& spec) {
  for (const std::string& l : spec.locants) {
    const int32_t a = f.atom_position_by_locant_or_throw(l);
    if (spec.element == 1) {
      add_isotope_hydrogen(f, a, spec.mass);
    } else if (f.graph.atoms[size_t(a)].elem != spec.element) {
      throw std::runtime_error("The atom at locant: " + l + " was not a " + element_symbol(spec.element));
    } else {
      f.graph.atoms[size_t(a)].iso = int16_t(spec.mass);
    }
  }
  if (spec.element == 1) f.resize_atom_arrays();
}

// No nuclide has more than 300 nucleons, nor fewer than its protons; a count above
// the atoms a structure may have labels nothing that can be built.
constexpr int64_t kMaxMassNumber = 300;

// The number the digits write, or the error naming them when it lies outside
// [low, high] (`what` and the element it applies to, if any, in the message).
int bounded_number(const std::string& digits, int64_t low, int64_t high, const std::string& what) {
  const size_t first = digits.find_first_not_of('0');
  const bool short_enough = first == std::string::npos || digits.size() - first <= 12;
  const int64_t v = short_enough ? std::stoll(digits) : high + 1;
  if (v < low || v > high) throw std::runtime_error(what + " " + digits + " is out of range");
  return int(v);
}

void read_mass(IsotopeSpec& spec, const std::string& digits) {
  spec.mass = bounded_number(digits, std::max(1, spec.element), kMaxMassNumber,
                             spec.element > 0 ? element_symbol(spec.element) + " isotope mass number"
                                              : "Isotope mass number");
}

}  // namespace

void too_few_isotope_atoms(const IsotopeSpec& spec) {
  if (spec.element == 1)
    throw std::runtime_error("Failed to find sufficient hydrogen atoms for unlocanted hydrogen isotope replacement");
  throw std::runtime_error("Failed to find sufficient atoms for " + element_symbol(spec.element) + " isotope replacement");
}

std::string superscript_digits_to_ascii(std::string text) {
  static const char* const kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  for (int d = 0; d < 10; ++d) {
    const std::string sup = kDigits[d];
    for (size_t at = text.find(sup); at != std::string::npos; at = text.find(sup, at + 1))
      text.replace(at, sup.size(), std::string(1, char('0' + d)));
  }
  return text;
}

IsotopeSpec parse_isotope_specification(const std::string& type, const std::string& raw) {
  std::string text = superscript_digits_to_ascii(raw);
  // Names write the isotope label in brackets, "(2H4)" or "[13C]"; the patterns read
  // what stands inside them.
  if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') || (text.front() == '[' && text.back() == ']')))
    text = text.substr(1, text.size() - 2);
  std::smatch m;
  IsotopeSpec spec;
  std::string locants, count;
  if (type != "boughtonSystem") {
    if (!std::regex_match(text, m, iupac_pattern())) throw std::runtime_error("Malformed isotope specification: " + text);
    locants = m[1].str();
    spec.element = element_number(m[3].str());
    read_mass(spec, m[2].str());
    count = m[4].str();
  } else {
    if (!std::regex_match(text, m, boughton_pattern())) throw std::runtime_error("Malformed isotope specification: " + text);
    locants = m[1].str();
    if (m[2].str() == "d") {
      spec.element = 1;
      spec.mass = 2;
    } else {
      spec.element = element_number(m[4].str());
      read_mass(spec, m[3].str());
    }
    count = m[5].str();
  }
  spec.count = 1;
  if (!locants.empty()) {
    spec.has_locants = true;
    spec.locants = split_at_commas(locants);
    if (!count.empty() && count != std::to_string(spec.locants.size()))
      throw std::runtime_error("Mismatch between number of locants: " + std::to_string(spec.locants.size()) +
                               " and number of isotopes requested: " + count);
    spec.count = int(spec.locants.size());
  } else if (!count.empty()) {
    spec.count = bounded_number(count, 1, kMaxNameStructureAtoms, "Isotope count");
  }
  return spec;
}

namespace {

// The atoms that still carry a hydrogen to give, one entry per hydrogen: the bonds
// queued to the fragment and its open valences not placed yet take theirs first.
// A label on every hydrogen the fragment carries takes those of its functional
// atoms too, which substitution keeps for esters and salts: "(2H4)acetic acid" is
// CD3-COOD.
std::vector<int32_t> hydrogen_slots(const BuildState& state, const Frag& f, int count) {
  PromisedValency promised = state.queued_valency(&f);
  for (const OutAtom& o : f.out_atoms)
    if (!o.set_explicitly && o.atom >= 0) promised[o.atom] += o.valency;
  std::vector<int32_t> slots =
      f.next_suitable_atom(f.default_in_atom, count, 1, true, true, promised.empty() ? nullptr : &promised);
  if (int(slots.size()) >= count) return slots;
  std::vector<int32_t> every;
  for (int32_t a : f.live_atom_list()) {
    const auto it = promised.find(a);
    const int room = f.substitutable_hydrogen_count(a, it == promised.end() ? 0 : it->second) - (f.spare(a) ? 1 : 0);
    for (int i = 0; i < room; ++i) every.push_back(a);
  }
  return int(every.size()) == count ? every : slots;
}

std::vector<int32_t> atoms_of_element(const Frag& f, int element) {
  std::vector<int32_t> out;
  for (int32_t a = 0; a < f.graph.atom_slot_count; ++a)
    if (f.graph.is_atom_live(a) && f.graph.atoms[size_t(a)].elem == element) out.push_back(a);
  return out;
}


// The fragment a substituent bonds to: that of the last substituent or root after it
// in its word or bracket (none when a bracket stands there).
Frag* parent_fragment(const BuildState& state, const PtNode* sub) {
  if (!sub || sub->name != "substituent" || !sub->parent) return nullptr;
  const PtNode* last = nullptr;
  for (const auto& c : sub->parent->children)
    if (c->name == "substituent" || c->name == "root" || c->name == "bracket") last = c.get();
  if (!last || last == sub || last->name == "bracket") return nullptr;
  const std::vector<PtNode*> groups = last->children_named("group");
  return groups.size() == 1 ? state.frag_of(groups.front()) : nullptr;
}

bool fragment_can_carry(const BuildState& state, const Frag& f, const IsotopeSpec& spec) {
  const size_t n = spec.element == 1 ? hydrogen_slots(state, f, spec.count).size() : atoms_of_element(f, spec.element).size();
  return n >= size_t(spec.count);
}

}  // namespace

std::optional<IsotopeSpec> share_per_copy(const BuildState& state, const Frag& f, const IsotopeSpec& spec, int copies) {
  if (spec.count % copies != 0) return std::nullopt;
  IsotopeSpec share = spec;
  share.count = spec.count / copies;
  if (!fragment_can_carry(state, f, share)) return std::nullopt;
  return share;
}

void apply_isotope_specification(BuildState& state, Frag& f, PtNode* element, bool locanted_pass) {
  IsotopeSpec spec = parse_isotope_specification(element->attribute_or("type", ""), element->value);
  if (locanted_pass != spec.has_locants) return;
  PtNode* holder = element->parent;
  const auto to_whole_structure = [&] {
    state.whole_structure_labels.push_back({&f, element->attribute_or("type", ""), element->value});
    element->remove_from_parent();
  };
  int copies = 1;
  if (!spec.has_locants) {
    // "toluene-d5", "N,N-dimethylformamide-d7": a label after the parent's name is
    // the compound's, substituents and all.
    if (holder && holder->name == "root" && element->attribute_or("type", "") == "boughtonSystem")
      return to_whole_structure();
    // "(2H1)trichloromethane": the label stands before the whole name. A substituent
    // that cannot carry it (one copy's share, when it is multiplied) hands it to the
    // hydrogens of its parent; a word that cannot ("(18O2)carbon dioxide", where the
    // oxygens are the oxide word's) to the whole compound.
    const bool multiplied = holder && holder->name == "substituent" && holder->attribute("multiplier");
    copies = multiplied ? std::max(1, int_attribute(*holder, "multiplier")) : 1;
    const std::optional<IsotopeSpec> share = share_per_copy(state, f, spec, copies);
    if (!share && parent_fragment(state, holder)) {
      state.parent_isotopes.emplace_back(holder, holder->detach_child(size_t(holder->index_of_child(element))));
      return;
    }
    if (!share) return to_whole_structure();
    spec = *share;
  }
  if (spec.has_locants) {
    apply_locanted(f, spec);
  } else if (spec.element == 1) {
    const std::vector<int32_t> slots = hydrogen_slots(state, f, spec.count);
    if (int(slots.size()) < spec.count) too_few_isotope_atoms(spec);
    // Labelling every hydrogen there is leaves no choice of position.
    if (slots.size() >= 2 && slots.size() > size_t(spec.count)) {
      // A substituent's hydrogens of one atom are alike ("[(2H2)methyl]benzene" is
      // the CHD2 group).
      bool symmetric = holder && holder->name == "substituent" &&
                       std::all_of(slots.begin(), slots.end(), [&](int32_t a) { return a == slots[0]; });
      if (!symmetric && spec.count == 1 && !f.atoms.empty() && f.atoms.front() == slots[0]) {
        const int32_t first = f.atoms.front();
        const AtomRecord& r = f.graph.atoms[size_t(first)];
        if (f.atoms.size() == 2 && f.graph.atoms[size_t(f.atoms[1])].elem == r.elem) symmetric = true;
        if (!symmetric && f.ring_atom(first)) {
          bool alike = true;
          const bool spare = f.spare(first);
          for (size_t i = 1; i < f.atoms.size() && alike; ++i) {
            const int32_t a = f.atoms[i];
            alike = f.graph.atoms[size_t(a)].elem == r.elem && bond_order_sum(f, a) == bond_order_sum(f, first) &&
                    f.spare(a) == spare;
          }
          symmetric = alike;
        }
      }
      // A count that leaves a choice names the hydrogens of one group of the whole
      // compound, as "-dN" does ("(2H5)toluene" is the ring's), or nothing.
      if (!symmetric) {
        if (copies > 1) refuse_unplaced_isotope_label(element->value);
        return to_whole_structure();
      }
    }
    for (int i = 0; i < spec.count; ++i) add_isotope_hydrogen(f, slots[size_t(i)], spec.mass);
    f.resize_atom_arrays();
  } else {
    const std::vector<int32_t> candidates = atoms_of_element(f, spec.element);
    if (int(candidates.size()) < spec.count) too_few_isotope_atoms(spec);
    if (candidates.size() > size_t(spec.count)) {
      if (copies > 1) refuse_unplaced_isotope_label(element->value);
      return to_whole_structure();
    }
    for (int i = 0; i < spec.count; ++i) f.graph.atoms[size_t(candidates[size_t(i)])].iso = int16_t(spec.mass);
  }
  element->remove_from_parent();
}

void apply_parent_isotopes(BuildState& state, const PtNode* sub) {
  for (auto it = state.parent_isotopes.begin(); it != state.parent_isotopes.end();) {
    if (it->first != sub) {
      ++it;
      continue;
    }
    const std::unique_ptr<PtNode> element = std::move(it->second);
    it = state.parent_isotopes.erase(it);
    Frag* parent = parent_fragment(state, sub);
    if (!parent) throw std::runtime_error("ZODEV Bug: an isotope handed to a parent that is gone");
    const IsotopeSpec spec = parse_isotope_specification(element->attribute_or("type", ""), element->value);
    if (spec.element == 1) {
      const std::vector<int32_t> slots = hydrogen_slots(state, *parent, spec.count);
      if (int(slots.size()) < spec.count) too_few_isotope_atoms(spec);
      // Labelling every hydrogen left leaves no choice of position.
      if (slots.size() > size_t(spec.count)) {
        state.whole_structure_labels.push_back({parent, element->attribute_or("type", ""), element->value});
        continue;
      }
      for (int i = 0; i < spec.count; ++i) add_isotope_hydrogen(*parent, slots[size_t(i)], spec.mass);
      parent->resize_atom_arrays();
    } else {
      const std::vector<int32_t> candidates = atoms_of_element(*parent, spec.element);
      if (int(candidates.size()) < spec.count) too_few_isotope_atoms(spec);
      if (candidates.size() > size_t(spec.count)) {
        state.whole_structure_labels.push_back({parent, element->attribute_or("type", ""), element->value});
        continue;
      }
      for (int i = 0; i < spec.count; ++i) parent->graph.atoms[size_t(candidates[size_t(i)])].iso = int16_t(spec.mass);
    }
  }
}

bool apply_suffix_isotope_specification(BuildState& state, Frag& f, PtNode* element, bool must_apply) {
  const IsotopeSpec spec = parse_isotope_specification(element->attribute_or("type", ""), element->value);
  if (spec.has_locants) {
    if (!must_apply) return false;
    apply_locanted(f, spec);
    element->remove_from_parent();
    return true;
  }
  const std::vector<int32_t> candidates(f.atoms.size() > 1 ? f.atoms.begin() + 1 : f.atoms.end(), f.atoms.end());
  // A label written before the suffix is the suffix's even when it has one atom to
  // take it ("methan(2H)ol" is CH3OD); one after it may be the compound's.
  if (candidates.size() < (must_apply ? 1u : 2u)) return false;
  if (spec.element == 1) {
    const std::vector<int32_t> slots = f.suitable_atoms_among(candidates, -1, spec.count, 1, true, false, nullptr);
    if (int(slots.size()) < spec.count) {
      if (must_apply) too_few_isotope_atoms(spec);
      return false;
    }
    if (slots.size() >= 2) state.warnings.push_back("Position of hydrogen isotope on " + element->value);
    for (int i = 0; i < spec.count; ++i) add_isotope_hydrogen(f, slots[size_t(i)], spec.mass);
    f.resize_atom_arrays();
  } else {
    std::vector<int32_t> of_element;
    for (int32_t a : candidates)
      if (f.graph.is_atom_live(a) && f.graph.atoms[size_t(a)].elem == spec.element) of_element.push_back(a);
    if (int(of_element.size()) < spec.count) {
      if (must_apply) too_few_isotope_atoms(spec);
      return false;
    }
    if (of_element.size() >= 2) state.warnings.push_back("Position of isotope on " + element->value);
    for (int i = 0; i < spec.count; ++i) f.graph.atoms[size_t(of_element[size_t(i)])].iso = int16_t(spec.mass);
  }
  element->remove_from_parent();
  return true;
}

}  // namespace quorvane::naming
