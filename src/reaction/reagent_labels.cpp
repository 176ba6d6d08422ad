/*
 * Resolves a reaction label piece by piece into conditions and substances. parse_reagent_list cuts
 * the text, offers each piece to solvent_mixture and otherwise hands it to parse_reagent_item.
 * That one tests for a condition, takes off the amount, looks in the reagent table and then tries
 * a salt, an organometallic and plain group text. The first reading that succeeds wins, so the
 * order of these steps decides what ambiguous text means. A piece that nothing recognises still
 * comes back with its text and an empty SMILES.
 */
#include "reaction/reagent_labels.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "chem/smiles_writer.h"
#include "reaction/group_text.h"

namespace quorvane {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// compare stops at the end of a shorter s and then reports a difference, so no length check is
// needed here. ends_with does need one, or its subtraction would wrap around.
bool starts_with(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool ends_with(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// A leading decimal number (sign, digits, point, exponent); false when none. Not
// "inf", "nan" or hexadecimal, which strtod would also take ("NaN3" is a salt).
bool leading_number(const std::string& s, double& value, size_t& used) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) return false;
  if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) return false;
  const char* begin = s.c_str();
  char* end = nullptr;
  value = std::strtod(begin, &end);
  used = size_t(end - begin);
  // A lone "." gets past the first test but strtod consumes nothing, and "1e999" becomes infinite;
  // both are refused. For "2eq" the number ends before the e, as no exponent digits follow, so
  // used is 1.
  return used > 0 && std::isfinite(value);
}

template <typename Table>
bool listed(const Table& table, const std::string& s) {
  for (const char* w : table)
    if (s == w) return true;
  return false;
}

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "then" in front of a piece marks the order of addition ("...; then MeI"): a
// condition word before the substance, not part of its name.
std::string without_leading_then(const std::string& piece) {
  // There must be a blank after the word and something behind it: "then MeI" gives "MeI", while
  // "thenyl" stays whole.
  if (piece.size() <= 5 || lower(piece.substr(0, 4)) != "then" || !blank(piece[4])) return piece;
  return trim(piece.substr(5));
}

std::string cation_smiles(const SaltCation& c, int charge) {
  if (std::string(c.symbol) == "NH4") return "[NH4+]";
  // A charge of 1 is written as a bare plus, a higher one with its number, as in [Na+] and [Mg+2].
  return "[" + std::string(c.symbol) + "+" + (charge > 1 ? std::to_string(charge) : "") + "]";
}

}  // namespace

std::string strip_non_ascii(const std::string& text) {
  std::string out;
  // Works byte by byte. All bytes of a multi-byte UTF-8 character are 0x80 or above, so it
  // vanishes whole and "0 °C" becomes "0 C". The cast matters where char is signed.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x80) out += c;
  return out;
}

bool is_condition_text(const std::string& text) {
  const std::string t = lower(trim(strip_non_ascii(text)));
  if (t.empty()) return false;
  if (listed(condition_words, t)) return true;
  size_t i = 0;
  if (t[0] == '-' || t[0] == '+') i = 1;
  // Remembers where the digits should begin, so that a sign with no number after it is refused.
  const size_t start = i;
  while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.')) ++i;
  if (i == start) return false;
  // All that follows the number must equal one unit. "-78 °C" arrives as "-78 c", the scan stops
  // after "-78", and "c" is looked up.
  return listed(condition_units, trim(t.substr(i)));
}

std::string split_amount(const std::string& piece_in, double& amount) {
  std::string piece = trim(piece_in);
  const size_t open = piece.find('(');
  if (!piece.empty() && piece.back() == ')' && open != std::string::npos) {
    const std::string inner = lower(trim(piece.substr(open + 1, piece.size() - open - 2)));
    double v = 0;
    size_t used = 0;
    const bool number = leading_number(inner, v, used);
    const std::string unit = number ? trim(inner.substr(used)) : std::string();
    // A bracket is taken off only when it holds a positive number with a unit of equivalents: "NaH
    // (1.2 equiv)" gives amount 1.2 and leaves "NaH". Other brackets stay, as they may belong to
    // the formula.
    if (number && v > 0 && (unit == "eq" || unit == "eq." || unit == "equiv" || unit == "equiv.")) {
      amount = v;
      piece = trim(piece.substr(0, open));
    } else if (inner == "cat." || inner == "cat" || inner == "xs") {
      // These words say nothing countable, so the bracket goes and amount is not touched.
      piece = trim(piece.substr(0, open));
    }
  }
  double v = 0;
  size_t used = 0;
  if (leading_number(piece, v, used) && v > 0) {
    const std::string after = lower(piece.substr(used));
    // Each unit ends in a blank, so it matches only as a whole word before a name. "5 mol% Pd/C"
    // gives 0.05, while "10% Pd/C" only loses its percentage, as the scale 0 makes no equivalents
    // of it. In "4-DMAP" no unit follows the number, which stays in the name.
    static const std::pair<const char*, double> units[] = {
        {" eq ", 1}, {" equiv ", 1}, {" eq. ", 1}, {" mol% ", 0.01}, {"% ", 0}};
    for (const auto& [unit, scale] : units)
      if (starts_with(after, unit)) {
        amount = v * scale;
        // Cut from piece and not from after, which is in lower case; both have the same length, so
        // the offset fits.
        piece = piece.substr(used + std::string(unit).size());
        break;
      }
  }
  return trim(piece);
}

