// Functional replacement by prefixes: a prefix such as thio, chloro, amido or
// peroxy written before an acid replaces the acid's oxygens instead of adding a
// substituent; its substituent is then dissolved into the acid's component.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/functional_replacement.h"

namespace quorvane::naming {
namespace {

enum class PrefixKind { none, chalcogen, halide, dedicated, hydrazono, peroxy };

const std::vector<std::string>& chalcogen_replacement_prefixes() {
  static const std::vector<std::string> list{"thio", "seleno", "telluro"};
  return list;
}

PrefixKind kind_of(BuildState& state, PtNode* p) {
  const std::string& v = p->value;
  const auto& chalcogens = chalcogen_replacement_prefixes();
  if (std::find(chalcogens.begin(), chalcogens.end(), v) != chalcogens.end() && !is_linking_chalcogen_prefix(state, p))
    return PrefixKind::chalcogen;
  if (v == "thiono") return PrefixKind::chalcogen;
  const std::string sub = p->attribute_or("subType", "");
  if (sub == "halideOrPseudoHalide") return PrefixKind::halide;
  if (sub == "dedicatedFunctionalReplacementPrefix") return PrefixKind::dedicated;
  if (v == "hydrazono") return PrefixKind::hydrazono;
  if (v == "peroxy") return PrefixKind::peroxy;
  return PrefixKind::none;
}

bool has_acid_suffix(const PtNode* acid) {
  const PtNode* s = acid->next_sibling();
  if (!s || s->name != "suffix") return false;
  for (const char* v : {"ic acid", "oic acid", "ate", "oate"})
    if (s->value == v) return true;
  return false;
}

// A thio, seleno or telluro prefix on a carboxylic acid puts its chalcogen on the
// acid's hydroxy when the acid word names that chalcogen ("thioacetic S-acid",
// "selenoacetic Se-acid") and, for one chalcogen on a trivial acid without a letter,
// as well: the compound sold as thioacetic or thiobenzoic acid is the S-acid (a
// diacid such as thiooxalic acid keeps the oxo reading). A systematic monoacid reads
// the same: thiobutanoic acid is thiobutyric acid.
bool chalcogen_takes_hydroxy(const PtNode* prefix, const PtNode* acid, int count) {
  const PtNode* s = acid->next_sibling();
  const bool systematic = s && s->name == "unsaturator";
  if (systematic) s = s->next_sibling();
  if (!s || s->name != "suffix") return false;
  const std::string& p = prefix->value;
  const std::string symbol = p == "thio" ? "S" : p == "seleno" ? "Se" : p == "telluro" ? "Te" : "";
  if (symbol.empty()) return false;
  const std::string v = s->attribute_or("value", "");
  if (v == "ic_" + symbol + "_acid") return true;
  const bool plain_acid = s->value == "ic acid" || s->value == "oic acid";
  if (count != 1 || v != "ic" || !plain_acid) return false;
  if (systematic) return !s->next_sibling() || s->next_sibling()->name != "suffix";
  return acid->attribute_or("type", "") == "acidStem" &&
         acid->attribute_or("suffixAppliesTo", "").find(',') == std::string::npos;
}

// A parent whose token refuses unlocanted prefixes (the nucleosides and purine bases)
// takes an unlocanted thio only where its oxo oxygens leave no choice: thioguanosine
// and thioinosine are the 6-thio compounds, dithiouridine the 2,4-dithio one, but
// thiouridine and thiothymidine name the 2- and the 4-thio compound alike, and
// thioadenosine would put the sulfur into the sugar.
void refuse_unlocanted_chalcogen_among_unlike_oxygens(BuildState& state, const PtNode* prefix, const PtNode* parent,
                                                      int count) {
  if (parent->attribute_or("unlocantedPrefixAt", "") != "none") return;
  const Frag* f = state.frag_of(parent);
  if (!f) return;
  int oxo = 0;
  for (int32_t o : live_oxygens(*f))
    oxo += f->graph.incident_bonds(o).size() == 1 && bond_order_sum(*f, o) == 2;
  if (oxo != count)
    throw_deferred_feature("an unlocanted " + prefix->value + " on " + parent->value + " (its locant is needed)");
}

[[noreturn]] void misplaced_dedicated(const std::string& text) {
  throw std::runtime_error("dedicated Functional Replacement Prefix used in an inappropriate position: " + text);
}

}  // namespace

PtNode* preceding_group_element(PtNode* e) {
  PtNode* x = e->name == "group" ? e->parent : e;
  if (!x) return nullptr;
  PtNode* y = x->parent;
  if (!y || y->name == "wordRule") return nullptr;
  if (y->children.front().get() == x) return preceding_group_element(y);
  PtNode* z = x->previous_sibling();
  while (!z->children.empty()) z = z->children.back().get();
  const std::vector<PtNode*> groups = z->parent->children_named("group");
  return groups.empty() ? preceding_group_element(z) : groups.back();
}

bool is_linking_chalcogen_prefix(BuildState& state, PtNode* p) {
  PtNode* next = p->next_sibling();
  if (!p->parent || !next || next->name != "hyphen") return false;
  if (p->parent->children.front().get() != p) return false;
  PtNode* g = preceding_group_element(p);
  const Frag* f = g ? state.frag_of(g) : nullptr;
  if (!f) return false;
  for (int32_t a = 0; a < f->graph.atom_slot_count; ++a)
    if (f->graph.is_atom_live(a) && f->graph.atoms[size_t(a)].elem == 6) return true;
  return false;
}

bool group_has_leading_qualifier(const PtNode* group) {
  for (const PtNode* s = group->previous_sibling(); s; s = s->previous_sibling()) {
    if (s->name == "subtractivePrefix") continue;
    if (s->name == "stereoChemistry" && s->attribute_or("type", "") == "carbohydrateConfigurationalPrefix") continue;
    return true;
  }
  return false;
}

bool has_free_valency_for_prefix(const Frag& f, int required, const PtNode* locant) {
  const int32_t default_atom = f.default_in_atom >= 0 ? f.default_in_atom : f.first_atom_id();
  std::vector<int32_t> targets{default_atom};
  if (locant) {
    std::vector<int32_t> named;
    for (const std::string& piece : split_at_commas(locant->value)) {
      const int32_t a = f.atom_position_by_locant(piece);
      if (a < 0) {
        named = {default_atom};
        break;
      }
      named.push_back(a);
    }
    targets = named;
  }
  for (int32_t a : targets) {
    if (a < 0) continue;
    int free = 0;
    if (size_t(a) >= f.may_carry_hydrogen.size() || f.may_carry_hydrogen[size_t(a)]) {
      const int e = f.explicit_out_valency(a);
      const int b = f.incoming_valency(a);
      const int v = f.atom_valency(a, e + b);
      free = std::max(0, v - (b + e));
    }
    if (free < required) return false;
  }
  return true;
}

bool apply_prefix_functional_replacement(BuildState& state, std::vector<PtNode*>& groups,
                                         std::vector<PtNode*>& substituents) {
  const size_t entry_size = groups.size();
  for (int i = int(groups.size()) - 1; i >= 0; --i) {
    PtNode* p = groups[size_t(i)];
    const PrefixKind kind = kind_of(state, p);
    if (kind == PrefixKind::none) continue;
    auto misplaced = [&] {
      if (kind == PrefixKind::dedicated) misplaced_dedicated(p->value);
    };
    PtNode* q = p->parent;
    if (!q->parent || q->parent->children.back().get() == q) {
      misplaced();
      continue;
    }
    PtNode* t = q->next_sibling();
    if (t->name != "root" && t->name != "substituent") {
      misplaced();
      continue;
    }
    const std::vector<PtNode*> acid_groups = t->children_named("group");
    if (acid_groups.empty()) continue;
    PtNode* acid = acid_groups.front();
    if (group_has_leading_qualifier(acid)) {
      misplaced();
      continue;
    }
    PtNode* m = p->previous_sibling();
    const bool multiplied = m && m->name == "multiplier";
    int count = 1;
    PtNode* candidate = m;
    if (multiplied) {
      count = text_to_int(m->attribute_or("value", "1"));
      candidate = m->previous_sibling();
    }
    PtNode* locant = nullptr;
    if (candidate && candidate->name == "locant" && !candidate->attribute("type")) {
      if (int(split_at_commas(candidate->value).size()) == count) {
        locant = candidate;
      } else if (count > 1) {
        misplaced();
        continue;
      }
    }
    PtNode* const given_locant = locant;
    const std::string smiles = p->attribute_or("value", "");
    const std::string acid_type = acid->attribute_or("type", "");
    int r = 0;
    switch (kind) {
      case PrefixKind::chalcogen:
        if (!locant) refuse_unlocanted_chalcogen_among_unlike_oxygens(state, p, acid, count);
        r = replace_oxygens_by_chalcogen(state, acid, locant, count, smiles, chalcogen_takes_hydroxy(p, acid, count));
        // "trithioformate": more sulfurs asked for than an acid or its anion has
        // oxygens is no thio acid at all, and a multiplier moved onto it would be
        // lost, naming another one.
        if (multiplied && r > 0 && r < count && has_acid_suffix(acid))
          throw std::runtime_error("ZODEV: " + m->value + p->value + " replaces more oxygens than " + acid->value +
                                   " has");
        break;
      case PrefixKind::peroxy:
        if (t->name == "substituent") continue;
        r = insert_peroxy_oxygens(state, acid, locant, count);
        break;
      case PrefixKind::dedicated:
        if (acid_type != "nonCarboxylicAcid" && !(acid->value == "form" && p->value == "imido"))
          misplaced_dedicated(p->value);
        r = replace_oxygens_by_prefix_fragment(state, acid, locant, count, smiles);
        if (r == 0) misplaced_dedicated(p->value);
        break;
      case PrefixKind::halide:
      case PrefixKind::hydrazono: {
        if (acid_type != "nonCarboxylicAcid") continue;
        const Frag* pf = state.frag_of(p);
        const int k = pf && !pf->out_atoms.empty() ? pf->out_atoms.front().valency : 1;
        const Frag* af = state.frag_of(acid);
        if (af && has_free_valency_for_prefix(*af, k, locant)) continue;
        r = replace_oxygens_by_prefix_fragment(state, acid, locant, count, smiles);
        break;
      }
      case PrefixKind::none:
        break;
    }
    if (r == 0) continue;
    if (Frag* pf = state.frag_of(p)) state.remove_fragment(pf);
    if (given_locant && !locant) given_locant->remove_from_parent();
    p->remove_from_parent();
    while (!q->children.empty()) t->insert_child(0, q->detach_child(q->children.size() - 1));
    std::erase(groups, p);
    std::erase(substituents, q);
    q->remove_from_parent();
    if (r > 1 && multiplied) m->remove_from_parent();
  }
  return groups.size() < entry_size;
}

}  // namespace quorvane::naming
