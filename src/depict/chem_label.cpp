/*
 * Turns label text into runs that share one script level and style, ready to be measured and
 * drawn. Marked-up text is first split into plain characters and a style for each position; the
 * plain part is then cut at "^" and "_" scripts, and what lies between them is read by the formula
 * rules. The styles are laid back over the result by walking the plain text in step with the runs.
 * Text that is not chemical skips the formula rules and keeps only its markup. The functions hold
 * no state between calls.
 */
#include "depict/chem_label.h"

#include "core/elements.h"
#include "depict/rich_markup.h"

namespace quorvane {

namespace {

// Byte-wise ASCII classes: bytes of multi-byte UTF-8 characters are never letters
// or digits, so such characters pass through as ordinary text.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_letter(char c) { return is_upper(c) || is_lower(c); }
bool is_alnum(char c) { return is_letter(c) || is_digit(c); }
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

float script_font_size(float size, int32_t script) { return script != 0 ? 0.62f * size : size; }

// Offset from the top of the line down to the top of the run, y pointing down. At size 10, b is 8
// - 4.96 = 3.04, so a subscript starts at 5.04 and a superscript at 1.44. The 0.62 must stay equal
// to the factor in script_font_size, or scripts drift off the baseline.
float script_baseline_offset(float size, int32_t script) {
  if (script == 0) return 0.0f;
  // A run's baseline lies 0.8 of its own size below its top; b re-aligns a
  // 0.62-sized run onto the full-size baseline before the shift up or down.
  float b = 0.8f * size - 0.62f * 0.8f * size;
  return script < 0 ? b + 0.2f * size : b - 0.16f * size;
}

// Joins text to the last run when script and italic match. Bold, colour, family and size are not
// compared, so this fits lists that leave them at their defaults, as the formula and script
// readers do. Empty text adds nothing, which lets callers pass empty slices unchecked.
void append_chem_run(std::vector<ChemRun>& runs, std::string_view text, int32_t script,
                     int32_t italic) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().script == script && runs.back().italic == italic) {
    runs.back().text += text;
    return;
  }
  ChemRun r;
  r.text = std::string(text);
  r.script = script;
  r.italic = italic;
  runs.push_back(std::move(r));
}

// True when the letter at pos is an isomer prefix directly before an alkyl abbreviation, as the t
// in OtBu. The shortest match is three characters, hence the length test.
bool is_isomer_alkyl_at(std::string_view t, std::size_t pos) {
  if (pos + 3 > t.size()) return false;
  char c = t[pos];
  if (c != 'i' && c != 'n' && c != 's' && c != 't') return false;
  std::string_view rest = t.substr(pos + 1);
  bool alkyl = false;
  for (std::string_view a : {"Pr", "Bu", "Pent", "Hex"})
    if (rest.substr(0, a.size()) == a) {
      alkyl = true;
      break;
    }
  if (!alkyl) return false;
  if (pos == 0 || !is_letter(t[pos - 1]) || is_upper(t[pos - 1])) return true;
  // A lower-case letter before it: only the second letter of an element symbol
  // (Si in SitBu) lets the isomer letter stand.
  return pos >= 2 && is_upper(t[pos - 2]) && element_number(t.substr(pos - 2, 2)) != 0;
}

std::vector<ChemRun> formula_runs(std::string_view t) {
  std::vector<ChemRun> out;
  const std::size_t n = t.size();
  if (n == 0) return out;

  // c ends up as the border between the formula body and the trailing charge.
  std::size_t c = n;
  while (c > 0 && is_sign(t[c - 1])) --c;
  if (c == 0) c = n;  // only signs: ordinary text
  if (c < n) {
    std::size_t k = c;
    while (k > 0 && is_digit(t[k - 1])) --k;
    // Digits before the signs belong to the charge (Fe3+, SO42-) unless they
    // count hydrogens (NH4+) or nothing but digits precedes (2+).
    if (k < c && k > 0 && t[k - 1] != 'H') c = k;
  }

  // The body is read as alternating stretches of digits and other characters. For NH4+ it is NH4,
  // giving baseline NH and subscript 4, with the + raised after the loop.
  std::size_t e = 0;
  while (e < c) {
    if (is_digit(t[e])) {
      std::size_t j = e;
      while (j < c && is_digit(t[j])) ++j;
      int32_t script = -1;
      // Digits count something only after a letter or a closing bracket: in 2H2O the leading 2
      // stays on the baseline and the second becomes a subscript.
      if (e == 0 || !(is_letter(t[e - 1]) || t[e - 1] == ')' || t[e - 1] == ']')) {
        script = 0;
      } else if (t[e - 1] == 'R') {
        // A number after R is a group label when R stands alone or follows a non-letter, O or S,
        // so R1 and OR2 are raised. After other letters it is a count, as in NR2.
        bool first = e < 2;
        char before = first ? '\0' : t[e - 2];
        if (first || !is_letter(before) || before == 'O' || before == 'S') script = 1;
      }
      append_chem_run(out, t.substr(e, j - e), script, -1);
      e = j;
    } else {
      std::size_t j = e;
      while (j < c && !is_digit(t[j])) ++j;
      // Each isomer letter splits the stretch: e moves just past it, so OtBu becomes O, a raised
      // italic t, then Bu.
      for (std::size_t k = e; k < j; ++k) {
        if (is_isomer_alkyl_at(t, k)) {
          append_chem_run(out, t.substr(e, k - e), 0, -1);
          append_chem_run(out, t.substr(k, 1), 1, 1);
          e = k + 1;
        }
      }
      append_chem_run(out, t.substr(e, j - e), 0, -1);
      e = j;
    }
  }
  if (c < n) append_chem_run(out, t.substr(c), 1, -1);
  return out;
}

