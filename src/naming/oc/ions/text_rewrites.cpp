/*
 * Rewrites finished names as plain text. General replacers work on literals or regular
 * expressions, some with a predicate that looks at the characters around a match. Table-driven
 * passes take their patterns from namer_rules() and translate the tables' notation into that of
 * std::regex. The remaining passes adjust acylamino groups, N-substituent brackets and redundant
 * "1-" locants; they scan the input from left to right and copy what they do not change.
 */
#include "naming/oc/ions/text_rewrites.h"

#include <cctype>
#include <map>

#include "naming/oc/base/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The same characters as the regular expression class for words, used where boundaries are tested
// by hand.
bool is_word(char c) { return is_letter(c) || is_digit(c) || c == '_'; }

std::string trimmed(const std::string& s) {
  const char* blanks = " \t\n\v\f\r";
  const size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

}  // namespace

std::string replace_all_literal(std::string text, const std::string& pattern, const std::string& replacement) {
  // find() reports an empty pattern at the current position without moving on, so the loop would
  // not end.
  if (pattern.empty()) return text;
  std::string out;
  size_t at = 0;
  for (size_t hit = text.find(pattern); hit != std::string::npos; hit = text.find(pattern, at)) {
    out.append(text, at, hit - at);
    out += replacement;
    // The search resumes after the match in the original text, so inserted text is not searched
    // again: replacing "aa" by "a" in "aaa" gives "aa".
    at = hit + pattern.size();
  }
  out.append(text, at, std::string::npos);
  return out;
}

// The left predicate gets the index where the match starts, the right one the index just after it.
// Both look at the original text, not at the output so far.
std::string replace_literal_if(const std::string& text, const std::string& pattern, const std::string& replacement,
                               const MatchPredicate& left, const MatchPredicate& right) {
  if (pattern.empty()) return text;
  std::string out;
  size_t at = 0;
  for (size_t hit = text.find(pattern); hit != std::string::npos; hit = text.find(pattern, at)) {
    if (left(text, hit) && right(text, hit + pattern.size())) {
      out.append(text, at, hit - at);
      out += replacement;
      at = hit + pattern.size();
    } else {
      // After a refusal the search moves on by one character, so an overlapping match can still be
      // found.
      out.append(text, at, hit + 1 - at);
      at = hit + 1;
    }
  }
  out.append(text, at, std::string::npos);
  return out;
}

// The predicate sees the start of the match only. A refused match is copied whole and the search
// continues behind it, so overlapping matches are not retried as they are in replace_literal_if.
std::string regex_replace_if(const std::string& text, const std::regex& expression, const std::string& format,
                             const MatchPredicate& predicate) {
  std::string out;
  size_t last = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const size_t start = size_t(m.position(0));
    out.append(text, last, start - last);
    if (predicate(text, start)) {
      out += m.format(format);
    } else {
      out += m.str(0);
    }
    last = start + size_t(m.length(0));
  }
  out.append(text, last, std::string::npos);
  return out;
}

// The string is captured by value because the predicate can outlive the argument. An empty string
// refuses every position, since it precedes all of them.
MatchPredicate left_not_preceded_by(const std::string& s) {
  return [s](const std::string& text, size_t p) { return !(p >= s.size() && text.compare(p - s.size(), s.size(), s) == 0); };
}

bool not_preceded_by_alnum(const std::string& text, size_t p) {
  return p == 0 || !(is_letter(text[p - 1]) || is_digit(text[p - 1]));
}

bool not_preceded_by_letter(const std::string& text, size_t p) { return p == 0 || !is_letter(text[p - 1]); }

// Takes the index just after a match, so it belongs on the right-hand side of replace_literal_if;
// the end of the text is accepted.
bool not_followed_by_letter(const std::string& text, size_t p) { return p >= text.size() || !is_letter(text[p]); }

bool accept_any_position(const std::string&, size_t) { return true; }

// Makes room for a new first group by raising the references: "$1-$2" becomes "$2-$3". A "$$" is
// copied as a pair, so its second dollar is not taken for the start of a reference.
std::string shift_group_references(const std::string& f) {
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '$' && i + 1 < f.size() && f[i + 1] == '$') {
      out += "$$";
      ++i;
    } else if (f[i] == '$' && i + 1 < f.size() && is_digit(f[i + 1])) {
      out += '$';
      out += char(f[i + 1] + 1);
      ++i;
    } else {
      out += f[i];
    }
  }
  return out;
}

