/*
 * Builds a MolfileRecord from the "M  V30" lines of a V3000 connection table. read_ctab joins
 * continued lines, has cut_rgroups take out the R-group blocks, and sorts the remaining lines by
 * block into plain text structs that keep the file's own indexes. Only when all lines are read
 * does it fill the graph: atoms first, then bonds, stated valences, stereo groups, superatoms and
 * polymer groups, each stage relying on the index-to-id map made with the atoms. R-group members
 * are complete tables themselves, so cut_rgroups calls read_ctab again for each. Faults in atoms
 * or bonds refuse the whole record with BadRecord, whereas unusable collections and S-groups are
 * mostly skipped.
 */
#include "formats/molfile/molfile_v3000_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "chem/query_labels.h"
#include "core/utf8_cut.h"
#include "core/elements.h"
#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/v3000_grammar.h"

namespace quorvane {

namespace {

// R-group members nest only when a file is built to do so; a few levels suffice.
constexpr int kMaxRGroupNesting = 4;

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// One atom line before it enters the graph. The index is the file's own and may have gaps or come
// in any order. An explicit_h of -1 means that no hydrogen count was given, which differs from 0,
// a stated absence of hydrogens.
struct AtomText {
  int index = 0;
  int element = 0;
  int charge = 0;
  int radical = 0;
  int isotope = 0;
  int explicit_h = -1;
  int valence = 0;  // VAL: the total valence stated, -1 none at all, 0 not stated
  double x = 0, y = 0, z = 0;
  int atom_map = 0;
  bool has_query = false;
  AtomQuery query;
  uint8_t attachment = 0;
};

// Type, cfg, rxctr and topo keep the file's codes; read_ctab translates them when it adds the
// bond.
struct BondText {
  int index = 0;
  int type = 1;
  int first = 0;
  int second = 0;
  int cfg = 0;
  int rxctr = 0;
  int topo = 0;
};

// Type is 0 for STEABS, 1 for STERAC and 2 for STEREL; the atoms are file indexes.
struct Collection {
  uint8_t type = 0;
  int number = 1;
  std::vector<int> atoms;
};

// The xbonds are file bond indexes, used to find which member atom is joined to the rest of the
// structure.
struct Superatom {
  std::string label;
  std::vector<int> atoms;
  std::vector<int> xbonds;
};

// The parent is kept as a file index because the group it names may not have been read yet.
struct PolymerText {
  int index = 0;
  uint8_t type = 0;
  std::string label, connect, subtype;
  int parent = 0;
  std::vector<int> atoms;
};

// A field of the file as a refusal names it: at most 24 characters of it.
std::string clipped(const std::string& field) { return utf8_shortened(field, 24); }

// An attribute value that must fit its field; out of range refuses the record.
int bounded_attribute(const char* key, const std::string& value, int lo, int hi) {
  // Callers pass the limits of the narrower type the value is later cast to, so CHG=200 is refused
  // here instead of wrapping round in an int8_t.
  const int32_t v = mdl_atol(value);
  if (v < lo || v > hi) throw BadRecord{.why = std::string(key) + "=" + clipped(value) + " is out of range"};
  return v;
}

// The first six fields are positional: index, symbol, x, y, z and map number. Attributes are
// looked up by key after them, so their order in the line does not matter.
AtomText read_atom_text(const std::vector<std::string>& t) {
  if (t.size() < 6) throw BadRecord{.why = "an atom line has fewer than 6 fields"};
  AtomText a;
  a.index = mdl_atol(t[0]);
  const std::string& symbol = t[1];
  if (a.index < 1) throw BadRecord{.why = "atom index " + clipped(t[0]) + " is below 1"};
  if (symbol.empty()) throw BadRecord{.why = "atom " + clipped(t[0]) + " has no symbol"};
  // Text that looks like an element list must parse as one (kind 3); otherwise the record is
  // refused, not read as an unknown element.
  if (symbol[0] == '[' || starts_with(symbol, "NOT")) {
    AtomQuery q;
    if (!parse_atom_query_text(symbol, q) || q.kind != 3)
      throw BadRecord{.why = "atom symbol " + clipped(symbol) + " is no element list"};
    a.has_query = true;
    a.query = q;
  } else if (query_atom_symbol(symbol, a.query)) {
    a.has_query = true;
    // Kind 1 is an R-group atom. Numbers outside 1 to 32 are dropped. Sorting has to precede
    // unique, which removes only neighbouring duplicates: 5 2 5 becomes 2 5.
    if (a.query.kind == 1) {
      for (int r : parse_v30_int_list(v30_attribute(t, "RGROUPS")))
        if (r >= 1 && r <= 32) a.query.r_numbers.push_back(r);
      std::sort(a.query.r_numbers.begin(), a.query.r_numbers.end());
      a.query.r_numbers.erase(std::unique(a.query.r_numbers.begin(), a.query.r_numbers.end()),
                              a.query.r_numbers.end());
    }
  } else if (symbol == "D") {
    a.element = 1;
    a.isotope = 2;
  } else if (symbol == "T") {
    a.element = 1;
    // A MASS attribute further down is read later and replaces the isotope that D or T sets here.
    a.isotope = 3;
  } else if (symbol != "*") {
    // The symbol "*" skips this lookup and leaves the element at 0.
    a.element = element_from_symbol(symbol);
  }
  if (const std::string v = v30_attribute(t, "ATTCHPT"); !v.empty()) a.attachment = attachment_bits(mdl_atol(v));
  // The coordinates are checked before conversion, so no infinite or undefined position reaches
  // the graph.
  for (size_t k = 2; k <= 4; ++k)
    if (mdl_not_finite(t[k])) throw BadRecord{t[k]};  // the line is looked up by the record's reader
  a.x = mdl_atof(t[2]);
  a.y = mdl_atof(t[3]);
  a.z = mdl_atof(t[4]);
  a.atom_map = mdl_atol(t[5]);
  if (const std::string v = v30_attribute(t, "CHG"); !v.empty())
    a.charge = bounded_attribute("CHG", v, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max());
  if (const std::string v = v30_attribute(t, "MASS"); !v.empty())
    a.isotope = bounded_attribute("MASS", v, 0, std::numeric_limits<int16_t>::max());
  // Tested after both the symbol and MASS have been applied, so it judges the final pair of
  // element and isotope.
  if (!possible_mass_number(a.element, a.isotope))
    throw BadRecord{.why = "atom " + clipped(t[0]) + ": " + impossible_mass_message(a.element, a.isotope)};
  if (const std::string v = v30_attribute(t, "RAD"); !v.empty()) {
    const int r = mdl_atol(v);
    // File code 2 becomes 1, codes 1 and 3 both become 2, and anything else counts as no radical.
    // The V2000 writer maps 1 and 2 back to 2 and 3.
    a.radical = (r == 1 || r == 3) ? 2 : r == 2 ? 1 : 0;
  }
  // A value outside -1 to 14 is ignored instead of refused, and the valence stays unstated.
  if (const std::string v = v30_attribute(t, "VAL"); !v.empty())
    if (const int val = mdl_atol(v); val >= -1 && val <= 14) a.valence = val;
  // A positive count is taken as it is, a negative one means no hydrogens, and 0 leaves the count
  // unstated. The lower limit is therefore wide open, and only counts above 127 are refused.
  if (const std::string v = v30_attribute(t, "HCOUNT"); !v.empty()) {
    const int h =
        bounded_attribute("HCOUNT", v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int8_t>::max());
    if (h > 0) a.explicit_h = h;
    if (h < 0) a.explicit_h = 0;
  }
  return a;
}

// The positional fields are index, type, first atom and second atom. Whether those atoms exist
// cannot be told yet; here only indexes below 1 and a bond from an atom to itself are refused.
BondText read_bond_text(const std::vector<std::string>& t) {
  if (t.size() < 4) throw BadRecord{.why = "a bond line has fewer than 4 fields"};
  BondText b;
  b.index = mdl_atol(t[0]);
  b.type = mdl_atol(t[1]);
  // Type 0 is read as 8, which bond_query_from_type turns into query kind 4.
  if (b.type == 0) b.type = 8;
  b.first = mdl_atol(t[2]);
  b.second = mdl_atol(t[3]);
  if (b.first < 1 || b.second < 1 || b.first == b.second)
    throw BadRecord{.why = "bond " + clipped(t[0]) + " joins atom indexes " + clipped(t[2]) + " and " +
                           clipped(t[3])};
  if (const std::string v = v30_attribute(t, "CFG"); !v.empty()) b.cfg = mdl_atol(v);
  if (const std::string v = v30_attribute(t, "RXCTR"); !v.empty()) b.rxctr = mdl_atol(v);
  if (const std::string v = v30_attribute(t, "TOPO"); !v.empty()) b.topo = mdl_atol(v);
  return b;
}

// Returns false for a line to be ignored: an unknown collection name, a group number too large, or
// no atoms. None of these refuses the record.
bool read_collection(const std::vector<std::string>& t, Collection& c) {
  if (t.empty()) return false;
  std::string name = t[0];
  // Only the part after the last slash counts, so "MDLV30/STEREL2" is read as "STEREL2", giving
  // type 2 and number 2. A missing number becomes 1 through the max below.
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (starts_with(name, "STERAC") || starts_with(name, "STEREL")) {
    c.type = starts_with(name, "STERAC") ? 1 : 2;
    c.number = std::max(1, int(mdl_atol(std::string_view(name).substr(6))));
    // Group numbers are 16-bit; a larger one would alias another group.
    if (c.number > std::numeric_limits<uint16_t>::max()) return false;
  } else if (starts_with(name, "STEABS")) {
    c.type = 0;
    c.number = 1;
  } else {
    return false;
  }
  c.atoms = parse_v30_int_list(v30_attribute(t, "ATOMS"));
  return !c.atoms.empty();
}

// The first token is the word RLOGIC itself, so the values start at t[1]: "RLOGIC 2 1 >0" sets
// if_then to 2, rest_h to true and occurrence to ">0". Missing fields keep their defaults.
RLogic read_rlogic(const std::string& text) {
  const std::vector<std::string> t = split_v30_tokens(text);
  RLogic logic;
  if (t.size() >= 2) logic.if_then = mdl_atol(t[1]);
  if (t.size() >= 3) logic.rest_h = mdl_atol(t[2]) != 0;
  if (t.size() >= 4 && !t[3].empty()) logic.occurrence = t[3];
  if (logic.if_then < 1 || logic.if_then > 32) logic.if_then = 0;  // no such R group
  return logic;
}

// Declared ahead because cut_rgroups and read_ctab call each other.
void read_ctab(MolfileRecord& out, MolfileLines lines, const std::string& dimension,
               size_t& next_line, int nesting);

// Cuts the RGROUP blocks out of the texts, reading their R-logic and members.
std::vector<std::string> cut_rgroups(MolfileRecord& out, const std::vector<std::string>& texts,
                                     const std::string& dimension, int nesting) {
  // Lines outside R-group blocks pass through unchanged and in order; read_ctab goes on with these
  // alone.
  std::vector<std::string> rest;
  for (size_t k = 0; k < texts.size(); ++k) {
    const std::string t = trim_field(texts[k]);
    if (!starts_with(t, "BEGIN RGROUP")) {
      rest.push_back(texts[k]);
      continue;
    }
    // "BEGIN RGROUP" is 12 characters long, so the number starts after it. With a number outside 1
    // to 32 the block is still removed, but its logic and members are dropped.
    const int r = mdl_atol(t.substr(12));
    const bool valid_r = r >= 1 && r <= 32;
    int depth = 0;
    std::vector<std::string> collected;
    // The loop moves the outer k along, so the lines of the block are not visited again. A block
    // without its END line runs to the end of the texts.
    for (++k; k < texts.size(); ++k) {
      const std::string u = trim_field(texts[k]);
      if (starts_with(u, "END RGROUP")) break;
      if (starts_with(u, "RLOGIC")) {
        if (valid_r) out.rlogic[r] = read_rlogic(u);
        continue;
      }
      // The depth rises before the line is collected and falls after it, so a member's text
      // includes its own BEGIN CTAB and END CTAB lines, which read_ctab needs to enter the table.
      if (starts_with(u, "BEGIN CTAB")) ++depth;
      if (depth > 0) collected.push_back(texts[k]);
      if (starts_with(u, "END CTAB") && depth > 0) {
        if (depth == 1) {
          if (valid_r) {
            if (nesting >= kMaxRGroupNesting)
              throw BadRecord{.why = "R-group blocks nest deeper than " + std::to_string(kMaxRGroupNesting)};
            // The member is dressed up as a record of its own. Three blank header lines and a
            // counts line fill indexes 0 to 3, since read_ctab starts at 4; the prefix cut off
            // earlier is put back, and "M  END" is added because a record without it is refused.
            std::vector<std::string> member_lines{"", "", "",
                                                  "  0  0  0     0  0            999 V3000"};
            for (const std::string& c : collected) member_lines.push_back("M  V30 " + c);
            member_lines.push_back("M  END");
            MolfileRecord member;
            size_t member_next = 0;
            read_ctab(member, member_lines, dimension, member_next, nesting + 1);
            member.graph.member = r;
            out.rgroup_members.push_back(std::move(member.graph));
          }
          collected.clear();
        }
        --depth;
      }
    }
  }
  return rest;
}

void read_ctab(MolfileRecord& out, MolfileLines lines, const std::string& dimension,
               size_t& next_line, int nesting) {
  // Whatever the caller had in out is discarded first, so nothing from an earlier record can mix
  // with this one.
  out = MolfileRecord{};
  if (lines.empty()) throw BadRecord{.why = "the record is empty"};
  out.name = lines[0];

  std::vector<std::string> texts;
  bool ended = false;
  // Indexes 0 to 3 are the three header lines and the counts line.
  size_t i = 4;
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts_with(l, "M  END")) {
      ended = true;
      break;
    }
    if (!starts_with(l, "M  V30 ")) continue;
    std::string text = l.substr(7);
    // A trailing '-' means the text goes on in the next "M  V30" line: the dash is removed and the
    // rest appended from column 7. The loop repeats for longer chains. A dash with no such line
    // after it stays in the text.
    while (!text.empty() && text.back() == '-' && i + 1 < lines.size() &&
           starts_with(lines[i + 1], "M  V30 ")) {
      text.pop_back();
      text.append(lines[i + 1], 7, std::string::npos);
      ++i;
    }
    texts.push_back(std::move(text));
  }
  // Checked before any content is parsed, so a record cut short is refused as a whole.
  if (!ended) throw BadRecord{.why = kNoEndLine};
  next_line = i + 1;

