// Runs of alkane numeral pieces become one chain group; stem modifiers (n-, iso, sec,
// tert, neo) rewrite the chain after them into the branched chain they name.
#include <deque>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {

// Adds up the values of directly adjacent pieces and writes one chain group with that many
// carbons: pieces of 2 and 10 give a value of twelve C's. The group carries the type and subType
// that apply_alkane_stem_modifiers checks for, so this pass has to run first.
void merge_alkane_stem_components(PtNode* component) {
  std::deque<PtNode*> queue;
  for (PtNode* p : component->children_named("alkaneStemComponent")) queue.push_back(p);
  while (!queue.empty()) {
    PtNode* piece = queue.front();
    queue.pop_front();
    int carbons = int_attribute(*piece, "value");
    std::string text = piece->value;
    // A run ends as soon as the next queued piece is not the direct sibling, so separated runs
    // become separate groups. Earlier pieces are removed on the way and the last one stays to mark
    // the place for the new group.
    while (!queue.empty() && queue.front() == piece->next_sibling()) {
      PtNode* next = queue.front();
      queue.pop_front();
      piece->remove_from_parent();
      piece = next;
      carbons += int_attribute(*piece, "value");
      text += piece->value;
    }
    auto group = make_node("group", text);
    group->set_attribute("type", "chain");
    group->set_attribute("subType", "alkaneStem");
    group->set_attribute("value", repeat_text("C", carbons));
    group->set_attribute("usableAsAJoiner", "yes");
    group->set_attribute("labels", "numeric");
    piece->insert_after(std::move(group));
    piece->remove_from_parent();
  }
}

// Each modifier is removed, and the stem after it gets a new SMILES whose first atom is the point
// of attachment. An amyl stem counts as five carbons and is treated as if a suffix followed.
// Lengths for which the modifier has no clear meaning throw.
void apply_alkane_stem_modifiers(PtNode* component) {
  const bool has_suffix = !component->children_named("suffix").empty();
  for (PtNode* m : component->children_named("alkaneStemModifier")) {
    // Fetched before the modifier is removed, since a detached node no longer leads to its
    // neighbour.
    PtNode* stem = m->next_sibling();
    std::string kind;
    if (const std::string* v = m->attribute("value")) kind = *v;
    else if (m->value == "n-") kind = "normal";
    else if (m->value == "i-") kind = "iso";
    else if (m->value == "s-") kind = "sec";
    else throw std::runtime_error("Unrecognised alkaneStem modifier");
    const std::string modifier_text = m->value;
    m->remove_from_parent();
    if (!stem) throw std::runtime_error("ZODEV bug: AlkaneStem not found after alkaneStemModifier");
    const bool amyl = stem->attribute_or("subType", "") == "amyl";
    if (!amyl && (stem->attribute_or("type", "") != "chain" || stem->attribute_or("subType", "") != "alkaneStem"))
      throw std::runtime_error("ZODEV bug: AlkaneStem not found after alkaneStemModifier");
    const std::string old_value = stem->attribute_or("value", "");
    // The value of an alkane stem is still a plain run of C's here, so its length is the carbon
    // count.
    const int c = amyl ? 5 : int(old_value.size());
    const bool with_suffix = amyl || has_suffix;
    std::string smiles;
    std::string labels = "none";
    if (kind == "normal") {
      // On one or two carbons "n-" cannot tell a straight chain from a branched one, so it is read
      // as the nitrogen locant N. In each "normal" case the stem itself stays unchanged.
      if ((c == 1 || c == 2) && modifier_text == "n-") stem->insert_before(make_node("locant", "N"));
      continue;
    } else if (kind == "tert") {
      if (c < 4) throw std::runtime_error("ChainLength too small for tert");
      if (c > 8) throw std::runtime_error("tert on this chain length is ambiguous");
      // Six carbons give "C(C)(C)CCC". Eight give the 1,1,3,3-tetramethylbutyl skeleton instead of
      // a longer straight tail.
      smiles = c == 8 ? "C(C)(C)CC(C)(C)C" : "C(C)(C)C" + repeat_text("C", c - 4);
    } else if (kind == "iso") {
      if (c < 3) throw std::runtime_error("ChainLength too small for iso");
      if (c == 3 && !with_suffix) throw std::runtime_error("iso has no meaning without a suffix on chain length 3");
      // "isopentenyl" is 3-methylbut-2-enyl in N6-isopentenyladenine and
      // 3-methylbut-3-enyl in isopentenyl diphosphate: an unlocanted ene or yne on
      // an iso chain of five or more carbons has no one reading.
      if (c >= 5)
        for (const PtNode* u = stem->next_sibling(); u && u->name != "suffix"; u = u->next_sibling())
          if (u->name == "unsaturator" && u->attribute_or("value", "1") != "1" &&
              !(u->previous_sibling() && u->previous_sibling()->name == "locant"))
            throw_deferred_feature("an unlocanted double or triple bond on an iso chain (" + modifier_text +
                                   stem->value + ")");
      // Without a suffix, eight carbons mean isooctane, which is 2,2,4-trimethylpentane and not
      // 2-methylheptane.
      if (c == 8 && !with_suffix) {
        smiles = "C(C)(C)CC(C)(C)C";
      } else {
        // For c = 5 the SMILES is "CCC(C)C" and the labels are "1/2/3//": the chain is numbered up
        // to the branching carbon, and the two end methyls get empty labels. There must be one
        // label slot for each atom.
        smiles = repeat_text("C", c - 3) + "C(C)C";
        labels.clear();
        for (int i = 1; i <= c - 2; ++i) labels += std::to_string(i) + "/";
        labels += "/";
      }
    } else if (kind == "sec") {
      if (c < 3) throw std::runtime_error("ChainLength too small for sec");
      if (!with_suffix) throw std::runtime_error("sec has no meaning without a suffix on an alkane chain");
      // Four carbons give "C(C)CC", attached at the carbon that bears the methyl branch.
      smiles = "C(C)C" + repeat_text("C", c - 3);
    } else if (kind == "neo") {
      if (c < 5) throw std::runtime_error("ChainLength too small for neo");
      // The neo acids of trade from six carbons on ("neodecanoic acid", "peroxyneodecanoate")
      // are mixtures of acids branched next to the carboxyl, not the chain ending in
      // a tert-butyl; neopentanoic (pivalic) acid is both.
      if (c >= 6)
        for (const PtNode* x : component->children_named("suffix"))
          for (const char* acid : {"ic", "oyl", "ate", "amide", "nitrile"})
            if (x->attribute_or("value", "") == acid)
              throw_deferred_feature("a neo acid of " + std::to_string(c) + " carbons (a mixture of branched acids)");
      // Five carbons give "CC(C)(C)C"; further carbons lengthen the chain on the attachment side.
      smiles = repeat_text("C", c - 5) + "CC(C)(C)C";
    } else {
      throw std::runtime_error("Unrecognised alkaneStem modifier");
    }
    // The first character of an amyl stem's old value is kept in front of the new SMILES, which
    // would otherwise overwrite it.
    if (amyl && !old_value.empty()) smiles.insert(smiles.begin(), old_value.front());
    stem->set_attribute("value", smiles);
    stem->set_attribute("labels", labels);
    // merge_alkane_stem_components marks straight chains as joiners; a rewritten chain loses that
    // mark, while a "normal" one keeps it.
    stem->remove_attribute("usableAsAJoiner");
  }
}

}  // namespace quorvane::naming
