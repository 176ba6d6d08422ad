/*
 * Fills the NameParts record of one numbered parent from the molecule and its locant map.
 * build_name_parts wipes the record, so it has to run before everything else here. set_parent_name
 * comes before the lambda and unsaturation steps, because a stored name changes what they do: the
 * first then writes lambda descriptors instead of replacement prefixes, the second writes nothing.
 * The two prefix functions share one list and merge an equal entry into the one already there.
 */
#include "naming/oc/numbering/name_parts.h"

#include <algorithm>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {

void build_name_parts(NameParts& out, const Molecule& m, const std::vector<int>& parent, const LocantMap& locants,
                      const ParentSelection& choice, int attachment, int outside) {
  out = NameParts{};
  if (attachment >= 0) {
    out.is_substituent = true;
    // d stays 0 when there is no outside atom or no bond to it, so both flags end up false and the
    // attachment reads as a single bond.
    int d = 0;
    if (outside >= 0)
      if (const Molecule::Bond* b = m.bond_between(attachment, outside)) d = b->order;
    out.attached_by_double = d == 2;
    out.attached_by_triple = d == 3;
    out.attachment_locant = locants.locant_of(attachment);
  }
  out.parent_atom_count = int(parent.size());
  out.ring_system = choice.ring;
  out.bicyclo = choice.bicycle;
  out.spiro = choice.spiro;
  out.polycyclo = choice.polycycle;
  if (out.bicyclo) out.bicyclo_numbers = choice.descriptor_numbers;
  if (out.spiro) out.spiro_numbers = {choice.descriptor_numbers[0], choice.descriptor_numbers[1]};
  out.ring_assembly = out.bracketed_parent = choice.ring_assembly;
  out.parent_descriptor = choice.descriptor;
  out.has_parent_descriptor = choice.has_descriptor;
  out.parent_atoms.insert(parent.begin(), parent.end());
  // Needs parent_atoms filled by the line above. Taking a bond only from its lower-index end looks
  // each one up once, and neighbours outside the parent are left out.
  for (const int g : parent)
    for (const int h : m.neighbors(g))
      if (out.parent_atoms.count(h) && g < h) out.parent_bonds.insert(m.bond_between(g, h)->index);
  for (const int v : parent) {
    const Molecule::Atom& a = m.atom(v);
    const std::string l = locants.locant_of(v);
    // These maps are keyed by locant text, so the locants of a parent must be distinct: a repeated
    // one would overwrite the earlier atom.
    out.locant_atoms[l] = v;
    out.locant_symbols[l] = a.symbol;
    out.locant_charges[l] = a.charge;
    if (!a.cip_label.empty()) out.stereo_descriptors.emplace_back(l, a.cip_label);
    if (a.charge != 0) out.charged_atoms.push_back(ChargedAtom{l, a.symbol, a.charge, v});
  }
  for (const int h : parent) {
    const std::string q = locants.locant_of(h);
    for (const int o : m.neighbors(h)) {
      if (!out.parent_atoms.count(o) || h >= o) continue;
      const Molecule::Bond* b = m.bond_between(h, o);
      if (!b) continue;
      const std::string r = locants.locant_of(o);
      // The pair is ordered as text, not as numbers: the bond between 2 and 10 is stored under
      // ("10", "2"). A lookup has to order its key the same way or it misses the bond.
      const auto key = q < r ? std::make_pair(q, r) : std::make_pair(r, q);
      out.locant_pair_orders[key] = b->order;
      out.locant_pair_bonds[key] = b->index;
    }
  }
}

void set_parent_name(NameParts& parts, const std::string& name, const RetainedFusedTemplateSummary& tmpl,
                     bool with_template) {
  if (name.empty()) return;
  parts.parent_name = name;
  parts.has_parent_name = true;
  if (with_template) {
    parts.retained_template = tmpl;
    parts.has_retained_template = true;
  }
}

void apply_lambda_convention(const Molecule& m, NameParts& parts, const std::vector<int>& parent,
                             const LocantMap& locants) {
  const bool named = parts.has_parent_name && !parts.parent_name.empty();
  for (const int b : parent) {
    const Molecule::Atom& a = m.atom(b);
    if (a.symbol == "C") continue;
    const ElementVocabEntry& e = element_entry(a.symbol);
    if (!e.has_replacement_prefix) continue;
    int sum = 0;
    // Bonds to substituents count as well as those inside the parent, since the bonding number
    // belongs to the whole atom.
    for (const int n : m.neighbors(b)) sum += m.bond_between(b, n)->order;
    // A ring sulfur with two single ring bonds and two double-bonded oxygens sums to 1 + 1 + 2 + 2
    // = 6; with a bonding number of 2 it is cited as lambda^6. A charged atom gets no lambda.
    const bool lambda = a.charge == 0 && e.bonding_number < sum;
    // A named parent (thiolane, phenoxathiine) has no replacement prefix to carry
    // the bonding number; it stands in front of the name (1lambda^6-thiolane),
    // else "1,1-dioxothiolane" would not say the sulfur is hypervalent.
    if (named) {
      if (!lambda) continue;
      PrefixEntry d;
      d.text = "lambda^" + std::to_string(sum);
      d.locants = {locants.locant_of(b)};
      d.atoms = {b};
      parts.lambda_descriptors.push_back(std::move(d));
      continue;
    }
    std::string l = locants.locant_of(b);
    // The bonding number becomes part of the locant text, so "1" turns into "1lambda^6" in front
    // of the replacement prefix.
    if (lambda) l += "lambda^" + std::to_string(sum);
    PrefixEntry p;
    p.text = e.replacement_prefix;
    p.locants = {l};
    p.atoms = {b};
    parts.replacement_prefixes.push_back(std::move(p));
  }
}

