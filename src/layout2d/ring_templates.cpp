/*
 * Turns text lines that pair a SMILES with 2D coordinates into drawings and serves them in two
 * forms: molecules inserted into sketcherMinimizer's static template list, and plain records for
 * the palette. Both forms go through template_lines and parse_template_line, then part ways at the
 * ring filter and the scaling. The load leaves its counts and paths in one shared info object,
 * which the palette side needs to find the built-in templates in the list and to read the two
 * files again. That side therefore calls ensure_ring_template_library before it looks at either.
 */
#include "layout2d/ring_templates.h"

#include <coordgen/sketcherMinimizer.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "core/data_files.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

RingTemplateLibraryInfo& kept_info() {
  static RingTemplateLibraryInfo info;
  return info;
}

// strtod-like reading without the locale: leading spaces and an optional sign,
// trailing text ignored; false when no number starts there or it is out of range.
bool read_number(const std::string& text, double& out) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // from_chars takes a minus sign but rejects a plus, so a plus is stepped over here: "+1.5" reads
  // as 1.5.
  if (i < text.size() && text[i] == '+') ++i;
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(begin, end, out);
  return result.ec == std::errc() && std::isfinite(out);
}

// The template lines of a file with their physical line numbers (from 1).
std::vector<std::pair<int, std::string>> template_lines(const std::string& path, bool& opened) {
  std::vector<std::pair<int, std::string>> out;
  std::ifstream in(path, std::ios::binary);
  opened = bool(in);
  if (!opened) return out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are dropped, so a trace message names the line as an
    // editor shows it.
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out.emplace_back(number, line);
  }
  return out;
}

// Bonds minus atoms plus one holds for a connected graph, which the parser ensures: it takes no
// dot separator and bonds each atom after the first to an earlier one. Naphthalene, with 11 bonds
// and 10 atoms, gives 2.
int ring_count(const TemplateLine& t) { return int(t.bonds.size()) - int(t.elements.size()) + 1; }

}  // namespace

// An unlisted symbol becomes carbon (6) instead of failing the line.
int template_element_number(const std::string& s) {
  static const std::map<std::string, int> table = {
      {"H", 1},   {"B", 5},   {"C", 6},   {"N", 7},   {"O", 8},   {"F", 9},   {"Si", 14},
      {"P", 15},  {"S", 16},  {"Cl", 17}, {"Se", 34}, {"Br", 35}, {"I", 53}};
  auto it = table.find(s);
  return it == table.end() ? 6 : it->second;
}

