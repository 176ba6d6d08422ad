/*
 * Turns parsed RXN or RDF reactions into document sheets, one sheet for each reaction that has
 * species. Every species becomes a SpeciesBox, and kept drawings are scaled to a common bond
 * length of 1. The drawn arrangement is tried first, put on the sheet and read back as a reaction;
 * if it does not fit or reads differently, everything is set out in a row instead. Boxes cache the
 * extent of their graph, so each move of a graph must be followed by refresh_box.
 */
#include "formats/molfile/reaction_import.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "chem/sssr.h"
#include "core/graph_components.h"
#include "core/graph_transfer.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/drawn_coordinates.h"
#include "reaction/reaction_perception.h"

namespace quorvane {

namespace {

// Except for the sheet scale and page margin, these lengths are in bond lengths, the unit
// place_reaction scales kept drawings to.
constexpr float kCollisionMargin = 0.3f;
constexpr float kLeastSideGap = 2.5f;
constexpr float kArrowInset = 0.6f;
constexpr float kArrowOffset = 0.75f;
constexpr float kArrowLength = 4.0f;
constexpr float kAgentGap = 0.9f;
constexpr float kAgentStackGap = 0.5f;
constexpr float kSpeciesGap = 1.5f;
constexpr float kComponentGap = 0.8f;
constexpr float kSheetScale = 5.08f;
constexpr float kPageMargin = 20.0f;

// The stored extent does not follow the atoms by itself; call this after moving or scaling them.
void refresh_box(SpeciesBox& b) { graph_bbox(b.graph, b.min_x, b.min_y, b.max_x, b.max_y); }

// The margin is a tolerance: boxes collide only if they overlap by at least 0.3 on both axes. With
// i ending at x 2.0, a j starting at 1.8 passes, while one starting at 1.6 collides if the y
// ranges overlap as well.
bool boxes_collide(const SpeciesBox& i, const SpeciesBox& j) {
  return !(j.min_x + kCollisionMargin > i.max_x || i.min_x + kCollisionMargin > j.max_x ||
           j.min_y + kCollisionMargin > i.max_y || i.min_y + kCollisionMargin > j.max_y);
}

// Agents stacked upwards above the arrow, each centred over it.
void stack_agent(SpeciesBox& b, float arrow_mid, float& cursor) {
  // Smaller y is higher up, so the lower edge max_y lands on the cursor. From cursor -0.9, an
  // agent of height 2 fills -2.9 to -0.9 and leaves the cursor at -3.4 for the next.
  translate_graph(b.graph, arrow_mid - (b.min_x + b.max_x) / 2, cursor - b.max_y);
  refresh_box(b);
  cursor = b.min_y - kAgentStackGap;
}

}  // namespace

// Covers atom positions only, not the extent of labels. A graph without atoms gives a box of zeros
// at the origin.
void graph_bbox(const MoleculeGraph& graph, float& min_x, float& min_y, float& max_x, float& max_y) {
  bool any = false;
  min_x = min_y = max_x = max_y = 0;
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    if (!any) {
      min_x = max_x = r.x;
      min_y = max_y = r.y;
      any = true;
      continue;
    }
    min_x = std::min(min_x, r.x);
    max_x = std::max(max_x, r.x);
    min_y = std::min(min_y, r.y);
    max_y = std::max(max_y, r.y);
  }
}

// Returns 0 if no bond has a usable length, which callers must test before dividing. With an even
// count the upper middle value is taken: 1, 2, 3, 4 gives 3.
double median_bond_length(const MoleculeGraph& graph) {
  std::vector<double> lengths;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const AtomRecord& p = graph.atoms[size_t(br.atom1)];
    const AtomRecord& q = graph.atoms[size_t(br.atom2)];
    const double d = std::hypot(double(p.x) - double(q.x), double(p.y) - double(q.y));
    // Bonds between stacked atoms say nothing about the drawing's scale and would pull the median
    // down.
    if (d > 1e-6) lengths.push_back(d);
  }
  if (lengths.empty()) return 0;
  std::sort(lengths.begin(), lengths.end());
  return lengths[lengths.size() / 2];
}

