/*
 * Turns RXN or RDF text into RxnReaction records. read_rdf_blocks walks the lines with one index,
 * hands each "$RXN" line it meets to read_rxn_block, and lets read_rdf_datum go on from the index
 * that comes back. Within a block, a species is cut out as a molfile of its own, read by the SD
 * reader and put in the list of its role. A returned index can lie one past the end of the lines,
 * so it is tested before use. The report is optional and only counts; a refused species does not
 * stop the reading.
 */
#include "formats/molfile/rxn_reader.h"

#include <cctype>
#include <limits>

#include "document/line_cursor.h"
#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/sd_reader.h"

namespace quorvane {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string trim_spaces_tabs(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return std::string(text.substr(b, e - b));
}

// Lines that open another record or the data items. A reaction with fewer species than declared
// stops here, so its data still reach read_rdf_datum.
bool ends_block(std::string_view line) {
  return starts_with(line, "$RFMT") || starts_with(line, "$RXN") || starts_with(line, "$DTYPE") ||
         starts_with(line, "$MFMT");
}

std::vector<RxnSpecies>& role_list(RxnReaction& rec, int role) {
  return role == 0 ? rec.reactants : role == 1 ? rec.products : rec.agents;
}

void add_species(RxnReaction& rec, int role, const std::vector<std::string>& lines, size_t first,
                 size_t end, RxnImportReport* report) {
  RxnSpecies species;
  if (read_rxn_species_molfile(lines, first, end, role, species, report))
    role_list(rec, role).push_back(std::move(species));
}

// Whitespace-separated integers from the start of the line, as stream extraction
// reads them (at most three are needed).
int leading_integers(std::string_view line, int values[3]) {
  size_t i = 0;
  int n = 0;
  while (n < 3) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t j = i;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
    const size_t digits = j;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
    // Stops at the first token that is not a number, and at one of ten or more digits, so that a
    // value fits an int; "2 1 x" gives n = 2.
    if (j == digits || j - digits > 9) break;
    values[n++] = mdl_atol(line.substr(i, j - i));
    i = j;
  }
  return n;
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines = LineCursor::from_text(text).lines;
  if (text.empty() || text.back() == '\n') lines.emplace_back();
  return lines;
}

void read_rxn_counts(const std::string& line, int& reactants, int& products, int& agents) {
  reactants = products = agents = 0;
  int v[3] = {0, 0, 0};
  const int n = leading_integers(line, v);
  // Short lines are read as free numbers, which also suits the V3000 counts " 2 1 1". Packed
  // columns such as "100200" are one integer, so n is 1 and the slices below give 100 and 200.
  if (n >= 2 && line.size() <= 12) {
    reactants = v[0];
    products = v[1];
    if (n >= 3) agents = v[2];
    return;
  }
  auto slice = [&](size_t first) {
    if (first >= line.size()) return 0;
    return int(mdl_atol(std::string_view(line).substr(first, 3)));
  };
  reactants = slice(0);
  products = slice(3);
  agents = slice(6);
  if (reactants == 0 && products == 0 && n >= 2) {
    reactants = v[0];
    products = v[1];
    agents = n >= 3 ? v[2] : agents;
  }
}

bool read_rxn_species_molfile(const std::vector<std::string>& lines, size_t first, size_t end,
                              int role, RxnSpecies& species, RxnImportReport* report) {
  if (end > lines.size()) end = lines.size();
  std::string text;
  for (size_t i = first; i < end; ++i) {
    text += lines[i];
    text += '\n';
  }
  text += "$$$$\n";
  // Only chooses the counter when no record comes back: a zero atom count, or V3000 text without
  // an atom block, makes the species empty rather than unreadable. Fewer than four lines leave it
  // true.
  bool has_atoms = true;
  if (first + 3 < end) {
    const std::string& counts = lines[first + 3];
    if (counts.find("V3000") != std::string::npos)
      has_atoms = text.find("BEGIN ATOM") != std::string::npos;
    else
      has_atoms = mdl_atol(std::string_view(counts).substr(0, std::min<size_t>(3, counts.size()))) != 0;
  }
  std::vector<MolfileRecord> records = read_sdf(text, nullptr);
  if (records.empty()) {
    if (report) ++(has_atoms ? report->unreadable_species : report->empty_species);
    return false;
  }
  MolfileRecord& rec = records.front();
  species.graph = std::move(rec.graph);
  species.name = trim_spaces_tabs(rec.name);
  species.is_2d = rec.is_2d;
  for (const auto& [bond, s] : rec.rxctr_codes) {
    // -1 has both of the bits tested below set, so negative codes must be turned away first.
    if (s < 0 || !species.graph.is_bond_live(bond)) continue;
    int mark = 0;
    // The same bit means broken on a reactant and made on a product. Code 12 on a reactant bond
    // gives broken plus order change; code 2 leaves the bond unmarked.
    if (s & 4) mark = role == 0 ? RXN_CENTER_BROKEN : role == 1 ? RXN_CENTER_MADE : RXN_CENTER_ORDER;
    if (s & 8) mark |= RXN_CENTER_ORDER;
    if (s == 1) mark |= RXN_CENTER_ORDER;
    if (mark != 0) species.graph.reaction_centers[bond] = uint8_t(mark);
  }
  if (report) ++report->molecules;
  return true;
}

