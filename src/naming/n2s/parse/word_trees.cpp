/*
 * Turns a name into one molecule tree for each reading whose words group under word rules. The
 * name is checked against its limits, a closing ratio list is cut off, and the rest is tokenised,
 * first as an inverted index name if it contains a comma and space, else as written. Each reading
 * then gets its own tree, word rules are assigned to it and the ratios are stamped on the rules. A
 * reading that fails in these last two steps is dropped, and an error is thrown only when no tree
 * is left.
 */
#include "naming/n2s/parse/word_trees.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "naming/n2s/parse/cas_uninversion.h"
#include "naming/n2s/parse/tokeniser.h"
#include "naming/n2s/parse/word_interpretations.h"
#include "naming/n2s/parse/word_rule_assignment.h"

namespace quorvane::naming {
namespace {

std::string word_type_name(WordKind kind) {
  switch (kind) {
    case WordKind::full: return "full";
    case WordKind::substituent: return "substituent";
    case WordKind::functionalTerm: return "functionalTerm";
  }
  return {};
}

}  // namespace

void check_name_length(std::string_view name) {
  if (name.size() > kMaxNameLength)
    throw std::runtime_error("ZODEV: name longer than " + std::to_string(kMaxNameLength) +
                             " bytes; refusing to parse it");
}

void check_name_bounds(std::string_view name) {
  check_name_length(name);
  for (size_t i = 0; i < name.size();) {
    if (name[i] < '0' || name[i] > '9') {
      ++i;
      continue;
    }
    // Leading zeros do not count towards the limit: "000123456" has six digits and passes,
    // "0001234567" has seven and is refused. A run of zeros alone leaves first unset and passes.
    size_t end = i, first = std::string_view::npos;
    for (; end < name.size() && name[end] >= '0' && name[end] <= '9'; ++end)
      if (first == std::string_view::npos && name[end] != '0') first = end;
    if (first != std::string_view::npos && end - first > size_t(kMaxNameNumberDigits))
      throw std::runtime_error("ZODEV: the number " + std::string(name.substr(i, end - i)) +
                               " in the name is out of range; refusing it");
    i = end;
  }
  // The three kinds of bracket share one counter, so "([{" is already three deep. Whether an
  // opener is closed by its own kind is not examined here.
  int depth = 0;
  for (char c : name) {
    if (c == '(' || c == '[' || c == '{') {
      if (++depth > kMaxBracketDepth)
        throw std::runtime_error("ZODEV: brackets nested more than " + std::to_string(kMaxBracketDepth) +
                                 " deep; refusing to parse the name");
    } else if (c == ')' || c == ']' || c == '}') {
      --depth;
    }
  }
}

// Scans backwards from the closing bracket over digits, "?", "/" and ":". On a false return ratios
// and cut are left as they were.
bool read_component_ratios(std::string_view name, std::vector<int>& ratios, size_t& cut) {
  if (name.empty()) return false;
  const char close = name.back();
  const char open = close == ')' ? '(' : close == ']' ? '[' : close == '}' ? '{' : '\0';
  if (!open) return false;
  int separators = 0;
  size_t i = name.size() - 1;
  while (true) {
    if (i == 0) return false;
    --i;
    const char c = name[i];
    if ((c >= '0' && c <= '9') || c == '?') continue;
    if (c == '/' || c == ':') {
      ++separators;
      continue;
    }
    // The first character outside that set must be the opening bracket of the same kind, and at
    // least one separator must have been seen. So "(2)" is no ratio, and neither is "(II)".
    break;
  }
  if (separators == 0 || name[i] != open) return false;
  const std::string content(name.substr(i + 1, name.size() - i - 2));
  if (content.empty() || !((content[0] >= '0' && content[0] <= '9') || content[0] == '?')) return false;
  // One space before the bracket goes too: "aniline sulfate (2:1)" is cut to "aniline sulfate".
  cut = i == 0 ? 0 : (name[i - 1] == ' ' ? i - 1 : i);
  // A colon takes precedence over a slash, so "1:1/2" is split at the colon and its field "1/2"
  // raises the error below.
  const char sep = content.find(':') != std::string::npos ? ':' : '/';
  std::vector<int> out;
  size_t start = 0;
  while (true) {
    const size_t at = content.find(sep, start);
    const std::string field = content.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (sep == ':' && field.find('/') != std::string::npos)
      throw std::runtime_error("Unexpected / in component ratio declaration");
    // An unknown amount counts as one, so "(1:?)" gives 1 and 1. An empty field, as in "(1::2)",
    // makes stoi throw.
    out.push_back(field == "?" ? 1 : std::stoi(field));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  ratios = std::move(out);
  return true;
}

namespace {

// The ratio of each component on its word rules. In a name whose parts are marked
// ("calcium sulfate compound with water (1/2)", "; ") each part is one component, a
// salt's ions together; otherwise each word rule is one ("ethanol acetate (1:1)").
// The word rules of a part of several carry its index as "stoichiometryGroup".
void stamp_component_ratios(PtNode& molecule, const std::vector<int>& ratios,
                            const std::map<const PtNode*, size_t>& section_of) {
  const std::vector<PtNode*> rules = molecule.children_named("wordRule");
  // "aniline sulfate (2:1)": a base salt's two words, the base and the acid, are the
  // two components of its ratio.
  if (rules.size() == 1 && ratios.size() == 2 && rules.front()->attribute_or("wordRule", "") == "baseSalt") {
    rules.front()->set_attribute("baseCount", std::to_string(ratios[0]));
    rules.front()->set_attribute("acidCount", std::to_string(ratios[1]));
    return;
  }
  // "L-lysine hydrochloride (1:1)", "ethane-1,2-diamine hydrochloride (1:2)": the
  // compound and the molecule added to it.
  if (rules.size() == 1 && ratios.size() == 2 && rules.front()->attribute_or("wordRule", "") == "hydrateOrHydrohalide" &&
      rules.front()->children_named("word").size() == 2) {
    // Reached only with exactly two words, because two ratios can then be paired with the compound
    // and the added molecule; other shapes go on to the general counting.
    rules.front()->set_attribute("compoundCount", std::to_string(ratios[0]));
    rules.front()->set_attribute("addedCount", std::to_string(ratios[1]));
    return;
  }
  // A rule belongs to the part of its first word found in the map. Words absent from the map are
  // passed over, and a rule with no known word stays in part 0.
  std::vector<size_t> section(rules.size(), 0);
  for (size_t i = 0; i < rules.size(); ++i)
    for (const PtNode* w : rules[i]->descendants_named("word"))
      if (const auto it = section_of.find(w); it != section_of.end()) {
        section[i] = it->second;
        break;
      }
  // Comparing the last part with the first is enough, since part numbers do not fall from left to
  // right while the rules keep the order of the words.
  const bool marked = !rules.empty() && section.back() != section.front();
  // Numbers the components from 0. In a marked name the number rises only where the part changes:
  // parts 0, 0, 1 give components 0, 0, 1 and need two ratios. In an unmarked name it rises at
  // each rule, so three rules need three ratios.
  std::vector<size_t> component(rules.size(), 0);
  for (size_t i = 1; i < rules.size(); ++i)
    component[i] = component[i - 1] + (!marked || section[i] != section[i - 1] ? 1 : 0);
  const size_t components = rules.empty() ? 0 : component.back() + 1;
  if (components != ratios.size()) throw std::runtime_error("Component and stoichiometry indication mismatch");
  for (size_t i = 0; i < rules.size(); ++i) {
    rules[i]->set_attribute("stoichiometry", std::to_string(ratios[component[i]]));
    // In "calcium sulfate compound with water (1/2)" with the ions as separate rules, both get
    // stoichiometry 1 and group 0, while water gets 2 and no group.
    const bool shared = (i > 0 && component[i - 1] == component[i]) ||
                        (i + 1 < rules.size() && component[i + 1] == component[i]);
    if (shared) rules[i]->set_attribute("stoichiometryGroup", std::to_string(component[i]));
  }
}

}  // namespace

std::vector<std::unique_ptr<PtNode>> build_word_trees(std::string_view input, bool allow_lone_substituent) {
  // Must precede the reading of ratios: the limit of six significant digits keeps stoi within the
  // range of int.
  check_name_bounds(input);
  std::string name(input);
  std::optional<std::vector<int>> ratios;
  std::vector<int> found;
  size_t cut = 0;
  if (read_component_ratios(name, found, cut)) {
    ratios = std::move(found);
    name.resize(cut);
  }
  TokenisedName tokenised;
  bool cas = false;
  // The inverted reading is taken only if it tokenises completely. Leftover text or an exception,
  // from the rewrite or the tokeniser, sends the name to the plain reading below, so a comma alone
  // never makes a name fail.
  if (name.size() >= 2 && name.find(", ") != std::string::npos) {
    try {
      TokenisedName t = tokenise_name(uninvert_cas_name(name), false);
      if (t.unparsed.empty()) {
        tokenised = std::move(t);
        cas = true;
      }
    } catch (const std::exception&) {
      // not a CAS index name: read as written
    }
  }
  if (!cas) {
    tokenised = tokenise_name(name, true);
    if (!tokenised.unparsed.empty())
      throw std::runtime_error(name + " is unparsable due to the following being uninterpretable: " +
                               tokenised.reported_uninterpretable +
                               " The following was not parseable: " + tokenised.reported_unparseable);
  }
  const auto readings = enumerate_word_interpretations(tokenised.words);
  if (readings.empty()) throw std::runtime_error("No parses could be found for " + name);
  std::vector<std::unique_ptr<PtNode>> trees;
  std::string last_error;
  for (const std::vector<NameWord>& reading : readings) {
    auto molecule = std::make_unique<PtNode>("molecule");
    // This is the name without its ratio list, since the cut was made above.
    molecule->set_attribute("name", name);
    std::vector<bool> ends;
    std::map<const PtNode*, size_t> section_of;  // the word's part of the name
    for (const NameWord& w : reading) {
      PtNode* word = molecule->add_new_child("word");
      // Counts the component ends before this word, so it must run before the word's own flag is
      // added. With a component end on the second word, the first two words are in part 0 and the
      // third in part 1.
      section_of[word] = size_t(std::count(ends.begin(), ends.end(), true));
      ends.push_back(w.component_end);
      // Thrown outside the two try blocks below, so it aborts the whole call and not just this
      // reading.
      if (w.readings.size() != 1)
        throw std::runtime_error(
            "ZODEV bug: parseWord should have exactly 1 annotation after creating additional parses step");
      const WordReading& r = w.readings[0];
      word->set_attribute("type", word_type_name(word_kind_of(r.symbols)));
      // One leading hyphen is dropped from the value, which the patterns of the word rules are
      // compared with.
      word->set_attribute("value", !w.text.empty() && w.text[0] == '-' ? w.text.substr(1) : w.text);
      add_word_token_elements(*word, r, split_annotations_into_words(r.symbols));
    }
    try {
      // Word joining is switched off for a name that was read in its inverted form.
      assign_word_rules(*molecule, allow_lone_substituent, !cas, ratios, ends);
    } catch (const std::exception&) {
      continue;  // this reading does not group into word rules
    }
    try {
      if (ratios) stamp_component_ratios(*molecule, *ratios, section_of);
      if (molecule->attribute("isSalt") && molecule->children_named("wordRule").size() < 2)
        throw std::runtime_error(name + " is apparently a salt, but the name only contained one component");
    } catch (const std::exception& e) {
      // Kept because this reading did group into word rules, which makes its message more telling
      // than the general one. A later reading overwrites it, and it is used only if no tree
      // results.
      last_error = e.what();
      continue;
    }
    trees.push_back(std::move(molecule));
  }
  if (trees.empty()) {
    if (!last_error.empty()) throw std::runtime_error(last_error);
    throw std::runtime_error(name + " could be parsed but ZODEV was unsure of the meaning of the words (a name that "
                                    "is just a substituent fails by default)");
  }
  return trees;
}

}  // namespace quorvane::naming