void add_prefix(NameParts& parts, const std::string& text, const std::string& locant, const std::set<int>& atoms,
                bool has_stereo) {
  for (PrefixEntry& e : parts.substituent_prefixes)
    if (e.text == text && !e.special && e.has_stereo == has_stereo) {
      // Locants are appended, not merged: two equal prefixes on atom 2 give "2" twice, so the list
      // length still tells how often the prefix occurs.
      e.locants.push_back(locant);
      e.atoms.insert(atoms.begin(), atoms.end());
      return;
    }
  PrefixEntry e;
  e.text = text;
  e.locants = {locant};
  e.atoms = atoms;
  e.has_stereo = has_stereo;
  parts.substituent_prefixes.push_back(std::move(e));
}

void add_special_prefix(NameParts& parts, const std::string& locant, const std::set<int>& atoms,
                        const SpecialPrefix& description) {
  SpecialPrefix copy = description;
  // The locant replaces the first text before the comparison, so equal special prefixes merge only
  // when they stand at the same locant.
  copy.texts[0] = locant;
  for (PrefixEntry& e : parts.substituent_prefixes)
    if (e.text.empty() && e.special && e.special_texts == copy.texts && e.special_list == copy.list &&
        e.special_pairs == copy.pairs && e.special_stereo == copy.stereo && !e.has_stereo) {
      e.locants.push_back(locant);
      e.atoms.insert(atoms.begin(), atoms.end());
      return;
    }
  PrefixEntry e;
  e.locants = {locant};
  e.atoms = atoms;
  e.special = true;
  e.special_texts = copy.texts;
  e.special_list = copy.list;
  e.special_pairs = copy.pairs;
  e.special_stereo = copy.stereo;
  parts.substituent_prefixes.push_back(std::move(e));
}

void apply_unsaturation(const Molecule& m, NameParts& parts, const std::vector<int>& parent,
                        const LocantMap& locants, bool bicyclo, bool spiro, bool polycyclo) {
  if (parts.has_parent_name && !parts.parent_name.empty()) return;
  const size_t n = parent.size();
  std::set<int> cited;
  // Gives n for an atom outside the parent, which is how the loop below skips bonds to
  // substituents.
  const auto position = [&](int atom) { return size_t(std::find(parent.begin(), parent.end(), atom) - parent.begin()); };
  for (const int h : parent) {
    for (const int u : m.neighbors(h)) {
      const size_t pu = position(u);
      if (pu == n) continue;
      const Molecule::Bond* b = m.bond_between(h, u);
      // The walk meets each parent bond from both ends; the set of bond indices lets it be cited
      // once.
      if (!b || b->order < 2 || !cited.insert(b->index).second) continue;
      const std::string kind = b->order == 2 ? "double" : "triple";
      const size_t ph = position(h);
      const size_t lo = std::min(ph, pu), hi = std::max(ph, pu);
      std::string lh = locants.locant_of(h), lu = locants.locant_of(u);
      if (locant_text_less(lu, lh)) std::swap(lh, lu);
      std::string text;
      // Neighbouring positions need only the lower locant. In a plain six-membered ring the
      // closing double bond between 1 and 6 is cited as "6"; in a bicyclic, spiro or polycyclic
      // parent the same bond becomes "1(6)", as does any other bond between positions that do not
      // follow each other.
      if (hi == lo + 1) {
        text = lh;
      } else if (lo != 0 || hi != n - 1 || bicyclo || spiro || polycyclo) {
        text = lh + "(" + lu + ")";
      } else {
        text = lu;
      }
      auto it = std::find_if(parts.multiple_bonds.begin(), parts.multiple_bonds.end(),
                             [&](const MultipleBondCitation& c) { return c.kind == kind; });
      if (it == parts.multiple_bonds.end()) {
        parts.multiple_bonds.push_back(MultipleBondCitation{kind, {text}, {h, u}, {b->index}});
      } else {
        // Locants are added in the order the walk finds the bonds and are not sorted here.
        it->locants.push_back(text);
        it->atoms.insert({h, u});
        it->bonds.insert(b->index);
      }
    }
  }
}

}  // namespace quorvane::naming::oc