void translate_graph(MoleculeGraph& graph, float dx, float dy) {
  for (int32_t a : graph.atom_slots()) {
    graph.atoms[size_t(a)].x += dx;
    graph.atoms[size_t(a)].y += dy;
  }
}

std::vector<MoleculeGraph> split_components(const MoleculeGraph& graph) {
  std::vector<MoleculeGraph> out;
  std::vector<uint8_t> seen;
  for (int32_t start : graph.atom_slots()) {
    // The seen marks are shared across the loop, so a start atom that belongs to an earlier
    // component yields an empty order and is skipped.
    const std::vector<int32_t> order = component_atoms(graph, start, seen);
    if (order.empty()) continue;
    std::vector<int32_t> source_bonds;
    MoleculeGraph part = extract_subgraph(graph, order, nullptr, &source_bonds);
    // Bond nb of the part comes from source_bonds[nb]; reaction centres are keyed by bond, so they
    // are carried over under the new index.
    for (size_t nb = 0; nb < source_bonds.size(); ++nb) {
      const auto it = graph.reaction_centers.find(source_bonds[nb]);
      if (it != graph.reaction_centers.end()) part.reaction_centers[int32_t(nb)] = it->second;
    }
    out.push_back(std::move(part));
  }
  return out;
}

// Adds to component_counts, so the caller must zero it first. The boxes come back without extents,
// which place_reaction sets after scaling.
std::vector<SpeciesBox> collect_role_species(const RxnReaction& reaction, RxnImportReport* report,
                                             int component_counts[3]) {
  std::vector<SpeciesBox> boxes;
  int number = 0;
  // The index in this array is the role code used throughout: 0 reactant, 1 product, 2 agent.
  // Species numbers run on across the roles, so each is unique within the reaction.
  const std::vector<RxnSpecies>* roles[3] = {&reaction.reactants, &reaction.products, &reaction.agents};
  for (int role = 0; role < 3; ++role) {
    for (const RxnSpecies& s : *roles[role]) {
      SpeciesBox b;
      b.graph = s.graph.copy_structure();
      b.role = role;
      b.name = s.name;
      b.species_no = number++;
      // Missing, non-finite, stacked or 3D coordinates are no drawing.
      if (!s.is_2d || classify_drawn_coordinates(b.graph) != DrawnCoordinates::usable) {
        // Laid out at 1.0, the common unit, so place_reaction leaves these graphs out of its
        // rescaling.
        layout_2d(b.graph, 1.0f);
        b.kept_coordinates = false;
        if (report) ++report->laid_out;
      } else {
        b.kept_coordinates = true;
      }
      component_counts[role] += component_count(b.graph);
      boxes.push_back(std::move(b));
    }
  }
  return boxes;
}

// Keeps the file's own positions and only adds an arrow and moves agents. All tests come before
// layout is written, so it is unchanged when the result is false. One species with a generated
// layout is enough to refuse, as its position bears no relation to the others.
bool arrange_as_drawn(const std::vector<SpeciesBox>& boxes, ReactionLayout& layout) {
  for (const SpeciesBox& b : boxes)
    if (!b.kept_coordinates) return false;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes_collide(boxes[i], boxes[j])) return false;
  bool reactants = false, products = false;
  float a = 0, b = 0;
  for (const SpeciesBox& box : boxes) {
    // Tracks the right edge of the reactants in a and the left edge of the products in b. The flag
    // is set after the comparison, so the first box of a role sets the value instead of being
    // compared with the initial 0.
    if (box.role == 0) a = reactants ? std::max(a, box.max_x) : box.max_x, reactants = true;
    if (box.role == 1) b = products ? std::min(b, box.min_x) : box.min_x, products = true;
  }
  if (!reactants && !products) return false;
  // Also refuses products drawn left of or among the reactants, where the gap is small or
  // negative.
  if (reactants && products && b - a < kLeastSideGap) return false;
  layout = ReactionLayout{};
  for (const SpeciesBox& box : boxes) {
    SpeciesBox copy = box;
    copy.graph = box.graph.copy_structure();
    layout.boxes.push_back(std::move(copy));
  }
  float sum = 0;
  int n = 0;
  // Agents are left out of the mean height, since they sit beside the arrow and would pull it
  // towards them.
  for (const SpeciesBox& box : layout.boxes)
    if (box.role != 2) sum += (box.min_y + box.max_y) / 2, ++n;
  layout.arrow_y = n ? sum / float(n) : 0.0f;
  if (reactants && products) {
    // Reactants ending at 4 and products starting at 7 give an arrow from 4.6 to 6.4. The least
    // gap of 2.5 still leaves an arrow of length 1.3.
    layout.arrow_x1 = a + kArrowInset;
    layout.arrow_x2 = b - kArrowInset;
  } else if (reactants) {
    layout.arrow_x1 = a + kArrowOffset;
    layout.arrow_x2 = a + kArrowOffset + kArrowLength;
  } else {
    layout.arrow_x1 = b - kArrowOffset - kArrowLength;
    layout.arrow_x2 = b - kArrowOffset;
  }
  const float mid = (layout.arrow_x1 + layout.arrow_x2) / 2;
  float cursor = layout.arrow_y - kAgentGap;
  for (SpeciesBox& box : layout.boxes) {
    if (box.role != 2) continue;
    const float centre = (box.min_x + box.max_x) / 2;
    // An agent already centred over the arrow and wholly above its line stays, and the cursor
    // moves above it. Any other agent, even one drawn below the line, goes on the stack.
    if (centre > layout.arrow_x1 && centre < layout.arrow_x2 && box.max_y < layout.arrow_y) {
      cursor = std::min(cursor, box.min_y - kAgentStackGap);
      continue;
    }
    stack_agent(box, mid, cursor);
  }
  return true;
}

