/*
 * Turns a systematically assembled name into its customary form by a fixed sequence of text
 * rewrites, such as "benzen-1-ol" to "phenol". postprocess_name is the cached entry; it swaps long
 * locant lists for placeholder numbers, runs apply_postprocess_rewrites and puts the lists back.
 * The row tables hold data for single steps, and the contract functions handle shapes that need
 * balanced brackets. Each step works on the text left by the one before, so the order of steps,
 * and of rows within a table, is part of the behaviour.
 */
#include "naming/oc/components/name_postprocess.h"

#include <cctype>
#include <map>
#include <regex>
#include <unordered_map>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/rule_regex.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/ions/text_rewrites.h"

namespace quorvane::naming::oc {
namespace {

// Plain ASCII ranges take a char of any sign and do not depend on the locale, unlike the
// std::isdigit calls further down, which need the cast to unsigned char.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string regex_all(const std::string& text, const char* pattern, const char* format) {
  return std::regex_replace(text, cached_regex(pattern), format);
}

// Tells whether a literal row may match at p, judged by the character before it. Mode 0 refuses a
// letter; mode 1 also refuses a digit, comma or hyphen, which would make the match the tail of a
// longer prefix; mode 2 refuses a letter or a closing bracket. The start of the text passes in any
// mode.
bool left_mode_passes(const std::string& text, size_t p, int mode) {
  if (p == 0) return true;
  const char c = text[p - 1];
  switch (mode) {
    case 1: return !is_letter(c) && !is_digit(c) && c != ',' && c != '-';
    case 2: return !is_letter(c) && c != ')';
    default: return !is_letter(c);
  }
}

// The end of the balanced group opened at `open`, or npos.
size_t group_end(const std::string& t, size_t open) {
  // Round brackets alone are counted, so square ones pass as ordinary text. The result is one past
  // the closing bracket and may equal t.size(), which std::string::compare still accepts as a
  // position.
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == '(') ++depth;
    if (t[i] == ')' && --depth == 0) return i + 1;
  }
  return std::string::npos;
}

// Does the work of a regex word boundary behind a literal that ends in a letter: "methyl" followed
// by "idene" is refused, "methyl" followed by a hyphen or bracket is not.
bool word_continues(const std::string& t, size_t p) {
  return p < t.size() && (is_letter(t[p]) || is_digit(t[p]) || t[p] == '_');
}

}  // namespace

// The lookahead keeps a row from stopping inside a longer ending: in
// "1-azacyclopent-2-en-3-ylidene" the alternative "yl" fails before "idene", so "ylidene" is taken
// and the result is "4,5-dihydro-1H-pyrrol-3-ylidene". The last field is the boundary mode read by
// apply_cached_regex_rule.
const std::vector<RegexRule>& postprocess_regex_rules() {
  static const std::vector<RegexRule> rules = {
      {"1-azacyclopent-2-ene(?![a-zA-Z])", "4,5-dihydro-1H-pyrrole", 1},
      {"1-azacyclopent-3-ene(?![a-zA-Z])", "2,5-dihydro-1H-pyrrole", 1},
      {"1-azacyclopent-2-en-(\\d+)-(yl|ylidene|ylidyne|ylidynyl)(?![a-zA-Z])", "4,5-dihydro-1H-pyrrol-$1-$2", 1},
      {"1-azacyclopent-3-en-(\\d+)-(yl|ylidene|ylidyne|ylidynyl)(?![a-zA-Z])", "2,5-dihydro-1H-pyrrol-$1-$2", 1},
      {"1-azacyclopenta-2,4-diene(?![a-zA-Z])", "1H-pyrrole", 1},
      {"1-azacyclopenta-2,4-dien-(\\d+)-(yl|ylidene|ylidyne|ylidynyl)(?![a-zA-Z])", "1H-pyrrol-$1-$2", 1},
  };
  return rules;
}

