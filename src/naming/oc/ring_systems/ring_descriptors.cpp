/*
 * Turns ring descriptors into text and back, and audits them by rebuilding the ring bonds they
 * describe. A numbering lists atoms in locant order. The edge builders turn the descriptor's
 * numbers into bonds between locants, translate these to atom pairs, and the audits compare the
 * result with the real ring bonds. Mismatches are gathered as failure texts, and a candidate
 * counts as audited when its list stays empty. Spiro, bicyclo and dispiro descriptors arrive as
 * plain numbers, while von Baeyer text is parsed first and rebuilt as a bicycle plus secondary
 * bridges.
 */
#include "naming/oc/ring_systems/ring_descriptors.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <tuple>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

// A locant the numbering does not supply throws instead of being inserted. von_baeyer_edges turns
// that into an empty result, while audit_descriptor lets it reach its caller.
int at(const LocantAtoms& map, int key) {
  const auto it = map.find(key);
  if (it == map.end()) throw std::out_of_range("invalid map<K, T> key");
  return it->second;
}

// The lower index goes first, so a bond has one form whichever end it is met from and whole edge
// sets can be compared directly.
std::pair<int, int> ordered(int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }

// Takes locants but stores atoms. Linking the same pair twice leaves one bond, which bicyclo_edges
// relies on when two of its bridges are empty.
void link(EdgeSet& edges, const LocantAtoms& map, int p, int q) { edges.insert(ordered(at(map, p), at(map, q))); }

