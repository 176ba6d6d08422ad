#include "naming/oc/components/name_assembly.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "naming/oc/base/baked_documents.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/components/hydrogen_texts.h"
#include "naming/oc/groups/assembly_texts.h"
#include "naming/oc/groups/spiro_prefixes.h"

namespace quorvane::naming::oc {

std::string join_strings(const std::vector<std::string>& texts, char separator) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += separator;
    out += texts[i];
  }
  return out;
}

std::string alphanumeric_sort_key(const std::string& word) {
  // Ester groups are cited in the order of the prefixes: under the first letter of
  // their name, "1-ethyl 2-(2-methylpropyl)".
  return prefix_sort_key(word);
}

std::string apply_stereo_descriptors(const NameParts& p, const std::string& name) {
  if (p.stereo_descriptors.empty()) return name;
  std::vector<std::pair<std::string, std::string>> pairs;
  // Unlocated descriptors stand one per group (two aldehyde hydrazones: "(E,E)").
  for (const auto& d : p.stereo_descriptors)
    if (d.first.empty() || std::find(pairs.begin(), pairs.end(), d) == pairs.end()) pairs.push_back(d);
  std::vector<std::string> unlocated;
  for (const auto& [locant, descriptor] : pairs)
    if (locant.empty()) unlocated.push_back(descriptor);
  if (!unlocated.empty())
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const auto& d) {
                                 return d.first == "1" &&
                                        std::find(unlocated.begin(), unlocated.end(), d.second) != unlocated.end();
                               }),
                pairs.end());
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return locant_text_less(a.first, b.first); });
  std::vector<std::string> items;
  for (const auto& [locant, descriptor] : pairs) items.push_back(locant + descriptor);
  return "(" + join_strings(items, ',') + ")-" + name;
}

std::string apply_leading_prefixes(const NameParts& p, const std::string& name) {
  if (p.leading_prefixes.empty()) return name;
  std::vector<std::string> kept;
  for (const std::string& t : p.leading_prefixes)
    if (std::find(kept.begin(), kept.end(), t) == kept.end()) kept.push_back(t);
  std::string out;
  for (const std::string& t : kept) out += t + "-";
  return out + name;
}

std::string apply_front_modifiers(const NameParts& p, const std::string& name) {
  const std::vector<std::string>& words = p.front_modifier_names;
  if (words.empty()) return name;
  const std::vector<std::string>& locants = p.front_modifier_locants;
  std::vector<std::string> distinct;
  for (const std::string& w : words)
    if (std::find(distinct.begin(), distinct.end(), w) == distinct.end()) distinct.push_back(w);
  const bool with_locants = locants.size() == words.size() &&
                            std::none_of(locants.begin(), locants.end(), [](const std::string& l) { return l.empty(); }) &&
                            distinct.size() > 1;
  std::vector<std::string> texts;
  if (!with_locants) {
    std::map<std::string, int> counts;
    for (const std::string& w : words) ++counts[w];
    for (const auto& [w, n] : counts) texts.push_back(n == 1 ? w : multiply_prefix(w, n, true));
  } else {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (size_t i = 0; i < words.size(); ++i) {
      auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == words[i]; });
      if (it == groups.end()) {
        groups.emplace_back(words[i], std::vector<std::string>{locants[i]});
      } else {
        it->second.push_back(locants[i]);
      }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
      return alphanumeric_sort_key(a.first) < alphanumeric_sort_key(b.first);
    });
    for (auto& [w, l] : groups) {
      std::stable_sort(l.begin(), l.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
      });
      // A word that begins with a locant of its own is enclosed behind the group's
      // locant: "2-(2-methylpropyl)", never "2-2-methylpropyl".
      const bool own_locant =
          !w.empty() && (std::isdigit(static_cast<unsigned char>(w[0])) ||
                         (w.size() > 1 && std::isupper(static_cast<unsigned char>(w[0])) &&
                          (w[1] == ',' || w[1] == '-' || w[1] == '\'')));
      const std::string word = l.size() == 1 ? (own_locant ? "(" + w + ")" : w)
                                             : multiply_prefix(w, int32_t(l.size()), true);
      texts.push_back(join_strings(l, ',') + "-" + word);
    }
  }
  return join_strings(texts, ' ') + " " + name;
}

