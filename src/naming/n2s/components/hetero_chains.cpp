// Chains of heteroatoms: multiplied hetero stems (disilane), alternating chains
// (disiloxane), and the Hantzsch-Widman seniority test that tells these readings
// from the ring reading of the same letters.
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Rewrites heteroatom tokens of one component into groups whose value is the whole chain string.
// The first pass repeats the value of a heteroStem group as often as its multiplier says; the
// second joins a multiplier and two heteroatoms into an alternating chain, or throws when the
// letters belong to the ring reading. Stems are expanded first, so a heteroStem group made by the
// second pass is not multiplied again by a multiplier left in front of it. Both passes edit the
// tree as they go, and a throw leaves earlier edits in place.
constexpr std::pair<std::string_view, int> kHwPriority[] = {
    {"F", 23},  {"Cl", 22}, {"Br", 21}, {"I", 20},  {"O", 19},  {"S", 18}, {"Se", 17}, {"Te", 16},
    {"N", 15},  {"P", 14},  {"As", 13}, {"Sb", 12}, {"Bi", 11}, {"Si", 10}, {"Ge", 9}, {"Sn", 8},
    {"Pb", 7},  {"B", 6},   {"Al", 5},  {"Ga", 4},  {"In", 3},  {"Tl", 2}, {"Hg", 1}};

int locant_count(const std::string& text) { return int(std::count(text.begin(), text.end(), ',')) + 1; }

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// "H" + digit becomes "H?"; one-element brackets gain "H?" ("[Si]" -> "[SiH?]").
std::string with_unset_hydrogens(const std::string& chain) {
  std::string marked;
  for (size_t i = 0; i < chain.size(); ++i) {
    // Exactly one digit after the H is swallowed: "[SiH2]" becomes "[SiH?]". This runs before the
    // bracket pass, which then sees "SiH?" as more than an element and copies it unchanged.
    if (chain[i] == 'H' && i + 1 < chain.size() && std::isdigit(static_cast<unsigned char>(chain[i + 1]))) {
      marked += "H?";
      ++i;
    } else {
      marked += chain[i];
    }
  }
  std::string out;
  for (size_t i = 0; i < marked.size();) {
    if (marked[i] == '[') {
      const size_t close = marked.find(']', i);
      // An unclosed bracket ends the scan, with the rest copied as it stands.
      if (close == std::string::npos) {
        out += marked.substr(i);
        break;
      }
      const std::string content = marked.substr(i + 1, close - i - 1);
      const bool element_only = (content.size() == 1 && is_upper(content[0])) ||
                                (content.size() == 2 && is_upper(content[0]) && is_lower(content[1]));
      out += element_only ? "[" + content + "H?]" : marked.substr(i, close - i + 1);
      i = close + 1;
    } else {
      out += marked[i++];
    }
  }
  return out;
}

void expand_multiplied_stems(PtNode* component) {
  for (PtNode* m : component->children_named("multiplier")) {
    if (m->attribute_or("type", "") == "group") continue;
    PtNode* g = m->next_sibling();
    if (!g || g->name != "group" || g->attribute_or("subType", "") != "heteroStem") continue;
    const int n = text_to_int(m->attribute_or("value", ""));
    const PtNode* before = m->previous_sibling();
    // As many locants as the multiplier counts, followed by an inline suffix without a multiplier
    // of its own, mean n separate substituents rather than one chain of n atoms. The multiplier
    // then stays in the tree for later use.
    if (before && before->name == "locant" && locant_count(before->value) == n) {
      const PtNode* suffix = g->next_sibling_named("suffix");
      if (suffix && suffix->attribute_or("type", "") == "inline" &&
          (!suffix->previous_sibling() || suffix->previous_sibling()->name != "multiplier"))
        continue;
    }
    const std::string value = g->attribute_or("value", "");
    const PtNode* after = g->next_sibling();
    if (value == "B" && !before && after && after->name == "unsaturator" && after->attribute_or("value", "") == "1")
      throw std::runtime_error("Polyboranes are not currently supported");
    // Value "S" with n = 3 becomes "SSS". The multiplier is now spent and has to go, or it would
    // count the finished chain once more.
    g->set_attribute("value", repeat_text(value, n));
    m->remove_from_parent();
  }
}

