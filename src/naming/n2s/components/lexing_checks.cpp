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
  const std::vector<PtNode*> groups = component->children_named("group");
  if (groups.empty() || groups.front()->value != "then") return;
  const PtNode* p = preceding_element(groups.front());
  if (p && p->name == "suffix" && !p->attribute("subsequentUnsemanticToken") &&
      (p->value == "ylidene" || p->value == "ylidyne"))
    throw std::runtime_error("Group should be ethenyl, not thenyl");
}

}  // namespace quorvane::naming