// Single pass over the text, with prev as the atom the next one bonds to and pending as the order
// of that bond. Slashes and colons count as single bonds. On false, out may hold part of a
// molecule.
bool parse_template_smiles(const std::string& s, TemplateLine& out) {
  out = TemplateLine{};
  int prev = -1;
  int pending = 1;
  std::vector<int> branches;
  std::map<int, std::pair<int, int>> open;  // closure number -> (atom, order)
  auto add_atom = [&](int element, bool aromatic) {
    const int id = int(out.elements.size());
    out.elements.push_back(element);
    out.aromatic.push_back(aromatic ? 1 : 0);
    if (prev >= 0) {
      out.bonds.emplace_back(prev, id);
      out.orders.push_back(pending);
    }
    pending = 1;
    prev = id;
  };
  auto is_two_letter = [](const std::string& t) {
    return t == "Cl" || t == "Br" || t == "Si" || t == "Se";
  };
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '-' || c == '/' || c == '\\' || c == ':') {
      pending = 1;
      ++i;
    } else if (c == '=') {
      pending = 2;
      ++i;
    } else if (c == '#') {
      pending = 3;
      ++i;
    } else if (c == '(') {
      if (prev < 0) return false;
      // The branch point is kept so that the closing parenthesis can return to it: in C(O)N atom 0
      // is pushed, O becomes prev, and N then bonds to atom 0 again.
      branches.push_back(prev);
      ++i;
    } else if (c == ')') {
      if (branches.empty()) return false;
      prev = branches.back();
      branches.pop_back();
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '%') {
      int number;
      if (c == '%') {
        if (i + 2 >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isdigit(static_cast<unsigned char>(s[i + 2])))
          return false;
        number = (s[i + 1] - '0') * 10 + (s[i + 2] - '0');
        i += 3;
      } else {
        number = c - '0';
        ++i;
      }
      if (prev < 0) return false;
      auto it = open.find(number);
      if (it == open.end()) {
        open[number] = {prev, pending};
      } else {
        out.bonds.emplace_back(it->second.first, prev);
        // The order may be written at either end of the closure, and the larger one wins:
        // C=1CCCCC1 stores 2, meets 1 and gives a double bond. Erasing the number then lets a
        // later ring use it again.
        out.orders.push_back(std::max(it->second.second, pending));
        open.erase(it);
      }
      pending = 1;
    } else if (c == '[') {
      const size_t close = s.find(']', i);
      if (close == std::string::npos) return false;
      // Leading isotope digits are skipped and what follows the symbol is ignored, so [nH] is an
      // aromatic nitrogen and its hydrogen adds no atom.
      size_t k = i + 1;
      while (k < close && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
      if (k >= close || !std::isalpha(static_cast<unsigned char>(s[k]))) return false;
      const bool aromatic = std::islower(static_cast<unsigned char>(s[k])) != 0;
      std::string sym(1, char(std::toupper(static_cast<unsigned char>(s[k]))));
      if (k + 1 < close && std::islower(static_cast<unsigned char>(s[k + 1])) &&
          is_two_letter(sym + s[k + 1]))
        sym += s[k + 1];
      add_atom(template_element_number(sym), aromatic);
      i = close + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::string sym;
      if (i + 1 < s.size() && is_two_letter(s.substr(i, 2))) {
        sym = s.substr(i, 2);
        i += 2;
        add_atom(template_element_number(sym), false);
      } else {
        const bool aromatic = std::islower(static_cast<unsigned char>(c)) != 0;
        sym = std::string(1, char(std::toupper(static_cast<unsigned char>(c))));
        ++i;
        add_atom(template_element_number(sym), aromatic);
      }
    } else {
      return false;
    }
  }
  return open.empty() && branches.empty() && !out.elements.empty();
}

// Expects the SMILES, then " |(", entries parted by semicolons, and ")|"; text behind that is
// ignored. x and y are stored last, so they are filled only on success, with one pair per atom.
bool parse_template_line(const std::string& line, TemplateLine& out) {
  if (line.size() <= 2) return false;
  const size_t start = line.find(" |(");
  if (start == std::string::npos) return false;
  const size_t stop = line.rfind(")|");
  if (stop == std::string::npos || stop < start + 3) return false;
  if (!parse_template_smiles(line.substr(0, start), out)) return false;
  const std::string coords = line.substr(start + 3, stop - (start + 3));
  std::vector<double> xs, ys;
  size_t pos = 0;
  while (pos <= coords.size()) {
    size_t semi = coords.find(';', pos);
    if (semi == std::string::npos) semi = coords.size();
    const std::string entry = coords.substr(pos, semi - pos);
    pos = semi + 1;
    if (entry.empty()) continue;
    const size_t comma = entry.find(',');
    if (comma == std::string::npos) return false;
    // A third value is optional and ignored: "1.5,-2,0" has commas at 3 and 6, so x reads "1.5"
    // and y the two characters "-2".
    const size_t comma2 = entry.find(',', comma + 1);
    const std::string ytext =
        entry.substr(comma + 1, comma2 == std::string::npos ? std::string::npos : comma2 - comma - 1);
    double x = 0, y = 0;
    if (!read_number(entry.substr(0, comma), x) || !read_number(ytext, y)) return false;
    xs.push_back(x);
    ys.push_back(y);
  }
  if (xs.size() != out.elements.size()) return false;
  out.x = std::move(xs);
  out.y = std::move(ys);
  return true;
}