// std::regex has no lookbehind, so the character before the match is consumed as a new group 1 and
// put back through "$1". The pattern "(?<![a-z])ane" with format "x" becomes
// "(^|(?![a-z])[\s\S])ane" with "$1x". The excluded expression is thus tested from that one
// character onwards. Pattern and format change together; on false both are untouched.
bool emulate_leading_lookbehind(std::string& pattern, std::string& format) {
  if (pattern.rfind("(?<!", 0) != 0) return false;
  size_t i = 4;
  bool in_class = false;
  for (; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Escaped characters and character classes are stepped over, so a bracket inside them does not
    // end the lookbehind.
    if (c == '\\') {
      ++i;
    } else if (in_class) {
      if (c == ']') in_class = false;
    } else if (c == '[') {
      in_class = true;
    } else if (c == ')') {
      break;
    }
  }
  if (i >= pattern.size()) return false;
  const std::string body = pattern.substr(4, i - 4);
  pattern = "(^|(?!" + body + ")[\\s\\S])" + pattern.substr(i + 1);
  format = "$1" + shift_group_references(format);
  return true;
}

// The tables write group references with a backslash, std::regex with a dollar. A literal dollar
// is doubled so that it is not read as a reference.
std::string rule_replacement_format(const std::string& r) {
  std::string out;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '\\' && i + 1 < r.size() && is_digit(r[i + 1])) {
      out += '$';
      out += r[++i];
    } else if (r[i] == '$') {
      out += "$$";
    } else {
      out += r[i];
    }
  }
  return out;
}

std::string replace_rule_pattern(const std::string& text, const std::string& pattern, const std::string& replacement) {
  std::string expression = pattern;
  std::string format = rule_replacement_format(replacement);
  // This has to follow the format conversion, because shifting the references recognises only the
  // dollar notation. The result can be ignored: without a leading lookbehind the pair stays as it
  // was.
  emulate_leading_lookbehind(expression, format);
  return std::regex_replace(text, cached_regex(expression), format);
}

// Literal rows run first, then regular expressions, and each row works on the output of the one
// before, so the order of the tables matters. The exact rows come last and replace the whole name;
// the first fit wins.
std::string apply_rule_table_replacements(const std::string& name) {
  const NamerRules& rules = namer_rules();
  std::string text = name;
  for (const PostprocessReplacement& row : rules.postprocess_literal_replacements)
    text = replace_all_literal(text, row.pattern, row.replacement);
  for (const PostprocessReplacement& row : rules.postprocess_regex_replacements)
    text = replace_rule_pattern(text, row.pattern, row.replacement);
  // Outer blanks are ignored for the exact comparison alone; if no row fits, the text is returned
  // with them.
  const std::string bare = trimmed(text);
  for (const PostprocessReplacement& row : rules.postprocess_exact_replacements)
    if (row.pattern == bare) return row.replacement;
  return text;
}

// Turns "acetylamino" into "acetylamido" for the given term. The bracketed form also drops the
// brackets, so "4-(acetyl)amino" becomes "4-acetylamido". The term has to be plain letters, as it
// serves both as literal text with a known length and as part of the expression.
std::string rewrite_acylamino(const std::string& name, const std::string& term, bool bracketed) {
  // Every match ends with the term and "amino": without them the expression has
  // nothing to find, and its leading run makes each search quadratic in a long name.
  if (name.find(term + (bracketed ? ")amino" : "amino")) == std::string::npos) return name;
  const std::regex& re = cached_regex(bracketed ? "\\(([^()]*" + term + ")\\)amino" : "([^()]*" + term + ")amino");
  std::string out;
  size_t last = 0;
  for (auto it = std::sregex_iterator(name.begin(), name.end(), re); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const size_t s = size_t(m.position(0)), e = s + size_t(m.length(0));
    out.append(name, last, s - last);
    bool rejected = false;
    // Text directly after a closing bracket continues a larger prefix and is left alone.
    if (s > 0 && (name[s - 1] == ')' || name[s - 1] == ']')) rejected = true;
    if (s > 0 && is_word(name[s - 1]) && is_word(name[s])) rejected = true;
    // A word that runs on is not rewritten: "acetylaminophenyl" stays, while in
    // "(acetylamino)phenyl" the bracket ends the word and the group becomes "acetylamido".
    if (e < name.size() && is_word(name[e])) rejected = true;
    if (rejected) {
      out += m.str(0);
    } else {
      const std::string g = m.str(1);
      // With a leading N locant the group keeps "amino".
      const bool n_locant = g.size() >= 2 && (g.rfind("N,", 0) == 0 || g.rfind("N-", 0) == 0);
      // Two or three acyl groups on one nitrogen (an imide, "diacetylamino") are no
      // amide of one of them: "diacetylamido" would read as a third group.
      const std::string multiplier = g.substr(0, g.size() - term.size());
      const bool imide = multiplier == "di" || multiplier == "tri";
      out += g + (n_locant || imide ? "amino" : "amido");
    }
    last = e;
  }
  out.append(name, last, std::string::npos);
  return out;
}

std::string apply_acyl_amido_terms(const std::string& name) {
  std::string text = name;
  for (const std::string& term : namer_rules().postprocess_acyl_amido_terms) {
    text = rewrite_acylamino(text, term, true);
    text = rewrite_acylamino(text, term, false);
  }
  return text;
}

