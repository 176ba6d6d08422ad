// "4,4'-methylenebis(2-chloroaniline)": a multiplied parent with its own locanted
// prefixes inside the bracket. Every prefix belongs to every copy of the parent, so
// the name is the multiplicative name with the prefixes repeated on primed locants:
// "2,2'-dichloro-4,4'-(methylene)dianiline". The inner name is split by the annotator
// so that only whole locanted prefixes are moved; the parent's own locants stay as
// they are ("bis(ethan-1-ol)" is diethan-1-ol); anything else (an unlocanted or
// compound prefix, primes inside) leaves the name alone.
#include <algorithm>
#include <regex>
#include <string>

#include "naming/n2s/parse/annotator.h"
#include "naming/n2s/parse/name_rewrites.h"
#include "naming/n2s/parse/tokeniser.h"

namespace quorvane::naming {
namespace {

constexpr uint32_t kLocant = 'l', kMultiplier = 'm', kGroupMultiplier = 'g', kHyphen = 'h', kHyphenElement = 'k',
                   kOpenBracket = 'o', kCloseBracket = 'c', kStructuralOpen = 'K', kStructuralClose = 'Q';

int multiplier_value(const std::string& text) {
  for (int v = 2; v <= 4; ++v)
    if (text == kPlainMultipliers[v] || text == kGroupMultipliers[v]) return v;
  return 0;
}

// "4,4'-" or "N,N'-" with one locant per copy; the bridge locants are kept as written.
bool starts_with_copy_locants(std::string_view text, int copies) {
  size_t n = 1, i = 0;
  for (; i < text.size() && text[i] != '-'; ++i) {
    const char c = text[i];
    if (c == ',') ++n;
    else if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && c != '\'')
      return false;
  }
  return i > 0 && i < text.size() && n == size_t(copies);
}

// "6-" on the second copy of two becomes "6,6'-"; "2,6-" becomes "2,2',6,6'-".
std::string primed_locants(std::string_view locants, int copies) {
  std::string out;
  size_t start = 0;
  while (start <= locants.size()) {
    size_t end = locants.find(',', start);
    if (end == std::string_view::npos) end = locants.size();
    const std::string one(locants.substr(start, end - start));
    for (int k = 0; k < copies; ++k) out += (out.empty() ? "" : ",") + one + std::string(size_t(k), '\'');
    start = end + 1;
  }
  return out;
}

// Whether the text is one bracket, its first character closing at its last, with
// no space inside.
bool encloses_whole(std::string_view text) {
  const char open = text.front();
  if ((open != '(' && open != '[') || text.back() != (open == '(' ? ')' : ']')) return false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') return false;
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && --depth == 0 && i + 1 != text.size())
      return false;
  }
  return depth == 0;
}

// A functional-class parent of two plain words multiplies both:
// "4,4'-methylenebis(phenyl isocyanate)" is "4,4'-methylenediphenyl diisocyanate".
MultipliedParent functional_class_parent(const std::string& before, const std::string& inner,
                                         const std::string& bridge, int copies) {
  const size_t space = inner.find(' ');
  const bool plain = std::all_of(inner.begin(), inner.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; });
  if (!plain || space == std::string::npos || space == 0 || inner.find(' ', space + 1) != std::string::npos)
    return {};
  const std::string m = kPlainMultipliers[copies];
  return {before + m + inner.substr(0, space) + " " + m + inner.substr(space + 1), inner, bridge + m, copies};
}