// Rows run from top to bottom on the changing text, so a longer form must precede its own tail:
// with "hydroxymethanoic acid" first, "1-hydroxymethanoic acid" would end as "1-carbonic acid".
// Later rows can also build on earlier ones: "(1,1-dimethylethyl)oxy" becomes "(tert-butyl)oxy"
// and then "tert-butoxy". The fields are the text sought, its replacement, the left mode and
// whether a form with a hyphen in front is tried first.
const std::vector<LegacyReplacement>& legacy_replacements() {
  static const std::vector<LegacyReplacement> rows = {
      {"1-hydroxymethanoic acid", "carbonic acid", 0, false},
      {"1-hydroxymethanoate", "carbonate", 0, false},
      {"1-hydroxymethanamide", "carbamic acid", 0, false},
      {"1-hydroxymethanenitrile", "cyanic acid", 0, false},
      {"1-hydroxymethanoyl", "carboxy", 0, false},
      {"1-hydroxymethanoic anhydride", "dicarbonic acid", 0, false},
      {"hydroxymethanoic acid", "carbonic acid", 0, false},
      {"hydroxymethanoate", "carbonate", 0, false},
      // Behind a hyphen the hydroxy group sits on the nitrogen ("N-hydroxymethanamide"),
      // which is no carbamic acid.
      {"hydroxymethanamide", "carbamic acid", 1, false},
      {"hydroxymethanenitrile", "cyanic acid", 0, false},
      {"hydroxymethanoyl", "carboxy", 0, false},
      {"hydroxymethanoic anhydride", "dicarbonic acid", 0, false},
      {"benzene-1-carboxylic acid", "benzoic acid", 0, false},
      {"benzene-1-carboxamide", "benzamide", 0, false},
      {"benzene-1-carboxylate", "benzoate", 0, false},
      {"benzene-1-carbonitrile", "benzonitrile", 0, false},
      {"benzene-1-carbaldehyde", "benzaldehyde", 0, false},
      {"benzene-1-carbonyl", "benzoyl", 0, false},
      {"benzenecarboxylic acid", "benzoic acid", 0, false},
      {"benzenecarboxamide", "benzamide", 0, false},
      {"benzenecarboxylate", "benzoate", 0, false},
      {"benzenecarbonitrile", "benzonitrile", 0, false},
      {"benzenecarbaldehyde", "benzaldehyde", 0, false},
      {"methanoic acid", "formic acid", 0, false},
      {"methanamide", "formamide", 0, false},
      {"methanoate", "formate", 0, false},
      {"methanoyl", "formyl", 0, false},
      {"ethanoic acid", "acetic acid", 0, false},
      {"ethanamide", "acetamide", 0, false},
      {"ethanenitrile", "acetonitrile", 0, false},
      {"ethanoate", "acetate", 0, false},
      {"ethanoyl", "acetyl", 0, false},
      {"propanenitrile", "propionitrile", 0, false},
      {"butanenitrile", "butyronitrile", 0, false},
      {"2-methylpropan-2-yl", "tert-butyl", 1, false},
      {"1,1-dimethylethyl", "tert-butyl", 1, false},
      {"(1,1-dimethylethyl)oxy", "tert-butoxy", 0, false},
      {"(tert-butyl)oxy", "tert-butoxy", 0, false},
      {"tert-butyloxy", "tert-butoxy", 0, false},
      {"methylcarbonyloxy", "acetoxy", 0, false},
      {"methylcarbonyl", "acetyl", 0, false},
      {"ethylcarbonyl", "propionyl", 2, false},
      {"propylcarbonyl", "butyryl", 2, false},
      {"phenylcarbonyl", "benzoyl", 0, false},
      {"(methylcarbonyl)oxy", "acetoxy", 0, false},
      {"(ethylcarbonyl)oxy", "propionyloxy", 0, false},
      {"(phenylcarbonyl)oxy", "benzoyloxy", 0, false},
      {"aminocarbonothioyl", "carbamothioyl", 0, false},
      {"ethan-1-ol", "ethanol", 0, false},
      {"methan-1-ol", "methanol", 0, false},
      {"ethan-1-amine", "ethanamine", 0, false},
      {"methan-1-amine", "methanamine", 0, false},
      {"(phenylsulfonyl)amino", "benzenesulfonamido", 0, false},
      {"phenylsulfonylamino", "benzenesulfonamido", 0, false},
      {"(benzenesulfonyl)amino", "benzenesulfonamido", 0, false},
      {"benzenesulfonylamino", "benzenesulfonamido", 0, false},
      {"(methanesulfonyl)amino", "methanesulfonamido", 0, false},
      {"methanesulfonylamino", "methanesulfonamido", 0, false},
      {"(ethanesulfonyl)amino", "ethanesulfonamido", 0, false},
      {"ethanesulfonylamino", "ethanesulfonamido", 0, false},
      {"(chloromethyl)carbonyl", "chloroacetyl", 0, false},
      {"((chloromethyl)carbonyl)amino", "2-chloroacetamido", 0, false},
      {"(prop-2-enoyl)amino", "acrylamido", 0, false},
      {"prop-2-enoylamino", "acrylamido", 0, false},
      {"prop-2-enoyloxy", "acryloyloxy", 0, false},
      {"1-oxoethan-1-yl", "acetyl", 0, false},
      {"1-oxopropan-1-yl", "propionyl", 0, false},
      {"1-oxobutan-1-yl", "butyryl", 0, false},
      {"1-oxopentan-1-yl", "pentanoyl", 0, false},
      {"1-oxohexan-1-yl", "hexanoyl", 0, false},
      {"1-oxoethyl", "acetyl", 0, false},
      {"1-oxopropyl", "propionyl", 0, false},
      {"1-oxobutyl", "butyryl", 0, false},
      {"1-oxopentyl", "pentanoyl", 0, false},
      {"1-oxohexyl", "hexanoyl", 0, false},
      {"benzene-1-sulfonic acid", "benzenesulfonic acid", 0, false},
      {"benzene-1-sulfonamide", "benzenesulfonamide", 0, false},
      {"benzene-1-thiol", "benzenethiol", 0, false},
      {"ethanedioic acid", "oxalic acid", 0, false},
      {"propanedioic acid", "malonic acid", 0, false},
      {"butanedioic acid", "succinic acid", 0, false},
      {"pentanedioic acid", "glutaric acid", 0, false},
      {"hexanedioic acid", "adipic acid", 0, false},
      {"phenylmethyl", "benzyl", 0, false},
      {"benzylcarbonyl", "phenylacetyl", 0, false},
      {"phenylmethoxy", "benzyloxy", 0, false},
      {"methanehydrazine", "methylhydrazine", 0, false},
      {"ethanehydrazine", "ethylhydrazine", 0, false},
      {"propanehydrazine", "propylhydrazine", 0, false},
      {"benzenehydrazine", "phenylhydrazine", 0, false},
      {"fluoroethanoate", "fluoroacetate", 0, false},
      {"chloroethanoate", "chloroacetate", 0, false},
      {"bromoethanoate", "bromoacetate", 0, false},
      {"iodoethanoate", "iodoacetate", 0, false},
      {"fluoroethanoic acid", "fluoroacetic acid", 0, false},
      {"chloroethanoic acid", "chloroacetic acid", 0, false},
      {"bromoethanoic acid", "bromoacetic acid", 0, false},
      {"iodoethanoic acid", "iodoacetic acid", 0, false},
      {"fluoroethanoyl", "fluoroacetyl", 0, false},
      {"chloroethanoyl", "chloroacetyl", 0, false},
      {"bromoethanoyl", "bromoacetyl", 0, false},
      {"iodoethanoyl", "iodoacetyl", 0, false},
      {"1-azacyclobutane", "azetidine", 0, true},
      {"1-azacyclobutan-", "azetidin-", 0, false},
      {"1-azacyclopentane", "pyrrolidine", 0, true},
      {"1-azacyclopentan-", "pyrrolidin-", 0, false},
      {"1-azacyclohexane", "piperidine", 0, true},
      {"1-azacyclohexan-", "piperidin-", 0, false},
      {"1-oxacyclopentane", "oxolane", 0, true},
      {"1-oxacyclopentan-", "oxolan-", 0, false},
      {"1-oxacyclohexane", "oxane", 0, true},
      {"1-oxacyclohexan-", "oxan-", 0, false},
      {"1-thiacyclopentane", "thiolane", 0, true},
      {"1-thiacyclopentan-", "thiolan-", 0, false},
      {"1-thiacyclohexane", "thiane", 0, true},
      {"1-thiacyclohexan-", "thian-", 0, false},
  };
  return rows;
}