// Replaces the inner brackets of a substituted group by an N locant. If "carbamoyl" is a listed
// suffix, "((methyl)carbamoyl)" becomes "(N-methylcarbamoyl)".
std::string mark_n_substituent_brackets(const std::string& name) {
  const std::vector<std::string>& suffixes = namer_rules().postprocess_n_substituted_functional_suffixes;
  // An empty alternation would accept any ending, so without suffixes the name has to be returned
  // as it is.
  if (suffixes.empty()) return name;
  std::string alternation;
  for (size_t i = 0; i < suffixes.size(); ++i) alternation += (i ? "|" : "") + suffixes[i];
  const std::regex& re = cached_regex("\\(\\(([^()]+)\\)([^()]*?(?:" + alternation + "))\\)");
  return std::regex_replace(name, re, "(N-$1$2)");
}

// Looks for the next "1-(" that follows a word ending in "yl" and a space, or directly follows a
// space or closing bracket. The range includes the opening bracket but the replacement does not.
// For "ethyl 1-(" it is begin 0, end 9 and replacement "ethyl ".
bool find_one_locant_site(const std::string& name, size_t start, size_t& begin, size_t& end, std::string& replacement) {
  for (size_t p = start; p < name.size(); ++p) {
    const bool before = p > 0 && is_word(name[p - 1]);
    const bool at = is_word(name[p]);
    if (before != at) {
      const size_t sp = name.find(' ', p);
      if (sp != std::string::npos && sp >= p + 3 && name.compare(sp - 2, 2, "yl") == 0 &&
          name.compare(sp + 1, 3, "1-(") == 0) {
        begin = p;
        end = sp + 4;
        replacement = name.substr(p, sp + 1 - p);
        return true;
      }
    }
    if ((name[p] == ' ' || name[p] == ')') && name.compare(p + 1, 3, "1-(") == 0) {
      begin = p;
      end = p + 4;
      replacement = std::string(1, name[p]);
      return true;
    }
  }
  return false;
}

// Decides from the text behind the matching closing bracket whether the parent needs its locant.
// The index must be that of the opening bracket; without a partner the answer is no.
bool one_locant_needed(const std::string& name, size_t open) {
  int depth = 0;
  size_t close = std::string::npos;
  for (size_t i = open; i < name.size(); ++i) {
    if (name[i] == '(') ++depth;
    if (name[i] == ')' && --depth == 0) {
      close = i;
      break;
    }
  }
  if (close == std::string::npos) return false;
  const std::string tail = name.substr(close + 1, 80);
  const std::string word = tail.substr(0, tail.find(' '));
  for (size_t i = 0; i + 1 < word.size(); ++i) {
    if (!is_digit(word[i]) || word[i + 1] != '-') continue;
    size_t j = i + 2;
    while (j < word.size() && is_letter(word[j])) ++j;
    const std::string stem = word.substr(i + 2, j - i - 2);
    // Ring stems are passed over here, so "2-oxapropane" keeps the locant through its "oxa" but a
    // stem with "cyclo" has to qualify through the parent stems below.
    if (stem.find("cyclo") != std::string::npos || stem.find("spiro") != std::string::npos) continue;
    for (const char* prefix : {"oxa", "thia", "aza", "selena", "tellura"})
      if (stem.find(prefix) != std::string::npos) return true;
  }
  // Digits and punctuation are removed so that stems match across locants: "piperidin-4-yl" is
  // compared as "piperidinyl".
  std::string letters;
  for (const char c : tail) {
    const char l = char(std::tolower(static_cast<unsigned char>(c)));
    if (l >= 'a' && l <= 'z') letters += l;
  }
  for (const std::string& s : namer_rules().connection_boundary_parent_stems) {
    std::string stem;
    for (const char c : s)
      if (c != '-') stem += char(std::tolower(static_cast<unsigned char>(c)));
    // An empty stem would be found in any text and keep every locant, hence the test.
    if (!stem.empty() && letters.find(stem) != std::string::npos) return true;
  }
  return false;
}

std::string drop_redundant_one_locants(const std::string& name) {
  std::string out;
  size_t c = 0, b = 0, e = 0;
  std::string replacement;
  while (find_one_locant_site(name, c, b, e, replacement)) {
    out.append(name, c, b - c);
    c = e;
    // The site ends just after its opening bracket, so e - 1 is that bracket. Scanning resumes
    // inside it, which lets nested sites be judged in turn.
    if (one_locant_needed(name, e - 1)) {
      out.append(name, b, e - b);
    } else {
      out += replacement + "(";
    }
  }
  out.append(name, c, std::string::npos);
  return out;
}

// The N marks go in first, so the locant pass matches brackets and cuts its 80-character tail on
// the text with the inner brackets already removed.
std::string tidy_prefix_brackets(const std::string& name) {
  return drop_redundant_one_locants(mark_n_substituent_brackets(name));
}

}  // namespace quorvane::naming::oc
