/*
 * Text goes through three stages: find_compound_fields cuts out the bracketed keys,
 * parse_field_key splits each into style, name and sub-label, and collect_compound_fields gives a
 * new key the next number of its style's series. Rendering repeats the first two stages and then
 * looks the numbers up without adding any, so the table has to be filled beforehand; a key it
 * lacks comes out as "?". Entries are kept by style and name together, so one name used in two
 * styles holds two independent numbers.
 */
#include "reaction/compound_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

constexpr char kSep = '\x1F';

bool c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && c_space(s[a])) ++a;
  while (b > a && c_space(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

bool starts_with(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

bool usable_template(const std::string& f) { return f.size() >= 3 && f.find("{n}") != std::string::npos; }

// Leading decimal digits as atoi reads them; 0 for none or out of range.
int32_t leading_int(const std::string& s) {
  int32_t v = 0;
  const char* b = s.data();
  if (!s.empty() && (*b == '+' || *b == '-')) {
    if (*b == '-') return 0;  // negative starts are ignored anyway
    // from_chars accepts a minus but not a plus, so the plus is stepped over by hand.
    ++b;
  }
  const auto r = std::from_chars(b, s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0;
}

std::string number_text(const std::string& style, int32_t n) {
  if (style == "A") return alpha_label(n, true);
  if (style == "a") return alpha_label(n, false);
  if (style == "I") return roman_numeral(n);
  if (style == "i") {
    std::string r = roman_numeral(n);
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
  }
  return std::to_string(n);
}

// Band and x of a text for the reading order; positions that are not numbers go last.
double order_value(float v, double scale) {
  // A NaN would break the strict ordering that the sort needs, so each non-finite position becomes
  // infinity.
  if (!std::isfinite(v)) return std::numeric_limits<double>::infinity();
  // With a scale of 5, y values 12.4 and 14.9 both fall in band 2 and x decides between them; a
  // scale of 0 keeps the value itself.
  return scale > 0 ? std::floor(double(v) / scale) : double(v);
}

}  // namespace

std::vector<CompoundField> find_compound_fields(const std::string& text) {
  std::vector<CompoundField> out;
  size_t pos = 0;
  while (true) {
    const size_t open = text.find("[[", pos);
    if (open == std::string::npos) break;
    const size_t close = text.find("]]", open + 2);
    if (close == std::string::npos) break;
    const std::string_view raw(text.data() + open + 2, close - open - 2);
    std::string key = trim(raw);
    // An opener inside the inner text means the outer one was stray: "[[a [[b]]" is refused at
    // index 0, the search resumes two characters on and finds the key "b".
    if (!key.empty() && key.find('\n') == std::string::npos && raw.find("[[") == std::string_view::npos) {
      out.push_back({open, close + 2, std::move(key)});
      pos = close + 2;
    } else {
      pos = open + 2;
    }
  }
  return out;
}

bool has_compound_fields(const std::string& text) { return !find_compound_fields(text).empty(); }

FieldKey parse_field_key(const std::string& key) {
  FieldKey k;
  std::string rest = trim(key);
  if (!rest.empty() && rest[0] == '#') {
    k.is_directive = true;
    k.name = rest;
    return k;
  }
  // A colon at index 1 leaves room for just one style character, so "A:ester" has style "A" while
  // "ab:c" keeps the colon in its name.
  if (rest.find(':') == 1 && (rest[0] == 'A' || rest[0] == 'a' || rest[0] == 'I' || rest[0] == 'i')) {
    k.style = rest.substr(0, 1);
    rest = trim(std::string_view(rest).substr(2));
  }
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t dot = rest.find('.', from);
    parts.push_back(rest.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  k.name = parts[0];
  if (parts.size() >= 2) {
    k.sub_key = parts[1];
    k.sub_style = "letter";
  }
  if (parts.size() >= 3) {
    k.sub_style = parts[2];
    // Further dots belong to the sub-style: "x.b.sub.dash" gives sub-key "b" and sub-style
    // "sub.dash".
    for (size_t i = 3; i < parts.size(); ++i) k.sub_style += "." + parts[i];
  }
  return k;
}

// Fields act in text order, so a directive affects only names that are first seen after it, in
// this text or in a later one fed to the same table.
void collect_compound_fields(CompoundNumbering& t, const std::string& text) {
  for (const CompoundField& f : find_compound_fields(text)) {
    const FieldKey k = parse_field_key(f.key);
    if (k.is_directive) {
      if (starts_with(k.name, "#format")) {
        const std::string tpl = trim(std::string_view(k.name).substr(7));
        // A template without "{n}" has no place for the number, so it resets the format to the
        // plain one.
        t.format = usable_template(tpl) ? tpl : "{n}";
      } else if (starts_with(k.name, "#start")) {
        const int32_t v = leading_int(trim(std::string_view(k.name).substr(6)));
        // A missing, zero or unreadable start leaves an earlier pending one in force.
        if (v > 0) t.start = v;
      }
      continue;
    }
    if (k.name.empty()) continue;
    const std::string id = k.style + kSep + k.name;
    auto it = t.numbers.find(id);
    if (it == t.numbers.end()) {
      int32_t counter = t.series[k.style];
      if (k.style.empty() && t.start > 0) {
        // The pending start is used up by the next new unstyled name: after "#start 5" that name
        // gets 5 and the following one takes 6 from the series.
        counter = t.start;
        t.start = 0;
      }
      // A style met for the first time reads as 0 from the map, which this lifts to 1.
      const int32_t number = std::max(counter, int32_t(1));
      // The counter stays at the largest value instead of overflowing.
      t.series[k.style] = number < std::numeric_limits<int32_t>::max() ? number + 1 : number;
      CompoundEntry e;
      e.number = number;
      // The template is copied when the name gets its number, so a later "#format" does not change
      // it; styled names take no template.
      e.format = k.style.empty() ? t.format : "{n}";
      it = t.numbers.emplace(id, std::move(e)).first;
      if (k.style.empty()) t.order.push_back(k.name);
    }
    std::vector<std::string>& subs = it->second.sub_keys;
    // The place in this list becomes the sub-label, so first use fixes it and repeats must not be
    // added again.
    if (!k.sub_key.empty() && std::find(subs.begin(), subs.end(), k.sub_key) == subs.end()) subs.push_back(k.sub_key);
  }
}

// Adds to the table as it is handed in, so a rebuild has to start from a fresh one.
void renumber_compound_fields(const std::vector<Sheet>& sheets, CompoundNumbering& table) {
  for (const Sheet& sheet : sheets) {
    std::vector<const PlacedText*> texts;
    for (const SheetObject& o : sheet.objects)
      if (const PlacedText* t = o.get_if<PlacedText>(); t && has_compound_fields(t->text)) texts.push_back(t);
    // The stable sort leaves texts with the same band and x in the order of the sheet's objects.
    std::stable_sort(texts.begin(), texts.end(), [](const PlacedText* a, const PlacedText* b) {
      const double ba = order_value(a->y, 5), bb = order_value(b->y, 5);
      if (ba != bb) return ba < bb;
      return order_value(a->x, 0) < order_value(b->x, 0);
    });
    for (const PlacedText* t : texts) collect_compound_fields(table, t->text);
  }
}

std::string format_compound_field(const CompoundNumbering& t, const std::string& key) {
  const FieldKey k = parse_field_key(key);
  if (k.is_directive) return {};
  const auto it = t.numbers.find(k.style + kSep + k.name);
  if (it == t.numbers.end()) return "?";
  const CompoundEntry& e = it->second;
  std::string s = number_text(k.style, e.number);
  if (!k.sub_key.empty()) {
    const auto sub = std::find(e.sub_keys.begin(), e.sub_keys.end(), k.sub_key);
    if (sub == e.sub_keys.end()) {
      s += "?";
    } else {
      const int p = int(sub - e.sub_keys.begin()) + 1;
      // For number 3 and the second sub-key, "num" gives "3.2", the dash styles "3-2" and any
      // other style "3b".
      if (k.sub_style == "num")
        s += "." + std::to_string(p);
      else if (k.sub_style == "sub.dash" || k.sub_style == "dash")
        s += "-" + std::to_string(p);
      else
        s += alpha_label(p, false);
    }
  }
  if (usable_template(e.format)) {
    std::string out = e.format;
    // The sub-label goes in with the number, so "({n})" turns "3b" into "(3b)"; a second "{n}"
    // would stay as text.
    out.replace(out.find("{n}"), 3, s);
    return out;
  }
  return s;
}

std::string render_compound_fields(const CompoundNumbering& t, const std::string& text) {
  const std::vector<CompoundField> fields = find_compound_fields(text);
  if (fields.empty()) return text;
  std::string out;
  size_t at = 0;
  for (const CompoundField& f : fields) {
    out.append(text, at, f.begin - at);
    out += format_compound_field(t, f.key);
    at = f.end;
  }
  out.append(text, at, std::string::npos);
  return out;
}

int32_t compound_number(const CompoundNumbering& t, const std::string& name) {
  const auto it = t.numbers.find(std::string(1, kSep) + name);
  return it == t.numbers.end() ? 0 : it->second.number;
}

std::string alpha_label(int n, bool upper) {
  std::string s;
  const char base = upper ? 'A' : 'a';
  while (n > 0) {
    // Subtracting 1 before each division makes up for the missing zero digit: 28 gives B from 27 %
    // 26 = 1, then n = 1 gives A, hence "AB".
    s.insert(s.begin(), char(base + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return s;
}

std::string roman_numeral(int n) {
  if (n < 1 || n > 3999) return std::to_string(n);
  static constexpr int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
  static constexpr const char* marks[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
  std::string s;
  // The subtractive pairs stand in the table between the plain marks, so taking the largest
  // fitting value each time is enough: 1994 becomes M, CM, XC, IV.
  for (int i = 0; i < 13; ++i)
    while (n >= values[i]) {
      s += marks[i];
      n -= values[i];
    }
  return s;
}

}  // namespace quorvane