// These are replaced wherever they occur, with no boundary test. The stem row already serves the
// full name, since "1-oxacyclopropane" becomes "oxiran" plus the remaining "e". "aminoiminomethyl"
// must stay above "aminoimino", which would otherwise turn it into "hydrazonomethyl".
const std::vector<LiteralRow>& small_ring_literals() {
  static const std::vector<LiteralRow> rows = {
      {"1-oxacyclopropan", "oxiran"},         {"1-oxacyclopropane", "oxirane"},
      {"1-thiacyclopropan", "thiiran"},       {"1-thiacyclopropane", "thiirane"},
      {"1-azacyclopropan", "aziridin"},       {"1-azacyclopropane", "aziridine"},
      {"1,3-dioxacyclopentan", "1,3-dioxolan"}, {"1,3-dioxacyclopentane", "1,3-dioxolane"},
      {"1,3-dioxacyclohexan", "1,3-dioxan"},  {"1,3-dioxacyclohexane", "1,3-dioxane"},
      {"1,4-dioxacyclohexan", "1,4-dioxan"},  {"1,4-dioxacyclohexane", "1,4-dioxane"},
      {"1,3-oxazolidine", "oxazolidine"},     {"1,3-thiazolidine", "thiazolidine"},
      {"aminoiminomethyl", "carbamimidoyl"},  {"amino(imino)methyl", "carbamimidoyl"},
      {"iminoamino", "diazenyl"},             {"aminoimino", "hydrazono"},
  };
  return rows;
}

