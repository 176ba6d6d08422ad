// Structure building after the word rules: copies of word rules for component
// ratios and fractional multipliers, the unification of all fragments into one,
// and the valence checks of the unified structure.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

#include "chem/stereo_descriptors.h"
#include "core/elements.h"
#include "core/valence_limits.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {
namespace {

// The first descendant reached through first children.
PtNode* first_leaf(PtNode* n) {
  while (!n->children.empty()) n = n->children.front().get();
  return n;
}

bool is_aromatic_bond_of(const MoleculeGraph& g, int32_t bond) { return is_aromatic_bond(g.bonds[size_t(bond)]); }

// A ring halogen of a Hantzsch-Widman or replacement name (iodoxirane, iodinane,
// 1-chloracyclopentane) has two ring bonds, beyond its bonding number 1: the name
// must state the lambda bonding number or a charge. A neutral one left with an even
// bonding number (2, 4, 6) would be a radical no name asked for; an odd one (the
// iodine(III) of 1-hydroxy-1,2-benziodoxol-3(1H)-one) is the hypervalent atom its
// substituents state. A chain halogen between carbons ("2-iodapropane") is read the
// same way.
void refuse_unstated_ring_halogen_valence(const MoleculeGraph& g, int32_t i) {
  const AtomRecord& rec = g.atoms[size_t(i)];
  if (!is_halogen_element(rec.elem) || rec.charge != 0 ||
      rec.radical != 0)
    return;
  const std::vector<int32_t> bonds = g.incident_bonds(i);
  const bool in_ring =
      std::any_of(bonds.begin(), bonds.end(), [&](int32_t b) { return g.bond_in_ring(i, g.other_atom(b, i)); });
  const bool between_carbons = std::all_of(bonds.begin(), bonds.end(), [&](int32_t b) {
    return g.bonds[size_t(b)].order == 1 && g.atoms[size_t(g.other_atom(b, i))].elem == 6;
  });
  if (bonds.size() < 2 || (!in_ring && !between_carbons)) return;
  int total = g.implicit_hydrogens(i);
  for (int32_t b : bonds) total += g.bonds[size_t(b)].order;
  if (total % 2 == 0)
    throw_deferred_feature(format_text("%shalogen atom %d (Z=%d) bonded %d times with no lambda or charge stated",
                                       in_ring ? "ring " : "", i, int(rec.elem), total));
}

bool is_metal_for_sandwich(int z) {
  return z == 3 || z == 11 || z == 19 || z == 37 || z == 55 || z == 12 || z == 20 || z == 38 || z == 56 ||
         (z >= 21 && z <= 30) || (z >= 39 && z <= 48) || (z >= 57 && z <= 80) || (z >= 89 && z <= 103);
}

// A metal bonded to a carbon of a cyclopentadiene ring: read by its words
// "dicyclopentadienylnickel" or "cyclopentadienylsodium" would be the
// sigma-bonded dienes, which no one means (nickelocene, NaCp); refused.
}  // namespace

void refuse_sigma_cyclopentadienyl_metal(const MoleculeGraph& g) {
  const auto order = [&](int32_t x, int32_t y) {
    const int32_t b = g.bond_between(x, y);
    return b < 0 ? 0 : int(g.bonds[size_t(b)].order);
  };
  // Whether a five-membered carbon ring with two double bonds runs through c.
  const auto in_cyclopentadiene = [&](int32_t c) {
    std::vector<int32_t> path{c};
    std::function<bool(int)> walk = [&](int doubles) -> bool {
      const int32_t last = path.back();
      if (path.size() == 5) return order(last, c) > 0 && doubles + (order(last, c) == 2) == 2;
      for (int32_t x : g.neighbors(last)) {
        if (g.atoms[size_t(x)].elem != 6 || std::find(path.begin(), path.end(), x) != path.end()) continue;
        path.push_back(x);
        const bool found = walk(doubles + (order(last, x) == 2));
        path.pop_back();
        if (found) return true;
      }
      return false;
    };
    return walk(0);
  };
  for (int32_t m = 0; m < int32_t(g.atoms.size()); ++m) {
    if (!g.is_atom_live(m) || !is_metal_for_sandwich(g.atoms[size_t(m)].elem)) continue;
    for (int32_t c : g.neighbors(m))
      if (g.atoms[size_t(c)].elem == 6 && !g.atoms[size_t(c)].aromatic && in_cyclopentadiene(c))
        throw_deferred_feature("a cyclopentadienyl bonded to a metal through one carbon");
  }
}

