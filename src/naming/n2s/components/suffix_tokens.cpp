// Suffix tokens that do not map one to one onto a suffix rule (quinone, ylene,
// ylium, nitrolic acid, acid endings), and suffix prefixes folded into their suffix.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Rewrites irregular suffix tokens in place as a regular suffix plus a multiplier, a charge
// suffix, or a suffix joined to the substituent before it. The main loop picks the case by the
// token's text and leaves other suffixes alone. A separate pass stores a suffix prefix as an
// attribute of its suffix, and the ylium case reads that attribute, so a prefix not yet folded
// does not stop its rewrite.
std::unique_ptr<PtNode> di_multiplier() {
  auto m = make_node("multiplier", "di");
  m->set_attribute("value", "2");
  return m;
}

void acylium_or_ylium(PtNode* s) {
  if (s->attribute_or("value", "") != "acylium" || s->attribute("suffixPrefix") || s->attribute("infix")) return;
  PtNode* g = s->previous_sibling_named("group");
  const std::string type = g ? g->attribute_or("type", "") : "";
  // After these acid stems the acylium reading is right and the suffix stays as it is.
  if (type == "acidStem" || type == "chalcogenAcidStem" || type == "nonCarboxylicAcid") return;
  const PtNode* before = s->previous_sibling();
  const std::string unsemantic = to_lower_ascii(before ? before->attribute_or("subsequentUnsemanticToken", "") : "");
  if (unsemantic.ends_with("o")) return;
  // Only an aryl substituent may become a plain ylium charge; a missing group also ends here.
  if (!g || g->attribute_or("subType", "") != "arylSubstituent")
    throw std::runtime_error("ylium is intended to be the removal of H- in this context not the formation of an acylium ion");
  s->set_attribute("value", "ylium");
  s->set_attribute("type", "charge");
  s->remove_attribute("subType");
}

// When the suffix has no group of its own, the substituent before it supplies one: its "yl" is
// dropped and its other children move in front of the suffix.
void nitrolic_acid(PtNode* component, PtNode* s) {
  if (s->previous_sibling_named("group")) return;
  if (component->children.size() != 1) throw std::runtime_error("ZODEV Bug: nitrolic acid not expected to have siblings");
  PtNode* p = component->previous_sibling();
  if (!p || p->name != "substituent") throw std::runtime_error("Expected substituent before nitrolic acid");
  const std::vector<PtNode*> suffixes = p->children_named("suffix");
  if (suffixes.size() != 1)
    throw std::runtime_error("Only the nitrolic acid case where it is preceded by an yl suffix is supported");
  if (suffixes.front()->value != "yl") throw std::runtime_error("Unexpected suffix found before nitrolic acid");
  // The "yl" goes first, or the loop below would carry it along. Taking child 0 each time keeps
  // the children in order.
  suffixes.front()->remove_from_parent();
  while (!p->children.empty()) s->insert_before(p->detach_child(0));
  p->remove_from_parent();
}

}  // namespace

void fix_suffix_irregularities(PtNode* component) {
  for (PtNode* s : component->children_named("suffix")) {
    const std::string t = s->value;
    if (t == "ic" || t == "ous") {
      if (!following_element(s)) throw std::runtime_error("\"acid\" not found after " + t);
    } else if (t == "quinone" || t == "quinon") {
      // Quinone becomes "one" with a doubled count: a bare quinone gets "di", and diquinone goes
      // from 2 to 4.
      s->remove_attribute("additionalValue");
      s->value = "one";
      PtNode* m = s->previous_sibling();
      const bool multiplied = m && m->name == "multiplier";
      if (multiplied) m->set_attribute("value", std::to_string(2 * int_attribute(*m, "value")));
      else s->insert_before(di_multiplier());
      // Each quinone takes a pair of positions: "-1,4:5,8-diquinone" names the four oxo carbons.
      PtNode* pairs = (multiplied ? m : s->previous_sibling())->previous_sibling();
      // With the hyphen dropped and the separators made commas, "1,4:5,8-" becomes the plain
      // locant "1,4,5,8", one number for each of the four "one" suffixes.
      if (pairs && pairs->name == "colonOrSemiColonDelimitedLocant") {
        std::string& text = pairs->value;
        if (!text.empty() && text.back() == '-') text.pop_back();
        std::replace_if(text.begin(), text.end(), [](char c) { return c == ':' || c == ';'; }, ',');
        pairs->name = "locant";
      }
    } else if (t == "ylene" || t == "ylen") {
      // A ylene is two "yl" suffixes on the group, so it gets its own "di".
      s->remove_attribute("additionalValue");
      s->value = "yl";
      if (PtNode* g = s->previous_sibling_named("group")) g->remove_attribute("usableAsAJoiner");
      s->insert_before(di_multiplier());
    } else if (t == "ylium") {
      acylium_or_ylium(s);
    } else if (t == "nitrolic acid" || t == "nitrolicacid") {
      nitrolic_acid(component, s);
    }
  }
}

void fold_suffix_prefixes(PtNode* component) {
  for (PtNode* p : component->children_named("suffixPrefix")) {
    PtNode* n = p->next_sibling();
    // The suffix must follow directly, so two prefixes in a row throw at the first.
    if (!n || n->name != "suffix") throw std::runtime_error("ZODEV bug: suffix not found after suffixPrefix: " + p->value);
    n->set_attribute("suffixPrefix", p->attribute_or("value", ""));
    p->remove_from_parent();
  }
}

}  // namespace quorvane::naming