void normalize_template_molecule(sketcherMinimizerMolecule* molecule) {
  // Group squared bond lengths within 10% of a group's first value; the largest
  // group's length becomes 1.
  std::vector<std::pair<float, int>> groups;
  for (sketcherMinimizerBond* b : molecule->_bonds) {
    const sketcherMinimizerPointF d = b->startAtom->coordinates - b->endAtom->coordinates;
    const float sq = d.x() * d.x() + d.y() * d.y();
    bool placed = false;
    for (auto& [first, count] : groups)
      if (first > 0.9f * sq && first < 1.1f * sq) {
        ++count;
        placed = true;
        break;
      }
    if (!placed) groups.emplace_back(sq, 1);
  }
  if (!groups.empty()) {
    // Squared lengths 2.25, 2.3 and 4.5 give a group of two led by 2.25 and a group of one, so f
    // is 1.5. On a tie the earlier group wins, and the length used is that of the group's first
    // bond, not a mean.
    size_t best = 0;
    for (size_t i = 1; i < groups.size(); ++i)
      if (groups[i].second > groups[best].second) best = i;
    const float f = std::sqrt(groups[best].first);
    // Zero when the winning group is a bond with both ends on one point, which gives no unit to
    // divide by.
    if (f > 0.0f)
      for (sketcherMinimizerAtom* a : molecule->_atoms)
        a->coordinates = sketcherMinimizerPointF(a->coordinates.x() / f, a->coordinates.y() / f);
  }
  int n = 0;
  for (sketcherMinimizerAtom* a : molecule->_atoms) a->_generalUseN = n++;
}

// The returned molecules are plain heap allocations that this function does not free;
// load_ring_template_library puts them into the library's static list.
std::vector<sketcherMinimizerMolecule*> read_ring_template_file(const std::string& path, bool trace,
                                                                int& skipped) {
  std::vector<sketcherMinimizerMolecule*> out;
  skipped = 0;
  bool opened = false;
  for (const auto& [number, line] : template_lines(path, opened)) {
    TemplateLine t;
    if (!parse_template_line(line, t)) {
      ++skipped;
      if (trace) std::fprintf(stderr, "template lib: %s:%d skipped (unparseable)\n", path.c_str(), number);
      continue;
    }
    const int rings = ring_count(t);
    if (rings < 2) {
      ++skipped;
      if (trace)
        std::fprintf(stderr, "template lib: %s:%d skipped (%d ring(s), templates are multi-ring only)\n",
                     path.c_str(), number, rings);
      continue;
    }
    auto* molecule = new sketcherMinimizerMolecule();
    std::vector<sketcherMinimizerAtom*> atoms;
    for (size_t i = 0; i < t.elements.size(); ++i) {
      sketcherMinimizerAtom* a = molecule->addNewAtom();
      a->setAtomicNumber(t.elements[i]);
      a->coordinates = sketcherMinimizerPointF(float(t.x[i]), float(t.y[i]));
      atoms.push_back(a);
    }
    for (size_t i = 0; i < t.bonds.size(); ++i) {
      sketcherMinimizerBond* b =
          molecule->addNewBond(atoms[size_t(t.bonds[i].first)], atoms[size_t(t.bonds[i].second)]);
      b->setBondOrder(t.orders[i]);
    }
    normalize_template_molecule(molecule);
    out.push_back(molecule);
    if (trace)
      std::fprintf(stderr, "template lib: %s:%d loaded (%zu atoms, %zu bonds, %d rings)\n", path.c_str(),
                   number, t.elements.size(), t.bonds.size(), rings);
  }
  return out;
}

// A non-null second argument wins without a check that the file exists; an empty one makes the
// loader pass over that file.
std::string template_file_path(const std::string& file_name, const char* another) {
  if (another) return another;
  return find_data_file("data/" + file_name).string();
}

