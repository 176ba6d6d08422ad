/*
 * Rewrites finished names as text, so that the locant and "-ide" of a negative site land where the
 * suffixes around them allow. Charge sites become one operation each, and each operation is tried
 * against the rows of the placement table until one changes the name; a row leads to a fixed regex
 * rewrite, the ketone rewrite or an insertion before the suffixes. Separate entry points handle
 * "-yl" parents and the stem of a retained parent. An unchanged name is the signal that a rule did
 * not apply, so the rewrites must return their input exactly in that case.
 */
#include "naming/oc/ions/anion_spelling.h"

#include <algorithm>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/rule_regex.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

std::string group(const std::smatch& m, size_t i) { return m[i].matched ? m[i].str() : std::string(); }

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> sorted_keys(const ChargeSiteMap& sites, bool (*less)(const std::string&, const std::string&)) {
  std::vector<std::string> keys;
  for (const auto& [locant, symbols] : sites) keys.push_back(locant);
  std::stable_sort(keys.begin(), keys.end(), less);
  return keys;
}

// The patterns are compiled once, on the first call. Indices 0 to 5 follow the order of the kinds
// list in apply_anion_suffix_rule and 6 belongs to apply_ketone_to_oxo_ide, so a new pattern must
// keep both in step.
const std::regex& fixed_pattern(int index) {
  static const std::regex patterns[] = {
      std::regex(R"(([A-Za-z0-9,\-\[\]\^\{\}]+?an)al\b)"),
      std::regex(R"(([A-Za-z0-9,\-\[\]\^\{\}\.'](?:[A-Za-z0-9,\-\[\]\^\{\}\.']|\(\d+\))*?)-(\d+)-carbaldehyde\b)"),
      std::regex(R"(([A-Za-z0-9,\-\[\]\^\{\}]+?ane)dinitrile\b)"),
      std::regex(R"(([A-Za-z0-9,\-\[\]\^\{\}]+?(?:an|en|yn)e)nitrile\b)"),
      std::regex(R"(([A-Za-z0-9,\-\[\]\^\{\}]+?)-(\d+)-carbonitrile\b)"),
      std::regex(R"(([A-Za-z0-9,\-\[\]\^\{\}]+?)carbonitrile\b)"),
      std::regex(R"(((?:\d+H-)?)([A-Za-z0-9,\[\]\^\{\}](?:[A-Za-z0-9,\-\[\]\^\{\}\.']|\(\d+\))*?)-(\d+)-one(?![A-Za-z]))"),
  };
  return patterns[index];
}

}  // namespace

std::string apply_anion_rule_kind(const std::string& name, const ChargeSiteMap& sites, const std::string& kind) {
  return apply_parent_suffix_operations(name, build_parent_anion_operations(sites), {kind});
}

// Gives one operation per locant and symbol, in the order of site_key_less; two sites therefore
// yield two separate "ide" operations with one charge each, not one with a multiplied suffix.
std::vector<ParentSuffixOperation> build_parent_anion_operations(const ChargeSiteMap& sites) {
  const ParentChargeSuffix& entry = namer_rules().parent_charge_suffixes.at("*:-");
  std::vector<ParentSuffixOperation> ops;
  for (const std::string& locant : sorted_keys(sites, site_key_less))
    for (const std::string& symbol : sites.at(locant)) {
      ParentSuffixOperation op;
      op.operation = "parent-anion-suffix";
      op.reason = entry.reason;
      op.locants = {locant};
      op.suffix = entry.suffix;
      op.charge = -1;
      op.charge_count = 1;
      op.atom_symbols = {symbol};
      ops.push_back(std::move(op));
    }
  return ops;
}

std::string parent_suffix_text(const ParentSuffixOperation& op) {
  if (op.locants.empty() || op.suffix.empty()) return "";
  std::string joined;
  for (const std::string& l : op.locants) joined += (joined.empty() ? "" : ",") + l;
  return "-" + joined + "-" + multiplied_name(op);
}

// Operations build on each other's result. One whose text already stands in the name is skipped,
// so a second run does not add it twice. The order of the table rows matters: the first row that
// is among kinds, admits an atom symbol of the operation ("*" admits all) and changes the name
// ends the search for that operation.
std::string apply_parent_suffix_operations(const std::string& name, const std::vector<ParentSuffixOperation>& operations,
                                           const std::set<std::string>& kinds) {
  std::string result = name;
  for (const ParentSuffixOperation& op : operations) {
    if (op.suffix != "ide") continue;
    if (result.find(parent_suffix_text(op)) != std::string::npos) continue;
    for (const AnionSuffixPlacement& row : namer_rules().anion_suffix_placements) {
      if (!kinds.count(row.key)) continue;
      const auto& admitted = row.atom_symbols;
      const bool applies = std::find(admitted.begin(), admitted.end(), "*") != admitted.end() ||
                           std::any_of(op.atom_symbols.begin(), op.atom_symbols.end(), [&](const std::string& s) {
                             return std::find(admitted.begin(), admitted.end(), s) != admitted.end();
                           });
      if (!applies) continue;
      const std::string x = apply_anion_suffix_rule(result, op, row.key);
      if (x != result) {
        result = x;
        break;
      }
    }
  }
  return result;
}

