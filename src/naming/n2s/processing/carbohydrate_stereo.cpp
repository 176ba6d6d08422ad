// The configuration of sugar stems: a D/L descriptor keeps or inverts a trivial
// stem; configurational prefixes (gluco, D-glycero ...) set each centre of a
// systematic stem, whose SMILES has every hydroxy on the right of the Fischer
// projection; alpha and beta fix the anomeric centre against the highest-numbered
// stereocentre.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/carbohydrates.h"

namespace quorvane::naming {
namespace {

bool is_stereo_of_type(const PtNode* e, std::string_view type) {
  return e && e->name == "stereoChemistry" && e->attribute_or("type", "") == type;
}

// Exchanges the two parities and leaves an atom with no defined parity alone, so callers may run
// it over a whole fragment.
void swap_parity(AtomRecord& r) {
  if (r.chirality == 1) r.chirality = 2;
  else if (r.chirality == 2) r.chirality = 1;
}

// One configurational prefix with the D/L element directly before it. Without such an element dl
// is null and dl_value empty; dl_value is otherwise in lower case. The nodes still belong to the
// tree.
struct PrefixRecord {
  PtNode* dl = nullptr;
  PtNode* prefix = nullptr;
  std::string dl_value;
  std::string prefix_value;
};

// The prefixes before a systematic stem, nearest first, and their tokens in that order.
std::vector<PrefixRecord> configurational_prefixes_of(const PtNode* g, std::vector<std::string>& tokens) {
  std::vector<PrefixRecord> records;
  const std::string sub = g->attribute_or("subType", "");
  if (g->attribute_or("type", "") != "carbohydrate" ||
      (sub != "systematicCarbohydrateStemAldose" && sub != "systematicCarbohydrateStemKetose"))
    return records;
  // Walks away from the stem. In D-glycero-D-gluco-heptose the gluco pair is recorded first and
  // the glycero pair second, so the tokens run from the lowest centre upwards: gluco covers C2 to
  // C5 and glycero C6. Any other element ends the walk.
  for (PtNode* a = g->previous_sibling(); is_stereo_of_type(a, "carbohydrateConfigurationalPrefix");) {
    PtNode* b = a->previous_sibling();
    if (is_stereo_of_type(b, "dlStereochemistry")) {
      records.push_back({b, a, to_lower_ascii(b->attribute_or("value", "")), a->attribute_or("value", "")});
      a = b->previous_sibling();
    } else {
      records.push_back({nullptr, a, "", a->attribute_or("value", "")});
      a = b;
    }
  }
  for (const PrefixRecord& r : records)
    for (std::string& t : configurational_prefix_tokens(r.prefix_value, r.dl_value)) tokens.push_back(std::move(t));
  return records;
}

// Tokens are relative to the stem as built, with its hydroxy groups on the right: "r" keeps the
// centre, "l" inverts it and "?" leaves it undefined.
void apply_prefix_token(MoleculeGraph& graph, int32_t atom, const std::string& token) {
  if (token == "r") return;
  if (token == "l") swap_parity(graph.atoms[size_t(atom)]);
  else if (token == "?") graph.clear_atom_stereo(atom);
  else throw_deferred_feature("unexpected carbohydrate configurational-prefix stereo token");
}

bool is_systematic_stem(const PtNode* g) {
  const std::string sub = g->attribute_or("subType", "");
  return sub == "systematicCarbohydrateStemAldose" || sub == "systematicCarbohydrateStemKetose";
}

// Removing the elements marks the prefixes as applied. Prefixes left in the tree are found again
// by the late pass.
void remove_prefix_elements(const std::vector<PrefixRecord>& records) {
  for (const PrefixRecord& r : records) {
    if (r.dl) r.dl->remove_from_parent();
    r.prefix->remove_from_parent();
  }
}

// The anomeric atom of a stem: "cgAnomericId", else "suffixAppliesTo", else -1.
int32_t anomeric_atom_of(const PtNode* g, const Frag& f) {
  const std::string* at = g->attribute("cgAnomericId");
  if (!at) at = g->attribute("suffixAppliesTo");
  return at ? f.atom_id_at(text_to_int(*at)) : -1;
}

// Adjacent exchanges that sort the slots (-1 and -2 taken as ids).
int exchange_count(const std::array<int32_t, 4>& slots) {
  // Counts the pairs that are out of order. {5, 4, 6, -1} gives 4 and {4, -1, 5, 6} gives 1; one
  // is even and the other odd, so the two orders of the same atoms have opposite handedness.
  int n = 0;
  for (size_t i = 0; i < slots.size(); ++i)
    for (size_t j = i + 1; j < slots.size(); ++j)
      if (slots[i] > slots[j]) ++n;
  return n;
}

// The cast is needed because isdigit is undefined for negative char values.
bool all_digits(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The stem ends in "itol" (the chain reduced at both ends) and no stereodescriptor
// comes before it.
bool is_unconfigured_threitol(const PtNode* g) {
  if (g->value != "thre") return false;
  for (const PtNode* s = g->previous_sibling(); s; s = s->previous_sibling())
    if (s->name == "stereoChemistry") return false;
  for (const PtNode* s = g->next_sibling(); s; s = s->next_sibling())
    if (s->name == "suffix") return s->attribute_or("value", "") == "itol";
  return false;
}

}  // namespace

// Splits a prefix such as "r/l/r/r" into one token for each centre. D or no descriptor keeps them,
// L mirrors them to l, r, l, l, and DL turns each into "?", because a racemate fixes no centre.
std::vector<std::string> configurational_prefix_tokens(const std::string& prefix, const std::string& dl) {
  std::vector<std::string> t = split_string(prefix, '/');
  if (dl.empty() || dl == "d" || dl == "dg") return t;
  if (dl == "l" || dl == "lg") {
    for (std::string& x : t) {
      if (x == "r") x = "l";
      else if (x == "l") x = "r";
      else throw_deferred_feature("invalid carbohydrate configurational-prefix value");
    }
    return t;
  }
  if (dl == "dl") {
    for (std::string& x : t) x = "?";
    return t;
  }
  throw_deferred_feature("unexpected D/L value before carbohydrate configurational prefix");
}

// Handles a D/L element directly before a sugar stem. It is removed once the stem has the right
// configuration. For "dl", or when the stem has no fragment, it stays in the tree and the atoms
// are not touched.
void apply_carbohydrate_dl_prefixes(BuildState& state, PtNode* element) {
  for (PtNode* g : element->children_named("group")) {
    if (g->attribute_or("type", "") != "carbohydrate") continue;
    PtNode* p = g->previous_sibling();
    if (!is_stereo_of_type(p, "dlStereochemistry")) {
      // Threitol is met as D, L and racemate alike: a bare "threitol" does not say
      // which, and the stem is built as one enantiomer.
      if (is_unconfigured_threitol(g)) throw std::runtime_error("threitol: D-, L- or DL- must be given");
      continue;
    }
    // A systematic stem's D or L names only its highest centre; the others need
    // their configurational prefixes.
    if (is_systematic_stem(g)) throw_deferred_feature("D/L before a systematic sugar stem without configurational prefixes");
    const std::string v = to_lower_ascii(p->attribute_or("value", ""));
    if (v == "dl") continue;
    const bool wants_l = v == "l" || v == "lg";
    const bool built_l = g->attribute_or("naturalEntIsOpposite", "") == "yes";
    // A stem is inverted when the form asked for differs from the one built: L on a D-built stem
    // or D on an L-built one. Values other than "l" and "lg" count as D here.
    if (wants_l != built_l) {
      Frag* f = state.frag_of(g);
      if (!f) continue;
      // The enantiomer needs every defined centre inverted; changing some of them would give a
      // different sugar.
      for (int32_t a : f->graph.atom_slots()) swap_parity(f->atom_rec(a));
    }
    p->remove_from_parent();
  }
}

// First pass, on the stem's own fragment. It applies the tokens if their number matches the
// centres found, and otherwise leaves atoms and prefix elements as they are for the late pass.
void apply_configurational_prefixes(BuildState& state, PtNode* element) {
  for (PtNode* g : element->children_named("group")) {
    std::vector<std::string> tokens;
    const std::vector<PrefixRecord> records = configurational_prefixes_of(g, tokens);
    Frag* f = state.frag_of(g);
    if (records.empty()) {
      // A systematic stem is built with every centre set; without prefixes the
      // name leaves them open ("hex-2-ulose").
      if (f && is_systematic_stem(g))
        for (int32_t a : f->atoms)
          if (f->graph.is_atom_live(a)) f->graph.clear_atom_stereo(a);
      continue;
    }
    if (!f) continue;
    const int n = numbered_chain_length(*f);
    const int32_t x = anomeric_atom_of(g, *f);
    std::vector<int32_t> centres;
    // Chain ends and the anomeric atom take no token. An aldohexose with C1 anomeric has centres 2
    // to 5 and needs four tokens; a 2-ketohexose has 3 to 5 and needs three. Ascending locants
    // match the order of the tokens.
    for (int i = 2; i <= n - 1; ++i) {
      const int32_t a = f->atom_position_by_locant(std::to_string(i));
      if (a >= 0 && a != x && f->atom_rec(a).chirality != 0) centres.push_back(a);
    }
    if (centres.size() != tokens.size()) continue;
    for (size_t i = 0; i < centres.size(); ++i) apply_prefix_token(f->graph, centres[i], tokens[i]);
    remove_prefix_elements(records);
  }
}

// Second pass, on the unified molecule, for prefixes still in the tree. The table in positions
// leads from a fragment's atom ids to those of the unified graph. Here a count that does not match
// is an error, where the first pass simply moves on.
void apply_configurational_prefixes_late(BuildState& state, PtNode* element, MoleculeGraph& graph,
                                         const std::unordered_map<const Frag*, std::vector<int32_t>>& positions,
                                         std::set<int32_t>& free_centres) {
  for (PtNode* g : element->descendants_named("group")) {
    std::vector<std::string> tokens;
    const std::vector<PrefixRecord> records = configurational_prefixes_of(g, tokens);
    if (records.empty()) continue;
    Frag* f = state.frag_of(g);
    if (!f) continue;
    const auto map = positions.find(f);
    if (map == positions.end())
      throw_deferred_feature(
          "carbohydrate configurational prefix: stem fragment was absorbed and cannot be located in the unified molecule");
    const int32_t x = anomeric_atom_of(g, *f);
    const int n = numbered_chain_length(*f);
    std::vector<int32_t> centres;
    for (int i = 2; i <= n - 1; ++i) {
      const int32_t a = f->atom_position_by_locant(std::to_string(i));
      if (a < 0 || a == x || size_t(a) >= map->second.size()) continue;
      const int32_t u = map->second[size_t(a)];
      // An atom counts as a centre if it has a place in the unified graph, is live there and is
      // still listed in free_centres.
      if (u >= 0 && graph.is_atom_live(u) && free_centres.count(u)) centres.push_back(u);
    }
    if (centres.size() != tokens.size())
      throw_deferred_feature("carbohydrate configurational prefix: stereocentre count disagreement (late)");
    for (size_t i = 0; i < centres.size(); ++i) {
      apply_prefix_token(graph, centres[i], tokens[i]);
      // A centre that has taken its token leaves the caller's set, so a later stem cannot claim it
      // again.
      free_centres.erase(centres[i]);
    }
    remove_prefix_elements(records);
  }
}

// Finds the highest-numbered centre with a defined parity, or -1 if there is none. Locants that
// are not plain digits, such as primed ones, are passed over.
int32_t reference_stereocentre(const Frag& frag) {
  int32_t best = -1;
  long best_value = -1;
  for (int32_t a : frag.atoms) {
    if (!frag.graph.is_atom_live(a) || frag.atom_rec(a).chirality == 0) continue;
    const std::string l = frag.first_locant_at(a);
    // Nine digits fit in a 32-bit long, so stol below cannot overflow.
    if (!all_digits(l) || l.size() > 9) continue;
    const long v = std::stol(l);
    if (v > best_value) {
      best_value = v;
      best = a;
    }
  }
  return best;
}

// Gives the fixed order oxygen, lower-numbered carbon, other carbon, hydrogen (-1). For C5 of a
// glucopyranose that is O5, C4, C6, H. The centre needs a numeric locant, which
// reference_stereocentre ensures.
std::array<int32_t, 4> reference_atom_order(const Frag& frag, int32_t centre) {
  const std::vector<int32_t> nb = frag.graph.neighbors(centre);
  if (nb.size() != 3) throw_deferred_feature("carbohydrate anomeric stereo: unexpected neighbour count on reference atom");
  const std::string previous = std::to_string(text_to_int(frag.first_locant_at(centre)) - 1);
  int32_t oxygen = -1, before = -1, other = -1;
  for (int32_t n : nb) {
    if (frag.element(n) == 8) oxygen = n;
    else if (frag.element(n) == 6) (frag.first_locant_at(n) == previous ? before : other) = n;
    else throw_deferred_feature("carbohydrate anomeric stereo: unexpected neighbour element on reference atom");
  }
  // With three neighbours for three slots, a second atom of the same kind overwrites the first and
  // leaves another slot at -1, which is caught here.
  if (oxygen < 0 || before < 0 || other < 0)
    throw_deferred_feature("carbohydrate anomeric stereo: could not build reference-atom order");
  return {oxygen, before, other, -1};
}

// Returns the stored neighbour order as four slots, with the parity as +1 or -1. When three
// neighbours are stored, the implicit hydrogen goes in as -1 in the second slot.
std::pair<std::array<int32_t, 4>, int> stored_reference_parity(const MoleculeGraph& graph, int32_t centre) {
  std::vector<int32_t> order = graph.reference_order(centre);
  if (order.size() == 3) order.insert(order.begin() + 1, -1);
  if (order.size() != 4) throw_deferred_feature("carbohydrate anomeric stereo: stereocentre missing reference order");
  return {{order[0], order[1], order[2], order[3]}, graph.atoms[size_t(centre)].chirality == 1 ? 1 : -1};
}

// Gives the order ring carbon, exocyclic oxygen, ring oxygen, fourth neighbour. The fourth is -1
// for an implicit hydrogen, or the carbon outside the ring in a ketose. The second slot is -2 when
// the exocyclic bond is still to be made.
std::array<int32_t, 4> anomeric_atom_order(const Frag& frag, int32_t anomeric) {
  const std::vector<int32_t> nb = frag.graph.neighbors(anomeric);
  bool pending = false;
  if (nb.size() == 2) {
    int valency = 0;
    for (const OutAtom& o : frag.out_atoms)
      if (o.atom == anomeric) valency += o.valency;
    // Two neighbours and out-atoms with a total valency of one describe a glycosyl group: the
    // missing neighbour is whatever it will be attached to.
    pending = valency == 1;
  }
  if (!pending && nb.size() != 3 && nb.size() != 4)
    throw_deferred_feature("carbohydrate anomeric stereo: unexpected neighbour count on anomeric atom (" +
                           std::to_string(nb.size()) + ")");
  std::vector<int32_t> carbons;
  int32_t exocyclic = -1, ring_oxygen = -1;
  for (int32_t n : nb) {
    if (frag.element(n) == 6) {
      carbons.push_back(n);
    } else if (frag.element(n) == 8) {
      // The number of neighbours tells the oxygens apart: one for a hydroxy, two for the ring
      // oxygen. A glycoside oxygen would also have two, but then no hydroxy is found and the order
      // is refused below.
      const size_t degree = frag.graph.neighbors(n).size();
      if (degree == 1) exocyclic = n;
      else if (degree == 2) ring_oxygen = n;
      else throw_deferred_feature("carbohydrate anomeric stereo: unexpected oxygen valence on anomeric atom");
    } else {
      throw_deferred_feature("carbohydrate anomeric stereo: unexpected neighbour element on anomeric atom");
    }
  }
  int32_t ring_carbon = -1, fourth = -1;
  if (carbons.size() == 1) {
    ring_carbon = carbons[0];
  } else if (carbons.size() == 2) {
    ring_carbon = frag.ring_atom(carbons[0]) ? carbons[0] : frag.ring_atom(carbons[1]) ? carbons[1] : -1;
    fourth = ring_carbon == carbons[0] ? carbons[1] : carbons[0];
  }
  if (ring_carbon < 0 || ring_oxygen < 0 || (exocyclic < 0 && !pending))
    throw_deferred_feature("carbohydrate anomeric stereo: could not build anomeric-atom order");
  return {ring_carbon, pending ? -2 : exocyclic, ring_oxygen, fourth};
}

// Sets the anomeric parity from an alpha or beta locant before a ring-closed stem, with stereo
// elements allowed in between. Other locants and open-chain stems are left alone, so the ring has
// to be closed and marked beforehand.
void apply_anomeric_stereo(BuildState& state, PtNode* element) {
  for (PtNode* g : element->children_named("group")) {
    if (g->attribute_or("type", "") != "carbohydrate") continue;
    const std::string* offset = g->attribute("cgAnomericId");
    if (!offset) offset = g->attribute("suffixAppliesTo");
    Frag* f = state.frag_of(g);
    if (!offset || !f) continue;
    const int32_t a = f->atom_id_at(text_to_int(*offset));
    if (!f->ring_atom(a)) continue;
    PtNode* e = g->previous_sibling_skipping({"stereoChemistry"});
    if (!e || e->name != "locant") continue;
    const std::string t = to_lower_ascii(e->value);
    // Both anomers are named, so the locant is consumed and no parity is set from it.
    if (t == "alpha,beta" || t == "beta,alpha") {
      e->remove_from_parent();
      continue;
    }
    if (t != "alpha" && t != "beta") continue;
    const int32_t k = reference_stereocentre(*f);
    if (k < 0) throw_deferred_feature("carbohydrate anomeric stereo: no defined reference stereocentre");
    const std::array<int32_t, 4> r1 = reference_atom_order(*f, k);
    const auto [stored, p] = stored_reference_parity(f->graph, k);
    // True when the reference centre, read in the order of r1, has parity +1. With r1 {5, 4, 6,
    // -1} and stored {4, -1, 5, 6}, the counts 4 and 1 differ in evenness, so p = 1 gives false
    // and p = -1 gives true.
    const bool n = (exchange_count(r1) + (p == -1 ? 1 : 0)) % 2 == exchange_count(stored) % 2;
    // In the two fixed orders alpha means equal parities at the anomeric and reference centres,
    // and beta means opposite ones.
    int v = (t == "alpha") == n ? 1 : -1;
    const std::string sub = g->attribute_or("subType", "");
    if (sub == "systematicCarbohydrateStemAldose" || sub == "systematicCarbohydrateStemKetose") {
      const PtNode* after = e->next_sibling();
      const std::string* value = after ? after->attribute("value") : nullptr;
      // A D/L element still in the tree has not had its prefix applied, so the reference centre
      // stands as built. The element next to the locant is the outermost one, which governs the
      // highest centre; for L the result is therefore turned here.
      if (value && !value->empty() && std::tolower(static_cast<unsigned char>(value->back())) == 'l') v = -v;
    }
    const std::array<int32_t, 4> r2 = anomeric_atom_order(*f, a);
    const uint8_t parity = v == 1 ? 1 : 2;
    if (r2[1] == -2) {
      // The parity cannot be stored on the atom while a neighbour is missing. It is kept with -2
      // in that neighbour's slot, and the atom itself is left undefined. The last slot is the
      // hydrogen, as a pending atom has one carbon and one oxygen.
      f->pending_parities.push_back(PendingParity{a, {r2[0], -2, r2[2], -1}, parity});
      f->atom_rec(a).chirality = 0;
      f->graph.set_reference_order(a, {});
    } else {
      // The hydrogen is left out of the stored order. Moving it from the last slot to the second,
      // where stored_reference_parity puts it, takes two exchanges, so the parity keeps its
      // meaning.
      if (r2[3] == -1) f->graph.set_reference_order(a, {r2[0], r2[1], r2[2]});
      else f->graph.set_reference_order(a, {r2[0], r2[1], r2[2], r2[3]});
      f->atom_rec(a).chirality = parity;
    }
    e->remove_from_parent();
  }
}

}  // namespace quorvane::naming