  const std::vector<std::string> rest = cut_rgroups(out, texts, dimension, nesting);

  enum class Block { None, Ignored, Atom, Bond, Collection, SGroup };
  Block block = Block::None;
  // Counts open CTAB blocks. Content is read only at depth 1, so tables nested in another one do
  // not add atoms or bonds to this graph.
  int depth = 0;
  std::vector<AtomText> atom_texts;
  std::unordered_map<int, size_t> atom_position;
  std::vector<BondText> bond_texts;
  std::vector<Collection> collections;
  std::vector<Superatom> superatoms;
  std::vector<PolymerText> polymers;
  for (const std::string& raw : rest) {
    const std::string t = trim_field(raw);
    if (starts_with(t, "BEGIN ")) {
      const std::string name = trim_field(std::string_view(t).substr(6));
      if (name == "CTAB") {
        ++depth;
        block = Block::None;
      } else if (depth != 1) {
        // Blocks at another depth or with an unknown name are marked Ignored, and their lines fall
        // to the default case below.
        block = Block::Ignored;
      } else if (name == "ATOM") {
        block = Block::Atom;
      } else if (name == "BOND") {
        block = Block::Bond;
      } else if (name == "COLLECTION") {
        block = Block::Collection;
      } else if (name == "SGROUP") {
        block = Block::SGroup;
      } else {
        block = Block::Ignored;
      }
      continue;
    }
    if (starts_with(t, "END ")) {
      block = Block::None;
      if (trim_field(std::string_view(t).substr(4)) == "CTAB") --depth;
      continue;
    }
    if (depth != 1 || starts_with(t, "COUNTS")) continue;
    switch (block) {
      case Block::Atom: {
        AtomText a = read_atom_text(split_v30_tokens(t));
        // The map holds file indexes seen so far. Bonds and groups refer to atoms by index, so a
        // repeated one would make them ambiguous and is refused.
        if (!atom_position.emplace(a.index, atom_texts.size()).second)
          throw BadRecord{.why = "atom index " + std::to_string(a.index) + " is given twice"};
        atom_texts.push_back(std::move(a));
        break;
      }
      case Block::Bond: bond_texts.push_back(read_bond_text(split_v30_tokens(t))); break;
      case Block::Collection: {
        Collection c;
        if (read_collection(split_v30_tokens(t), c)) collections.push_back(std::move(c));
        break;
      }
      case Block::SGroup: {
        const std::vector<std::string> tok = split_v30_tokens(t);
        if (tok.size() < 2) break;
        uint8_t code = 0;
        if (polymer_sgroup_type(tok[1], code)) {
          PolymerText p;
          p.index = mdl_atol(tok[0]);
          p.type = code;
          p.label = v30_attribute(tok, "LABEL");
          p.connect = v30_attribute(tok, "CONNECT");
          p.subtype = v30_attribute(tok, "SUBTYPE");
          p.parent = mdl_atol(v30_attribute(tok, "PARENT"));
          p.atoms = parse_v30_int_list(v30_attribute(tok, "ATOMS"));
          // A group without atoms is dropped, as is a superatom below that lacks a label or atoms.
          if (!p.atoms.empty()) polymers.push_back(std::move(p));
        } else if (tok[1] == "SUP") {
          Superatom s;
          s.label = v30_attribute(tok, "LABEL");
          s.atoms = parse_v30_int_list(v30_attribute(tok, "ATOMS"));
          s.xbonds = parse_v30_int_list(v30_attribute(tok, "XBONDS"));
          if (!s.label.empty() && !s.atoms.empty()) superatoms.push_back(std::move(s));
        }
        break;
      }
      default: break;
    }
  }
  if (atom_texts.empty()) throw BadRecord{.why = "the connection table holds no atoms"};