// An empty string fails, so a bare "cyclo[" with nothing before it is not taken as a polycycle
// prefix.
bool lower_letters(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Needs both inputs sorted in the same order, which the edge sets already are.
std::vector<std::pair<int, int>> difference(const EdgeSet& a, const EdgeSet& b) {
  std::vector<std::pair<int, int>> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// "missing" lists bonds the ring has but the descriptor does not imply; "extra" lists the reverse.
std::string edge_mismatch(const char* head, const EdgeSet& ring_edges, const EdgeSet& rebuilt) {
  return std::string(head) + "missing=" + format_edge_list(difference(ring_edges, rebuilt)) +
         " extra=" + format_edge_list(difference(rebuilt, ring_edges));
}

std::set<int> edge_atoms(const EdgeSet& edges) {
  std::set<int> atoms;
  for (const auto& [a, b] : edges) atoms.insert({a, b});
  return atoms;
}

// Each atom gets its position plus one; a repeated atom keeps its last locant.
void fill_locant_maps(const std::vector<int>& numbering, NumberingCandidate& c) {
  for (size_t i = 0; i < numbering.size(); ++i) c.atom_locants[numbering[i]] = int(i) + 1;
  // Built from the finished atom map, so a repeated atom leaves a gap: the numbering 7, 8, 7 gives
  // locants 2 and 3 but no locant 1.
  for (const auto& [atom, locant] : c.atom_locants) c.locant_atoms[locant] = atom;
}

// The path checks shared by both audits.
void path_checks(const std::vector<int>& numbering, const EdgeSet& ring_edges, std::vector<std::string>& failures) {
  // The set drops repeats, so a size difference reveals them. Comparing it with the bond ends then
  // catches both atoms left out and atoms foreign to the ring.
  const std::set<int> numbered(numbering.begin(), numbering.end());
  if (numbered.size() != numbering.size()) failures.push_back("numbering path contains duplicate atoms");
  if (numbered != edge_atoms(ring_edges)) failures.push_back("numbering path does not cover the ring graph atoms");
}

}  // namespace

// The multiplier table has precedence; a count it lacks is built from the alkane stem plus "a".
// descriptor_ring_count reverses the same rule, so the two must change together.
std::string count_multiplier_text(int count) {
  const auto& table = multiplier_table();
  const auto it = table.find(count);
  if (it != table.end()) return it->second.simple;
  return alkane_stem(count) + "a";
}

// Replaces each placeholder. The search resumes after the placeholder in the template, so inserted
// text is not scanned again, and a template without one comes back unchanged.
std::string fill_numbers_template(const std::string& templ, const std::string& text) {
  static const std::string key = "{numbers}";
  std::string out;
  size_t from = 0;
  for (size_t p = templ.find(key); p != std::string::npos; p = templ.find(key, from)) {
    out += templ.substr(from, p - from) + text;
    from = p + key.size();
  }
  return out + templ.substr(from);
}

// Joins the numbers with dots in the order given, so 2, 2, 1 becomes "2.2.1" before it goes into
// the template for the kind.
std::string ring_descriptor_text(const std::string& kind, const std::vector<int>& numbers) {
  std::string joined;
  for (size_t i = 0; i < numbers.size(); ++i) joined += (i ? "." : "") + std::to_string(numbers[i]);
  return fill_numbers_template(rules_text_at(namer_rules().ring_descriptor_templates.map, kind), joined);
}

bool von_baeyer_prefix_of(const std::string& descriptor, std::string& prefix) {
  if (descriptor.size() < 6) return false;
  for (size_t i = descriptor.find("cyclo["); i != std::string::npos; i = descriptor.find("cyclo[", i + 1)) {
    if (i >= 1 && lower_letters(descriptor.substr(0, i))) {
      prefix = descriptor.substr(0, i);
      return true;
    }
  }
  return false;
}

// Undoes cyclo_prefix by trying its sources in the same order: the special prefixes, the
// multipliers, then the stems. The count is written only on success.
bool descriptor_ring_count(const std::string& descriptor, int& count) {
  std::string p;
  if (descriptor.empty() || !von_baeyer_prefix_of(descriptor, p)) return false;
  for (const auto& [k, text] : namer_rules().polycycle_prefixes)
    if (text == p + "cyclo") {
      // The special prefixes are keyed by one less than the ring count, hence the added one; the
      // other two tables are keyed by the count itself.
      count = k + 1;
      return true;
    }
  for (const auto& [k, entry] : multiplier_table())
    if (entry.simple == p) {
      count = k;
      return true;
    }
  for (const auto& [k, entry] : alkane_stem_table()) {
    const auto m = multiplier_table().find(k);
    // A count that has a multiplier is matched by that multiplier alone, as count_multiplier_text
    // would write it; the stem form serves only counts without one.
    if ((m != multiplier_table().end() ? m->second.simple : entry.stem + "a") == p) {
      count = k;
      return true;
    }
  }
  return false;
}

// A descriptor whose prefix cannot be read gives false, just as a two-ring one does.
bool names_more_than_two_rings(const std::string& descriptor) {
  int count = 0;
  return descriptor_ring_count(descriptor, count) && count > 2;
}

// Keyed by bridge count, one less than the rings: a count of 3 missing from the table falls back
// to the multiplier for 4 followed by "cyclo".
std::string polycycle_prefix_text(int bridge_count, const std::string& text) {
  const auto& prefixes = namer_rules().polycycle_prefixes;
  const auto it = prefixes.find(bridge_count);
  return (it != prefixes.end() ? it->second : count_multiplier_text(bridge_count + 1) + "cyclo") + text;
}

std::string cyclo_prefix(int ring_count) {
  const auto& prefixes = namer_rules().polycycle_prefixes;
  const auto it = prefixes.find(ring_count - 1);
  return it != prefixes.end() ? it->second : count_multiplier_text(ring_count) + "cyclo";
}

// Accepts surrounding blanks and one sign, so " -12 " gives -12, but rejects a lone sign or a
// blank between digits. The value is written only on success.
bool parse_descriptor_int(const std::string& text, int& value) {
  static const char* blanks = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return false;
  const std::string t = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    // Checked after each digit, so a long run of digits stops before it can overflow; 1000000000
    // itself still passes.
    if (v > 1000000000LL) return false;
  }
  value = int(negative ? -v : v);
  return true;
}

// Empty pieces are kept: "2..1" gives "2", "" and "1", so a doubled dot later fails as a number
// instead of vanishing. Empty text gives one empty piece.
std::vector<std::string> split_on_char(const std::string& text, char separator) {
  std::vector<std::string> pieces(1);
  for (const char c : text) {
    if (c == separator) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(c);
    }
  }
  return pieces;
}