// A named parent whose ring atoms exceed their standard bonding number carries
// lambda descriptors: merged into the parent's own heteroatom locants where it has
// them (1lambda^6,3lambda^6,5lambda^6-trithiane), else in front of the name after
// its indicated hydrogen (10H-5lambda^4-phenothiazine, 1lambda^6-thiolane).
std::string with_lambda_descriptors(const NameParts& p, const std::string& parent) {
  if (p.lambda_descriptors.empty()) return parent;
  std::map<std::string, std::string> lambda;
  std::vector<std::string> order;
  for (const PrefixEntry& d : p.lambda_descriptors)
    for (const std::string& l : d.locants) {
      if (!lambda.count(l)) order.push_back(l);
      lambda[l] = d.text;
    }
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  size_t at = 0;  // after the indicated hydrogen
  {
    size_t i = 0;
    while (i < parent.size() && (digit(parent[i]) || parent[i] == ',' || parent[i] == 'H' ||
                                 (parent[i] >= 'a' && parent[i] <= 'z' && i > 0 && digit(parent[i - 1]))))
      ++i;
    if (i > 1 && i < parent.size() && parent[i] == '-' && parent[i - 1] == 'H') at = i + 1;
  }
  size_t j = at;
  while (j < parent.size() && (digit(parent[j]) || parent[j] == ',')) ++j;
  if (j > at && j < parent.size() && parent[j] == '-') {
    std::vector<std::string> own;
    std::string cur;
    for (size_t k = at; k < j; ++k) {
      if (parent[k] == ',') {
        own.push_back(cur);
        cur.clear();
      } else {
        cur += parent[k];
      }
    }
    own.push_back(cur);
    size_t covered = 0;
    for (const std::string& l : own) covered += lambda.count(l);
    if (covered == lambda.size()) {
      std::string merged;
      for (const std::string& l : own) merged += (merged.empty() ? "" : ",") + l + (lambda.count(l) ? lambda[l] : "");
      return parent.substr(0, at) + merged + parent.substr(j);
    }
  }
  std::string text;
  for (const std::string& l : order) text += (text.empty() ? "" : ",") + l + lambda[l];
  return parent.substr(0, at) + text + "-" + parent.substr(at);
}

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The ester word of an oxy prefix on the acid carbon: methoxy is methyl,
// 2,4,5-trichlorophenoxy 2,4,5-trichlorophenyl, (but-2-en-1-yl)oxy but-2-en-1-yl.
std::string ester_group_of_oxy_prefix(const std::string& prefix) {
  const std::string text = strip_outer_parentheses(prefix);
  if (!ends_with(text, "oxy") || ends_with(text, "peroxy") || text == "oxy") return "";
  const std::string base = text.substr(0, text.size() - 3);
  const std::string inner = strip_outer_parentheses(base);
  if (inner != base || ends_with(base, "yl")) return ends_with(inner, "yl") ? inner : "";
  return base + "yl";
}

void set_carbonic_name(NameParts& p, const std::string& text, const std::string& ester_group) {
  p.override_text = text;
  p.has_override_text = true;
  p.substituent_prefixes.clear();
  if (!ester_group.empty()) {
    p.front_modifier_names.push_back(ester_group);
    p.front_modifier_locants.clear();
  }
}

}  // namespace

