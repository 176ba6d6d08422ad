// Readings of a run of letters that the parser offers both ways; the wrong one is
// rejected here so that the candidate with the other split is built.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

constexpr std::string_view kInlineSuffixGroups[] = {"carbonyl",   "oxy",       "sulfenyl",  "sulfinyl",
                                                    "sulfonyl",   "selenenyl", "seleninyl", "selenonyl",
                                                    "tellurenyl", "tellurinyl", "telluronyl"};

int locant_count(const std::string& text) { return int(std::count(text.begin(), text.end(), ',')) + 1; }

}  // namespace

void resolve_ambiguities(PtNode* component) {
  for (PtNode* m : component->children_named("multiplier")) {
    const std::string type = m->attribute_or("type", "");
    if (type != "basic" && type != "VonBaeyer") continue;
    const int n = int_attribute(*m, "value");
    PtNode* x = m->next_sibling();
    if (n <= 2 || !x) continue;
    const std::string label = m->value + x->value;
    PtNode* before = m->previous_sibling();
    if (x->name == "alkaneStemComponent") {
      const int v = int_attribute(*x, "value");
      if (v > 9 && n < v) {
        const bool locanted = before && before->name == "locant" && !before->value.empty() &&
                              locant_count(before->value) == n;
        if (!locanted) throw std::runtime_error(label + " should not have been lexed as two tokens!");
      }
    }
    if (n >= 4 && x->name == "hydrocarbonFusedRingSystem" && x->value == "phen" &&
        x->attribute_or("subsequentUnsemanticToken", "") != "e" && x->next_sibling() &&
        x->next_sibling()->name == "suffix") {
      const bool locanted = before && before->name == "locant" && before->value.find(',') == std::string::npos;
      if (!locanted) throw std::runtime_error(label + " should not have been lexed as one token!");
    }
    if (n > 4 && (m->value.empty() || m->value.back() != 'a') && x->name == "group" &&
        std::find(std::begin(kInlineSuffixGroups), std::end(kInlineSuffixGroups), x->value) !=
            std::end(kInlineSuffixGroups))
      throw std::runtime_error(label +
                               " should have been lexed as [alkane stem, inline suffix], not [multiplier, group]!");
  }
  // A bridge multiplying lactic acid stands for its hydroxy ("thiodilactic acid" is
  // 2,2'-thiodipropanoic acid), and one multiplying salicylic acid without locants
  // is meant at 5,5': neither reading is given by simple substitution.
  for (const auto& c : component->children) {
    PtNode* x = c->name == "multiplier" ? c->next_sibling() : nullptr;
    if (!x || x->name != "group") continue;
    if (x->value == "lact" || x->value == "thiolact")
      throw std::runtime_error("a bridge multiplying lactic acid replaces its hydroxy group: name it as a propanoic acid");
    const PtNode* bridge = component->previous_sibling();
    if ((x->value == "salicyl" || x->value == "thiosalicyl") && bridge && bridge->children_named("locant").empty())
      throw std::runtime_error("the bridge multiplying salicylic acid needs its locants");
  }
  // "azoxy" is the -N=N(O)- bridge, never azane's nitrogen with an oxy after it
  // (that reading turns "4-azoxyphenol" into an aminooxy phenol).
  for (const auto& c : component->children)
    if (c->value == "az" && c->next_sibling() && c->next_sibling()->value == "oxy")
      throw std::runtime_error("azoxy should not have been lexed as [az, oxy]!");
  const std::vector<PtNode*> groups = component->children_named("group");
  if (groups.empty() || groups.front()->value != "then") return;
  const PtNode* p = preceding_element(groups.front());
  if (p && p->name == "suffix" && !p->attribute("subsequentUnsemanticToken") &&
      (p->value == "ylidene" || p->value == "ylidyne"))
    throw std::runtime_error("Group should be ethenyl, not thenyl");
}

}  // namespace quorvane::naming