// Uses just the first locant of the operation. For a fixed pattern the text outside the match
// stays: "propanal" with locant 2 becomes "propan-2-ide-1-al". An unknown kind returns the name as
// it came.
std::string apply_anion_suffix_rule(const std::string& name, const ParentSuffixOperation& op, const std::string& kind) {
  if (op.locants.empty() || op.locants.front().empty()) return name;
  const std::string x = op.locants.front();
  if (kind == "ketone_to_oxo_ide") return apply_ketone_to_oxo_ide(name, x);
  if (kind == "terminal_characteristic_suffix_ide") return insert_anion_before_suffix_stack(name, op);
  static const std::vector<std::string> kinds{"aldehyde_to_ide_al", "carbaldehyde_suffix_ide",
                                              "dinitrile_suffix_ide", "mononitrile_suffix_ide",
                                              "locanted_carbonitrile_suffix_ide", "terminal_carbonitrile_suffix_ide"};
  const auto it = std::find(kinds.begin(), kinds.end(), kind);
  if (it == kinds.end()) return name;
  const int index = int(it - kinds.begin());
  return regex_replace_first(name, fixed_pattern(index), [&](const std::smatch& m) -> std::string {
    switch (index) {
      case 0: return group(m, 1) + "-" + x + "-ide-1-al";
      case 1: return locant_retained_ionic_parent(group(m, 1)) + "-" + x + "-ide-" + group(m, 2) + "-carbaldehyde";
      case 2: return group(m, 1) + "-" + x + "-ide-1,3-dinitrile";
      case 3: return group(m, 1) + "-" + x + "-ide-1-nitrile";
      case 4: return group(m, 1) + "-" + x + "-ide-" + group(m, 2) + "-carbonitrile";
      default: return group(m, 1) + "-" + x + "-ide-carbonitrile";
    }
  });
}

// The ketone suffix becomes a prefix because "-ide" takes the end of the parent:
// "cyclohexan-1-one" with x = 2 is split into "1-oxo" and "cyclohexan-2-ide". Indicated hydrogen
// (group 1) stays in front of the parent, after the oxo prefix.
std::string apply_ketone_to_oxo_ide(const std::string& name, const std::string& x) {
  return regex_replace_word_start(name, fixed_pattern(6), [&](const std::smatch& m, size_t p) {
    const std::string lead = p > 0 && name[p - 1] != '-' && name[p - 1] != ' ' ? "-" : "";
    const std::string right = group(m, 1) + locant_retained_ionic_parent(group(m, 2)) + "-" + x + "-ide";
    const std::string left = group(m, 3) + "-oxo";
    return lead + left + (needs_hyphen_join(left, right) ? "-" : "") + right;
  });
}

// Rows are tried in table order and, within a row, start positions from left to right, so an
// earlier row wins even if a later one would match further left. The search starts at 1 to keep
// some parent text before the "-ide".
std::string insert_anion_before_suffix_stack(const std::string& name, const ParentSuffixOperation& op) {
  const std::string t = parent_suffix_text(op);
  if (t.empty() || name.find(t) != std::string::npos) return name;
  if (op.suffix != "ide") return name;
  for (const AnionSuffixPlacement& row : namer_rules().anion_suffix_placements) {
    if (row.placement != "before_suffix" || row.suffix_pattern.empty()) continue;
    const std::regex& pattern = cached_regex("(?:" + row.suffix_pattern + ")");
    for (size_t h = 1; h < name.size(); ++h) {
      std::smatch m;
      // match_continuous ties the match to position h, and match_prev_avail lets a word boundary
      // in the pattern see the character before h instead of taking h for the start of the text.
      // Nothing after the match is carried over, so a table pattern has to reach the end of the
      // name.
      if (std::regex_search(name.cbegin() + std::ptrdiff_t(h), name.cend(), m, pattern,
                            std::regex_constants::match_continuous | std::regex_constants::match_prev_avail))
        return name.substr(0, h) + t + m.str(0);
    }
  }
  return name;
}