  if (dimension == "3D") {
    out.is_2d = false;
  } else if (dimension == "2D") {
    out.is_2d = true;
  } else {
    // Without a stated dimension the coordinates decide: the structure is 2D if no z reaches 1e-4
    // in size. This must be settled before atoms are added, since it governs how y and z are
    // stored.
    double max_z = 0;
    for (const AtomText& a : atom_texts) max_z = std::max(max_z, std::fabs(a.z));
    out.is_2d = max_z < 1e-4;
  }

  MoleculeGraph& g = out.graph;
  std::unordered_map<int, int32_t> id_of;
  id_of.reserve(atom_texts.size());
  for (const AtomText& a : atom_texts) {
    // For 2D the y axis is reversed and z set to 0; 3D coordinates are kept as read.
    const float y = out.is_2d ? -float(a.y) : float(a.y);
    const float z = out.is_2d ? 0.0f : float(a.z);
    const int32_t id = g.add_atom(int16_t(a.element), int16_t(a.isotope), int8_t(a.charge),
                                  uint8_t(a.radical), int8_t(a.explicit_h), 0, false, float(a.x), y, z,
                                  a.atom_map);
    id_of[a.index] = id;
    if (a.has_query) g.atom_queries[id] = a.query;
    if (a.attachment) g.attachment_points[id] = a.attachment;
  }
  // Gives the graph id for a file index, or -1 if no atom line had it. Each user treats -1
  // differently: a bond refuses the record, a collection or polymer skips that atom, and a
  // superatom is dropped entirely.
  auto mapped = [&](int index) {
    const auto it = id_of.find(index);
    return it == id_of.end() ? -1 : it->second;
  };
  for (const BondText& b : bond_texts) {
    const int32_t a1 = mapped(b.first), a2 = mapped(b.second);
    if (a1 < 0 || a2 < 0)
      throw BadRecord{.why = "bond " + std::to_string(b.index) + " names atom index " +
                             std::to_string(a1 < 0 ? b.first : b.second) + ", which no atom line gives"};
    // These defaults also serve the query types 5 to 8: such a bond is stored as single, and its
    // real meaning goes into bond_queries.
    uint8_t order = 1, type = BT_SINGLE;
    bool aromatic = false;
    switch (b.type) {
      case 2: order = 2; type = BT_DOUBLE; break;
      case 3: order = 3; type = BT_TRIPLE; break;
      case 4: type = BT_AROMATIC; aromatic = true; break;
      case 9: type = BT_DATIVE; break;
      case 10: order = 0; type = BT_HYDROGEN; break;
      default: break;
    }
    uint8_t stereo = BS_NONE;
    if (b.cfg == 1) stereo = BS_WEDGE;
    if (b.cfg == 3) stereo = BS_HASH;
    // CFG=2 depends on the order set just above: a double bond gets the mark 10, any other bond a
    // wavy one.
    if (b.cfg == 2) stereo = order == 2 ? 10 : BS_WAVY;
    const int32_t id = g.add_bond(a1, a2, order, type, stereo, aromatic);
    if (b.rxctr != 0) out.rxctr_codes[id] = b.rxctr;
    const BondQuery q = bond_query_from_type(b.type, b.topo);
    if (q.kind != 0 || q.topology != 0) g.bond_queries[id] = q;
  }