// The first five patterns have no left boundary, so they also match behind a prefix and inside
// "methanoic acid" or "methanamide". The caller's test for a preceding "m" is what keeps the
// latter from becoming "macetic acid".
const std::vector<LiteralRow>& acetyl_regex_rows() {
  static const std::vector<LiteralRow> rows = {
      {"ethanoic acid\\b", "acetic acid"},      {"ethanamide\\b", "acetamide"},
      {"ethanenitrile\\b", "acetonitrile"},     {"ethanoate\\b", "acetate"},
      {"ethanoyl\\b", "acetyl"},                {"ethanehydrazide\\b", "acetohydrazide"},
      {"\\bmethanehydrazide\\b", "formohydrazide"},
  };
  return rows;
}

// The "methanal" row has to precede the "ethanal" row, which is contained in it: in reverse order
// "methanal hydrazone" would become "macetaldehyde hydrazone".
const std::vector<LiteralRow>& hydrazone_nitrooxy_literals() {
  static const std::vector<LiteralRow> rows = {
      {"methan-1-one hydrazone", "formaldehyde hydrazone"},
      {"methanone hydrazone", "formaldehyde hydrazone"},
      {"methanal hydrazone", "formaldehyde hydrazone"},
      {"ethanal hydrazone", "acetaldehyde hydrazone"},
      {"oxo(hydroxy)aminooxy", "nitrooxy"},
      {"(oxo(hydroxy)amino)oxy", "nitrooxy"},
      {"(oxo)(oxido)aminooxy", "nitrooxy"},
      {"((oxo)(oxido)amino)oxy", "nitrooxy"},
  };
  return rows;
}

// The mode numbers here are not those of left_mode_passes: 1 and 2 each pick a helper that looks
// at the preceding character, and any other value accepts every position.
std::string apply_cached_regex_rule(const std::string& text, const RegexRule& rule) {
  const int mode = rule.boundary_mode;
  return regex_replace_if(text, cached_regex(rule.pattern), rule.replacement, [mode](const std::string& t, size_t p) {
    if (mode == 1) return not_preceded_by_alnum(t, p);
    if (mode == 2) return not_preceded_by_letter(t, p);
    return true;
  });
}