// An item needs only its "$DTYPE" line; with no "$DATUM" line after it the value stays empty. If
// lines[start] is anything else, nothing is added and start comes back.
size_t read_rdf_datum(const std::vector<std::string>& lines, size_t start, RxnReaction& rec) {
  size_t i = start;
  while (i < lines.size() && starts_with(lines[i], "$DTYPE")) {
    std::pair<std::string, std::string> item;
    item.first = trim_spaces_tabs(std::string_view(lines[i]).substr(6));
    ++i;
    if (i < lines.size() && starts_with(lines[i], "$DATUM")) {
      item.second = trim_spaces_tabs(std::string_view(lines[i]).substr(6));
      ++i;
      size_t end = i;
      while (end < lines.size() && !starts_with(lines[end], "$")) ++end;
      // Blank lines at the end of a value are dropped, those inside it stay: "$DATUM 78", "%", ""
      // gives "78\n%".
      size_t last = end;
      while (last > i && trim_spaces_tabs(lines[last - 1]).empty()) --last;
      for (size_t k = i; k < last; ++k) item.second += "\n" + lines[k];
      i = end;
    }
    rec.data.push_back(std::move(item));
  }
  return i;
}

size_t read_rxn_block(const std::vector<std::string>& lines, size_t index, RxnReaction& rec,
                      RxnImportReport* report, bool* read) {
  rec = RxnReaction{};
  if (read) *read = false;
  if (index >= lines.size() || !starts_with(lines[index], "$RXN")) return index + 1;
  rec.is_v3000 = lines[index].find("V3000") != std::string::npos;
  auto line_at = [&](size_t k) { return k < lines.size() ? lines[k] : std::string(); };
  rec.name = trim_spaces_tabs(line_at(index + 1));
  rec.header = trim_spaces_tabs(line_at(index + 2));
  rec.comment = trim_spaces_tabs(line_at(index + 3));
  size_t i;
  if (!rec.is_v3000) {
    int r = 0, p = 0, a = 0;
    read_rxn_counts(line_at(index + 4), r, p, a);
    rec.declared_reactants = r;
    rec.declared_products = p;
    rec.declared_agents = a;
    i = index + 5;
    // Counts can have nine digits, and three of 999999999 add up to 2999999997, too much for a
    // 32-bit int.
    const int64_t total = int64_t(r) + p + a;
    int64_t species = 0;
    if (total > 0) {
      while (i < lines.size() && species < total) {
        const std::string& l = lines[i];
        if (ends_block(l)) break;
        if (!starts_with(l, "$MOL")) {
          ++i;
          continue;
        }
        // An RGfile species is not read, yet it takes its place in the count so that those after
        // it keep their roles.
        if (i + 1 < lines.size() && starts_with(lines[i + 1], "$MDL")) {
          size_t k = i + 1;
          while (k < lines.size() && !starts_with(lines[k], "$END MOL")) ++k;
          if (report) ++report->unreadable_species;
          ++species;
          i = k + 1;
          continue;
        }
        size_t end = i + 1;
        while (end < lines.size() && !starts_with(lines[end], "M  END")) ++end;
        const size_t stop = end < lines.size() ? end + 1 : end;
        // Roles follow from position: with r = 2 and p = 1, species 0 and 1 are reactants, 2 is a
        // product and later ones are agents. So species goes up even when add_species adds
        // nothing.
        const int role = species < r ? 0 : species < int64_t(r) + p ? 1 : 2;
        add_species(rec, role, lines, i + 1, stop, report);
        ++species;
        i = stop;
      }
    }
  } else {
    // In V3000 the BEGIN lines set the role and the counts are only recorded. A role holds until
    // the next such line; a CTAB before the first one is a reactant.
    int role = 0;
    i = index + 4;
    while (i < lines.size()) {
      const std::string& l = lines[i];
      if (ends_block(l)) break;
      if (starts_with(l, "M  END")) {
        ++i;
        break;
      }
      if (starts_with(l, "M  V30 COUNTS")) {
        int r = 0, p = 0, a = 0;
        read_rxn_counts(l.substr(13), r, p, a);
        rec.declared_reactants = r;
        rec.declared_products = p;
        rec.declared_agents = a;
      } else if (starts_with(l, "M  V30 BEGIN REACTANT")) {
        role = 0;
      } else if (starts_with(l, "M  V30 BEGIN PRODUCT")) {
        role = 1;
      } else if (starts_with(l, "M  V30 BEGIN AGENT")) {
        role = 2;
      } else if (starts_with(l, "M  V30 BEGIN TEMPLATE") || starts_with(l, "M  V30 BEGIN RGROUP")) {
        // Character 13 is the first letter after "BEGIN ", which tells the two apart. The whole
        // block is passed over so that its CTABs are not taken for species.
        const char* end_text = l[13] == 'T' ? "M  V30 END TEMPLATE" : "M  V30 END RGROUP";
        size_t k = i + 1;
        while (k < lines.size() && !starts_with(lines[k], end_text)) ++k;
        i = k + 1;
        continue;
      } else if (starts_with(l, "M  V30 BEGIN CTAB")) {
        size_t k = i;
        int depth = 0;
        // The line at i is itself a BEGIN CTAB, so depth is 1 after the first pass and the loop
        // stops at the matching END, not at a nested one.
        for (; k < lines.size(); ++k) {
          if (starts_with(lines[k], "M  V30 BEGIN CTAB")) ++depth;
          if (starts_with(lines[k], "M  V30 END CTAB")) {
            if (depth == 1) break;
            --depth;
          }
        }
        // The block has no molfile header, so three blank lines and a V3000 counts line go before
        // it; the species' name is therefore empty.
        std::vector<std::string> molfile{"", "", "", "  0  0  0     0  0            999 V3000"};
        // k equals lines.size() when the CTAB is never closed; the block then runs to the last
        // line.
        const size_t last = std::min(k, lines.size() - 1);
        for (size_t m = i; m <= last; ++m) molfile.push_back(lines[m]);
        molfile.push_back("M  END");
        add_species(rec, role, molfile, 0, molfile.size(), report);
        i = last + 1;
        continue;
      }
      ++i;
    }
  }
  if (read) *read = true;
  if (report) {
    ++report->reactions;
    if (rec.reactants.empty() && rec.products.empty() && rec.agents.empty()) ++report->empty_reactions;
  }
  return i;
}