bool parse_von_baeyer_descriptor(const std::string& text, VonBaeyerDescriptor& out) {
  if (text.size() < 3 || text.back() != ']') return false;
  const size_t open = text.find("cyclo[");
  if (open == std::string::npos || !lower_letters(text.substr(0, open))) return false;
  const size_t begin = open + 6;
  if (begin >= text.size() - 1) return false;
  const std::string content = text.substr(begin, text.size() - 1 - begin);
  int rings = 0;
  if (!descriptor_ring_count(text, rings) || rings < 3) return false;
  // Splitting on dots leaves each secondary bridge whole, since its two locants are parted by a
  // comma. Three main bridges and at least one secondary make the minimum of four pieces.
  const std::vector<std::string> pieces = split_on_char(content, '.');
  if (pieces.size() < 4) return false;
  VonBaeyerDescriptor d;
  d.ring_count = rings;
  for (size_t i = 0; i < 3; ++i) {
    int v = 0;
    if (!parse_descriptor_int(pieces[i], v)) return false;
    d.main_bridges.push_back(v);
  }
  for (size_t i = 3; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const size_t hat = piece.find("^{");
    if (piece.size() < 2 || hat == std::string::npos || piece.back() != '}') return false;
    if (hat + 2 > piece.size() - 1) return false;
    const std::string inner = piece.substr(hat + 2, piece.size() - 1 - (hat + 2));
    const size_t comma = inner.find(',');
    if (inner.empty() || comma == std::string::npos) return false;
    int length = 0, first = 0, second = 0;
    if (!parse_descriptor_int(piece.substr(0, hat), length) || !parse_descriptor_int(inner.substr(0, comma), first) ||
        !parse_descriptor_int(inner.substr(comma + 1), second))
      return false;
    if (length < 0 || first < 0 || second < 0 || first == second) return false;
    // The ends are stored lower first whatever their order in the text, as the ordering and
    // numbering of secondary bridges depend on which end is high.
    d.bridges.push_back({length, std::min(first, second), std::max(first, second)});
  }
  out = std::move(d);
  return true;
}

// The smaller ring takes locants 1 to x, the spiro atom x + 1 and the larger ring the rest. For 4
// and 5, the atom at 5 closes both rings: it bonds to 1 and 4, and to 6 and 10.
EdgeSet spiro_edges(const std::vector<int>& n, const LocantAtoms& m) {
  if (n.size() != 2) throw std::runtime_error("spiro descriptor needs exactly two numbers");
  const int x = n[0], y = n[1];
  EdgeSet e;
  for (int i = 1; i <= x - 1; ++i) link(e, m, i, i + 1);
  link(e, m, x, x + 1);
  link(e, m, 1, x + 1);
  link(e, m, x + 1, x + 2);
  for (int i = x + 2; i <= x + y; ++i) link(e, m, i, i + 1);
  link(e, m, x + y + 1, x + 1);
  return e;
}

// The bridgeheads are locants 1 and x + 2. For 2, 2, 1 the path runs 1-2-3-4, then 4-5-6-1, and
// atom 7 joins 1 to 4: eight bonds over seven atoms. An empty second or third bridge becomes a
// direct bond between the bridgeheads.
EdgeSet bicyclo_edges(const std::vector<int>& n, const LocantAtoms& m) {
  if (n.size() != 3) throw std::runtime_error("bicyclo descriptor needs exactly three numbers");
  const int x = n[0], y = n[1], z = n[2];
  EdgeSet e;
  for (int i = 1; i <= x + 1; ++i) link(e, m, i, i + 1);
  if (y > 0) {
    link(e, m, x + 2, x + 3);
    for (int i = x + 3; i <= x + y + 1; ++i) link(e, m, i, i + 1);
    link(e, m, 1, x + y + 2);
  } else {
    link(e, m, 1, x + 2);
  }
  // The third bridge is numbered from the side of locant 1, so its first atom bonds there and its
  // last to x + 2.
  if (z > 0) {
    link(e, m, 1, x + y + 3);
    for (int i = x + y + 3; i <= x + y + z + 1; ++i) link(e, m, i, i + 1);
    link(e, m, x + 2, x + y + z + 2);
  } else {
    link(e, m, 1, x + 2);
  }
  return e;
}