std::string apply_legacy_replacements(const std::string& input) {
  std::string text = input;
  for (const LegacyReplacement& row : legacy_replacements()) {
    const std::string from = row.from;
    // A cheap search skips rows that cannot apply, which is the usual case for a table of this
    // length.
    if (text.find(from) == std::string::npos) continue;
    if (row.hyphen_form) {
      // The hyphen is consumed together with the locant, so "2-methyl-1-azacyclopentane" becomes
      // "2-methylpyrrolidine". This has to come before the general replacement, which refuses a
      // row starting with a digit when a hyphen precedes it.
      text = replace_literal_if(text, "-" + from, row.to, accept_any_position, not_followed_by_letter);
      if (text.find(from) == std::string::npos) continue;
    }
    // A row that starts with a locant ("1-oxoethyl") is the whole of a prefix: behind
    // a hyphen it is the tail of a longer one ("2-bromo-1-oxoethyl"), which the
    // replacement would break into "2-bromo-acetyl".
    const int mode = row.left_mode == 0 && is_digit(from.front()) ? 1 : row.left_mode;
    // The right-hand test keeps a row out of longer words, so "ethanoyl" is left alone in
    // "ethanoyloxy". Rows that end in a hyphen pass it when a locant follows:
    // "1-azacyclopentan-2-yl" becomes "pyrrolidin-2-yl".
    text = replace_literal_if(
        text, from, row.to, [mode](const std::string& t, size_t p) { return left_mode_passes(t, p, mode); },
        not_followed_by_letter);
  }
  return text;
}

// Handles both orders of the two groups on the methyl carbon: "(oxo)(phenyl)methyl" and
// "(phenyl)(oxo)methyl" each become "(phenyl)carbonyl". The group may hold nested brackets, which
// is why its end is found by counting and not by a regex. Text that fits neither shape is copied
// unchanged.
std::string contract_oxo_methyl(const std::string& t) {
  static const std::string oxo = "(oxo)", methyl = "methyl", oxo_methyl = "(oxo)methyl";
  std::string out;
  size_t i = 0;
  while (i < t.size()) {
    if (t.compare(i, oxo.size(), oxo) == 0 && i + oxo.size() < t.size() && t[i + oxo.size()] == '(') {
      const size_t open = i + oxo.size();
      const size_t end = group_end(t, open);
      if (end != std::string::npos && t.compare(end, methyl.size(), methyl) == 0 &&
          !word_continues(t, end + methyl.size())) {
        // The copied range includes the group's own brackets, so "carbonyl" follows a closed
        // group, the form contract_substituted_benzoyl looks for.
        out += t.substr(open, end - open) + "carbonyl";
        i = end + methyl.size();
        continue;
      }
    }
    if (t[i] == '(') {
      const size_t end = group_end(t, i);
      if (end != std::string::npos && t.compare(end, oxo_methyl.size(), oxo_methyl) == 0 &&
          !word_continues(t, end + oxo_methyl.size())) {
        out += t.substr(i, end - i) + "carbonyl";
        i = end + oxo_methyl.size();
        continue;
      }
    }
    // Advancing by one character, not by the whole group, lets the scan enter an unmatched bracket
    // and find a match nested inside it.
    out += t[i++];
  }
  return out;
}

// Folds a substituted phenyl group and the carbonyl behind it into benzoyl and drops the enclosing
// brackets: "(4-chlorophenyl)carbonyl" becomes "4-chlorobenzoyl". A bare "(phenyl)carbonyl" is
// left as it is.
std::string contract_substituted_benzoyl(const std::string& t) {
  static const std::string phenyl = "phenyl)", carbonyl = "carbonyl";
  std::string out;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '(') {
      const size_t end = group_end(t, i);
      // "(phenyl)" is 8 characters long, exactly phenyl.size() + 1, so the strict comparison
      // guarantees a non-empty head. The front() and back() calls below rely on that.
      if (end != std::string::npos && end - i > phenyl.size() + 1 &&
          t.compare(end - phenyl.size(), phenyl.size(), phenyl) == 0 && t.compare(end, carbonyl.size(), carbonyl) == 0 &&
          !word_continues(t, end + carbonyl.size())) {
        // (4-chlorophenyl)carbonyl is 4-chlorobenzoyl: the ring keeps its numbering.
        const std::string head = t.substr(i + 1, end - phenyl.size() - i - 1);
        // The head must start with a locant and end like a substituent, as "4-chloro",
        // "3-methoxy", "2-methyl" or a closing bracket do. A head such as "2-" ends in a hyphen:
        // there the phenyl is itself the substituent, not the ring that carries one.
        const char last = head.back();
        const bool substituted = (last == ')' || last == ']' || last == 'o' || last == 'y' || last == 'l') &&
                                 std::isdigit(static_cast<unsigned char>(head.front())) &&
                                 head.compare(head.size() - std::min<size_t>(2, head.size()), 2, "bi") != 0;
        if (substituted) {
          out += head + "benzoyl";
          i = end + carbonyl.size();
          continue;
        }
      }
    }
    out += t[i++];
  }
  return out;
}