// Takes x as the left edge of the first box and leaves it at the right edge of the last, or
// unchanged if the role is empty. The components of one species must be adjacent in boxes, since a
// change of species_no is what adds a plus sign.
bool lay_out_role_row(ReactionLayout& layout, std::vector<SpeciesBox>& boxes, int role, float& x) {
  bool placed = false;
  int previous = -1;
  for (SpeciesBox& b : boxes) {
    if (b.role != role) continue;
    if (placed) {
      if (b.species_no != previous) {
        // The sign sits in the middle of the gap: after a box ending at 5 the plus is at 5.75 and
        // the next species starts at 6.5.
        layout.plus_signs.emplace_back(x + kSpeciesGap / 2, 0.0f);
        x += kSpeciesGap;
      } else {
        x += kComponentGap;
      }
    }
    // Centres each box on y 0, the height of the arrow and the plus signs in this layout.
    translate_graph(b.graph, x - b.min_x, -(b.min_y + b.max_y) / 2);
    refresh_box(b);
    x = b.max_x;
    previous = b.species_no;
    placed = true;
  }
  return placed;
}

// Ignores the drawn positions between components but keeps the drawing within each. The order
// matters: reactants fix the arrow, the arrow fixes where products start and where agents are
// centred.
ReactionLayout arrange_in_row(const std::vector<SpeciesBox>& boxes) {
  ReactionLayout layout;
  for (const SpeciesBox& b : boxes) {
    std::vector<MoleculeGraph> parts = split_components(b.graph);
    if (parts.size() <= 1) {
      SpeciesBox copy = b;
      copy.graph = b.graph.copy_structure();
      layout.boxes.push_back(std::move(copy));
      continue;
    }
    for (MoleculeGraph& part : parts) {
      SpeciesBox c;
      c.graph = std::move(part);
      c.role = b.role;
      c.kept_coordinates = b.kept_coordinates;
      c.name = b.name;
      // The shared number marks the parts as one species, so no plus sign is put between them.
      c.species_no = b.species_no;
      refresh_box(c);
      layout.boxes.push_back(std::move(c));
    }
  }
  float x = 0;
  const bool reactants = lay_out_role_row(layout, layout.boxes, 0, x);
  // Without reactants the arrow itself starts the row at 0.
  layout.arrow_x1 = reactants ? x + kArrowOffset : x;
  layout.arrow_x2 = layout.arrow_x1 + kArrowLength;
  layout.arrow_y = 0;
  x = layout.arrow_x2 + kArrowOffset;
  lay_out_role_row(layout, layout.boxes, 1, x);
  const float mid = (layout.arrow_x1 + layout.arrow_x2) / 2;
  float cursor = -kAgentGap;
  for (SpeciesBox& b : layout.boxes)
    if (b.role == 2) stack_agent(b, mid, cursor);
  return layout;
}