bool parse_salt_formula(const std::string& text, std::string& smiles) {
  const SaltCation* cation = nullptr;
  size_t clen = 0;
  for (const SaltCation& c : salt_cations) {
    const size_t n = std::string(c.symbol).size();
    // The longest matching symbol wins whatever the table order, so a short symbol cannot hide a
    // longer one that begins with it.
    if (n > clen && starts_with(text, c.symbol)) cation = &c, clen = n;
  }
  if (!cation) return false;
  size_t pos = clen;
  int n = 1;
  if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    size_t end = pos;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    const std::string digits = text.substr(pos, end - pos);
    // Checked before stoi, which throws on a number too large for int.
    if (digits.size() > 2) return false;
    n = std::stoi(digits);
    if (n < 1 || n > 4) return false;
    pos = end;
  }
  const std::string rest = text.substr(pos);
  if (rest.empty()) return false;
  std::string anion;
  int anion_charge = 0, count = 0;
  // Tried in table order. A formula counts only when nothing or a count from 1 to 6 follows it, so
  // one that merely begins like the real anion is passed over.
  for (const SaltAnion& a : salt_anions) {
    if (!starts_with(rest, a.formula)) continue;
    const std::string after = rest.substr(std::string(a.formula).size());
    if (after.empty()) {
      count = 1;
    } else if (all_digits(after) && after.size() <= 2 && std::stoi(after) >= 1 && std::stoi(after) <= 6) {
      count = std::stoi(after);
    } else {
      continue;
    }
    anion = a.smiles;
    anion_charge = a.charge;
    break;
  }
  // No listed anion fits, so the rest is read as group text and taken as one anion with a single
  // negative charge.
  if (anion.empty()) {
    std::vector<GroupComponent> parts;
    MoleculeGraph g;
    if (!tokenize_group_text(rest, parts) || !assemble_anion(std::move(parts), g)) return false;
    anion = write_smiles(g);
    anion_charge = 1;
    count = 1;
  }
  // The charges must cancel, and the cation's second charge is tried when the first does not fit.
  // One metal with charges 2 and 3 next to three anions of charge 1 fails with 2, as 3 is not 2,
  // and is accepted with 3.
  int charge = 0;
  if (anion_charge * count == n * cation->charge)
    charge = cation->charge;
  else if (cation->second_charge != 0 && anion_charge * count == n * cation->second_charge)
    charge = cation->second_charge;
  else
    return false;
  // smiles is first touched here, so a refused text leaves the caller's string alone. The ions are
  // joined by dots, cations first.
  smiles.clear();
  for (int i = 0; i < n; ++i) smiles += (i ? "." : "") + cation_smiles(*cation, charge);
  for (int i = 0; i < count; ++i) smiles += "." + anion;
  return true;
}

bool parse_organometallic(const std::string& text, MoleculeGraph& out) {
  // Set by parse_single_group to the atom of the group that the metal or boron is bonded to.
  int32_t attach = -1;
  // A boronic acid, "PhB(OH)2": the group on a B(OH)2.
  static const std::string boronic = "B(OH)2";
  // The text has to be longer than the suffix, since a suffix alone has no group to attach.
  if (text.size() > boronic.size() && ends_with(text, boronic)) {
    if (!parse_single_group(text.substr(0, text.size() - boronic.size()), out, attach)) return false;
    // Atoms are added by atomic number: boron here, then two oxygens. The hydrogens of the OH
    // groups are not added as atoms.
    const int32_t b = out.add_atom(5);
    out.add_bond(attach, b);
    out.add_bond(b, out.add_atom(8));
    out.add_bond(b, out.add_atom(8));
    return true;
  }
  if (text.size() > 2 && ends_with(text, "Li")) {
    if (!parse_single_group(text.substr(0, text.size() - 2), out, attach)) return false;
    const int32_t li = out.add_atom(3);
    out.add_bond(attach, li);
    return true;
  }
  static const std::pair<const char*, int> halides[] = {{"MgCl", 17}, {"MgBr", 35}, {"MgI", 53}};
  for (const auto& [suffix, halogen] : halides) {
    const std::string s = suffix;
    if (text.size() <= s.size() || !ends_with(text, s)) continue;
    // Giving up at once loses nothing, because no text can end in two of these suffixes.
    if (!parse_single_group(text.substr(0, text.size() - s.size()), out, attach)) return false;
    const int32_t mg = out.add_atom(12);
    // Written as a bonded chain of group, magnesium and halogen, not as separate ions.
    out.add_bond(attach, mg);
    out.add_bond(mg, out.add_atom(int16_t(halogen)));
    return true;
  }
  return false;
}