std::vector<ChemRun> chem_text_runs(std::string_view t) {
  std::vector<ChemRun> out;
  if (t.empty()) return out;
  if (t.find_first_of("^_") == std::string_view::npos) return formula_runs(t);

  // Ordinary text gathers here until a script begins, and is then read as a formula of its own.
  // Digits opening such a piece therefore stay on the baseline, since no letter precedes them
  // within it.
  std::string pending;
  auto flush = [&] {
    for (const ChemRun& r : formula_runs(pending)) append_chem_run(out, r.text, r.script, r.italic);
    pending.clear();
  };
  std::size_t i = 0;
  while (i < t.size()) {
    char m = t[i];
    if ((m == '^' || m == '_') && i + 1 < t.size()) {
      int32_t script = m == '^' ? 1 : -1;
      std::size_t d = i + 1;
      std::string_view script_text;
      bool found = false;
      if (t[d] == '{') {
        // Without a closing brace nothing is found, and the marker falls through as literal text.
        // Empty braces are consumed and add no run.
        std::size_t close = t.find('}', d + 1);
        if (close != std::string_view::npos) {
          script_text = t.substr(d + 1, close - d - 1);
          found = true;
          i = close + 1;
        }
      } else if (t[d] == '^' || t[d] == '_') {
        // Two markers in a row are both kept literally, and the second cannot open a script.
        pending += t.substr(i, 2);
        i = d + 1;
        continue;
      } else {
        // An unbraced script takes all following letters and digits, then signs: Fe^3+ raises 3+,
        // while H_2O lowers 2O. Braces limit the reach, as in H_{2}O.
        std::size_t j = d;
        while (j < t.size() && is_alnum(t[j])) ++j;
        while (j < t.size() && is_sign(t[j])) ++j;
        if (j > d) {
          script_text = t.substr(d, j - d);
          found = true;
          i = j;
        }
      }
      if (found) {
        flush();
        append_chem_run(out, script_text, script, -1);
        continue;
      }
    }
    // A marker also lands here when it is the last character or precedes something that cannot be
    // a script, such as a space.
    pending += m;
    ++i;
  }
  flush();
  return out;
}

std::vector<ChemRun> styled_text_runs(std::string_view text, bool chem) {
  if (chem) return chem_label_runs(text);
  std::vector<ChemRun> out;
  if (text.empty()) return out;
  if (!has_rich_markup(text)) {
    ChemRun whole;
    whole.text = std::string(text);
    out.push_back(std::move(whole));
    return out;
  }
  std::vector<RichRun> runs;
  parse_markup_runs(text, RichSpan{}, runs);
  for (RichRun& r : runs) {
    ChemRun c;
    c.text = std::move(r.text);
    c.bold = r.style.bold;
    c.italic = r.style.italic;
    c.colour = r.style.colour;
    c.family = r.style.family;
    c.size = r.style.size;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<ChemRun> chem_label_runs(std::string_view text) {
  if (text.empty()) return {};
  if (!has_rich_markup(text)) return chem_text_runs(text);

  std::string plain;
  std::vector<RichSpan> spans;
  split_rich_text(text, plain, spans);
  const RichSpan kDefault{};

  std::vector<ChemRun> out;
  std::size_t cursor = 0;
  // The overlay relies on the runs keeping the plain text's characters in order, with only script
  // notation dropped; a reader that reordered or added characters would shift the styles.
  for (const ChemRun& cr : chem_text_runs(plain)) {
    for (char ch : cr.text) {
      // Skip over the markers and braces the script notation consumed.
      while (cursor < plain.size() && plain[cursor] != ch) ++cursor;
      const RichSpan& sp = cursor < plain.size() ? spans[cursor] : kDefault;
      ChemRun part;
      part.text = std::string(1, ch);
      part.script = cr.script;
      part.bold = sp.bold;
      // Italic set by markup wins, even when it says upright; otherwise the isomer letter keeps
      // its own italic.
      part.italic = (sp.italic == 0 || sp.italic == 1) ? sp.italic : cr.italic;
      part.colour = sp.colour;
      part.family = sp.family;
      part.size = sp.size;
      if (cursor < plain.size()) ++cursor;

      if (!out.empty()) {
        // Rejoins neighbouring characters only when every attribute matches, so a style change
        // inside one formula run splits it.
        ChemRun& last = out.back();
        if (last.script == part.script && last.bold == part.bold && last.italic == part.italic &&
            last.colour == part.colour && last.family == part.family && last.size == part.size) {
          last.text += ch;
          continue;
        }
      }
      out.push_back(std::move(part));
    }
  }
  return out;
}

// Newlines are dropped and start a new line, even at the end of the text. The result has at least
// one line: no runs give one empty line, and "a\n\nb" gives three with the middle one empty.
std::vector<std::vector<ChemRun>> split_runs_into_lines(const std::vector<ChemRun>& runs) {
  std::vector<std::vector<ChemRun>> lines(1);
  for (const ChemRun& r : runs) {
    std::size_t start = 0;
    while (true) {
      std::size_t lf = r.text.find('\n', start);
      std::size_t end = lf == std::string::npos ? r.text.size() : lf;
      if (end > start) {
        // Built field by field: a copy of the whole run would keep the whole
        // text's buffer in every line's piece.
        ChemRun part;
        part.text.assign(r.text, start, end - start);
        part.script = r.script;
        part.bold = r.bold;
        part.italic = r.italic;
        part.colour = r.colour;
        part.family = r.family;
        part.size = r.size;
        lines.back().push_back(std::move(part));
      }
      if (lf == std::string::npos) break;
      lines.emplace_back();
      start = lf + 1;
    }
  }
  return lines;
}

}  // namespace quorvane