void build_alternating_chains(PtNode* component) {
  for (PtNode* m : component->children_named("multiplier")) {
    if (m->attribute_or("type", "") == "group") continue;
    PtNode* h1 = m->next_sibling();
    PtNode* h2 = h1 ? h1->next_sibling() : nullptr;
    if (!h1 || !h2 || h1->name != "heteroatom" || h2->name != "heteroatom") continue;
    const PtNode* f = h2->next_sibling_skipping({"locant", "multiplier"});
    if (!f) continue;
    const std::string a = h1->attribute_or("value", "");
    const std::string b = h2->attribute_or("value", "");
    if (f->name == "unsaturator") {
      if (f->attribute_or("value", "") == "1") {
        const std::string e1 = element_of_heteroatom(a);
        const std::string e2 = element_of_heteroatom(b);
        const bool chalcogen_like = e2 == "O" || e2 == "S" || e2 == "Se" || e2 == "Te" || e2 == "Bi" || e2 == "Hg";
        // A ring name puts the senior element first, so falling priority points to a ring: O then
        // S (18 < 19) throws, while Si then O (19 > 10) goes on as a chain. A heavy group 14
        // element keeps the chain reading even when priority falls.
        if (hantzsch_widman_priority(e2) < hantzsch_widman_priority(e1) && chalcogen_like &&
            !is_heavy_group14_element(e1) && !is_heavy_group14_element(e2))
          throw std::runtime_error("Hantzch-widman ring misparsed as a heterogeneous hydride with alternating atoms");
      }
      const int n = text_to_int(m->attribute_or("value", ""));
      const PtNode* before = m->previous_sibling();
      // The token before the multiplier decides between ring and open chain. Of the three ring
      // markers, cyclo alone is subject to the refusals below.
      const bool ring = before && (before->name == "cyclo" || before->name == "vonBaeyer" || before->name == "spiro");
      if (ring && before->name == "cyclo") {
        // Cyclosiloxanes and cyclosilazanes read with the standard bonding numbers; an
        // unsaturated ring (cyclotriphosphazene, its phosphorus lambda5) and a boron
        // ring with nitrogen or phosphorus (cyclotriborazane, the adduct B3N3H12 in use
        // but the borazine skeleton by the numbers) do not.
        const std::string e1 = element_of_heteroatom(a), e2 = element_of_heteroatom(b);
        const bool boron_pnictogen = (e1 == "B" && (e2 == "N" || e2 == "P")) || (e2 == "B" && (e1 == "N" || e1 == "P"));
        if (f->attribute_or("value", "") != "1" || boron_pnictogen)
          throw std::runtime_error("the cyclic hydride " + m->value + h1->value + h2->value + " is not read");
      }
      // An open chain has n atoms of a with b between them: "[Si]", "O" and n = 2 give
      // "[Si]O[Si]", then "[SiH?]O[SiH?]". A ring needs equal numbers of both and starts with b: n
      // = 3 gives "O[Si]O[Si]O[Si]", without closure digits.
      const std::string chain = ring ? repeat_text(b + a, n) : repeat_text(a + b, n - 1) + a;
      auto group = make_node("group", m->value + h1->value + h2->value);
      group->set_attribute("value", with_unset_hydrogens(chain));
      group->set_attribute("labels", "numeric");
      group->set_attribute("type", "chain");
      group->set_attribute("subType", "heteroStem");
      if (!ring) group->set_attribute("usableAsAJoiner", "yes");
      h1->remove_from_parent();
      // The new group goes in beside h2 while h2 is still in the tree to mark the place. Its text
      // was put together from all three tokens before they are removed.
      h2->insert_after(std::move(group));
      h2->remove_from_parent();
      m->remove_from_parent();
    } else if (f->value == "an" && f->attribute_or("subType", "") == "hantzschWidman") {
      const PtNode* before = m->previous_sibling();
      // In a ring with n atoms of a and one of b, n + 1 locants cover every heteroatom: three
      // locants with a multiplier of 2 settle the ring reading, and the priority test is skipped.
      if (before && before->name == "locant" &&
          locant_count(before->value) == text_to_int(m->attribute_or("value", "")) + 1)
        continue;
      // Rising priority breaks the ring order, so Si (10) followed by O (19) before "an" is a
      // chain such as disiloxane and this candidate is rejected.
      if (hantzsch_widman_priority(element_of_heteroatom(b)) > hantzsch_widman_priority(element_of_heteroatom(a)))
        throw std::runtime_error("heterogeneous hydride with alternating atoms misparsed as a Hantzch-widman ring");
    }
  }
}

}  // namespace

// Takes the first capital and a lower-case letter right after it: "[SiH4]" gives "Si", "O" gives
// "O". Text without a capital, the empty string included, throws.
std::string element_of_heteroatom(const std::string& smiles) {
  for (size_t i = 0; i < smiles.size(); ++i)
    if (is_upper(smiles[i]))
      return i + 1 < smiles.size() && is_lower(smiles[i + 1]) ? smiles.substr(i, 2) : smiles.substr(i, 1);
  throw std::runtime_error("Failed to extract element from heteroatom");
}

// A higher number means a more senior element. Elements outside the table throw, so a caller
// comparing two priorities fails on them instead of getting a default.
int hantzsch_widman_priority(const std::string& element) {
  for (const auto& [symbol, priority] : kHwPriority)
    if (symbol == element) return priority;
  throw std::runtime_error("No Hantzsch-Widman priority for " + element);
}

bool is_heavy_group14_element(const std::string& element) {
  return element == "Si" || element == "Ge" || element == "Sn" || element == "Pb";
}

void process_heteroatom_chains(PtNode* component) {
  expand_multiplied_stems(component);
  build_alternating_chains(component);
}

}  // namespace quorvane::naming