void check_valences(BuildState& state, Frag& result,
                    const std::unordered_map<const Frag*, std::vector<int32_t>>& positions) {
  MoleculeGraph& g = result.graph;
  std::map<int32_t, int> declared;
  std::vector<std::pair<const Frag*, const std::vector<int32_t>*>> entries;
  for (Frag* f : state.fragments) {
    auto it = positions.find(f);
    if (it != positions.end()) entries.emplace_back(f, &it->second);
  }
  for (const auto& [f, list] : entries)
    for (const auto& [a, v] : f->explicit_valencies) {
      (void)v;
      if (a >= 0 && size_t(a) < list->size() && (*list)[size_t(a)] >= 0) declared[(*list)[size_t(a)]] = f->explicit_valency(a);
    }
  for (const auto& [f, list] : entries) {
    for (size_t i = 0; i < f->proton_adjustment.size(); ++i) {
      if (f->proton_adjustment[i] == 0 || i >= list->size()) continue;
      const int32_t n = (*list)[i];
      if (n < 0 || declared.count(n) || g.atoms[size_t(n)].explicit_h != -1 || g.atoms[size_t(n)].aromatic) continue;
      int s = 0;
      bool aromatic = false;
      for (int32_t b : g.incident_bonds(n)) {
        s += g.bonds[size_t(b)].order;
        aromatic = aromatic || is_aromatic_bond_of(g, b);
      }
      if (aromatic) continue;
      // A charged atom whose element has no other bonding number in that charge state
      // (a silanida or alumanuida atom at a spiro centre) would be a radical.
      const AtomRecord& ion = g.atoms[size_t(n)];
      const int d = default_valency(ion.elem);
      if (ion.charge != 0 && d >= 0 && s > d + f->proton_adjustment[i] && has_no_allowed_valencies(ion.elem, ion.charge))
        throw_deferred_feature(format_text("charged atom %d (Z=%d) bonded %d times, beyond its bonding number %d", n,
                                           int(ion.elem), s, d + f->proton_adjustment[i]));
      const int v = f->atom_valency(int32_t(i), s);
      // On a ring atom the count is pinned also where it agrees now: once the ring
      // is perceived aromatic an ide carbon of benzene would take the hydrogen of
      // the cyclopentadienide one ([cH-]).
      if (v >= s && (v - s != g.implicit_hydrogens(n) || f->ring_atom(int32_t(i))))
        g.atoms[size_t(n)].explicit_h = int8_t(v - s);
    }
  }
  for (int32_t i : g.atom_slots()) {
    AtomRecord& rec = g.atoms[size_t(i)];
    const std::vector<int32_t> bonds = g.incident_bonds(i);
    auto d = declared.find(i);
    if (d != declared.end()) {
      double s = 0;
      bool aromatic = false;
      for (int32_t b : bonds) {
        const BondRecord& br = g.bonds[size_t(b)];
        if (br.bond_type == BT_AROMATIC || br.aromatic) {
          s += 1.5;
          aromatic = true;
        } else if (br.bond_type != BT_DATIVE && br.bond_type != BT_HYDROGEN) {
          s += br.order;
        }
      }
      if (s > d->second + 0.0001)
        throw_deferred_feature(format_text("bond sum %.1f exceeds the lambda%d valency declared for atom %d (Z=%d)",
                                           g.bond_order_sum(i), d->second, i, int(rec.elem)));
      if (!aromatic && rec.explicit_h == -1) {
        int t = 0;
        for (int32_t b : bonds) t += g.bonds[size_t(b)].order;
        if (d->second >= t) rec.explicit_h = int8_t(d->second - t);
      }
      continue;
    }
    const int z = rec.elem;
    if (z == 0) continue;
    refuse_unstated_ring_halogen_valence(g, i);
    // Tin and lead take their standard bonding number 4 (stannane SnH4, plumbinane),
    // thallium its 3 (thallolane), where the drawing's valence model would fill a
    // bare atom to 2 (thallium: to 1).
    if ((z == 50 || z == 82 || z == 81) && rec.charge == 0 && rec.radical == 0 && !rec.aromatic && rec.explicit_h == -1) {
      const int standard = z == 81 ? 3 : 4;
      int t = 0;
      for (int32_t b : bonds) t += g.bonds[size_t(b)].order;
      if (t < standard) rec.explicit_h = int8_t(standard - t);
    }
    bool bad = false;
    if (rec.aromatic) {
      const int limit = z == 8 || z == 16 ? 2 : 3;
      bad = g.covalent_degree(i) > limit;
    } else {
      // A halonium atom (diaryliodonium, a ring "iodonia") has two bonds.
      const bool halonium = is_halogen_element(z) && rec.charge == 1;
      // Neutral mercury of a ring or chain name (mercurolane) keeps its two bonds.
      const bool mercury = z == 80 && rec.charge == 0;
      bad = g.bond_order_sum(i) > (halonium || mercury ? 2 : valence_for_charge(z, rec.charge)) + 0.0001;
    }
    if (bad)
      throw_deferred_feature(format_text("invalid valence on atom %d (Z=%d, bondSum=%.1f, charge=%d, pinnedH=%d)", i, z,
                                         g.bond_order_sum(i), int(rec.charge), int(rec.explicit_h)));
    if ((z == 16 || z == 34 || z == 52) && rec.charge == 0 && !rec.aromatic && rec.radical == 0) {
      bool all_single = true;
      for (int32_t b : bonds) all_single = all_single && g.bonds[size_t(b)].order == 1;
      const int count = int(bonds.size());
      const std::vector<int> ok = neutral_valencies(z);
      if (all_single && count >= 3 && std::find(ok.begin(), ok.end(), count) == ok.end())
        throw_deferred_feature(
            format_text("neutral atom %d (Z=%d) has %d single bonds; it is a chalcogenium missing its charge", i, z, count));
    }
  }
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) std::vsnprintf(out.data(), size_t(n) + 1, format, again);
  va_end(again);
  return out;
}