  // A stated valence fixes the hydrogen count, as in V2000 files.
  for (const AtomText& a : atom_texts) {
    // An HCOUNT that was given wins over VAL. This loop has to follow the bonds, because the sum
    // of bond orders is part of the result.
    if (a.valence == 0 || a.explicit_h >= 0) continue;
    const int32_t id = id_of[a.index];
    const int bonded = int(std::lround(g.bond_order_sum(id)));
    // Hydrogens fill what the bonds leave open: VAL=4 with bond orders summing to 3 gives one.
    // VAL=-1 gives none, and a valence below the bond sum is held at 0.
    g.atoms[size_t(id)].explicit_h = int8_t(std::max(a.valence < 0 ? 0 : a.valence - bonded, 0));
  }

  finish_molfile_graph(out);

  // Runs after finish_molfile_graph, since the test is on chirality as that call leaves it; atoms
  // with none get no group. Type 0, the absolute collection, needs no entry.
  for (const Collection& c : collections) {
    if (c.type == 0) continue;
    for (int index : c.atoms) {
      const int32_t id = mapped(index);
      if (id >= 0 && g.atoms[size_t(id)].chirality != 0)
        g.set_stereo_group(id, pack_stereo_group(c.type, uint16_t(c.number)));
    }
  }

  for (const Superatom& s : superatoms) {
    std::vector<int32_t> ids;
    bool ok = true;
    for (int index : s.atoms) {
      const int32_t id = mapped(index);
      if (id < 0) ok = false;
      ids.push_back(id);
    }
    if (!ok) continue;
    const std::unordered_set<int> members(s.atoms.begin(), s.atoms.end());
    // The head is the atom that stays visible under the label. The first member is only a
    // fallback: the first listed bond with exactly one end inside the group decides. With members
    // 3, 4, 5 and a bond 1-3, atom 3 is the head and 4 and 5 are hidden.
    int32_t head = ids.front();
    for (int x : s.xbonds) {
      const auto bt = std::find_if(bond_texts.begin(), bond_texts.end(),
                                   [&](const BondText& b) { return b.index == x; });
      if (bt == bond_texts.end()) continue;
      const bool in1 = members.count(bt->first) != 0, in2 = members.count(bt->second) != 0;
      if (in1 != in2) {
        head = mapped(in1 ? bt->first : bt->second);
        break;
      }
    }
    Contraction c;
    c.head = head;
    c.label = s.label;
    for (int32_t id : ids)
      if (id != head) c.hidden.push_back(id);
    // A group of a single atom hides nothing, so it merely changes that atom's label.
    c.relabel_only = c.hidden.empty() ? 1 : 0;
    g.contractions.push_back(std::move(c));
  }