// Every bracket of the text closed in order, as in "(2S)-2-hydroxypropanoate".
bool balanced_brackets(std::string_view text) {
  std::string open;
  for (char c : text) {
    if (c == '(' || c == '[' || c == '{') open += c;
    else if (c == ')' || c == ']' || c == '}') {
      const char want = c == ')' ? '(' : c == ']' ? '[' : '{';
      if (open.empty() || open.back() != want) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

}  // namespace

MultipliedParent multiplied_parent_rewrite(std::string_view name) {
  const char last = name.empty() ? '\0' : name.back();
  if (last != ')' && last != ']') return {};
  const char open = last == ')' ? '(' : '[';
  int depth = 0;
  size_t at = std::string_view::npos;
  for (size_t i = name.size(); i-- > 0;) {
    if (name[i] == last) ++depth;
    else if (name[i] == open && --depth == 0) {
      at = i;
      break;
    }
  }
  if (at == std::string_view::npos) return {};
  int copies = 0;
  size_t multiplier_start = at;
  // "bis(ethan-1-ol)", and "di(ethan-1-ol)" as chemists also write it.
  for (int v = 2; v <= 4 && !copies; ++v)
    for (const std::string_view m : {std::string_view(kGroupMultipliers[v]), std::string_view(kPlainMultipliers[v])})
      if (!copies && at >= m.size() && name.substr(at - m.size(), m.size()) == m) {
        copies = v;
        multiplier_start = at - m.size();
      }
  const std::string_view before = name.substr(0, multiplier_start);
  if (!copies || !starts_with_copy_locants(before, copies)) return {};
  const std::string bridge(before.substr(before.find('-') + 1));
  // A bridge is one plain prefix or one whole bracket: "(propane-2,2-diyl)",
  // "[ethane-1,2-diylbis(oxy)]".
  const bool bracketed = bridge.size() > 2 && encloses_whole(bridge);
  if (bridge.empty() || (!bracketed && bridge.find_first_of(" ()[]") != std::string::npos)) return {};
  const std::string inner(name.substr(at + 1, name.size() - at - 2));
  if (inner.find('\'') != std::string::npos) return {};

  AnnotationResult annotated;
  try {
    annotated = annotate_word(inner);
  } catch (const std::runtime_error&) {
    return {};
  }
  if (!annotated.uninterpretable.empty() || annotated.readings.empty()) {
    // "2,2'-oxydi(acetic acid)" is 2,2'-oxydiacetic acid.
    const size_t space = inner.find(' ');
    if (space != std::string::npos && inner.substr(space) == " acid" && inner.find_first_of("()[]-,") == std::string::npos)
      return {std::string(before) + kPlainMultipliers[copies] + inner, inner, bridge + kPlainMultipliers[copies], copies};
    return functional_class_parent(std::string(before), inner, bridge, copies);
  }
  const WordReading& r = annotated.readings.front();
  if (r.symbols.empty() || r.symbols.back() != kEndOfMainGroup) return {};

  // Depth-0 prefixes each start with their locants; the parent follows the last one.
  std::string prefixes, parent;
  size_t i = 0;
  const size_t n = r.symbols.size();
  size_t parent_start = 0;
  for (size_t j = 0, d = 0; j < n; ++j) {
    const uint32_t s = r.symbols[j];
    if (s == kOpenBracket || s == kStructuralOpen) ++d;
    else if ((s == kCloseBracket || s == kStructuralClose) && d > 0)
      --d;
    else if (s == kEndOfSubstituent && d == 0)
      parent_start = j + 1;
  }
  while (i < parent_start) {
    if (r.symbols[i] != kLocant) return {};
    std::string locants = r.tokens[i++];
    if (locants.empty() || locants.back() != '-') return {};
    locants.pop_back();
    int value = 1;
    bool group_form = false;
    if (i < parent_start && (r.symbols[i] == kMultiplier || r.symbols[i] == kGroupMultiplier)) {
      value = multiplier_value(r.tokens[i]);
      group_form = r.symbols[i] == kGroupMultiplier;
      ++i;
    }
    const bool hyphenated = i < parent_start && r.symbols[i] == kHyphen;  // "di-tert-butyl"
    if (hyphenated) ++i;
    std::string body;
    const size_t body_start = i;
    for (size_t d = 0; i < parent_start; ++i) {
      const uint32_t s = r.symbols[i];
      if (s == kOpenBracket || s == kStructuralOpen) ++d;
      else if ((s == kCloseBracket || s == kStructuralClose) && d > 0)
        --d;
      else if (d == 0 && s == kLocant)
        return {};
      if (d == 0 && s == kEndOfSubstituent) {
        ++i;
        break;
      }
      if (s != kHyphenElement) body += r.tokens[i];
    }
    const int total = value * copies;
    if (value == 0 || total > 8 || body.empty()) return {};
    group_form = group_form || body.front() == '(' || body.front() == '[';
    const char* m = (group_form ? kGroupMultipliers : kPlainMultipliers)[total];
    // "di-tert-butyl": a multiplier stands apart from an italic prefix.
    const std::string& first = r.tokens[body_start];
    const bool spaced = hyphenated || (!first.empty() && first.back() == '-');
    prefixes += primed_locants(locants, copies) + "-" + m + (spaced ? "-" : "") + body + "-";
  }
  // The parent's own locants (ethan-1-ol, 1H-imidazole) serve each copy unprimed,
  // as in 2,2'-oxydiethan-1-ol.
  for (size_t j = parent_start; j < n; ++j) {
    if (r.symbols[j] == kOpenBracket || r.symbols[j] == kStructuralOpen) return {};
    parent += r.tokens[j];
  }
  if (parent.empty()) return {};
  if (parent.front() >= '0' && parent.front() <= '9') parent.insert(parent.begin(), '-');
  // The bridge in brackets keeps it apart from the moved prefixes ("3,3'-dimethyl-
  // 4,4'-thio" would read methylthio).
  const std::string locants(before.substr(0, before.find('-') + 1));
  const std::string link = bracketed || prefixes.empty() ? bridge : "(" + bridge + ")";
  return {prefixes + locants + link + kPlainMultipliers[copies] + parent, inner, bridge + kPlainMultipliers[copies],
          copies};
}

std::string multiplied_anion_words(std::string_view name) {
  // A hydrate word after the salt ("calcium bis(acetate) pentahydrate") stays after it.
  if (const size_t space = name.rfind(' '); space != std::string_view::npos && name.ends_with("hydrate") &&
                                            space > 0 && (name[space - 1] == ')' || name[space - 1] == ']')) {
    const std::string salt = multiplied_anion_words(name.substr(0, space));
    return salt.empty() ? salt : salt + std::string(name.substr(space));
  }
  const char last = name.empty() ? '\0' : name.back();
  if (last != ')' && last != ']') return {};
  // The anion in the brackets may be of two words ("bis(hydrogen carbonate)"): the
  // multiplier's word starts at the last space before its opening bracket. Its own
  // brackets ("bis[(2S)-2-hydroxypropanoate]") are matched.
  size_t open = std::string_view::npos;
  for (size_t i = name.size(), depth = 0; i-- > 0;) {
    if (name[i] == ')' || name[i] == ']') ++depth;
    else if ((name[i] == '(' || name[i] == '[') && --depth == 0) {
      open = i;
      break;
    }
  }
  if (open == std::string_view::npos || open == 0 || name[open] != (last == ')' ? '(' : '[')) return {};
  const size_t space = name.rfind(' ', open);
  if (space == std::string_view::npos || space == 0) return {};
  // After an alcohol part of that many free valences ("ethane-1,2-diyl",
  // "oxydi(ethane-2,1-diyl)") or a metal ("calcium", "tin(II)": the charge balance
  // then judges the count); not after "ethyl", where the second anion would be left
  // an acid, nor after an onium cation, which the balance would double.
  std::string_view before = name.substr(0, space);
  while (!before.empty() && (before.back() == ')' || before.back() == ']' || before.back() == 'I' || before.back() == 'V' ||
                             before.back() == '('))
    before.remove_suffix(1);
  // The alcohol part's free valences, which the count must match: "ethane-1,2-diyl
  // tris(acetate)" would leave an acid over.
  const int valences = before.ends_with("diyl") || before.ends_with("ylene") ? 2
                       : before.ends_with("triyl")                            ? 3
                       : before.ends_with("tetrayl")                          ? 4
                                                                              : 0;
  const bool polyvalent = valences > 0;
  const bool onium = before.ends_with("onium") || before.ends_with("inium") || before.ends_with("olium");
  if (!polyvalent && (before.ends_with("yl") || onium || before.find(' ') != std::string_view::npos)) return {};
  const std::string_view word = name.substr(space + 1);
  for (int v = 2; v <= 4; ++v)
    for (const std::string_view m : {std::string_view(kGroupMultipliers[v]), std::string_view(kPlainMultipliers[v])}) {
      if (polyvalent && v != valences) continue;
      if (word.size() < m.size() + 6 || word.substr(0, m.size()) != m || word[m.size()] != (last == ')' ? '(' : '['))
        continue;
      const std::string_view inner = word.substr(m.size() + 1, word.size() - m.size() - 2);
      if (inner.size() < 4 || inner.substr(inner.size() - 3) != "ate" || inner.find(' ') != inner.rfind(' ') ||
          !balanced_brackets(inner))
        return {};
      std::string out(name.substr(0, space));
      for (int k = 0; k < v; ++k) out += " " + std::string(inner);
      return out;
    }
  return {};
}

std::string multiplied_acid_word(std::string_view name) {
  static const std::regex shape(R"(^(\S+?)(bis|tris|tetrakis|di|tri|tetra)\(([a-z]+ic acid)\)$)");
  const std::string text(name);
  std::smatch m;
  if (!std::regex_match(text, m, shape)) return {};
  // The bridge is one prefix with its free valences, or one whole bracket.
  const std::string bridge = m[1].str();
  const bool bracketed = bridge.size() > 2 && encloses_whole(bridge);
  if (!bracketed && bridge.find_first_of("()[] ") != std::string::npos) return {};
  const std::string multiplier = m[2].str();
  int copies = 0;
  for (int v = 2; v <= 4; ++v)
    if (multiplier == kGroupMultipliers[v] || multiplier == kPlainMultipliers[v]) copies = v;
  return bridge + kPlainMultipliers[copies] + m[3].str();
}

std::string multiplied_cation_words(std::string_view name) {
  const size_t space = name.find(' ');
  if (space == std::string_view::npos || name.back() == ')' || name.back() == ']') return {};
  const std::string_view word = name.substr(0, space), rest = name.substr(space + 1);
  for (int v = 2; v <= 4; ++v) {
    const std::string_view m = kGroupMultipliers[v];
    if (word.size() < m.size() + 6 || word.substr(0, m.size()) != m || word[m.size()] != '(' || word.back() != ')')
      continue;
    const std::string_view inner = word.substr(m.size() + 1, word.size() - m.size() - 2);
    // One cation word, an onium ("tetrabutylammonium", "pyridinium") or a metal
    // ("sodium"), before one anion word or a hydrogen anion ("hydrogen phosphate").
    if (!inner.ends_with("ium") || inner.find_first_of("()[]{} ") != std::string_view::npos) return {};
    if (rest.find(' ') != rest.rfind(' ') || (rest.find(' ') != std::string_view::npos && !rest.starts_with("hydrogen ") &&
                                              !rest.starts_with("dihydrogen ")))
      return {};
    return std::string(inner) + " " + std::string(rest) + " (" + std::to_string(v) + ":1)";
  }
  return {};
}

}  // namespace quorvane::naming
