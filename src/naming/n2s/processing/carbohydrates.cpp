// Sugar stems on their way to a structure: the open chain of the stem takes its
// uronic, aric and ulose endings, closes its cyclic hemiacetal when a ring size, a
// glycosyl ending or an anomeric descriptor asks for one, and records the carbon
// that became the anomeric centre.
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/carbohydrates.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

// Turns the sugar stem groups of a component into their final skeletons, guided by the suffix and
// ring-size elements that follow each stem. process_carbohydrates drives the work: one walk fills
// in missing locants around a uronic suffix, a later one applies chain-end suffixes and ring sizes
// in name order and carries the current anomeric atom along. Elements that have been applied leave
// the tree, while the fragment is edited in place. A stem that nothing asks to change keeps its
// open chain. A closed ring leaves its result as the cgAnomericId attribute of the group.
bool is_one_of(const std::string& text, std::initializer_list<std::string_view> list) {
  for (std::string_view s : list)
    if (text == s) return true;
  return false;
}

// When the first suffix after the stem is one of these, process_carbohydrates walks on past
// suffixes instead of stopping at the first one.
bool is_chain_end_modifying(const std::string& v) {
  return is_one_of(v, {"dialdose", "aric acid", "arate", "ulose", "osulose"});
}

bool is_sugar_walk_element(const PtNode* e) {
  return is_one_of(e->name,
                   {"suffix", "locant", "multiplier", "unsaturator", "carbohydrateRingSize", "colonOrSemiColonDelimitedLocant"});
}

// The one-atom oxygen fragment that oxidation adds, merged at once.
int32_t add_oxygen(BuildState& state, Frag& frag, int32_t atom, int order, bool functional, bool charged) {
  // The oxygen is bonded to the sugar while it is still a separate fragment and merged afterwards,
  // so charge and functional mark are set while its own atom id still holds.
  Frag* o = state.build_smiles_fragment("O", nullptr, "none");
  const int32_t oxygen = o->first_atom_id();
  if (charged) {
    AtomRecord& r = o->atom_rec(oxygen);
    r.charge = -1;
    // The charged oxygen has one hydrogen fewer than a hydroxy; a negative count is left as it is.
    if (r.explicit_h >= 0) --r.explicit_h;
  }
  if (functional) o->add_unique_index(oxygen);
  state.add_bond(o, oxygen, &frag, atom, order);
  std::vector<int32_t> map;
  state.merge_fragment_into(o, &frag, &map);
  // The merge can give the oxygen another id, so the caller gets the one that holds inside `frag`.
  return map[size_t(oxygen)];
}

// The first terminal, uncharged oxygen of the atom joined by a bond of that order.
BondRecord* terminal_oxygen_bond(Frag& frag, int32_t atom, int order) {
  // The result points into the graph's own bond storage, so callers change the bond in place
  // through it. Order 1 finds a hydroxy, order 2 a carbonyl.
  for (int32_t b : frag.graph.incident_bonds(atom)) {
    BondRecord& br = frag.graph.bonds[size_t(b)];
    const int32_t o = frag.graph.other_atom(b, atom);
    // The single incident bond is the one to `atom` itself, which rules out a ring oxygen or one
    // that already links to something else.
    if (br.order == order && frag.element(o) == 8 && frag.charge(o) == 0 && frag.graph.incident_bonds(o).size() == 1)
      return &br;
  }
  return nullptr;
}

// Positions count from 1: the first atom of the list gives 1. An atom outside the fragment throws.
int position_in_atom_list(const Frag& frag, int32_t atom) {
  for (size_t i = 0; i < frag.atoms.size(); ++i)
    if (frag.atoms[i] == atom) return int(i) + 1;
  throw std::runtime_error("ZODEV Bug: atom id offset out of range");
}

}  // namespace

// process_carbohydrates asks this twice, before and after its walk. Suffixes applied in between
// are gone by the second call, so the answer can rest on different neighbours.
bool carbohydrate_implies_ring(const PtNode* group) {
  if (const PtNode* next = group->next_sibling(); next && next->name == "suffix") {
    if (next->attribute_or("value", "") == "yl") return true;
    const PtNode* after = next->next_sibling();
    // One suffix of another kind may stand between the stem and "yl", as a uronic one does.
    if (after && after->name == "suffix" && after->attribute_or("value", "") == "yl") return true;
  }
  // In "alpha-D-" the D element stands between the descriptor and the stem, so stereochemistry is
  // skipped to reach the locant.
  const PtNode* before = group->previous_sibling_skipping({"stereoChemistry"});
  return before && before->name == "locant" && is_one_of(before->value, {"alpha", "beta", "alpha,beta", "beta,alpha"});
}