// Call it through ensure_ring_template_library: a second run would insert the molecules of both
// files again.
void load_ring_template_library() {
  const bool trace = platform::switch_on(platform::Switch::template_trace);
  sketcherMinimizer::loadTemplates();
  auto& list = sketcherMinimizer::m_templates.getTemplates();
  RingTemplateLibraryInfo& info = kept_info();
  info.builtin = list.size();
  int s1 = 0, s2 = 0;
  const std::string path = template_file_path("templates_user.smi", platform::switch_value(platform::Switch::template_file));
  info.user_path = path;
  if (!path.empty()) {
    std::vector<sketcherMinimizerMolecule*> user = read_ring_template_file(path, trace, s1);
    // Inserting in front moves the built-in templates to start at index info.user;
    // ring_template_skeletons relies on that, and on the builtin count having been taken before
    // this.
    list.insert(list.begin(), user.begin(), user.end());
    info.user = user.size();
  }
  const std::string path2 = template_file_path("templates_rdkit.smi", nullptr);
  if (!path2.empty()) {
    std::vector<sketcherMinimizerMolecule*> second = read_ring_template_file(path2, trace, s2);
    list.insert(list.end(), second.begin(), second.end());
    info.rdkit = second.size();
    info.rdkit_path = path2;
  }
  if (trace)
    std::fprintf(stderr, "template lib: builtin=%zu user=%zu rdkit=%zu skipped=%d+%d (%s)\n", info.builtin,
                 info.user, info.rdkit, s1, s2, path.empty() ? "no templates_user.smi" : path.c_str());
}

void ensure_ring_template_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The exception must not leave the lambda: call_once would then count the call as not made,
    // and the next caller would load again on top of what was already inserted.
    try {
      load_ring_template_library();
    } catch (...) {
      // What was inserted stays; layout works with the library's own templates.
    }
  });
}

RingTemplateLibraryInfo ring_template_library_info() {
  ensure_ring_template_library();
  return kept_info();
}

// Parses the file afresh instead of using the loaded molecules, so the records keep the file's own
// scale and the aromatic flags, which the library molecules are not given. Records are appended to
// out, and unparseable lines are passed over silently.
void read_skeleton_file(const std::string& path, uint8_t source, std::vector<SkeletonRecord>& out) {
  if (path.empty()) return;
  bool opened = false;
  for (const auto& entry : template_lines(path, opened)) {
    TemplateLine t;
    if (!parse_template_line(entry.second, t)) continue;
    // One ring of 12 atoms passes the filter below and one of 8 does not; two rings pass at any
    // size.
    const int rings = ring_count(t);
    // Macrocycles are offered in the palette although the layout gets multi-ring templates only.
    if (rings < 1 || (rings < 2 && t.elements.size() < 9)) continue;
    SkeletonRecord r;
    r.source = source;
    r.elements = t.elements;
    r.aromatic = t.aromatic;
    r.bonds = t.bonds;
    r.orders = t.orders;
    for (size_t i = 0; i < t.x.size(); ++i) r.coordinates.emplace_back(float(t.x[i]), float(t.y[i]));
    out.push_back(std::move(r));
  }
}

// Records come in the order of the library list: first file, built-in, second file. Both files are
// read again on each call.
std::vector<SkeletonRecord> ring_template_skeletons() {
  ensure_ring_template_library();
  const RingTemplateLibraryInfo info = kept_info();
  std::vector<SkeletonRecord> out;
  read_skeleton_file(info.user_path, 0, out);
  const auto& list = sketcherMinimizer::m_templates.getTemplates();
  // With 3 user and 80 built-in templates this covers indexes 3 to 82.
  for (size_t i = info.user; i < info.user + info.builtin && i < list.size(); ++i) {
    const sketcherMinimizerMolecule* m = list[i];
    SkeletonRecord r;
    r.source = 1;
    // Bonds hold atom pointers while a record holds positions, so the atoms are numbered before
    // the bonds are turned into pairs.
    std::map<const sketcherMinimizerAtom*, int> index;
    for (const sketcherMinimizerAtom* a : m->_atoms) {
      index[a] = int(r.elements.size());
      r.elements.push_back(a->atomicNumber);
      r.aromatic.push_back(0);
      r.coordinates.emplace_back(a->coordinates.x(), a->coordinates.y());
    }
    for (const sketcherMinimizerBond* b : m->_bonds) {
      r.bonds.emplace_back(index[b->startAtom], index[b->endAtom]);
      r.orders.push_back(b->bondOrder);
    }
    if (!r.elements.empty()) out.push_back(std::move(r));
  }
  // The path is empty when no second file was loaded, and the call then adds nothing.
  read_skeleton_file(info.rdkit_path, 2, out);
  return out;
}

}  // namespace quorvane
