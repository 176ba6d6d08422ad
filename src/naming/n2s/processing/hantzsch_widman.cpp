// Hantzsch-Widman rings: the heteroatom prefixes before a ring stem are put into the
// stem's all-carbon ring, at fixed positions for a few special names, else at their
// locants, else on the first carbons; blocked and misread names are refused.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

// One row of the table below: a joined ring name, how it is handled, and its ring atoms as symbols
// parted by spaces. The symbol at index i goes to locant i + 1, so "S C N C C" puts sulfur at 1
// and nitrogen at 3. Treatment 0 throws before the elements are read.
struct SpecialName {
  const char* name;
  int treatment;  // 0 blocked, 1 class name, 2 functional group, 3 lone group, 4 not aromatic, 5 fixed
  const char* elements;
};

// Names are compared exactly with the prefixes and stem joined after dropping the final "a" of
// each prefix, so rows must be spelled that way: oxa, oxa and olan give "oxoxolan", with oxygens
// at 1 and 3.
constexpr SpecialName kSpecialNames[] = {
    {"oxin", 0, ""},
    {"azin", 0, ""},
    {"selenin", 1, "Se C C C C C"},
    {"tellurin", 1, "Te C C C C C"},
    {"thiol", 2, "S C C C C"},
    {"selenol", 2, "Se C C C C"},
    {"tellurol", 2, "Te C C C C"},
    {"oxazol", 5, "O C N C C"},
    {"thiazol", 5, "S C N C C"},
    {"selenazol", 5, "Se C N C C"},
    {"tellurazol", 5, "Te C N C C"},
    {"oxazolidin", 5, "O C N C C"},
    {"thiazolidin", 5, "S C N C C"},
    {"selenazolidin", 5, "Se C N C C"},
    {"tellurazolidin", 5, "Te C N C C"},
    {"oxazolid", 5, "O C N C C"},
    {"thiazolid", 5, "S C N C C"},
    {"selenazolid", 5, "Se C N C C"},
    {"tellurazolid", 5, "Te C N C C"},
    {"oxazolin", 5, "O C N C C"},
    {"thiazolin", 5, "S C N C C"},
    {"selenazolin", 5, "Se C N C C"},
    {"tellurazolin", 5, "Te C N C C"},
    {"azazazin", 3, "N C N C N C"},
    {"oxoxolan", 5, "O C O C C"},
    {"oxoxol", 5, "O C O C C"},
    {"oxoxan", 5, "O C C O C C"},
    {"oxoxin", 5, "O C C O C C"},
    {"oxoxoxan", 3, "O C O C O C"},
    {"thithithian", 3, "S C S C S C"},
    {"boroxin", 4, "O B O B O B"},
    {"borazin", 4, "N B N B N B"},
    {"borthiin", 4, "S B S B S B"},
};

// explicit_h goes back to -1 so that a count held for the replaced atom does not carry over to the
// new element.
void set_element(Frag& f, int32_t atom, int z) {
  f.graph.atoms[size_t(atom)].elem = int16_t(z);
  f.graph.atoms[size_t(atom)].explicit_h = -1;
}

// The element must be set before the lambda is read, since the bonding number is worked out from
// the atom's new element.
void place(Frag& f, int32_t atom, PtNode* heteroatom) {
  set_element(f, atom, hantzsch_widman_heteroatom_element(heteroatom->attribute_or("value", "")));
  if (const std::string* lambda = heteroatom->attribute("lambda"))
    f.explicit_valencies[atom] = lambda_bonding_number(*lambda, f.element(atom));
}

}  // namespace

// Takes the first capital that starts a known symbol and passes over what comes before it, so
// "[Se]" gives 34. A value without such a capital, an empty one included, throws.
int hantzsch_widman_heteroatom_element(const std::string& value) {
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] < 'A' || value[i] > 'Z') continue;
    // Two letters are tried before one, otherwise "Se" would be read as sulfur.
    if (i + 1 < value.size() && value[i + 1] >= 'a' && value[i + 1] <= 'z')
      if (const int z = element_number(value.substr(i, 2))) return z;
    if (const int z = element_number(value.substr(i, 1))) return z;
  }
  throw std::runtime_error("Failed to extract element from Hantzsch-Widman heteroatom");
}