// For a six-carbon aldose, "dialdose" turns the CH2OH of C6 into CHO. "aric acid" goes on to make
// C6 and C1 carboxylic acids, and "arate" makes both carboxylates.
void oxidise_carbohydrate_chain_ends(BuildState& state, PtNode*, Frag& frag, int32_t anomeric, const std::string& value) {
  const int32_t last = frag.atom_position_by_locant_or_throw(std::to_string(numbered_chain_length(frag)));
  // The hydroxy has to go before the carbonyl comes in, or the end carbon would carry one oxygen
  // too many.
  remove_terminal_oxygen(state, frag, last, 1);
  add_oxygen(state, frag, last, 2, false, false);
  if (value == "dialdose") return;
  const bool charged = value == "arate";
  add_oxygen(state, frag, last, 1, true, charged);
  // The anomeric carbon of an aldose already has its aldehyde oxygen, so one more single-bonded
  // oxygen completes the acid. The caller refuses ketoses for this reason.
  add_oxygen(state, frag, anomeric, 1, true, charged);
}

// Locants are looked for before a multiplier, then right before the suffix, then before the stem;
// without one the position is 2. Those used are removed from the tree, as a leftover locant would
// still be waiting to be assigned later.
int32_t apply_ulose_suffix(Frag& frag, PtNode* group, PtNode* suffix, int32_t anomeric) {
  std::vector<std::string> positions;
  PtNode* before = suffix->previous_sibling();
  if (before && before->name == "multiplier") {
    const int count = text_to_int(before->attribute_or("value", "0"));
    PtNode* locant = before->previous_sibling();
    if (locant && locant->name == "locant") {
      positions = split_at_commas(locant->value);
      if (int(positions.size()) != count)
        throw std::runtime_error("Mismatch between locant and multiplier counts (" + std::to_string(positions.size()) +
                                 " and " + std::to_string(count) + "):" + locant->value);
      locant->remove_from_parent();
    } else {
      // Without locants the carbonyls fill the chain from C2: a count of 2 gives positions 2 and
      // 3.
      for (int i = 0; i < count; ++i) positions.push_back(std::to_string(i + 2));
    }
    before->remove_from_parent();
  } else {
    PtNode* locant = before && before->name == "locant" ? before : nullptr;
    if (!locant && group->previous_sibling() && group->previous_sibling()->name == "locant")
      locant = group->previous_sibling();
    if (locant) {
      positions = split_at_commas(locant->value);
      if (positions.size() != 1) throw std::runtime_error("Incorrect number of locants for ul suffix: " + locant->value);
      locant->remove_from_parent();
    } else {
      positions = {"2"};
    }
  }
  // "ulose" moves the carbonyl: the aldehyde becomes a hydroxy and the first position becomes the
  // anomeric atom. "osulose" skips this block, so the aldehyde stays and the anomeric atom is
  // unchanged.
  if (suffix->attribute_or("value", "") == "ulose") {
    BondRecord* carbonyl = terminal_oxygen_bond(frag, anomeric, 2);
    if (!carbonyl) throw std::runtime_error("ZODEV bug: Unable to convert aldose to ketose");
    carbonyl->order = 1;
    // bond_type follows the order just for the plain types up to BT_TRIPLE; other types are kept.
    if (carbonyl->bond_type <= BT_TRIPLE) carbonyl->bond_type = BT_SINGLE;
    anomeric = frag.atom_position_by_locant_or_throw(positions[0]);
  }
  for (const std::string& p : positions) {
    const int32_t c = frag.atom_position_by_locant_or_throw(p);
    // A position named twice normally fails here, because its oxygen is already double-bonded the
    // second time.
    BondRecord* hydroxy = terminal_oxygen_bond(frag, c, 1);
    if (!hydroxy) throw std::runtime_error("Failed to find hydroxy group at position:" + p);
    hydroxy->order = 2;
    if (hydroxy->bond_type <= BT_TRIPLE) hydroxy->bond_type = BT_DOUBLE;
    // A carbonyl carbon is planar, so the configuration it had as CHOH no longer applies.
    frag.graph.clear_atom_stereo(c);
    AtomRecord& r = frag.atom_rec(c);
    // Going from CHOH to C=O costs the carbon its hydrogen.
    if (r.explicit_h > 0) --r.explicit_h;
  }
  return anomeric;
}