void put_reaction_on_sheet(const ReactionLayout& layout, Sheet& sheet) {
  // Starting from the arrow, with half a unit above and below, gives a valid extent even if no box
  // reaches beyond it.
  float x0 = layout.arrow_x1, x1 = layout.arrow_x2;
  float y0 = layout.arrow_y - 0.5f, y1 = layout.arrow_y + 0.5f;
  for (const SpeciesBox& b : layout.boxes) {
    x0 = std::min(x0, b.min_x);
    x1 = std::max(x1, b.max_x);
    y0 = std::min(y0, b.min_y);
    y1 = std::max(y1, b.max_y);
  }
  // Maps the top left corner of the extent to the page margin, so no box starts at a negative
  // sheet position.
  auto sx = [&](float x) { return (x - x0) * kSheetScale + kPageMargin; };
  auto sy = [&](float y) { return (y - y0) * kSheetScale + kPageMargin; };
  sheet.objects.clear();
  for (const SpeciesBox& b : layout.boxes) {
    PlacedFragment f;
    f.graph = b.graph.copy_structure();
    // The graph is moved so its box starts at the origin, and the position goes into f.x and f.y.
    // Leaving it in both would shift the fragment twice.
    translate_graph(f.graph, -b.min_x, -b.min_y);
    f.x = sx(b.min_x);
    f.y = sy(b.min_y);
    f.scale = kSheetScale;
    f.identifiers.edit().name = b.name;
    sheet.objects.emplace_back(std::move(f));
  }
  for (const auto& [px, py] : layout.plus_signs) {
    PlacedText t;
    t.text = "+";
    t.x = sx(px) - 1.5f;
    t.y = sy(py) - 2.5f;
    t.font_size = 11.5f;
    t.color = 0x1A1A1A;
    t.tchem = true;
    t.z = 0;
    t.group = 0;
    t.tcycle = 0;
    t.dtag = 0;
    t.tflags = 0;
    t.tfamily = 0;
    t.talign = 0;
    t.tnum = 0;
    t.twrap = 0;
    t.tlsp = 0;
    sheet.objects.emplace_back(std::move(t));
  }
  PlacedArrow arrow;
  arrow.type = ARROW_SIMPLE;
  arrow.x1 = sx(layout.arrow_x1);
  arrow.x2 = sx(layout.arrow_x2);
  arrow.y1 = arrow.y2 = sy(layout.arrow_y);
  arrow.stroke = 1.75f;
  arrow.cx = (arrow.x1 + arrow.x2) / 2;
  arrow.cy = (arrow.y1 + arrow.y2) / 2;
  sheet.objects.emplace_back(std::move(arrow));
  // A layout 40 units wide needs 40 * 5.08 + 40 = 243.2 and fits the landscape page; one of 60
  // needs 344.8 and gets a custom page. A custom page never falls below the A4 size on either
  // side.
  const float w = (x1 - x0) * kSheetScale + 2 * kPageMargin;
  const float h = (y1 - y0) * kSheetScale + 2 * kPageMargin;
  if (w > 297.0f || h > 210.0f) {
    sheet.size = PAGE_CUSTOM;
    sheet.page_width = std::max(w, 297.0f);
    sheet.page_height = std::max(h, 210.0f);
  } else {
    sheet.size = PAGE_A4_LANDSCAPE;
    sheet.page_width = 297.0f;
    sheet.page_height = 210.0f;
  }
}

// The counts are components, not species, so a salt with two separate ions counts as 2. Exactly
// one reaction must be found, with agents counted on both sides of the arrow.
bool check_perceived_reaction(const Sheet& sheet, int reactants, int products, int agents) {
  try {
    const std::vector<PerceivedReaction> r = perceive_reactions(sheet, sheet_arrows(sheet));
    return r.size() == 1 && int(r[0].reactants.size()) == reactants && int(r[0].products.size()) == products &&
           int(r[0].above.size() + r[0].below.size()) == agents;
  } catch (const std::exception&) {
    return false;  // laid out in a row instead
  }
}