void BuildState::unify(Frag& result, std::unordered_map<const Frag*, std::vector<int32_t>>& positions) {
  result = Frag();
  for (Frag* f : fragments) {
    if (is_absorbed(f)) continue;
    std::vector<int32_t> map;
    append_fragment_contents(*f, result, map, true);
    positions[f] = std::move(map);
  }
  auto image = [&](const Frag* f, int32_t a) -> int32_t {
    auto it = positions.find(f);
    if (it == positions.end() || a < 0 || size_t(a) >= it->second.size()) return -1;
    return it->second[size_t(a)];
  };
  for (const InterFragmentBond& b : pending_bonds) {
    if (is_absorbed(b.frag_a) || is_absorbed(b.frag_b)) continue;
    const int32_t x = image(b.frag_a, b.atom_a), y = image(b.frag_b, b.atom_b);
    if (x < 0 || y < 0)
      throw std::runtime_error(
          "ZODEV: inter-fragment bond references a removed atom; refusing to build a corrupt unified molecule");
    result.graph.add_bond(x, y, uint8_t(b.order), BT_SINGLE, BS_NONE, false);
    result.adjust_reference_order_for_new_bond(x, y);
    result.adjust_reference_order_for_new_bond(y, x);
  }
  std::vector<int> debt(size_t(result.graph.atom_slot_count), 0);
  std::map<std::pair<const Frag*, int32_t>, int> allowance;
  for (const InterFragmentBond& b : pending_bonds)
    for (const auto& [f, a] : {std::pair<const Frag*, int32_t>{b.frag_a, b.atom_a}, {b.frag_b, b.atom_b}}) {
      auto it = f->prepaid_bond_orders.find(a);
      if (it != f->prepaid_bond_orders.end()) allowance[{f, a}] = it->second;
    }
  for (const InterFragmentBond& b : pending_bonds) {
    if (is_absorbed(b.frag_a) || is_absorbed(b.frag_b)) continue;
    for (const auto& [f, a] : {std::pair<const Frag*, int32_t>{b.frag_a, b.atom_a}, {b.frag_b, b.atom_b}}) {
      if (f->has_out_atom_at(a)) continue;
      auto it = allowance.find({f, a});
      if (it == allowance.end() || it->second < 1)
        debt[size_t(image(f, a))] += b.order;
      else
        it->second -= b.order;
    }
  }
  for (int32_t a : result.graph.atom_slots()) {
    AtomRecord& r = result.graph.atoms[size_t(a)];
    if (debt[size_t(a)] > 0 && r.explicit_h >= 0) r.explicit_h = int8_t(std::max(0, r.explicit_h - debt[size_t(a)]));
  }
}

PtNode* BuildState::duplicate_word_rule(PtNode* w) {
  std::unique_ptr<PtNode> copy = clone_with_fragments(w, 0);
  // A label of the whole compound written on the word goes with each copy of it
  // ("calcium acetate-d3" is the calcium salt of acetic acid-d3).
  const std::vector<PtNode*> sources = w->descendants_named("group");
  const std::vector<PtNode*> targets = copy->descendants_named("group");
  const size_t labels = whole_structure_labels.size();
  for (size_t k = 0; k < labels; ++k) {
    const WholeStructureLabel label = whole_structure_labels[k];
    for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
      const Frag* f = frag_of(sources[i]);
      if (!f || absorbing_fragment(f) != absorbing_fragment(label.frag) || !frag_of(targets[i])) continue;
      whole_structure_labels.push_back({frag_of(targets[i]), label.type, label.text});
      break;
    }
  }
  PtNode* parent = w->parent;
  return parent->insert_child(size_t(parent->index_of_child(w)) + 1, std::move(copy));
}