// Runs the numbered steps in a fixed order. The rule table is applied four times, at steps 1, 14,
// 24 and 29, so that names formed by the steps in between go through it as well. When adding a
// step, check which later patterns its output can match and which earlier ones it comes too late
// for.
std::string apply_postprocess_rewrites(const std::string& name) {
  std::string t = apply_rule_table_replacements(name);                                     // 1
  t = hyphenate_stereo_descriptors(t);                                                     // 2
  for (const RegexRule& rule : postprocess_regex_rules()) t = apply_cached_regex_rule(t, rule);  // 3
  t = regex_all(t, "-1-formate\\b", "-formate");                                           // 4
  // Must precede step 6, which would read the tail of "(phenyl)(oxo)methyl" as a formyl group and
  // give "(phenyl)formyl".
  t = contract_oxo_methyl(t);                                                              // 5
  // Needs the result of the line above: "(oxo)(4-chlorophenyl)methyl" is first
  // "(4-chlorophenyl)carbonyl" and then "4-chlorobenzoyl".
  t = contract_substituted_benzoyl(t);
  t = replace_all_literal(t, "(oxo)methyl", "formyl");                                     // 6
  // "thioxomethyl" contains "oxomethyl"; without the test for "thi" it would become "thiformyl"
  // before step 8 could make it "carbonothioyl".
  t = regex_replace_if(t, cached_regex("oxomethyl\\b"), "formyl",
                       left_not_preceded_by("thi"));                                       // 7
  t = replace_all_literal(t, "thioxomethyl", "carbonothioyl");                             // 8
  for (const LiteralRow& row : small_ring_literals()) {  // 9
    // A row that drops the ring's locants takes the hyphen before them with it
    // (2-methyl-1-oxacyclopropane is 2-methyloxirane, not 2-methyl-oxirane).
    const std::string from = row.from, to = row.to;
    // The form with the hyphen goes first, since the plain replacement would leave the hyphen
    // behind. Rows whose result still starts with a locant skip it:
    // "2-methyl-1,3-dioxacyclopentane" keeps its hyphen in "2-methyl-1,3-dioxolane".
    if (std::isdigit(static_cast<unsigned char>(from.front())) && !std::isdigit(static_cast<unsigned char>(to.front())))
      t = replace_all_literal(t, "-" + from, to);
    t = replace_all_literal(t, from, to);
  }
  // Steps 10 to 12 go from the most specific form to the least. Steps 10 and 11 drop the locant as
  // well, so "1-(dimethylamino)methanenitrile" and "1-dimethylaminomethanenitrile" both give
  // "dimethylcyanamide"; with step 12 first, the second would keep a stray "1-".
  t = regex_all(t, "\\b1-\\((.*?)amino\\)methanenitrile\\b", "$1cyanamide");               // 10
  t = regex_all(t, "\\b1-([a-zA-Z0-9\\-\\[\\]\\(\\)\\,]+?)aminomethanenitrile\\b", "$1cyanamide");  // 11
  t = replace_all_literal(t, "aminomethanenitrile", "cyanamide");                          // 12
  t = apply_legacy_replacements(t);                                                        // 13
  t = apply_rule_table_replacements(t);                                                    // 14
  // Unlike the similar rows of step 13, these patterns have no left test and so reach a ring with
  // prefixes: "2-methylbenzene-1-carboxylic acid" is refused there because of the letter before
  // "benzene", and becomes "2-methylbenzoic acid" here.
  for (const auto& [pattern, format] : std::initializer_list<std::pair<const char*, const char*>>{
           {"benzen-1-ol\\b", "phenol"},
           {"benzen-1-amine\\b", "aniline"},
           {"benzenol\\b", "phenol"},
           {"benzenamine\\b", "aniline"},
           {"benzene-1-carboxylic acid\\b", "benzoic acid"},
           {"benzene-1-carboxylate\\b", "benzoate"},
           {"benzene-1-carbaldehyde\\b", "benzaldehyde"},
           {"benzene-1-carboxamide\\b", "benzamide"},
           {"benzene-1-carbonitrile\\b", "benzonitrile"}})
    t = regex_all(t, pattern, format);                                                     // 15
  t = replace_all_literal(t, "benzene-1-carboxamido", "benzamido");                        // 16
  t = regex_all(t, "\\bbenzenecarbonitrile\\b", "benzonitrile");                           // 17
  t = regex_all(t, "\\bbenzenecarboxamide\\b", "benzamide");
  // Step 13 refuses a letter in front of "ethanamide"; here an "m" alone blocks the match, so
  // "2-hydroxyethanamide" becomes "2-hydroxyacetamide" while "methanamide" stays whole.
  for (const LiteralRow& row : acetyl_regex_rows())
    t = regex_replace_if(t, cached_regex(row.from), row.to, left_not_preceded_by("m"));  // 18
  t = apply_acyl_amido_terms(t);                                                           // 19
  t = regex_all(t, "\\b1-methanethiol\\b", "methanethiol");                                // 20
  t = regex_all(t, "-1-methanethiol\\b", "methanethiol");
  // Three orders of the same two groups lead to one name: "chloroiminomethyl",
  // "imino(chloro)methyl" and "iminochloromethyl" all give "chlorocarbonimidoyl". The amino form
  // has to be gone by now; step 9 has made "aminoiminomethyl" into "carbamimidoyl", which this
  // pattern would otherwise turn into "aminocarbonimidoyl".
  t = regex_all(t, "\\b([a-z]+o)iminomethyl\\b", "$1carbonimidoyl");                       // 21
  t = regex_all(t, "\\bimino\\(([a-z]+o)\\)methyl\\b", "$1carbonimidoyl");
  t = regex_all(t, "\\bimino([a-z]+o)methyl\\b", "$1carbonimidoyl");
  // Drops the final "e" of the parent before a located substituent ending: "propane-2-yl" becomes
  // "propan-2-yl" and "propan-2-one-1-yl" becomes "propan-2-on-1-yl". Plain numeric locants are
  // accepted, not "4a" or primed ones.
  t = regex_all(t, "ane-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "an-$1-$2");  // 22
  t = regex_all(t, "ene-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "en-$1-$2");
  t = regex_all(t, "yne-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "yn-$1-$2");
  t = regex_all(t, "one-(\\d+(?:,\\d+)*)-((?:di|tri)?yl(?:idene|idyne)?)\\b", "on-$1-$2");
  t = replace_all_literal(t, "one-diyl", "on-diyl");                                       // 23
  t = replace_all_literal(t, "one-yl", "on-yl");
  t = apply_rule_table_replacements(t);                                                    // 24
  for (const LiteralRow& row : hydrazone_nitrooxy_literals()) t = replace_all_literal(t, row.from, row.to);  // 25
  // Brackets the alkoxy group so that the two substituents on the carbon can be told apart:
  // "aminomethoxymethyl" becomes "amino(methoxy)methyl". Step 28 depends on the bracket opened
  // here to enclose the amino group too, giving "(amino)(methoxy)methyl".
  t = regex_all(t, "\\b(amino|imino)([a-z]+oxy)methyl\\b", "$1($2)methyl");                // 26
  t = regex_all(t, "\\b(amino|imino)([a-z]+oxy)methylidene\\b", "$1($2)methylidene");
  // Here the ending "yl" is missing and is supplied along with dropping the "e":
  // "propane-2-hydrazine" becomes "propan-2-ylhydrazine".
  t = regex_all(t, "ane-(\\d+(?:,\\d+)*)-hydrazine\\b", "an-$1-ylhydrazine");              // 27
  t = regex_all(t, "ene-(\\d+(?:,\\d+)*)-hydrazine\\b", "en-$1-ylhydrazine");
  t = regex_all(t, "yne-(\\d+(?:,\\d+)*)-hydrazine\\b", "yn-$1-ylhydrazine");
  t = regex_all(t, "\\b(amino|imino)\\(", "($1)(");                                        // 28
  t = apply_rule_table_replacements(t);                                                    // 29
  return tidy_prefix_brackets(t);                                                          // 30
}

// Replaces a run of eight or more comma-separated locants by one number and appends the run to
// `lists`; the number ends in the 1-based index of its list. Thus "1,2,3,4,4a,5,6,7-octahydro"
// becomes "98765001-octahydro". As the placeholder consists of digits, patterns that expect a
// locant can still match it.
std::string protect_long_locant_lists(const std::string& name, std::vector<std::string>& lists) {
  std::string out;
  size_t p = 0;
  while (p < name.size()) {
    // A digit behind a letter or another digit belongs to a word or number already under way, so
    // no list starts there.
    const bool may_start = (p == 0 || !(is_letter(name[p - 1]) || is_digit(name[p - 1]))) && is_digit(name[p]);
    if (!may_start) {
      out += name[p++];
      continue;
    }
    size_t q = p;
    int count = 0;
    for (;;) {
      while (q < name.size() && is_digit(name[q])) ++q;
      // One lower-case letter belongs to the locant, as in "4a", unless another letter follows;
      // then it begins a word.
      if (q < name.size() && name[q] >= 'a' && name[q] <= 'z' && (q + 1 == name.size() || !is_letter(name[q + 1]))) ++q;
      while (q < name.size() && name[q] == '\'') ++q;
      ++count;
      // The comma is consumed when a digit follows, so a list that goes on with a letter locant
      // such as "N" ends before the comma.
      if (q + 1 < name.size() && name[q] == ',' && is_digit(name[q + 1])) {
        ++q;
        continue;
      }
      break;
    }
    if (count < 8) {
      out.append(name, p, q - p);
    } else {
      lists.push_back(name.substr(p, q - p));
      out += "9876500" + std::to_string(lists.size());
    }
    p = q;
  }
  return out;
}

namespace {

// Without a long list the name goes straight through the rewrites. Otherwise the result counts
// only if each placeholder can be put back exactly once.
std::string postprocess_once(const std::string& name) {
  std::vector<std::string> lists;
  const std::string guarded = protect_long_locant_lists(name, lists);
  if (lists.empty()) return apply_postprocess_rewrites(name);
  std::string r = apply_postprocess_rewrites(guarded);
  // Restoring from the highest index down matters from ten lists on: the placeholder of list 10,
  // "987650010", contains that of list 1, "98765001", and must be gone before list 1 is searched
  // for.
  for (size_t k = lists.size(); k >= 1; --k) {
    const std::string placeholder = "9876500" + std::to_string(k);
    const size_t at = r.find(placeholder);
    // If a rewrite has lost, altered or doubled a placeholder, the partly restored text is
    // discarded and the rewrites run again on the name with its lists in place.
    if (at == std::string::npos || r.find(placeholder, at + 1) != std::string::npos)
      return apply_postprocess_rewrites(name);
    r.replace(at, placeholder.size(), lists[k - 1]);
  }
  return r;
}

}  // namespace

std::string postprocess_name(const std::string& name) {
  // The switch is tested before the cache, so a result stored earlier is not returned while the
  // feature is disabled.
  if (oc_feature_disabled("postprocess")) return name;
  check_rule_text_length(name);
  // The rewrites are a function of the text alone, and the branches of a large
  // structure give the same substituent texts again and again.
  thread_local std::unordered_map<std::string, std::string> done;
  if (const auto it = done.find(name); it != done.end()) return it->second;
  // Emptying the whole map at 4096 entries bounds its memory for each thread. Results are returned
  // by value, so clearing does not affect names handed out before.
  if (done.size() >= 4096) done.clear();
  // The rewrites run before emplace is entered, so an exception from them leaves no entry behind.
  // The cache is keyed by the name alone: a rewrite that came to depend on other state would be
  // given outdated results.
  return done.emplace(name, postprocess_once(name)).first->second;
}

}  // namespace quorvane::naming::oc
