// Lambda-convention locant lists (1lambda5,3lambda4): each bonding number goes onto
// the heteroatom it belongs to, onto new "lambdaConvention" elements for the parent,
// or, before a benzo fusion prefix or a spiro prefix, partly onto a plain locant.
#include <cctype>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Distributes the items of each lambda list over the tokens that follow it. A look-ahead counts
// the heteroatoms and picks one mode for the whole list; the items are then written onto those
// heteroatoms or into new elements placed before the list. At the end the list token is removed
// or, in fusion mode, turned into a plain locant.
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// In heteroatom mode items pair with heteroatoms by position. In fusion mode bonding numbers move
// to new elements and all locants stay behind; in parent mode there are just new elements, so an
// item without a bonding number is an error.
enum class LambdaMode { heteroatom, fusion, parent };

}  // namespace

// Splits "1lambda5" into locant "1" and bonding number "5"; "lambda5" succeeds with an empty
// locant. Signs between the word and the number are skipped, but a second run of digits after it
// fails. The output strings are left untouched on failure.
bool parse_lambda_locant(const std::string& text, std::string& locant, std::string& bonding_number) {
  const size_t at = to_lower_ascii(text).rfind("lambda");
  if (at == std::string::npos) return false;
  for (size_t i = 0; i < at; ++i)
    if (std::isspace(static_cast<unsigned char>(text[i]))) return false;
  size_t i = at + 6;
  while (i < text.size() && !is_digit(text[i])) ++i;
  if (i == text.size()) return false;
  const size_t start = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  for (size_t j = i; j < text.size(); ++j)
    if (is_digit(text[j])) return false;
  bonding_number = text.substr(start, i - start);
  locant = text.substr(0, at);
  return true;
}

void place_lambda_convention_tokens(PtNode* component) {
  // Taken before any edit, so the lambdaConvention elements inserted below are not processed as
  // lists themselves.
  const std::vector<PtNode*> tokens = component->children_named("lambdaConvention");
  const size_t groups = component->children_named("group").size();
  for (PtNode* o : tokens) {
    std::vector<std::string> parts = split_at_commas(strip_trailing_hyphen(o->value));
    int pending = 1;
    int sum = 0;
    PtNode* u = o->next_sibling();
    for (; u; u = u->next_sibling()) {
      // A multiplier counts for the next heteroatom alone: a multiplier of 2, a heteroatom and
      // another heteroatom give a sum of 3.
      if (u->name == "multiplier") pending = text_to_int(u->attribute_or("value", "1"));
      else if (u->name == "heteroatom") sum += pending, pending = 1;
      else break;
    }
    LambdaMode mode = LambdaMode::parent;
    // With more than one group present, a Hantzsch-Widman group after the heteroatoms keeps the
    // list from being spread over them even if the counts match.
    const bool hw_parent = groups > 1 && u && u->name == "group" && u->attribute_or("subType", "") == "hantzschWidman";
    if (sum == int(parts.size()) && !hw_parent) {
      mode = LambdaMode::heteroatom;
    } else if (u) {
      const PtNode* after = u->next_sibling();
      // The benzo prefix must follow the list directly, with no heteroatoms between, and must not
      // be followed by a fusion or locant token.
      const bool benzo = sum == 0 && u == o->next_sibling() && groups > 1 && u->name == "group" &&
                         (u->value == "benzo" || u->value == "benz") && after && after->name != "fusion" &&
                         after->name != "locant";
      const std::string spiro = u->attribute_or("value", "");
      const bool spiro_prefix = u->name == "polyCyclicSpiro" && (spiro == "spirobi" || spiro == "spiroter");
      if (benzo || spiro_prefix) mode = LambdaMode::fusion;
    }
    std::vector<PtNode*> heteroatoms;
    if (mode == LambdaMode::heteroatom) {
      PtNode* multiplier = nullptr;
      for (PtNode* s = o->next_sibling(); s; s = s->next_sibling()) {
        if (s->name == "multiplier" && !multiplier) {
          multiplier = s;
        } else if (s->name == "heteroatom") {
          heteroatoms.push_back(s);
          if (multiplier) {
            const int n = int_attribute(*multiplier, "value");
            // The multiplier is used up here: the heteroatom is cloned n - 1 times, so every item
            // has a separate element to carry its own bonding number and locant.
            for (int k = 1; k < n; ++k) heteroatoms.push_back(s->insert_before(s->clone()));
            multiplier->remove_from_parent();
            multiplier = nullptr;
          }
        } else {
          break;
        }
      }
    }
    auto heteroatom_at = [&](size_t i) {
      // The list can be shorter than the count promised: the look-ahead passes over two
      // multipliers in a row, while the collecting loop stops at the second.
      if (i >= heteroatoms.size()) throw std::runtime_error("ZODEV bug: lambda convention heteroatom count");
      return heteroatoms[i];
    };
    for (size_t i = 0; i < parts.size(); ++i) {
      std::string locant, bonding;
      if (parse_lambda_locant(parts[i], locant, bonding)) {
        locant = lowercase_locant_letter(locant);
        if (mode == LambdaMode::fusion) {
          if (locant.empty())
            throw std::runtime_error("Locant not found for lambda convention before a benzo fused ring system");
          // "1lambda5,3" leaves an element with locant 1 and lambda 5, and the list itself becomes
          // the locant "1,3". An empty locant would leave a gap in that text, hence the throw
          // above.
          parts[i] = locant;
        }
        if (mode == LambdaMode::heteroatom) {
          PtNode* h = heteroatom_at(i);
          h->set_attribute("lambda", bonding);
          if (!locant.empty()) h->set_attribute("locant", locant);
        } else {
          auto l = make_node("lambdaConvention");
          l->set_attribute("lambda", bonding);
          if (!locant.empty()) l->set_attribute("locant", locant);
          o->insert_before(std::move(l));
        }
      } else {
        parts[i] = lowercase_locant_letter(parts[i]);
        if (mode == LambdaMode::heteroatom) heteroatom_at(i)->set_attribute("locant", parts[i]);
        else if (mode == LambdaMode::parent)
          throw std::runtime_error("Lambda convention not specified for locant: " + parts[i]);
      }
    }
    if (mode == LambdaMode::fusion) {
      // The token is renamed in place, so the locant stands directly before the prefix and after
      // the new lambda elements.
      o->name = "locant";
      o->value = join_with_commas(parts);
    } else {
      o->remove_from_parent();
    }
  }
}

}  // namespace quorvane::naming