std::string locant_retained_ionic_parent(const std::string& text) {
  const OrderedTextMap& parents = namer_rules().retained_ionic_n_parents;
  // The first parent in key order whose cation ends the text is taken, so a longer cation must be
  // listed before one that is its tail.
  for (const std::string& parent : parents.keys) {
    const std::string& cation = parents.map.at(parent);
    if (!ends_with(text, cation)) continue;
    const std::string stem = ends_with(parent, "e") ? parent.substr(0, parent.size() - 1) : parent;
    return text.substr(0, text.size() - cation.size()) + stem + "-1-ium";
  }
  return text;
}

// Acts on carbon sites whose locant is also that of the "-yl"; an anion elsewhere on the parent
// leaves the name alone. The locant is escaped since it goes into a pattern.
std::string apply_substituent_parent_yl_ide(const std::string& name, const ChargeSiteMap& sites) {
  std::string result = name;
  for (const std::string& l : sorted_keys(sites, ionic::locant_less)) {
    if (!sites.at(l).count("C")) continue;
    const std::regex& pattern = cached_regex(R"(([A-Za-z0-9,\-\[\]\^\{\}]+?an)-)" + regex_escape(l) + R"(-yl\b)");
    result = regex_replace_first(result, pattern,
                                 [&](const std::smatch& m) { return group(m, 1) + "-" + l + "-ide-" + l + "-yl"; });
  }
  return result;
}

std::string apply_stem_ide_fallback(const std::string& name, const std::string& retained_parent,
                                    const ChargeSiteMap& sites) {
  const std::string stem = ends_with(retained_parent, "e") ? retained_parent.substr(0, retained_parent.size() - 1)
                                                           : retained_parent;
  if (stem.empty()) return name;
  std::string out = name;
  for (const std::string& l : sorted_keys(sites, site_key_less)) out = replace_stem_with_ide(out, stem, stem, l);
  return out;
}

std::string replace_stem_with_ide(const std::string& name, const std::string& pattern_stem,
                                  const std::string& text_stem, const std::string& locant) {
  const std::string text = ends_with(text_stem, "e") ? text_stem.substr(0, text_stem.size() - 1) : text_stem;
  // The lookahead rejects a stem already followed by a numeric locant and "-ide", so after one
  // site has marked it, a later site of apply_stem_ide_fallback does not mark it again.
  const std::regex& pattern = cached_regex(R"(((?:\d+H,)*\d+H-)?)" + regex_escape(pattern_stem) + R"(e?(?!-\d+-ide))");
  return regex_replace_word_start(name, pattern, [&](const std::smatch& m, size_t) {
    std::string kept;
    const std::string g1 = group(m, 1);
    if (!g1.empty()) {
      const std::string run = g1.substr(0, g1.size() - 1);
      size_t from = 0;
      // Drops the indicated hydrogen at the anion's own locant and keeps the rest: "1H-pyrrole"
      // with locant 1 gives "pyrrol-1-ide", while "1H,3H-" with locant 3 keeps "1H-".
      while (from <= run.size()) {
        const size_t comma = std::min(run.find(',', from), run.size());
        const std::string piece = run.substr(from, comma - from);
        if (!piece.empty() && piece.substr(0, piece.size() - 1) != locant) kept += (kept.empty() ? "" : ",") + piece;
        from = comma + 1;
      }
    }
    return (kept.empty() ? "" : kept + "-") + text + "-" + locant + "-ide";
  });
}

// The atoms must come in chain order, since bond orders are checked between neighbours in the
// list; a pair without a bond passes.
std::string carbanion_substituent_name(const Molecule& m, const NameParts& assembly, const std::vector<int>& atoms,
                                       const LocantMap& locants) {
  if (!assembly.substituent_prefixes.empty() || !assembly.n_locant_prefixes.empty() ||
      !assembly.replacement_prefixes.empty() || assembly.has_principal_group || !assembly.multiple_bonds.empty())
    return "";
  std::vector<int> carbanions;
  for (const int a : atoms)
    if (m.atom(a).symbol == "C" && m.atom(a).charge < 0) carbanions.push_back(a);
  if (carbanions.size() != 1 || locants.locant_of(carbanions.front()) != "1") return "";
  for (const int a : atoms)
    if (m.atom(a).symbol != "C") return "";
  for (size_t i = 0; i + 1 < atoms.size(); ++i)
    if (const Molecule::Bond* b = m.bond_between(atoms[i], atoms[i + 1]); b && b->order != 1) return "";
  const int n = int(atoms.size());
  if (n == 1) return "methanidyl";
  try {
    // The carbanion carbon is the "methanidyl" itself, so the stem counts the others: three atoms
    // give "ethylmethanidyl". A length for which alkane_stem throws gets no name.
    return alkane_stem(n - 1) + "ylmethanidyl";
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace quorvane::naming::oc