EdgeSet dispiro_edges(const std::vector<int>& n, const LocantAtoms& m) {
  if (n.size() != 4) throw std::runtime_error("dispiro descriptor needs exactly four numbers");
  const int a = n[0], b = n[1], c = n[2], d = n[3];
  // The two spiro locants. For 2, 1, 2, 1 they are 3 and 5: atoms 1 and 2 close a ring on 3, atom
  // 4 joins 3 to 5, atoms 6 and 7 close a ring on 5, and atom 8 leads back to 3.
  const int f = a + 1, g = a + b + 2;
  EdgeSet e;
  if (a > 0) {
    link(e, m, 1, f);
    for (int i = 1; i <= a - 1; ++i) link(e, m, i, i + 1);
    link(e, m, f, a);
  }
  if (b > 0) {
    link(e, m, a + 2, f);
    for (int i = a + 2; i <= a + b; ++i) link(e, m, i, i + 1);
    link(e, m, g, a + b + 1);
  } else {
    link(e, m, g, f);
  }
  if (c > 0) {
    link(e, m, a + b + 3, g);
    for (int i = a + b + 3; i <= a + b + c + 1; ++i) link(e, m, i, i + 1);
    link(e, m, g, a + b + c + 2);
  }
  if (d > 0) {
    link(e, m, a + b + c + 3, g);
    for (int i = a + b + c + 3; i <= a + b + c + d + 1; ++i) link(e, m, i, i + 1);
    link(e, m, f, a + b + c + d + 2);
  }
  // Catches a numbering with more atoms than the four numbers account for; the empty result then
  // differs from any real ring and shows up as an edge mismatch.
  if (int(m.size()) != a + b + c + d + 2) return {};
  return e;
}

// Gives the order in which secondary bridges receive their locants. A bridge is ready once its
// higher end is already numbered, and each bridge placed raises the highest locant by its length.
// From 7, a bridge of length 1 between 2 and 6 goes before one ending at 8, because it supplies
// atom 8.
std::vector<size_t> secondary_bridge_order(const std::vector<DescriptorBridge>& bridges, int highest_locant) {
  std::vector<size_t> order;
  std::vector<bool> placed(bridges.size(), false);
  while (order.size() < bridges.size()) {
    int choice = -1;
    for (size_t i = 0; i < bridges.size(); ++i) {
      if (placed[i]) continue;
      if (choice < 0) {
        choice = int(i);
        continue;
      }
      const DescriptorBridge& b = bridges[i];
      const DescriptorBridge& c = bridges[size_t(choice)];
      const bool ready = b.high <= highest_locant, choice_ready = c.high <= highest_locant;
      // Readiness outranks the locants. Between equals the higher upper end wins, then the higher
      // lower end, then the longer bridge; a full tie keeps the earlier one.
      if (ready != choice_ready) {
        if (ready) choice = int(i);
      } else if (std::tie(b.high, b.low, b.length) > std::tie(c.high, c.low, c.length)) {
        choice = int(i);
      }
    }
    order.push_back(size_t(choice));
    placed[size_t(choice)] = true;
    highest_locant += bridges[size_t(choice)].length;
  }
  return order;
}