  // Maps a group's file index to its position in polymer_sgroups. The parents list grows in step
  // with that vector, so a group skipped for lack of known atoms adds to neither.
  std::unordered_map<int, int32_t> polymer_of;
  std::vector<int> parents;
  for (const PolymerText& p : polymers) {
    PolymerSGroup s;
    for (int index : p.atoms)
      if (const int32_t id = mapped(index); id >= 0) s.atoms.push_back(id);
    if (s.atoms.empty()) continue;
    s.type = p.type;
    s.label = p.label;
    s.connect = p.connect == "HH" ? 1 : p.connect == "EU" ? 2 : 0;
    s.subtype = polymer_subtype_code(p.subtype);
    polymer_of[p.index] = int32_t(g.polymer_sgroups.size());
    parents.push_back(p.parent);
    g.polymer_sgroups.push_back(std::move(s));
  }
  // Parents are resolved in a second pass because a child may be listed before its parent. A
  // parent that is absent or was skipped gives -1.
  for (size_t k = 0; k < parents.size(); ++k) {
    const auto it = polymer_of.find(parents[k]);
    g.polymer_sgroups[k].parent = it == polymer_of.end() ? -1 : it->second;
  }
}

}  // namespace

// The result is a bit set: 1 for the first attachment point, 2 for the second, and -1 in the file
// means both, hence 3. Other values give 0, which callers treat as no attachment.
uint8_t attachment_bits(int attchpt) {
  if (attchpt == -1) return 3;
  if (attchpt == 1 || attchpt == 2) return uint8_t(attchpt);
  return 0;
}

// Types 5 to 8 become query kinds 1 to 4; for ordinary types the kind is left at its default. A
// topology other than 1 or 2 is ignored.
BondQuery bond_query_from_type(int type, int topology) {
  BondQuery q;
  if (type >= 5 && type <= 8) q.kind = uint8_t(type - 4);
  if (topology == 1 || topology == 2) q.topology = uint8_t(topology);
  return q;
}

// Starts at nesting level 0; only cut_rgroups raises it, by one for each member table.
void read_ctab_v3000(MolfileRecord& out, MolfileLines lines,
                     const std::string& dimension, size_t& next_line) {
  read_ctab(out, lines, dimension, next_line, 0);
}

}  // namespace quorvane