bool read_rdf_blocks(const std::string& text, std::vector<RxnReaction>& out, RxnImportReport* report) {
  const std::vector<std::string> lines = split_lines(text);
  bool any = false;
  size_t i = 0;
  while (i < lines.size()) {
    if (starts_with(lines[i], "$RXN")) {
      RxnReaction rec;
      bool read = false;
      const size_t after = read_rxn_block(lines, i, rec, report, &read);
      i = read_rdf_datum(lines, after, rec);
      out.push_back(std::move(rec));
      any = true;
      continue;
    }
    // The record's own data items are skipped with it, so they cannot end up on a reaction.
    if (starts_with(lines[i], "$MFMT")) {
      if (report) ++report->skipped_molecule_records;
      ++i;
      while (i < lines.size() && !starts_with(lines[i], "$RFMT") && !starts_with(lines[i], "$MFMT") &&
             !starts_with(lines[i], "$RXN"))
        ++i;
      continue;
    }
    ++i;
  }
  return any;
}

std::string import_reactions_report(const RxnImportReport& r) {
  std::string s = std::to_string(r.reactions) + " reaction(s), " + std::to_string(r.molecules) + " molecule(s)";
  const std::pair<int32_t, const char*> parts[] = {
      {r.empty_species, " empty species skipped"},
      {r.unreadable_species, " unreadable species"},
      {r.skipped_molecule_records, " molecule record(s) skipped"},
      {r.empty_reactions, " empty reaction(s)"},
      {r.laid_out, " laid out"},
      {r.arranged_in_row, " arranged in a row"},
  };
  for (const auto& [count, text] : parts)
    if (count != 0) s += ", " + std::to_string(count) + text;
  return s;
}

}  // namespace quorvane
