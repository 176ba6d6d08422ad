/*
 * Expands peptide shorthand such as "Boc-Ala-Gly-OMe" into "methyl
 * N-(tert-butoxycarbonyl)-L-alanyl-glycinate". The text is split at hyphens, a cap is taken from
 * the front and a terminus from the back, and what lies between must parse wholly as residues.
 * Residues before the last are written as acyl groups and the last as the amino acid, its amide or
 * its ester; in a ring all are acyl groups. An empty string means the text is not shorthand that
 * can be expanded.
 */
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {
namespace {

// The chiral flag says whether a D, L or DL descriptor may be put before the word. It is false for
// achiral residues and also where the word already holds its configuration, as in
// "5-oxo-L-prolyl". The last column is the locant for a cap on a single-residue amide.
constexpr ResidueInfo kResidues[] = {
    {"Gly", "glycyl", "glycine", false, false, "N2"},
    {"Ala", "alanyl", "alanine", true, false, "N2"},
    {"Val", "valyl", "valine", true, false, "N2"},
    {"Leu", "leucyl", "leucine", true, false, "N2"},
    {"Ile", "isoleucyl", "isoleucine", true, false, "N2"},
    {"Pro", "prolyl", "proline", true, false, "1"},
    {"Phe", "phenylalanyl", "phenylalanine", true, false, "N2"},
    {"Trp", "tryptophyl", "tryptophan", true, false, ""},
    {"Met", "methionyl", "methionine", true, false, "N2"},
    {"Ser", "seryl", "serine", true, false, "N2"},
    {"Thr", "threonyl", "threonine", true, false, "N2"},
    {"Cys", "cysteinyl", "cysteine", true, false, "N2"},
    {"Tyr", "tyrosyl", "tyrosine", true, false, "N2"},
    {"Asn", "asparaginyl", "asparagine", true, false, "N2"},
    {"Gln", "glutaminyl", "glutamine", true, false, "N2"},
    {"Asp", "alpha-aspartyl", "aspartic acid", true, true, "N2"},
    {"Glu", "alpha-glutamyl", "glutamic acid", true, true, "N2"},
    {"Lys", "lysyl", "lysine", true, false, "N2"},
    {"Arg", "arginyl", "arginine", true, false, "N2"},
    {"His", "histidyl", "histidine", true, false, ""},
    {"Sec", "selenocysteinyl", "selenocysteine", true, false, "N2"},
    {"Orn", "ornithyl", "ornithine", true, false, "N2"},
    {"Nle", "norleucyl", "norleucine", true, false, "N2"},
    {"Nva", "norvalyl", "norvaline", true, false, "N2"},
    {"Cit", "citrullyl", "citrulline", true, false, "N2"},
    {"Hse", "homoseryl", "homoserine", true, false, "N2"},
    {"Sar", "sarcosyl", "sarcosine", false, false, "N2"},
    {"Aib", "2-methylalanyl", "2-methylalanine", false, false, "N2"},
    {"bAla", "beta-alanyl", "beta-alanine", false, false, "N3"},
    {"beta-Ala", "beta-alanyl", "beta-alanine", false, false, "N3"},
    {"pGlu", "5-oxo-L-prolyl", "5-oxo-L-proline", false, false, ""},
    {"Pyr", "5-oxo-L-prolyl", "5-oxo-L-proline", false, false, ""},
    {"Hyp", "(4R)-4-hydroxy-L-prolyl", "(4R)-4-hydroxy-L-proline", false, false, "1"},
};

// Every non-empty prefix must begin with "N", because that one character is replaced by a numbered
// locant for single-residue amides. "H" adds no text but still counts as a cap.
constexpr std::pair<const char*, const char*> kCaps[] = {
    {"H", ""},
    {"Ac", "N-acetyl-"},
    {"Boc", "N-(tert-butoxycarbonyl)-"},
    {"Z", "N-[(benzyloxy)carbonyl]-"},
    {"Cbz", "N-[(benzyloxy)carbonyl]-"},
    {"Fmoc", "N-[(9H-fluoren-9-ylmethoxy)carbonyl]-"},
    {"Bz", "N-benzoyl-"},
    {"For", "N-formyl-"},
};

constexpr std::pair<const char*, const char*> kEsters[] = {
    {"OMe", "methyl"},       {"OEt", "ethyl"},  {"OtBu", "tert-butyl"},
    {"OBut", "tert-butyl"}, {"OBzl", "benzyl"}, {"OBn", "benzyl"},
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// With none and acid the amino acid word stays the same, but an explicit acid marks the text as
// shorthand: "Gly-OH" expands to "glycine" while "Gly" alone is declined.
enum class Terminus { none, acid, amide, ester };

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Ignores letter case, unlike the cap, terminus and D/L comparisons. The pointer refers to the
// static table, so residues may keep it; an unknown or empty code gives null.
const ResidueInfo* find_residue(std::string_view code) {
  for (const ResidueInfo& r : kResidues)
    if (iequals(code, r.code)) return &r;
  return nullptr;
}

// Keeps empty pieces and returns at least one element, even for empty text, so callers may use
// back(). A doubled hyphen yields an empty token, which later fails as a residue.
std::vector<std::string> split_at_hyphens(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find('-', start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// A chiral residue without a written configuration is taken as L.
std::string residue_with_configuration(const PeptideResidue& residue, const std::string& word) {
  if (!residue.info->chiral) return word;
  return (residue.configuration.empty() ? std::string("L") : residue.configuration) + "-" + word;
}

// Reads tokens in [from, to) and appends to residues without clearing it, so the caller passes an
// empty vector and ignores it on failure. One unknown token rejects the whole range, as does a D,
// L or DL with no residue after it or before one that takes no descriptor, such as "D-Gly".
bool parse_residues(const std::vector<std::string>& tokens, size_t from, size_t to,
                    std::vector<PeptideResidue>& residues) {
  size_t i = from;
  while (i < to) {
    std::string configuration;
    if (tokens[i] == "D" || tokens[i] == "L" || tokens[i] == "DL") {
      configuration = tokens[i];
      if (++i == to) return false;
    }
    const ResidueInfo* info = nullptr;
    size_t step = 1;
    // Splitting at hyphens has cut "beta-Ala" in two, so its table entry can be reached only by
    // joining the tokens here.
    if (i + 1 < to && iequals(tokens[i], "beta") && iequals(tokens[i + 1], "Ala")) {
      info = find_residue("beta-Ala");
      step = 2;
    } else {
      info = find_residue(tokens[i]);
    }
    if (!info || (!configuration.empty() && !info->chiral)) return false;
    residues.push_back({info, configuration});
    i += step;
  }
  return !residues.empty();
}

std::string expand_peptide_shorthand(std::string_view name) {
  size_t b = 0, e = name.size();
  while (e > b && is_space(name[e - 1])) --e;
  while (b < e && is_space(name[b])) ++b;
  const std::string text(name.substr(b, e - b));
  if (text.empty() || text.find(' ') != std::string::npos) return {};
  if (text.size() >= 8 && iequals(text.substr(0, 5), "cyclo") && (text[5] == '(' || text[5] == '[') &&
      (text.back() == ')' || text.back() == ']')) {
    // Drops the six characters up to the opening bracket and the closing one: "cyclo(Gly-D-Ala)"
    // is read as "Gly-D-Ala" and gives "cyclo(glycyl-D-alanyl)".
    const std::vector<std::string> tokens = split_at_hyphens(text.substr(6, text.size() - 7));
    std::vector<PeptideResidue> residues;
    if (!parse_residues(tokens, 0, tokens.size(), residues) || residues.size() < 2) return {};
    std::string out = "cyclo(";
    for (size_t i = 0; i < residues.size(); ++i) out += (i ? "-" : "") + residue_with_configuration(residues[i], residues[i].info->acyl);
    return out + ")";
  }
  const std::vector<std::string> tokens = split_at_hyphens(text);
  std::string cap;
  bool has_cap = false;
  size_t first = 0;
  if (tokens.size() >= 2)
    for (const auto& [code, front] : kCaps)
      if (tokens[0] == code) {
        cap = front;
        has_cap = true;
        first = 1;
        break;
      }
  Terminus terminus = Terminus::none;
  std::string ester;
  size_t last = tokens.size();
  // At least two tokens must remain after the cap, so that taking the terminus leaves something to
  // read as a residue.
  if (tokens.size() - first >= 2) {
    const std::string& t = tokens.back();
    if (t == "OH") terminus = Terminus::acid;
    else if (t == "NH2") terminus = Terminus::amide;
    else
      for (const auto& [code, alkyl] : kEsters)
        if (t == code) {
          terminus = Terminus::ester;
          ester = alkyl;
        }
    if (terminus != Terminus::none) --last;
  }
  std::vector<PeptideResidue> residues;
  if (!parse_residues(tokens, first, last, residues)) return {};
  if (residues.size() == 1 && !has_cap && terminus == Terminus::none) return {};
  // The nitrogen of 5-oxoproline is already acylated within its own ring, so a cap on it is
  // declined.
  if (!cap.empty() && std::string(residues[0].info->acyl) == "5-oxo-L-prolyl") return {};
  // An amino acid amide has two nitrogens, so a plain "N" would be ambiguous: "Ac-Ala-NH2" becomes
  // "N2-acetyl-L-alaninamide", and with Pro the locant is "1". Residues with no locant in the
  // table are declined.
  if (!cap.empty() && residues.size() == 1 && terminus == Terminus::amide) {
    if (!*residues[0].info->n_locant) return {};
    cap = std::string(residues[0].info->n_locant) + cap.substr(1);
  }
  std::string out = cap;
  for (size_t i = 0; i + 1 < residues.size(); ++i) out += residue_with_configuration(residues[i], residues[i].info->acyl) + "-";
  std::string word = residues.back().info->amino_acid;
  if (terminus == Terminus::amide || terminus == Terminus::ester) {
    // The two-word names of the acidic residues cannot take an "amide" or "ate" ending. Inside the
    // chain these residues are fine, since they are written there as acyl groups.
    if (residues.back().info->acid) return {};
    // Only the "e" goes: "glycine" gives "glycinate", while "tryptophan" is extended whole to
    // "tryptophanamide".
    if (word.size() > 3 && word.compare(word.size() - 3, 3, "ine") == 0) word.pop_back();
    word += terminus == Terminus::amide ? "amide" : "ate";
  }
  out += residue_with_configuration(residues.back(), word);
  return terminus == Terminus::ester ? ester + " " + out : out;
}

}  // namespace quorvane::naming