// A formic acid or ester with a group on its carbon: an oxy group there makes a
// carbonate (methyl hydrogen carbonate, 4-[(methoxycarbonyl)oxy]but-2-en-1-yl
// methyl carbonate), a halogen a carbonohalidate (ethyl carbonochloridate), a
// substituted hydrazinyl a hydrazinecarboxylate (ethyl N'-(ethoxycarbonyl)-
// hydrazinecarboxylate) and an alkoxycarbonyl on the acid a hydrogen oxalate.
// Hydroxy (carbonic acid) and the amino and hydrazinyl forms are named before.
void apply_carbonic_ester_names(NameParts& p) {
  static const std::set<std::string> keys = {"carboxylic_acid", "carboxylate", "ester", "peroxy_acid",
                                             "peroxy_ester"};
  if (p.is_substituent || !p.has_principal_group || p.has_override_text || p.has_second_parent_text ||
      p.ring_system || p.parent_atom_count != 1 || (p.has_parent_name && !p.parent_name.empty()) ||
      !keys.count(p.principal_group.key))
    return;
  std::vector<const PrefixEntry*> on_carbon;
  for (const PrefixEntry& e : p.substituent_prefixes) {
    const bool at_one = std::find(e.locants.begin(), e.locants.end(), "1") != e.locants.end();
    if (!at_one || e.special) continue;
    const std::string text = strip_outer_parentheses(e.text);
    if (text == "hydroxy" || text == "oxido") continue;
    on_carbon.push_back(&e);
  }
  if (on_carbon.empty()) return;
  const std::string key = p.principal_group.key;
  const bool acid = key == "carboxylic_acid", ester = key == "ester";
  const PrefixEntry& e = *on_carbon.front();
  const std::string text = strip_outer_parentheses(e.text);
  const bool single = on_carbon.size() == 1 && p.substituent_prefixes.size() == 1 && e.locants.size() == 1 &&
                      p.principal_group.locants == std::vector<std::string>{"1"} && p.charged_atoms.empty() &&
                      p.multiple_bonds.empty() && p.replacement_prefixes.empty();
  if (single && (acid || ester)) {
    static const std::map<std::string, std::string> halides = {
        {"fluoro", "fluorid"}, {"chloro", "chlorid"}, {"bromo", "bromid"}, {"iodo", "iodid"}};
    if (const auto h = halides.find(text); h != halides.end()) {
      set_carbonic_name(p, "carbono" + h->second + (acid ? "ic acid" : "ate"), "");
      return;
    }
    if (const std::string group = ester_group_of_oxy_prefix(text); !group.empty()) {
      set_carbonic_name(p, acid ? "hydrogen carbonate" : "carbonate", group);
      return;
    }
    if (ends_with(text, "hydrazinyl") && text.size() > 10 && text[0] == 'N') {
      set_carbonic_name(p, text.substr(0, text.size() - 10) + (acid ? "hydrazinecarboxylic acid" : "hydrazinecarboxylate"),
                        "");
      return;
    }
    if (acid && ends_with(text, "carbonyl")) {
      const std::string group = ester_group_of_oxy_prefix(text.substr(0, text.size() - 8));
      if (!group.empty()) {
        set_carbonic_name(p, "hydrogen oxalate", group);
        return;
      }
    }
  }
  // An acyl group there makes a derivative of oxalic acid, which a chemist names
  // from oxalic or acetic acid (ethyl chloro(oxo)acetate, oxamic acid), and a
  // further acid or ester group inside the substituent belongs in the parent with
  // this one (diethyl diazene-1,2-dicarboxylate): neither is written as a
  // substituted formic acid ("(chlorocarbonyl)formate"). Any other group takes
  // the general path (1-cyanomethanoic acid, methyl azidomethanoate).
  static const char* const acyl_tails[] = {"carbamoyl", "carbamothioyl", "carbamimidoyl", "carbonothioyl",
                                           "carbonimidoyl", "formyl", "oyl"};
  bool acyl = text.find("carbonyl") != std::string::npos || text.find("carboxy") != std::string::npos;
  for (const char* tail : acyl_tails) acyl = acyl || ends_with(text, tail);
  if (acyl)
    throw OcUnported("substituted formic acid parent ('" + e.text + "'): an acyl or carboxy group on the acid carbon "
                     "belongs in the parent");
}