ReagentItem parse_reagent_item(const std::string& piece) {
  ReagentItem item;
  item.text = without_leading_then(trim(piece));
  if (item.text.empty()) return item;
  if (is_condition_text(item.text)) {
    item.is_condition = true;
    return item;
  }
  const std::string rest = split_amount(item.text, item.amount);
  // Without its amount the piece can turn out empty, as "(2 equiv)" does, or be a condition.
  // item.text then still holds the piece with the amount.
  if (rest.empty() || is_condition_text(rest)) {
    item.is_condition = true;
    return item;
  }
  item.text = rest;
  const std::string key = drop_prefix_hyphens(rest);
  // Both the spelling without prefix hyphens and the one as written are compared, so a row is
  // found under either. Case matters here.
  for (const ReagentRow& row : reagent_table)
    if (key == row.key || rest == row.key) {
      item.smiles = row.smiles;
      item.name = row.name;
      item.is_solvent = row.solvent;
      return item;
    }
  // The formula readers may throw on odd text, and callers rely on this function not doing so. The
  // handler clears smiles, which makes the piece an unrecognised one.
  try {
    std::string smiles;
    if (parse_salt_formula(key, smiles)) {
      item.smiles = smiles;
      return item;
    }
    MoleculeGraph g;
    if (parse_organometallic(key, g)) {
      item.smiles = write_smiles(g);
      return item;
    }
    std::vector<GroupComponent> parts;
    // A fresh graph, so that atoms left in g by a failed organometallic reading cannot end up in
    // this molecule.
    MoleculeGraph m;
    if (tokenize_group_text(key, parts) && assemble_molecule(std::move(parts), m)) item.smiles = write_smiles(m);
  } catch (const std::exception&) {
    item.smiles.clear();
  }
  return item;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The piece without a trailing mixing ratio: "(4:1)", "4:1" or "(1:1 v/v)".
std::string without_ratio(const std::string& piece) {
  std::string s = trim(piece);
  const size_t open = s.rfind('(');
  if (!s.empty() && s.back() == ')' && open != std::string::npos && s.find(':', open) != std::string::npos)
    return trim(s.substr(0, open));
  const size_t space = s.rfind(' ');
  if (space == std::string::npos) return s;
  const std::string tail = s.substr(space + 1);
  // A colon is required, so a plain number at the end is kept. "dioxane/H2O 4:1" loses its last
  // word, while "solvent 2" does not.
  bool ratio = tail.find(':') != std::string::npos;
  for (char c : tail) ratio = ratio && (is_digit(c) || c == ':' || c == '.');
  return ratio ? trim(s.substr(0, space)) : s;
}

// "dioxane/H2O (4:1)": one solvent item per part when every part, read alone,
// is a table solvent; otherwise nothing ("Pd/C" is a reagent of its own).
std::vector<ReagentItem> solvent_mixture(const std::string& piece) {
  if (piece.find('/') == std::string::npos) return {};
  const std::string mix = without_ratio(piece);
  std::vector<ReagentItem> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = mix.find('/', start);
    ReagentItem part = parse_reagent_item(mix.substr(start, slash == std::string::npos ? slash : slash - start));
    // One part that is no solvent, or that carries an amount, rejects the whole mixture, and the
    // caller then reads the piece undivided.
    if (!part.is_solvent || part.amount > 0) return {};
    parts.push_back(std::move(part));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

std::vector<ReagentItem> parse_reagent_list(const std::string& label) {
  std::vector<ReagentItem> out;
  std::string piece;
  auto flush = [&] {
    const std::string t = trim(piece);
    // Emptied before the early returns, so the next piece starts clean whichever way this one
    // ends.
    piece.clear();
    if (t.empty()) return;
    if (std::vector<ReagentItem> mix = solvent_mixture(t); !mix.empty()) {
      for (ReagentItem& part : mix) out.push_back(std::move(part));
      return;
    }
    out.push_back(parse_reagent_item(t));
  };
  for (size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    // Locants keep their comma: "1,4-dioxane", "2,6-lutidine".
    const bool locant = c == ',' && i > 0 && i + 1 < label.size() && is_digit(label[i - 1]) && is_digit(label[i + 1]);
    if (c == '\n' || c == ';' || (c == ',' && !locant))
      flush();
    else
      piece += c;
  }
  // The last piece has no separator after it.
  flush();
  return out;
}

}  // namespace quorvane