void process_carbohydrates(BuildState& state, PtNode* element) {
  for (PtNode* g : element->children_named("group")) {
    if (g->attribute_or("type", "") != "carbohydrate") continue;
    const std::string sub = g->attribute_or("subType", "");
    if (sub != "carbohydrateStemAldose" && sub != "systematicCarbohydrateStemAldose" && sub != "carbohydrateStemKetose")
      continue;
    bool ketose = sub == "carbohydrateStemKetose";
    Frag* f = state.frag_of(g);
    if (f) {
      bool uronic = false;
      for (PtNode* s = g->next_sibling(); s && is_sugar_walk_element(s); s = s->next_sibling()) {
        if (s->name != "suffix") continue;
        const std::string v = s->attribute_or("value", "");
        if (v.size() > 3 && v.starts_with("uron")) {
          uronic = true;
          // An unlocanted uronic suffix goes to the far end of the chain, "6" for six numbered
          // carbons.
          if (!s->attribute("locant")) s->set_attribute("locant", std::to_string(numbered_chain_length(*f)));
        } else if (uronic && !s->attribute("locant") && is_one_of(v, {"yl", "itol", "glycoside"})) {
          if (const std::string* at = g->attribute("suffixAppliesTo")) {
            const std::string l = f->first_locant_at(f->atom_id_at(text_to_int(*at)));
            if (!l.empty()) s->set_attribute("locant", l);
          }
        }
      }
    }
    // carbohydrateRingSize is not skipped, so a ring size standing before the first suffix leaves
    // `first` null and the stem counts as unmodified.
    PtNode* first = g->next_sibling_skipping({"locant", "multiplier", "unsaturator", "colonOrSemiColonDelimitedLocant"});
    if (first && first->name != "suffix") first = nullptr;
    bool ring_size_follows = false;
    for (PtNode* s = g->next_sibling(); s; s = s->next_sibling()) {
      if (s->name == "carbohydrateRingSize") ring_size_follows = true;
      if (state.word_rule == "simple" && s->name == "suffix" && s->attribute_or("value", "") == "glycoside")
        throw std::runtime_error("A glycoside requires a space-separated substituent e.g. methyl alpha-D-glucopyranoside");
    }
    const bool modifying = first && is_chain_end_modifying(first->attribute_or("value", ""));
    // Without a chain-end suffix, ring size, "yl" or anomeric descriptor the chain stays open and
    // suffixAppliesTo stays on the group.
    if (!modifying && !ring_size_follows && !carbohydrate_implies_ring(g)) continue;
    const std::string* applies = g->attribute("suffixAppliesTo");
    if (!applies || !f) continue;
    int32_t anomeric = f->atom_id_at(text_to_int(*applies));
    // The anomeric atom may move during the walk, so later suffixes get an explicit locant from it
    // instead of relying on this attribute.
    if (modifying) g->remove_attribute("suffixAppliesTo");
    bool cyclised = false;
    for (PtNode* r = g->next_sibling(); r;) {
      // Taken first because `r` may be removed below; the ulose step removes elements before `r`,
      // so `next` stays valid.
      PtNode* next = r->next_sibling();
      if (r->name == "suffix") {
        if (!modifying) break;
        const std::string v = r->attribute_or("value", "");
        if (is_one_of(v, {"dialdose", "aric acid", "arate"})) {
          if (ketose) throw std::runtime_error(v + " may only be used with aldoses");
          oxidise_carbohydrate_chain_ends(state, r, *f, anomeric, v);
          r->remove_from_parent();
        } else if (v == "ulose" || v == "osulose") {
          // Setting this makes a later "arate" or "aric acid" on the same stem throw as well.
          if (v == "ulose") ketose = true;
          anomeric = apply_ulose_suffix(*f, g, r, anomeric);
          r->remove_from_parent();
        } else if (is_one_of(v, {"itol", "yl", "glycoside"})) {
          const std::string l = f->first_locant_at(anomeric);
          if (!r->attribute("locant") && !l.empty()) r->set_attribute("locant", l);
        }
      } else if (r->name == "carbohydrateRingSize") {
        if (cyclised) throw std::runtime_error("ZODEV bug: Carbohydrate cyclised twice!");
        const std::string* size_text = r->attribute("value");
        const int size = size_text ? text_to_int(*size_text) : 0;
        // A missing or smaller value closes nothing here, yet the element is still removed and the
        // default below can apply.
        if (size >= 3) {
          close_carbohydrate_ring(f, r, anomeric, size);
          cyclised = true;
        }
        r->remove_from_parent();
      } else if (!is_one_of(r->name, {"locant", "multiplier", "unsaturator", "colonOrSemiColonDelimitedLocant"})) {
        break;
      }
      r = next;
    }
    if (!cyclised) {
      if (!carbohydrate_implies_ring(g)) continue;
      int size = 6;
      // A six-membered ring from C1 needs the oxygen of C5. A four-carbon stem has no locant 5 and
      // so closes through C4 to five members; "rib" and "fruct" take five as well.
      if (f->atom_position_by_locant("5") < 0 || g->value == "rib" || g->value == "fruct") size = 5;
      close_carbohydrate_ring(f, nullptr, anomeric, size);
    }
    // Stored as a position in the fragment's atom list, counted from 1, not as an atom id.
    g->set_attribute("cgAnomericId", std::to_string(position_in_atom_list(*f, anomeric)));
  }
}

}  // namespace quorvane::naming