// Builds the main bicycle, then numbers the secondary bridges onward from it. An empty set means
// the descriptor and the numbering do not fit.
EdgeSet von_baeyer_edges(const std::vector<int>& main_bridges, const std::vector<DescriptorBridge>& bridges,
                         const std::vector<int>& numbering) {
  if (numbering.empty() || main_bridges.size() != 3) return {};
  LocantAtoms map;
  for (size_t i = 0; i < numbering.size(); ++i) map[int(i) + 1] = numbering[i];
  const int total = sum_ints(main_bridges);
  if (int(numbering.size()) < total + 2) return {};
  EdgeSet e;
  try {
    e = bicyclo_edges(main_bridges, map);
  } catch (const std::out_of_range&) {
    return {};
  }
  int next = total + 3;
  for (const size_t i : secondary_bridge_order(bridges, total + 2)) {
    const DescriptorBridge& b = bridges[i];
    // Both ends must exist before the map is indexed, since indexing a missing locant would insert
    // it as atom 0.
    if (!map.count(b.low) || !map.count(b.high)) return {};
    if (b.length == 0) {
      e.insert(ordered(map[b.low], map[b.high]));
      continue;
    }
    // A bridge is numbered from its higher end: with seven main atoms, one of length 1 between 2
    // and 6 adds atom 8, bonded first to 6 and then to 2.
    int previous = b.high;
    for (int k = 0; k < b.length; ++k) {
      if (!map.count(next + k)) return {};
      e.insert(ordered(map[previous], map[next + k]));
      previous = next + k;
    }
    e.insert(ordered(map[previous], map[b.low]));
    next += b.length;
  }
  // Each atom must have been used: with eight atoms the next free locant has to be 9, otherwise
  // some were left unplaced.
  if (next != int(numbering.size()) + 1) return {};
  return e;
}

// Text that cannot be parsed ends the audit at once, as nothing else can be checked; after that,
// the failures accumulate so that one run reports them together.
VonBaeyerAudit audit_von_baeyer_descriptor(const std::string& text, const std::vector<int>& numbering,
                                           const EdgeSet& ring_edges) {
  VonBaeyerAudit a;
  a.descriptor = text;
  a.numbering = numbering;
  VonBaeyerDescriptor d;
  if (!parse_von_baeyer_descriptor(text, d)) {
    a.failures.push_back("unsupported von Baeyer descriptor syntax");
    return a;
  }
  // The main bicycle supplies two rings and each secondary bridge one more, so "tri" needs exactly
  // one.
  if (d.ring_count != int(d.bridges.size()) + 2)
    a.failures.push_back("polycycle prefix does not match descriptor bridge count");
  int implied = sum_ints(d.main_bridges) + 2;
  for (const DescriptorBridge& b : d.bridges) implied += b.length;
  if (implied != int(numbering.size()))
    a.failures.push_back("descriptor atom count " + std::to_string(implied) + " does not match path length " +
                         std::to_string(numbering.size()));
  path_checks(numbering, ring_edges, a.failures);
  a.rebuilt_edges = von_baeyer_edges(d.main_bridges, d.bridges, numbering);
  if (a.rebuilt_edges.empty()) {
    a.failures.push_back("descriptor could not be reconstructed from locants");
  } else if (a.rebuilt_edges != ring_edges) {
    a.failures.push_back(edge_mismatch("von Baeyer descriptor edge audit failed: ", ring_edges, a.rebuilt_edges));
  }
  a.audited = a.failures.empty();
  return a;
}

// Throws instead of recording a failure when the count of numbers is wrong for the kind or a
// needed locant is absent.
NumberingCandidate audit_descriptor(const std::string& kind, const std::vector<int>& numbers,
                                    const std::vector<int>& numbering, const EdgeSet& ring_edges,
                                    const Molecule* source) {
  NumberingCandidate c;
  fill_locant_maps(numbering, c);
  // Starting from the ring's own bonds makes the edge comparison pass for a kind with no builder,
  // leaving it to the path and source checks.
  EdgeSet rebuilt = ring_edges;
  if (kind == "spiro") rebuilt = spiro_edges(numbers, c.locant_atoms);
  if (kind == "bicyclo") rebuilt = bicyclo_edges(numbers, c.locant_atoms);
  if (kind == "dispiro") rebuilt = dispiro_edges(numbers, c.locant_atoms);
  std::vector<std::string> failures;
  path_checks(numbering, ring_edges, failures);
  if (rebuilt != ring_edges) failures.push_back(edge_mismatch("descriptor edge audit failed: ", ring_edges, rebuilt));
  c.kind = kind;
  c.numbers = numbers;
  c.numbering = numbering;
  if (source) map_source_bonds(*source, c.locant_atoms, c.atom_locants, ring_edges, false, c, failures);
  c.audited = failures.empty();
  c.failures = std::move(failures);
  // The same positions the edge builders use: 4 and 5 put the spiro atom at 5, and 2, 2, 1 put the
  // bridgeheads at 1 and 4.
  if (kind == "spiro" && !numbers.empty()) c.spiro_locants = {numbers[0] + 1};
  if (kind == "bicyclo" && !numbers.empty()) c.bridgehead_locants = {1, numbers[0] + 2};
  return c;
}