// Returns false only if the reaction has no species; otherwise the row layout is the last resort
// and is accepted without a read-back.
bool place_reaction(const RxnReaction& reaction, Sheet& sheet, RxnImportReport* report,
                    const ReactionReadBack* check) {
  int components[3] = {0, 0, 0};
  std::vector<SpeciesBox> boxes = collect_role_species(reaction, report, components);
  if (boxes.empty()) return false;
  std::vector<double> lengths;
  for (const SpeciesBox& b : boxes)
    if (b.kept_coordinates)
      if (const double m = median_bond_length(b.graph); m > 0) lengths.push_back(m);
  double common = 1.0;
  if (!lengths.empty()) {
    std::sort(lengths.begin(), lengths.end());
    common = lengths[lengths.size() / 2];
  }
  if (common > 1e-9) {
    // One factor serves all kept drawings, so their relative positions survive for
    // arrange_as_drawn. Medians of 0.8, 1.5 and 1.5 give 1.5, and every coordinate is divided by
    // it.
    const float k = float(1.0 / common);
    for (SpeciesBox& b : boxes) {
      if (!b.kept_coordinates) continue;
      for (int32_t a : b.graph.atom_slots()) {
        b.graph.atoms[size_t(a)].x *= k;
        b.graph.atoms[size_t(a)].y *= k;
      }
    }
  }
  // The first point where the extents are set; both arrangements depend on it.
  for (SpeciesBox& b : boxes) refresh_box(b);

  ReactionLayout drawn;
  if (arrange_as_drawn(boxes, drawn)) {
    put_reaction_on_sheet(drawn, sheet);
    const int r = components[0], p = components[1], a = components[2];
    // Without reactant or product components there is nothing to compare, so the check is skipped.
    // A null or empty check falls back to check_perceived_reaction.
    if (r + p == 0 || (check && *check ? (*check)(sheet, r, p, a) : check_perceived_reaction(sheet, r, p, a)))
      return true;
  }
  if (report) ++report->arranged_in_row;
  // Clears the sheet's objects before filling it, so nothing remains of a drawn arrangement that
  // failed the check.
  put_reaction_on_sheet(arrange_in_row(boxes), sheet);
  return true;
}

bool parse_rxn_rdf(const std::string& text, Document& doc, RxnImportReport* report, std::string* error,
                   const ReactionReadBack* check) {
  RxnImportReport local;
  if (!report) report = &local;
  std::vector<RxnReaction> reactions;
  read_rdf_blocks(text, reactions, report);
  return place_rxn_reactions(reactions, text, doc, report, error, check);
}

// The text serves only to choose the error message. With no reactions doc is left as it was; past
// that point its old sheets are gone, even if the result is false.
bool place_rxn_reactions(const std::vector<RxnReaction>& reactions, const std::string& text, Document& doc,
                         RxnImportReport* report, std::string* error, const ReactionReadBack* check) {
  if (reactions.empty()) {
    if (error)
      *error = text.find("$RXN") != std::string::npos ? "no readable species in any $RXN block"
                                                      : "not an RXN or RDF file (no $RXN block)";
    return false;
  }
  doc.sheets.clear();
  for (const RxnReaction& r : reactions) {
    Sheet sheet;
    if (place_reaction(r, sheet, report, check)) doc.sheets.push_back(std::move(sheet));
  }
  if (!doc.sheets.empty()) {
    doc.active_sheet = 0;
    return true;
  }
  // Leaves one blank sheet, so active_sheet 0 still refers to an existing sheet after the failure.
  doc.sheets.emplace_back();
  doc.active_sheet = 0;
  if (error) *error = "no reaction could be placed";
  return false;
}

bool read_rxn_file_text(const std::string& path, std::string& text, std::string* error) {
  // Binary mode passes line endings on unchanged, so the parser sees them as they are in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::ostringstream read;
  read << in.rdbuf();
  text = read.str();
  return true;
}

bool import_rxn_file(const std::string& path, Document& doc, RxnImportReport* report, std::string* error,
                     const ReactionReadBack* check) {
  std::string text;
  // Parsing runs only if the file was read, so a file that cannot be opened leaves doc unchanged.
  return read_rxn_file_text(path, text, error) && parse_rxn_rdf(text, doc, report, error, check);
}

}  // namespace quorvane