std::string assemble_name(NameParts& p) {
  if (p.has_parent_name && !p.parent_name.empty() && p.parent_name != "benzene" &&
      baked_document("fused_ion_templates.json").find(p.parent_name))
    throw OcUnported("fused ion operation for retained parent '" + p.parent_name + "' (phase P8)");
  apply_oxo_to_acyl(p);
  apply_carbamimidoyl(p);
  apply_acyl_substituent_names(p);
  apply_carbonic_parent_names(p);
  apply_carbonic_ester_names(p);
  std::vector<SpiroComponent> spiro = collect_spiro_components(p);
  merge_component_prefixes(p, spiro);
  const std::string prefix_text = detachable_prefix_text(p, spiro);
  const std::string replacement_text = replacement_prefix_text(p);
  retain_benzene_parent(p);
  std::string s;
  if (p.has_override_text) {
    s = p.override_text;
  } else if (p.has_second_parent_text) {
    s = p.second_parent_text;
  } else {
    std::string r, t;
    oc_assembly_parent(p, r, t);
    const std::string parent_tail = t;
    r = p.ring_system ? join_replacement_prefixes(replacement_text, r) : replacement_text + r;
    r = with_lambda_descriptors(p, r);
    std::string u, q;
    if (p.is_substituent) {
      assemble_substituent_endings(p, r, t, u, q);
    } else {
      assemble_parent_endings(p, r, t, u, q);
    }
    if (p.bracketed_parent && p.substituent_prefixes.empty()) {
      if (p.is_substituent) {
        std::string rest = t;
        if (!rest.empty() && rest.front() == '-') {
          const size_t next = rest.find('-', 1);
          if (next != std::string::npos) rest = rest.substr(next + 1);
        }
        r = "[" + r + "]";
        t = "-" + p.attachment_locant + "-" + rest;
      } else if (!q.empty()) {
        r = "[" + r + t + "]";
        t.clear();
        if (q.front() != '-') q = "-" + q;
      }
    }
    if (!spiro.empty()) {
      // The spiro text stands in for the parent and takes in its suffix.
      std::string rest;
      assemble_spiro_name(r, u, (t == "e" ? "" : t) + q, spiro, s, rest, parent_tail);
      q = rest;
      s = apply_hydro_and_indicated_hydrogen(p, s);
      apply_added_hydrogen_text(p, s, q);
      s += q;
    } else if (p.is_substituent && q.empty() && !t.empty() && t.front() == '-') {
      // A substituent's attachment ending takes the added hydrogen as a suffix
      // does: naphthalen-1(2H)-ylidene.
      s = apply_hydro_and_indicated_hydrogen(p, r + u);
      apply_added_hydrogen_text(p, s, t);
      s += t;
    } else {
      s = r + u + t;
      s = apply_hydro_and_indicated_hydrogen(p, s);
      apply_added_hydrogen_text(p, s, q);
      s += q;
    }
  }
  if (!p.leading_text.empty()) s = p.leading_text + s;
  const bool forced = !prefix_text.empty() && !nitrogen_attached_items(p).empty() && p.has_parent_name &&
                      !p.parent_name.empty() && !p.indicated_h_locants.empty();
  std::string n = !prefix_text.empty() && (needs_hyphen_join(prefix_text, s) || forced) ? prefix_text + "-" + s
                                                                                       : prefix_text + s;
  // The isotope descriptor stands in front of the substituted parent; after
  // locanted prefixes it goes right before the parent it labels:
  // "1,2-dichloro(1,1,2,2-2H4)ethane".
  if (!p.isotope_descriptor.empty()) {
    const bool locanted = !prefix_text.empty() && std::isdigit(static_cast<unsigned char>(prefix_text.front())) &&
                          !s.empty() && std::islower(static_cast<unsigned char>(s.front()));
    n = locanted ? prefix_text + p.isotope_descriptor + s : p.isotope_descriptor + n;
  }
  n = apply_stereo_descriptors(p, n);
  n = apply_leading_prefixes(p, n);
  return apply_front_modifiers(p, n);
}

}  // namespace quorvane::naming::oc