void BuildState::duplicate_other_word_rules(PtNode* root, const std::vector<PtNode*>& list) {
  for (PtNode* w : root->children_named("wordRule"))
    if (std::find(list.begin(), list.end(), w) == list.end()) duplicate_word_rule(w);
}

void BuildState::apply_component_ratios(PtNode* root) {
  // Each component takes its copies from the ratio. A salt that is one component of
  // its ratio ("calcium sulfate--water (1/2)") is copied whole, its ions together;
  // ions that are components of their own ("iron chloride (1:3)") are marked, so
  // that the charge balance after may settle charges but not change their counts.
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  const bool salt_components =
      std::any_of(rules.begin(), rules.end(), [](const PtNode* w) { return w->attribute("stoichiometryGroup"); });
  const bool ions = !salt_components && std::any_of(rules.begin(), rules.end(), [&](const PtNode* w) {
    return w->attribute("stoichiometry") && fragments_total_charge(fragments_of_element(w)) != 0;
  });
  for (size_t i = 0; i < rules.size(); ++i) {
    PtNode* w = rules[i];
    const int copies = text_to_int(w->attribute_or("stoichiometry", "1"));
    if (copies < 1 || copies > 16) throw std::runtime_error("Unusable component ratio");
    if (ions) {
      w->set_attribute("ratioComponent", std::to_string(i));
      w->set_attribute("ratioWords", std::to_string(w->children_named("word").size()));
    }
    for (int k = 1; k < copies; ++k) duplicate_word_rule(w);
  }
}

void BuildState::refuse_ion_ratio_the_balance_changed(PtNode* root) const {
  // Counted in words: the balance joins a run of one anion into one word rule
  // ("chloride chloride" as a counted anion).
  std::map<std::string, size_t> words, per_copy, stated;
  for (const PtNode* w : root->children_named("wordRule"))
    if (const std::string* c = w->attribute("ratioComponent")) {
      words[*c] += w->children_named("word").size();
      per_copy[*c] = size_t(text_to_int(w->attribute_or("ratioWords", "1")));
      stated[*c] = size_t(text_to_int(w->attribute_or("stoichiometry", "1")));
    }
  for (const auto& [component, n] : words)
    if (n != stated[component] * per_copy[component])
      throw std::runtime_error("The component ratio does not balance the charges of the ions: the name contradicts "
                               "itself");
}

std::pair<std::vector<PtNode*>, bool> BuildState::apply_fractional_multipliers(PtNode* root) {
  std::vector<PtNode*> out;
  bool charged = false;
  for (PtNode* w : root->children_named("wordRule")) {
    PtNode* leaf = first_leaf(w);
    std::string value = leaf->attribute_or("value", "");
    if (leaf->name != "fractionalMultiplier" || value.empty()) continue;
    // The vocabulary writes hemi and sesqui as decimals.
    if (value == "0.5") value = "1/2";
    else if (value == "1.5") value = "3/2";
    if (value.find('/') == std::string::npos) continue;
    const size_t slash = value.find('/');
    const int numerator = text_to_int(value.substr(0, slash));
    const int denominator = text_to_int(value.substr(slash + 1));
    if (denominator != 2) throw std::runtime_error("Only fractions of a 1/2 currently supported");
    // "amphetamine hemisulfate" is two molecules of the base beside one of the acid.
    // Beside cations the fraction counts against the ions the charge balance already
    // counts: "calcium hemisulfate" and "sodium hemicarbonate" name no salt ("sodium
    // sesquicarbonate" is a fixed name), nor does an ion standing alone.
    if (fragments_total_charge(fragments_of_element(w)) != 0) {
      bool beside_base = false, beside_cation = false;
      for (PtNode* other : root->children_named("wordRule")) {
        if (other == w) continue;
        // An element word ("sodium") takes its charge from the balance still to come.
        bool element = false;
        for (const PtNode* g : other->descendants_named("group"))
          element = element || g->attribute_or("type", "") == "elementaryAtom";
        const int charge = fragments_total_charge(fragments_of_element(other));
        beside_cation = beside_cation || charge > 0 || element;
        beside_base = beside_base || (charge == 0 && !element);
      }
      if (beside_cation || !beside_base)
        throw std::runtime_error("ZODEV: " + leaf->value + " before the ion " + w->attribute_or("value", "") +
                                 " names no count of the salt's ions");
      charged = true;
    }
    for (int k = 1; k < numerator; ++k) out.push_back(duplicate_word_rule(w));
    out.push_back(w);
  }
  return {out, charged};
}

}  // namespace quorvane::naming