// Carries the von Baeyer audit over into a candidate. Text that does not parse keeps the plain
// kind "polycycle" with no numbers or bridgeheads.
NumberingCandidate audit_polycycle_descriptor(const std::string& text, const std::vector<int>& numbering,
                                              const EdgeSet& ring_edges, const Molecule* source) {
  const VonBaeyerAudit audit = audit_von_baeyer_descriptor(text, numbering, ring_edges);
  NumberingCandidate c;
  fill_locant_maps(numbering, c);
  c.kind = "polycycle";
  VonBaeyerDescriptor d;
  if (parse_von_baeyer_descriptor(text, d)) {
    c.numbers = d.main_bridges;
    for (const DescriptorBridge& b : d.bridges) c.numbers.push_back(b.length);
    c.kind = cyclo_prefix(d.ring_count);
  }
  std::vector<std::string> failures = audit.failures;
  c.numbering = numbering;
  if (source) map_source_bonds(*source, c.locant_atoms, c.atom_locants, ring_edges, true, c, failures);
  c.audited = audit.audited && failures.empty();
  c.failures = std::move(failures);
  if (c.numbers.size() >= 3) c.bridgehead_locants = {1, c.numbers[0] + 2};
  return c;
}

// Copies symbols, charges and bond orders from the molecule, keyed by locant. An atom unknown to
// the molecule throws, whereas a ring edge without a bond is recorded as a failure and the rest
// are still mapped.
void map_source_bonds(const Molecule& molecule, const LocantAtoms& locant_atoms, const std::map<int, int>& atom_locants,
                      const EdgeSet& ring_edges, bool numbered_ends_only, NumberingCandidate& c,
                      std::vector<std::string>& failures) {
  c.source_mapped = true;
  for (const auto& [locant, atom] : locant_atoms) {
    if (!molecule.atoms.count(atom)) throw std::out_of_range("invalid map<K, T> key");
    c.locant_symbols[locant] = molecule.atom(atom).symbol;
    c.locant_charges[locant] = molecule.atom(atom).charge;
  }
  for (const auto& edge : ring_edges) {
    const Molecule::Bond* bond = molecule.bond_between(edge.first, edge.second);
    if (!bond) {
      failures.push_back("ring edge has no source bond: " + format_edge(edge));
      continue;
    }
    const bool numbered = atom_locants.count(edge.first) && atom_locants.count(edge.second);
    // The polycycle audit skips edges with an unnumbered end, which path_checks has already
    // reported; the other audit passes false, and the lookup below throws.
    if (numbered_ends_only && !numbered) continue;
    const int p = at(atom_locants, edge.first), q = at(atom_locants, edge.second);
    // Keyed with the lower locant first, which need not be the lower atom index.
    c.locant_bond_orders[ordered(p, q)] = bond->order;
  }
}

std::string format_edge(const std::pair<int, int>& edge) {
  return "(" + std::to_string(edge.first) + ", " + std::to_string(edge.second) + ")";
}

// An empty list gives "[]", so a mismatch text shows both sides even when only one has entries.
std::string format_edge_list(const std::vector<std::pair<int, int>>& edges) {
  std::string out = "[";
  for (size_t i = 0; i < edges.size(); ++i) out += (i ? ", " : "") + format_edge(edges[i]);
  return out + "]";
}

int sum_ints(const std::vector<int>& values) { return std::accumulate(values.begin(), values.end(), 0); }

}  // namespace quorvane::naming::oc