// The order of steps matters: the blocked-ring test needs the bare stem, the special names need
// the full set of prefixes, and unlocanted prefixes may take just the carbons that locanted ones
// leave. Prefixes leave the tree once used, and the group's value becomes the joined name.
void process_hantzsch_widman_rings(BuildState& state, PtNode* component) {
  for (PtNode* g : component->children_named("group")) {
    if (g->attribute_or("subType", "") != "hantzschWidman") continue;
    Frag* f = state.frag_of(g);
    if (!f) continue;
    // Elements are later replaced in place, so these ids stay good; the order of this list decides
    // which carbons count as first.
    const std::vector<int32_t> ring = f->live_atom_list();
    std::vector<PtNode*> hetero;
    // The walk runs backwards, so inserting at the front keeps the written order.
    for (PtNode* p = g->previous_sibling(); p && p->name == "heteroatom"; p = p->previous_sibling())
      hetero.insert(hetero.begin(), p);
    // Also true for an empty list, hence the separate emptiness test where it is used.
    const bool all_unlocanted =
        std::none_of(hetero.begin(), hetero.end(), [](const PtNode* h) { return h->attribute("locant"); });
    // Has to run before g->value is overwritten with the joined name, because it compares the bare
    // stem.
    if (ring.size() == 6 && g->value == "an") {
      bool spare = false, nitrogen = false, blocking = false;
      for (int32_t a : ring) spare = spare || (size_t(a) < f->spare_valency.size() && f->spare_valency[size_t(a)]);
      for (const PtNode* h : hetero) {
        const int z = hantzsch_widman_heteroatom_element(h->attribute_or("value", ""));
        nitrogen = nitrogen || z == 7;
        blocking = blocking || z == 14 || z == 32 || z == 50 || z == 82;
      }
      if (!spare && !nitrogen && blocking)
        throw std::runtime_error("Blocked Hantzsch-Widman system (6 member saturated ring with no nitrogen but has Si/Ge/Sn/Pb)");
    }
    // The "a" is dropped even before a consonant: thia, thia, aza and ol join as "thithiazol", the
    // spelling tested at the end of the loop.
    std::string name;
    for (const PtNode* h : hetero)
      name += !h->value.empty() && h->value.back() == 'a' ? h->value.substr(0, h->value.size() - 1) : h->value;
    name += g->value;
    g->value = name;
    if (all_unlocanted && !hetero.empty()) {
      const SpecialName* special = nullptr;
      for (const SpecialName& s : kSpecialNames)
        if (name == s.name) special = &s;
      if (special) {
        // Stays true for treatments 1 and 2 once they pass their test, so an accepted "selenin"
        // gets selenium at 1.
        bool fixed = true;
        PtNode* next = g->next_sibling();
        const bool suffix_unlocanted = next && next->name == "suffix" && !next->attribute("locant");
        switch (special->treatment) {
          case 0:
            throw std::runtime_error("Blocked Hantzsch-Widman system");
          case 1:
            if (!g->attribute("subsequentUnsemanticToken") && suffix_unlocanted && next->attribute_or("value", "") == "ic")
              throw std::runtime_error(name + next->value + " appears to be a generic class name, not a Hantzsch-Widman ring");
            break;
          case 2:
            // "thiol" with nothing after it, or with an unlocanted "ate", is refused; with another
            // suffix it is read as a ring.
            if (!g->attribute("subsequentUnsemanticToken") &&
                (!next || (suffix_unlocanted && next->attribute_or("value", "") == "ate")))
              throw std::runtime_error(name + " has the syntax for a Hantzsch-Widman ring but probably does not mean that in this context");
            break;
          case 3:
            // If the component holds another group, the fixed pattern is skipped and the prefixes
            // go through the general placement below.
            fixed = g->parent->children_named("group").size() <= 1;
            break;
          case 4:
            for (int32_t a : ring)
              if (size_t(a) < f->spare_valency.size()) f->spare_valency[size_t(a)] = 0;
            break;
          default:
            break;
        }
        if (fixed) {
          const std::vector<std::string> symbols = split_string(special->elements, ' ');
          for (size_t i = 0; i < symbols.size(); ++i)
            if (!symbols[i].empty())
              set_element(*f, f->atom_position_by_locant_or_throw(std::to_string(i + 1)), element_number(symbols[i]));
          // The list is emptied along with the tree so that the steps below find nothing left to
          // place.
          for (PtNode* h : hetero) h->remove_from_parent();
          hetero.clear();
        }
      }
    }
    // A ring name cites its prefixes from the most senior down ("oxaborole", "azasilole"); a
    // name in another order is a class or trivial name (alumoxane, borazole), not this ring.
    // A ring fused to a benzo or other prefix keeps the order in use (benzoboroxole).
    if (!g->previous_sibling_named("group"))
      for (size_t j = 1; j < hetero.size(); ++j)
        if (hantzsch_widman_priority(element_of_heteroatom(hetero[j]->attribute_or("value", ""))) >
            hantzsch_widman_priority(element_of_heteroatom(hetero[j - 1]->attribute_or("value", ""))))
          throw std::runtime_error(name + " cites its Hantzsch-Widman prefixes out of seniority order");
    // Unlocanted prefixes stay in the list for the placement on carbons that follows.
    for (auto it = hetero.begin(); it != hetero.end();) {
      PtNode* h = *it;
      const std::string* locant = h->attribute("locant");
      if (!locant) {
        ++it;
        continue;
      }
      const int32_t a = f->atom_position_by_locant_or_throw(*locant);
      // A position that is no longer carbon was taken by an earlier prefix, so two prefixes both
      // at 1 fail on the second.
      if (f->graph.atoms[size_t(a)].elem != 6) throw std::runtime_error("Duplicate locants present in Hantzsch-Widman system");
      place(*f, a, h);
      h->remove_from_parent();
      it = hetero.erase(it);
      // Kept for the fusion that follows: the isomer of "1,4-benzodiazepine" is written.
      g->set_attribute("heteroatomLocants", "given");
    }
    if (!hetero.empty()) {
      std::vector<int32_t> carbons;
      for (int32_t a : ring)
        if (f->graph.atoms[size_t(a)].elem == 6) carbons.push_back(a);
      // In a five-membered carbon ring three prefixes are open to doubt (3 < 4), four are not (4 <
      // 4), as one carbon is left over.
      if (hetero.size() > 1 && int(hetero.size()) < int(carbons.size()) - 1) {
        const PtNode* before = g->previous_sibling_named("group");
        const bool benzo = before && (before->value == "benz" || before->value == "benzo");
        // A ring on its own would take lowest locants as a guess ("triazole": 1,2,3
        // or 1,2,4; "dithiane": 1,2, 1,3 or 1,4) and is refused: the isomers meant
        // unlocanted are the special names. A component of a fusion name is left to
        // the fusion's bracketed locants (imidazo[2,1-b][1,3,4]thiadiazole).
        if (!before && g->attribute_or("subsequentUnsemanticToken", "") != "o")
          throw_deferred_feature("Hantzsch-Widman ring " + name +
                                 " without the locants of its heteroatoms (they could stand at several places)");
        else if (g->attribute_or("subsequentUnsemanticToken", "") != "o") {
          // Benzo rings get no warning here, but they are marked as guessed all the same.
          if (!benzo) state.warnings.push_back("Heteroatom positioning in the Hantzsch-Widman name " + name);
          // A fusion without fusion locants then fuses a guessed isomer: refused there
          // ("benzothiadiazole" is 2,1,3- in materials work, 1,2,3- in crop protection).
          g->set_attribute("heteroatomsGuessed", "yes");
        }
      }
      // Must come before the loop, which indexes carbons by prefix.
      if (hetero.size() > carbons.size())
        throw std::runtime_error(std::to_string(hetero.size()) + " heteroatoms were specified for a Hantzsch-Widman ring with only " +
                                 std::to_string(carbons.size()) + " atoms");
      for (size_t j = 0; j < hetero.size(); ++j) {
        place(*f, carbons[j], hetero[j]);
        hetero[j]->remove_from_parent();
      }
    }
    // An unlocanted charge suffix is given the locant of the first sulfur in ring order.
    if (name == "thithiazol")
      if (PtNode* next = g->next_sibling();
          next && next->name == "suffix" && next->attribute_or("type", "") == "charge" && !next->attribute("locant"))
        for (int32_t a : ring)
          if (f->graph.atoms[size_t(a)].elem == 16) {
            const std::string first = f->first_locant_at(a);
            if (!first.empty()) next->set_attribute("locant", first);
            break;
          }
  }
}

}  // namespace quorvane::naming
