/*
 * Builds documents filled with unusual values, and small placed structures, as input for other
 * programs. The busy document takes the busy fragment as its first object and adds arrows, text,
 * graphics, an image, a table and a figure over two sheets, with cycle and energy diagram records
 * beside them. Many fields get values that differ from one another, so a lost or swapped field
 * shows up in a comparison. Strings with line breaks and backslashes, negative sizes and raw bytes
 * put strain on a text format. The document can then be turned into its native text in memory.
 */
#include "document/document_fixtures.h"

#include <memory>
#include <sstream>

#include "chem/canonical_renumber.h"
#include "depict/vector_scene.h"
#include "document/qvd_writer.h"

namespace quorvane::testing {

// Works in three stages: atoms and bonds, then the records that refer to them by index, then
// canonical renumbering. The local index names hold only until that last step, so new records must
// be added before it.
PlacedFragment busy_fragment() {
  PlacedFragment f;
  f.x = 20.5f;
  f.y = 31.25f;
  f.scale = 5.08f;
  f.z = 2;
  f.group = 3;
  MoleculeGraph& g = f.graph;
  // 0: stereocentre carbon with four neighbours 1..4; 5-6-7-8 an axis; 9 dead.
  const int c0 = g.add_atom(6, 0, 0, 0, -1, 2, false, 0, 0, 0, 0);  // the parity its wedges show
  const int a1 = g.add_atom(8, 0, -1, 0, 0, 0, false, 1, 0, 0, 3);
  const int a2 = g.add_atom(7, 15, 1, 0, 2, 0, false, -0.5f, 0.866f, 0, 0);
  const int a3 = g.add_atom(6, 13, 0, 2, -1, 0, false, -0.5f, -0.866f, 0, 0);
  const int a4 = g.add_atom(1, 2, 0, 0, -1, 0, false, 0.25f, 0.1f, 0.5f, 0);
  const int b5 = g.add_atom(6, 0, 0, 0, -1, 0, false, 3, 0, 0, 0);
  const int b6 = g.add_atom(6, 0, 0, 0, -1, 0, false, 4, 0.5f, 0, 0);
  const int b7 = g.add_atom(6, 0, 0, 0, -1, 0, false, 5, 0, 0, 0);
  const int b8 = g.add_atom(17, 0, 0, 0, -1, 0, false, 6, 0.5f, 0, 0);
  const int dead = g.add_atom(6);
  const int q10 = g.add_atom(0, 0, 0, 0, -1, 0, false, 2, 2, 0, 0);
  g.atoms[size_t(a1)].color = 0xFF0000;
  g.atoms[size_t(a2)].label_flags = 3;
  g.atoms[size_t(a3)].label_show = 1;
  g.atoms[size_t(a3)].group = 4;
  g.atoms[size_t(a3)].spin = 2;
  g.atoms[size_t(b5)].mol_slot = 1;
  g.atoms[size_t(b6)].cycle_tag = 0x0102;
  g.add_bond(c0, a1, 1, BT_SINGLE, BS_WEDGE);
  g.add_bond(c0, a2);
  g.add_bond(c0, a3, 1, BT_SINGLE, BS_HASH);
  // The bond to the doomed atom has to exist before the atom is removed, so that the removal also
  // has a bond to deal with.
  g.add_bond(c0, dead);
  g.add_bond(c0, a4);
  const int bx = g.add_bond(b5, b6);
  const int by = g.add_bond(b6, b7);
  g.bonds[size_t(by)].color = 0x00FF00;
  g.bonds[size_t(by)].depth = -2;
  g.bonds[size_t(by)].dblpos = 1;
  g.add_bond(b7, b8);
  g.add_bond(a1, a2, 1, BT_HYDROGEN);
  g.add_bond(a2, a3);  // closes a ring c0-a2-a3 for the ring fill
  g.add_bond(q10, b8, 2);
  // Removal leaves the other indices as they are: q10 and b8 are still used below with the values
  // add_atom returned.
  g.remove_atom(dead);
  // Lists the four neighbours that remain, without the removed atom.
  g.set_reference_order(c0, {a1, a2, a3, a4});
  g.set_stereo_group(c0, pack_stereo_group(1, 2));
  StereoElement axis;
  axis.kind = SE_AXIS;
  axis.config = 1;
  // The axis is the bond between b6 and b7; the four references run along the chain b5, b6, b7,
  // b8, so the ends appear among them too.
  axis.end0 = b6;
  axis.end1 = b7;
  axis.ref0 = b5;
  axis.ref1 = b6;
  axis.ref2 = b7;
  axis.ref3 = b8;
  axis.gtype = 2;
  axis.gnum = 3;
  g.add_stereo_element(axis);

  g.contractions.push_back({a3, "Ph", {a4}, 0});
  g.contractions.push_back({b8, "Cl*", {}, 1});
  g.polymer_sgroups.push_back({0, {b5, b6}, "n", 1, 2, -1});
  g.polymer_sgroups.push_back({4, {b7}, "", 2, 0, 0});
  g.polymer_sgroups.push_back({1, {b8}, "two_words", 0, 3, 1});
  g.ring_fills.push_back({{c0, a2, a3}, 0xABCDEF});
  g.highlights.push_back({{c0, a1}, {bx}, 0xFFD54A, 8, 1.5f, 1, 1});
  OrbitalRecord o;
  o.atom = a1;
  o.kind = 2;
  o.ref_atom = c0;
  o.phase = -1;
  o.occupancy = 2;
  o.scale = 1.25f;
  o.color_rgb = 0x123456;
  o.hyb_override = 2;
  o.layer = 2;
  g.orbitals.push_back(o);
  // The record is reused, so fields not set again, such as occupancy 2, scale 1.25 and the colour,
  // carry over to the second orbital.
  o.atom = b5;
  o.kind = 1;
  o.ref_atom = -1;
  o.phase = 1;
  o.layer = 0;
  o.stretch = 1.5f;
  o.flags = 1;
  g.orbitals.push_back(o);
  g.atom_numbers[c0] = "1";
  g.atom_numbers[a2] = "3a";
  g.label_family[a1] = "DejaVu Sans Mono";
  g.charge_marks[a1] = {0.25f, -0.5f, 1.2f};
  g.reaction_centers[bx] = RXN_CENTER_MADE | RXN_CENTER_ORDER;
  // Bring bond bx to the front of the drawing order.
  g.bonds[size_t(bx)].serial = g.next_bond_serial++;

  Conformer conf;
  // Coordinates come from the slot number, which makes a mix-up of atoms visible: slot 4 gets (4,
  // 2, -1.25).
  for (int32_t a : g.atom_slots()) conf.coords.push_back({double(a), 0.5 * a, -1.25});
  // More digits than a float can hold, so a detour through single precision would change the
  // value.
  conf.energy = -12.345678901234;
  conf.population = 0.25;
  conf.violation = 0;
  conf.stereo_unverified = 1;
  g.conformers.push_back(conf);
  // The second conformer is a copy of the first with another energy and the two unverified flags
  // exchanged; coordinates and population are equal.
  conf.energy = 3;
  conf.stereo_unverified = 0;
  conf.topology_unverified = 1;
  g.conformers.push_back(conf);
  g.active = 1;
  g.fallback = 1;

  AtomQuery aq;
  aq.kind = 3;
  aq.negated = 1;
  aq.elements = {7, 8};
  g.atom_queries[q10] = aq;
  // Reset first, or the second query would inherit the negation and the element list of the first.
  aq = {};
  aq.kind = 1;
  aq.r_numbers = {1, 2};
  g.atom_queries[b8] = aq;
  // b8 was added as element 17; now that it carries a query its element becomes 0, as for q10.
  g.atoms[size_t(b8)].elem = 0;
  g.atoms[size_t(q10)].elem = 0;
  BondQuery bq;
  bq.kind = 5;
  bq.topology = 1;
  bq.smarts = "-,=";
  g.bond_queries[by] = bq;
  g.attachment_points[b5] = 3;
  RGroupRow row;
  row.name = "first row";
  row.values[1] = "methyl";
  row.values[2] = "two words";
  g.rgroup_rows.push_back(row);

  f.style.bond_width = 1.8f;
  f.style.depiction = 1;
  f.style.atom_number_mode = 2;
  f.style.charge_circled = true;
  f.style.charge_color = "#ff0000";
  f.style.font_family = "Liberation Sans";
  f.style.element_color[8] = "#ff0d0d";
  f.style.element_color[7] = "#3050f8";
  // Holds both a line break and a backslash, so a line-based format must escape the two and tell
  // them apart when reading.
  f.identifiers.edit().name = "line one\nline two \\ end";
  f.identifiers.edit().cas = "50-00-0";
  f.identifiers.edit().ghs = {"H225", "H319"};
  f.identifiers.edit().ghs_statement = {"Highly flammable\\liquid"};
  f.identifiers.edit().retrieved = "2024-01-02";
  FragmentLook look;
  look.style.bond_length = 30;
  look.group = 7;
  look.identifiers.smiles = "CCO";
  f.looks.push_back(look);
  // An untouched look follows the filled one, so a record with nothing but defaults is covered as
  // well.
  f.looks.push_back(FragmentLook{});
  // The editor keeps its structures in canonical atom order, as the reader does.
  f.graph.conformer_stamp = f.graph.topology_hash();
  // Comes after the stamp and after every record, because the atoms may get new indices here; none
  // of the local names may be used from here on.
  f.graph = canonical_renumber_components(f.graph);
  return f;
}

Document busy_document() {
  Document doc;
  // Resize before taking references: growing the vector later could move the sheets and leave s
  // dangling.
  doc.sheets.resize(2);
  doc.active_sheet = 1;
  Sheet& s = doc.sheets[0];
  s.zoom = 2.5f;
  s.scroll_x = -10;
  s.scroll_y = 12.75f;
  s.rlogic[3] = {">=2", true, 0};
  s.rlogic[1] = {">0", false, 3};
  CatalyticCycle c;
  c.id = 5;
  c.nodes = {1, 2, 3};
  // One step for each of the three nodes, the last step closing the circle back to the first node.
  c.steps.resize(3);
  c.steps[1].reversible = true;
  c.steps[1].bow = -2.5f;
  c.branches.push_back({1, 0, 0.5f, true, false, false});
  c.branches.push_back({2, 2, -1, false, true, true});
  c.color = 0x00FF00;
  c.stroke = 2;
  c.clearance = 3.5f;
  s.cycles.push_back(c);
  EnergyDiagram e;
  e.id = 1;
  e.group = 9;
  e.x = 10;
  e.y = 150;
  e.mm_per_unit = 3;
  e.dashed_connectors = true;
  e.color = 0xFF;
  e.levels = {{0, "0.0", "A"}, {12, "12.0", "TS one"}, {-8, "-8.0", "B"}};
  s.energy_diagrams.push_back(e);

  s.objects.emplace_back(busy_fragment());
  PlacedArrow bent;
  bent.x1 = 10, bent.y1 = 20, bent.x2 = 50, bent.y2 = 20;
  bent.cx = 30, bent.cy = 10;
  bent.type = ARROW_EQUILIBRIUM;
  bent.stroke = 2;
  bent.color = 0x1A2B3C;
  bent.tails = {5, 25, 5, 15};
  bent.nodes = {20, 18};
  bent.group = 2;
  s.objects.emplace_back(bent);
  PlacedArrow spline;
  spline.spline = {0, 0, 1, 2, 3, 4, 5, 6};
  // The spline holds a start point and one cubic piece, 2 + 6 numbers; the arrow's end repeats its
  // last point (5, 6).
  spline.x2 = 5, spline.y2 = 6;
  spline.type = ARROW_MECH2E;
  s.objects.emplace_back(spline);
  PlacedText t;
  t.x = 12, t.y = 13;
  t.text = "CH3COOH\nline 2 ends with \\";
  t.font_size = 12;
  t.tflags = 3;
  t.tfamily = 3;
  t.tchem = false;
  t.tcycle = 0x0581;
  // The high byte is the id of the energy diagram above, 1, and the low byte the member key, 3:
  // the value text of its first level.
  t.dtag = 0x0103;
  t.talign = 1;
  t.tnum = 4;
  t.twrap = 40;
  t.tlsp = 1.5f;
  t.z = -1;
  s.objects.emplace_back(t);
  PlacedGraphic g;
  g.kind = 4;
  // The height is negative on purpose of coverage: the sign must survive, not just the extent.
  g.x = 1, g.y = 2, g.w = 30, g.h = -4;
  g.rot = 0.5f;
  g.gflags = 0x41;
  g.color = 0x102030;
  g.sweep = 1.25f;
  g.pair = 6;
  g.corner = 2;
  g.fill = 0xFFEEDD;
  g.falpha = 0.5f;
  g.shadow = 1;
  g.shcolor = 0x333333;
  g.dotted = true;
  g.head0 = true;
  // Tag 1 with key 0, the key of the diagram's axis.
  g.dtag = 0x0100;
  g.q = {0.9f, 0.1f, 0.2f, 0.3f};
  g.bulge = -0.25f;
  g.arcbox = true;
  g.arcstart = 0.75f;
  s.objects.emplace_back(g);
  // A graphic with only default fields, next to the one where nearly all are set.
  s.objects.emplace_back(PlacedGraphic{});

  Sheet& s2 = doc.sheets[1];
  s2.size = PAGE_CUSTOM;
  s2.page_width = 300;
  s2.page_height = 200;
  PlacedImage im;
  im.x = 5, im.y = 6, im.w = 20, im.h = 10;
  im.pxw = 2, im.pxh = 1;
  // Includes a zero byte and values above 127, which break code that treats the data as a C string
  // or as plain text. Only the first four bytes resemble a PNG, so it cannot be decoded.
  im.data = {0x89, 'P', 'N', 'G', 0, 1, 2, 255, 254};
  s2.objects.emplace_back(im);
  PlacedStoichTable tb;
  tb.x = 1, tb.y = 2;
  tb.solvent = 12.5;
  tb.view_columns = 0x3F;
  tb.view_layout = 1;
  stoichtab::StoichEntry row;
  row.role = 1;
  row.formula = "C2H6O";
  row.label = "ethanol (dry)";
  row.average_mass = 46.069;
  row.exact_mass = 46.0419;
  row.equiv = 1.5;
  row.limiting = stoichtab::LimitingMode::Forced;
  row.sample_mg = 100;
  row.density_g_ml = 0.789;
  tb.rows.push_back(row);
  // The second row repeats the first except for the label and the limiting mode.
  row.label.clear();
  row.limiting = stoichtab::LimitingMode::Auto;
  tb.rows.push_back(row);
  s2.objects.emplace_back(tb);
  PlacedFigure fig;
  fig.x = 150;
  fig.w = -100;
  fig.kind = "scheme\nkind";
  fig.caption = "Figure 1";
  fig.group = 1;
  auto scene = std::make_shared<VectorScene>();
  scene->width = 200;
  scene->height = 100;
  scene->background = "";
  scene->add_line(0, 0, 10, 10, "#000000", 1.5f);
  scene->add_polygon({{0, 0}, {1, 0}, {1, 1}}, "-");
  SceneItem text;
  text.kind = kSceneText;
  text.points = {{4, 5}};
  text.font_family = "Liberation Sans";
  text.fill = "#1a1a1a";
  SceneTextRun run;
  run.text = "OH 100%";
  run.size = 12.34f;
  run.dx = 1;
  run.weight = 1;
  text.runs.push_back(run);
  scene->items.push_back(text);
  SceneItem image;
  image.kind = kSceneImage;
  image.points = {{0, 0}, {1, 1}};
  scene->items.push_back(image);
  // The figure shares ownership of the scene, which therefore outlives the local pointer.
  fig.drawing = scene;
  s2.objects.emplace_back(fig);
  return doc;
}

// Writes to a string stream, so two documents can be compared as text without touching the disk.
std::string document_text(const Document& doc) {
  std::ostringstream out;
  write_document(out, doc);
  return out.str();
}

// In a new graph the atom added in round i has index i, so each bond joins it to the one before: n
// = 3 gives bonds 0-1 and 1-2. With n = 0 the graph stays empty.
MoleculeGraph carbon_chain(int n, float x0, float y) {
  MoleculeGraph g;
  for (int i = 0; i < n; ++i) {
    g.add_atom(6, 0, 0, 0, -1, 0, false, x0 + float(i), y, 0);
    if (i > 0) g.add_bond(i - 1, i);
  }
  return g;
}

// Takes the graph by value and moves it in, so the caller's copy is untouched unless it was moved
// too. At scale 5.08, neighbours one unit apart in the graph lie 5.08 apart on the sheet.
PlacedFragment placed(int32_t id, MoleculeGraph graph, float x, float y) {
  PlacedFragment f;
  f.id = id;
  f.graph = std::move(graph);
  f.x = x;
  f.y = y;
  f.scale = 5.08f;
  return f;
}

}  // namespace quorvane::testing
