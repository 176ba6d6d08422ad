/*
 * Draws the Reaction window anew each frame: it perceives the reactions on the current sheet,
 * balances each one, and shows either the editor of its placed stoichiometry table or a quick
 * table. The editor computes the results and passes them, index for index with the table's rows,
 * to one of two layouts that share draw_panel_cell. Edits to a placed table record an undo step
 * before the value is written and then raise the sheet change counter. The quick table writes
 * straight into panel_amounts_of and does neither.
 */
#include "gui/objects/reaction_panel.h"

#include <imgui.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "core/utf8_cut.h"
#include "gui/canvas/panel_placement.h"
#include "platform/ui/imgui_compat.h"
#include "reaction/reaction_balance.h"
#include "reaction/reaction_export.h"
#include "reaction/stoich_analysis.h"
#include "reaction/stoich_painter.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/state/undo_history.h"
#include "workspace/headless_commands.h"

using namespace quorvane;
using namespace quorvane::stoichtab;
namespace ik = quorvane::imgui_compat;

namespace {

// Kinds without a case of their own, plain and dashed arrows among them, fall back to "->".
const char* arrow_glyph(uint8_t kind) {
  switch (kind) {
    case ARROW_EQUILIBRIUM: return "<=>";
    case ARROW_RETROSYNTHETIC: return "=>>";
    case ARROW_NOGO: return "-X->";
    default: return "->";
  }
}

const char* role_tag(uint8_t role) { return role == 0 ? "SM" : role == 1 ? "RG" : "P"; }

// Refers to the item submitted just before the call. The format may use fewer than three values,
// as surplus arguments are ignored, but each conversion must take a double.
void hover_text(const char* fmt, double a, double b = 0, double c = 0) {
  if (ImGui::IsItemHovered()) ImGui::SetTooltip(fmt, a, b, c);
}

// Edits the entry's own field through the pointer cell_value returns; a null pointer leaves the
// cell empty. The fallback is what input_amount stores when the typed number is not above zero.
void edit_cell(AppState& app, StoichEntry& e, int column, bool product, const char* id, float width, const char* fmt) {
  double fallback = 0;
  if (double* v = cell_value(e, column, product, fallback)) input_amount(app, id, v, width, fmt, fallback);
}

// Draws one cell in either layout. Columns 0 to 2 mean the same for every species, but from 3 on
// the numbering splits by side: column 7 is "##recv" for a product and "##conc" for an input. The
// product flag must therefore match the list the column index came from.
void draw_panel_cell(AppState& app, StoichEntry& e, const StoichEntryResult& r, int column, bool product) {
  switch (column) {
    case 0:
      draw_formula_text(e.label.empty() ? e.formula : e.label);
      if (!e.label.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", e.formula.c_str());
      return;
    case 1: ImGui::Text("%.2f", e.average_mass); return;
    case 2: ImGui::Text("%.4f", e.exact_mass); return;
    default: break;
  }
  if (product) {
    switch (column) {
      case 3:
        edit_cell(app, e, 3, true, "##eq", 56, "%.2f");
        ik::set_item_tooltip("%s",
                             "Equivalents of this product per equivalent of the\nlimiting component. A -> 2 B (one "
                             "molecule splitting\noff two identical ones): set 2. 2 A -> B (a\ndimerization): leave "
                             "this at 1 and give the starting\nmaterial 2. Expected amount and %yield both follow.");
        return;
      case 4: edit_cell(app, e, 4, true, "##conv", 52, "%.0f"); return;
      // Planned figures stay dimmed even when present, while the figures from entered amounts in
      // columns 9 to 11 use the normal text colour.
      case 5: r.has_plan ? ImGui::TextDisabled("%.1f", r.planned_mg) : ImGui::TextDisabled("-"); return;
      case 6: r.has_plan ? ImGui::TextDisabled("%.3f", r.planned_mmol) : ImGui::TextDisabled("-"); return;
      case 7: edit_cell(app, e, 7, true, "##recv", 66, "%.1f"); return;
      case 8: edit_cell(app, e, 8, true, "##pur", 52, "%.0f"); return;
      case 9: r.has_amount ? ImGui::Text("%.1f", r.mass_mg) : ImGui::TextDisabled("-"); return;
      case 10: r.has_amount ? ImGui::Text("%.3f", r.mmol) : ImGui::TextDisabled("-"); return;
      case 11: r.has_yield ? ImGui::Text("%.1f%%", r.yield_pct) : ImGui::TextDisabled("-"); return;
      default: return;
    }
  }
  switch (column) {
    case 3: {
      // An explicit mode wins over the computed result, so "Yes*" appears only when none of the
      // three modes is set and the calculation picked this row.
      const char* label = e.limiting == LimitingMode::Forced     ? "Yes"
                          : e.limiting == LimitingMode::Excluded ? "no"
                          : e.limiting == LimitingMode::Solvent  ? "solv"
                          : r.is_limiting                        ? "Yes*"
                                                                 : "auto";
      if (ImGui::SmallButton(label)) {
        // The undo step has to come before the mode changes, or it would record the new mode.
        push_undo(app);
        e.limiting = next_limiting_mode(e.limiting);
        ++sheet_change_counter_of(app);
      }
      ik::set_item_tooltip("%s",
                           "Limiting component: auto picks the smallest mmol/equiv.\nClick to force Yes, again to "
                           "exclude, again to mark it the\nSOLVENT, again back to auto. * = auto-picked.\n\nSolvent: "
                           "put the volume you run the reaction in into the\nvol mL column and every other species "
                           "gets its reaction\nmolarity. The solvent itself is never limiting and gets no\n"
                           "concentration of its own.");
      return;
    }
    case 4:
      edit_cell(app, e, 4, false, "##eq", 56, "%.2f");
      // The tolerance is half of the last digit shown by "%.2f", so rounding alone does not raise
      // the message: 1.00 typed against 1.004 actual stays quiet, 1.00 against 1.02 does not.
      if (r.has_actual_equiv && std::fabs(r.actual_equiv - e.equiv) > 0.005)
        ik::set_item_tooltip("you typed %.2f eq; the amounts entered are %.2f eq\nagainst the limiting component. The "
                             "printed table\nshows the real value.",
                             e.equiv, r.actual_equiv);
      else
        ik::set_item_tooltip("%s",
                             "Equivalents relative to the limiting component.\nUsed to plan the amounts of rows you "
                             "have not\nentered yet; once a row has a real mass or volume,\nits actual equivalents "
                             "are shown instead.");
      return;
    case 5:
      edit_cell(app, e, 5, false, "##smp", 66, "%.1f");
      // The weighing hint is given only while the row has no amount; hover_text looks at the input
      // field just drawn, so nothing may be submitted between the two.
      if (!r.has_amount && r.has_weigh) hover_text("weigh %.1f mg (from the limiting component)", r.weigh_mg);
      return;
    case 6: edit_cell(app, e, 6, false, "##cont", 52, "%.0f"); return;
    case 7: edit_cell(app, e, 7, false, "##conc", 56, "%.2f"); return;
    case 8: edit_cell(app, e, 8, false, "##dens", 56, "%.3f"); return;
    case 9:
      edit_cell(app, e, 9, false, "##vol", 56, "%.2f");
      // One figure serves two texts: with an amount entered it is the volume that amount takes up,
      // otherwise the volume still to add.
      if (r.has_add)
        hover_text(r.has_amount ? "%.2f mL of solution at this concentration" : "add %.2f mL (from the limiting component)",
                   r.add_ml);
      return;
    case 10:
      // An entered amount takes precedence over a planned one, which is dimmed; a dash means
      // neither is known. The mass column below follows the same order.
      if (r.has_amount) ImGui::Text("%.3f", r.mmol);
      else if (r.has_plan) ImGui::TextDisabled("%.3f", r.planned_mmol);
      else ImGui::TextDisabled("-");
      return;
    case 11:
      if (r.has_amount) ImGui::Text("%.1f", r.mass_mg);
      else if (r.has_plan) ImGui::TextDisabled("%.1f", r.planned_mg);
      else ImGui::TextDisabled("-");
      return;
    case 12:
      if (r.has_molarity) {
        ImGui::Text("%.3f", r.rxn_molarity);
        // The total volume is worked back from the molarity, since mmol divided by mol/L gives mL:
        // 0.5 mmol at 0.1 M is 5.00 mL.
        hover_text("%.3f M in the reaction (%.3f mmol in %.2f mL total)", r.rxn_molarity, r.mmol, r.mmol / r.rxn_molarity);
      } else {
        ImGui::TextDisabled("-");
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("enter a solvent volume above and an amount for this row");
      }
      return;
    default: return;
  }
}

constexpr ImGuiTableFlags kTableFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit;

// Both lists are copied into vectors on the first call and live until the program ends, so the
// returned reference stays valid. The position in a list is the column number draw_panel_cell
// switches on.
const std::vector<StoichColumn>& headers(bool product) {
  static const std::vector<StoichColumn> in(reactant_columns.begin(), reactant_columns.end());
  static const std::vector<StoichColumn> out(product_columns.begin(), product_columns.end());
  return product ? out : in;
}

void draw_panel_table_rows(AppState& app, PlacedStoichTable& t, const std::vector<StoichEntryResult>& results,
                           bool product, const char* id) {
  std::vector<size_t> rows;
  for (size_t i = 0; i < t.rows.size(); ++i)
    if ((t.rows[i].role == 2) == product) rows.push_back(i);
  // Returning before BeginTable keeps an empty side from showing a bare header.
  if (rows.empty()) return;
  const std::vector<int> cols = visible_columns(settings_of(app).stoich_columns, product);
  // Inputs get one extra leading column for the SM or RG tag; products share a single role and
  // need none. The count has to agree with the TableSetupColumn calls below. EndTable may only be
  // called when BeginTable returned true.
  if (!ImGui::BeginTable(id, int(cols.size()) + (product ? 0 : 1), kTableFlags)) return;
  if (!product) ImGui::TableSetupColumn("");
  for (int c : cols) ImGui::TableSetupColumn(headers(product)[size_t(c)].header);
  ImGui::TableHeadersRow();
  for (size_t i : rows) {
    // Cells reuse labels such as "##eq" in every row, so the row index and then the column number
    // are pushed to give each field its own ImGui identity.
    ImGui::PushID(int(i));
    ImGui::TableNextRow();
    if (!product) {
      ImGui::TableNextColumn();
      ImGui::TextDisabled("%s", role_tag(t.rows[i].role));
    }
    for (int c : cols) {
      ImGui::TableNextColumn();
      ImGui::PushID(c);
      draw_panel_cell(app, t.rows[i], results[i], c, product);
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  ImGui::EndTable();
}

// The transposed layout: one table column per species and one table row per property, with the
// property names in the first column.
void draw_panel_table_columns(AppState& app, PlacedStoichTable& t, const std::vector<StoichEntryResult>& results,
                              bool product, const char* id) {
  // Species columns by role, a narrow spacer between role groups (-1 in the list).
  std::vector<long> species;
  // With roles 0, 0, 1 in table order the list becomes 0, 1, -1, 2. A spacer is added only ahead
  // of a group that has members and follows another, so it never leads or trails.
  for (uint8_t role : product ? std::vector<uint8_t>{2} : std::vector<uint8_t>{0, 1}) {
    bool first = true;
    for (size_t i = 0; i < t.rows.size(); ++i)
      if (t.rows[i].role == role) {
        if (first && !species.empty()) species.push_back(-1);
        first = false;
        species.push_back(long(i));
      }
  }
  if (species.empty()) return;
  const std::vector<int> cols = visible_columns(settings_of(app).stoich_columns, product);
  if (!ImGui::BeginTable(id, int(species.size()) + 1, kTableFlags)) return;
  ImGui::TableSetupColumn("");
  // Numbers the species within each role, giving headers such as "SM 1", "SM 2", "RG 1". The role
  // is used as the index, so it must stay within 0 to 2.
  int counts[3] = {0, 0, 0};
  for (long s : species) {
    if (s < 0) {
      ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 8);
      continue;
    }
    const uint8_t role = t.rows[size_t(s)].role;
    const std::string header = std::string(role_tag(role)) + " " + std::to_string(++counts[role]);
    ImGui::TableSetupColumn(header.c_str());
  }
  ImGui::TableHeadersRow();
  for (int c : cols) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextDisabled("%s", headers(product)[size_t(c)].header);
    ImGui::PushID(c);
    for (long s : species) {
      ImGui::TableNextColumn();
      // The spacer has already taken its table column by this point; skipping before
      // TableNextColumn would shift the species after it to the left.
      if (s < 0) continue;
      ImGui::PushID(int(s));
      draw_panel_cell(app, t.rows[size_t(s)], results[size_t(s)], c, product);
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  ImGui::EndTable();
}

// Packs the fragment id into the upper 32 bits and the first atom into the lower 32, or 0 when
// there are no atoms: fragment 2 with atom 7 gives 8589934599. Going through uint32_t keeps a
// negative value from spreading its sign bits into the other half.
uint64_t entry_key(const BalanceEntry& e) {
  return (uint64_t(uint32_t(e.fragment_id)) << 32) | uint32_t(e.atoms.empty() ? 0 : e.atoms.front());
}

// Works in two passes: the first finds E, the mmol per equivalent of the limiting reactant, and
// the second draws and edits the rows. E is taken before the fields are drawn, so a mass typed now
// changes the other rows from the next frame on.
void quick_table(AppState& app, const BalanceResult& balance) {
  std::optional<double> E;
  for (const BalanceEntry& e : balance.entries) {
    // Only reactants can limit. The negated comparison also turns away a NaN mass, not just zero
    // and negative ones.
    if (e.role != 0 || !(e.average_mass > 0)) continue;
    // Uses find so that this pass adds no entries to the map; the drawing pass below creates them.
    const auto it = panel_amounts_of(app).find(entry_key(e));
    if (it == panel_amounts_of(app).end() || !(it->second.mass_mg > 0)) continue;
    // For example, 100 mg at MW 50 with 1 equiv gives 2 mmol, and 90 mg at MW 90 with 2 equiv
    // gives 0.5. The smaller value wins, so E is 0.5.
    const double per = it->second.mass_mg / e.average_mass / (it->second.equiv > 0 ? it->second.equiv : 1.0);
    if (!E || per < *E) E = per;
  }
  if (!ImGui::BeginTable("stoich", 8, kTableFlags)) return;
  for (const char* h : {"role", "n", "formula", "MW", "exact", "equiv", "mass (mg)", "mmol"}) ImGui::TableSetupColumn(h);
  ImGui::TableHeadersRow();
  int number = 0;
  for (const BalanceEntry& e : balance.entries) {
    ImGui::PushID(++number);
    PanelAmount& amount = panel_amounts_of(app)[entry_key(e)];
    // A new entry without equivalents starts from the balanced coefficient. Clearing the field to
    // 0 brings the coefficient back on the next frame.
    if (!(amount.equiv > 0)) amount.equiv = float(e.coefficient);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(e.role == 0 ? "reactant" : e.role == 2 ? "product" : e.below ? "solvent" : "reagent");
    ImGui::TableNextColumn();
    ImGui::Text("%d", e.coefficient);
    ImGui::TableNextColumn();
    draw_formula_text(e.formula);
    if (e.charge != 0) {
      ImGui::SameLine();
      ImGui::Text("(%+d)", e.charge);
    }
    ImGui::TableNextColumn();
    ImGui::Text("%.2f", e.average_mass);
    ImGui::TableNextColumn();
    ImGui::Text("%.4f", e.exact_mass);
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(52);
    ImGui::InputFloat("##eq", &amount.equiv, 0, 0, "%.2f");
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(70);
    ImGui::InputFloat("##mg", &amount.mass_mg, 0, 0, "%.1f");
    ImGui::TableNextColumn();
    // Read after the input field, so this row's figures already use the equivalents just typed,
    // with 1 standing in for anything not above zero.
    const double Q = amount.equiv > 0 ? amount.equiv : 1.0;
    if (amount.mass_mg > 0 && e.average_mass > 0) {
      const double mmol = amount.mass_mg / e.average_mass;
      ImGui::Text("%.3f", mmol);
      if (e.role == 2 && E && Q * *E > 0) {
        ImGui::SameLine();
        // The yield compares the entered mmol with Q times E: 0.4 mmol of a product at 1 equiv
        // with E at 0.5 is 80%.
        ImGui::TextDisabled("(%.0f%%)", mmol * 100 / (Q * *E));
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Yield vs the theoretical %.1f mg", Q * *E * e.average_mass);
      }
    } else if (E && e.average_mass > 0) {
      // Without a mass, the row shows the mmol that E calls for: the theoretical yield for a
      // product, the amount needed for any other species.
      ImGui::TextDisabled("%.3f", Q * *E);
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s%.1f mg for %.2f equiv of the limiting reagent", e.role == 2 ? "Theoretical yield " : "Needs ",
                          Q * *E * e.average_mass, Q);
    } else {
      ImGui::TextDisabled("-");
    }
    ImGui::PopID();
  }
  ImGui::EndTable();
}

}  // namespace

// Edits a copy, so the stored value is untouched until the input has been checked. Returns true
// only when the stored value really changed.
bool input_amount(AppState& app, const char* label, double* value, float width, const char* format,
                  double not_above_zero) {
  double v = *value;
  ImGui::SetNextItemWidth(width);
  const bool changed = ImGui::InputDouble(label, &v, 0, 0, format);
  // Taken when the field gains focus, before anything is written, so a whole typing session is one
  // undo step rather than one per keystroke.
  if (ImGui::IsItemActivated()) push_undo(app);
  if (!changed) return false;
  // Catches zero, negatives and NaN alike: typing -3 into the extra solvent field stores 0.
  if (!(v > 0)) v = not_above_zero;
  // An edit that ends at the stored value must not count as a change of the sheet.
  if (v == *value) return false;
  *value = v;
  ++sheet_change_counter_of(app);
  return true;
}

// Splits the text into alternating runs of digits and non-digits and draws them side by side:
// "C6H12O6" becomes C, 6, H, 12, O, 6. Each run holds at least one byte, so the loop always moves
// forward.
void draw_formula_text(const std::string& text) {
  ImFont* font = ImGui::GetFont();
  const float size = ImGui::GetFontSize();
  const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 start = ImGui::GetCursorScreenPos();
  float x = start.x;
  size_t i = 0;
  while (i < text.size()) {
    const bool digits = text[i] >= '0' && text[i] <= '9';
    size_t j = i;
    while (j < text.size() && (text[j] >= '0' && text[j] <= '9') == digits) ++j;
    // A run is cut to 63 bytes, between characters.
    const std::string run(utf8_prefix_bytes(std::string_view(text).substr(i, j - i), 63));
    // Digits at the very start stay full size, so a leading number reads as a count or locant and
    // not as a subscript.
    const bool sub = digits && i > 0;
    const float s = sub ? size * 0.76f : size;
    list->AddText(font, s, ImVec2(x, start.y + (sub ? size * 0.26f : 0)), colour, run.c_str());
    x += font->CalcTextSizeA(s, 1e9f, 0, run.c_str()).x;
    i = j;
  }
  // Text added through the draw list takes no layout space. The dummy item reserves it, which lets
  // SameLine continue after the formula and lets callers test it with IsItemHovered.
  ImGui::Dummy(ImVec2(x - start.x, size));
}

// Lists what was read out of a reagent or condition text, one indented line per item. Items
// flagged as conditions are passed over, and unrecognised ones are still shown, dimmed.
void draw_reagent_readout(AppState& app, const std::string& label) {
  for (const ReagentReadoutItem& item : caches_of(app).reagent_readouts.of(label)) {
    if (item.is_condition) continue;
    ImGui::Indent(18);
    if (item.recognised) {
      ImGui::TextUnformatted(item.text.c_str());
      ImGui::SameLine();
      ImGui::TextDisabled("=");
      ImGui::SameLine();
      draw_formula_text(item.formula);
      ImGui::SameLine();
      const char* solvent = item.is_solvent ? " (solvent)" : "";
      if (!item.name.empty())
        ImGui::TextDisabled("MW %.2f - %s%s", item.mw, item.name.c_str(), solvent);
      else
        ImGui::TextDisabled("MW %.2f%s", item.mw, solvent);
    } else {
      ImGui::TextDisabled("%s (not recognized)", item.text.c_str());
    }
    ImGui::Unindent(18);
  }
}

// Shows the volume line, the extra solvent field and then both halves of the table. The volume
// line is worked out before the field is drawn, so it follows an edit one frame later.
void draw_stoich_table_editor(AppState& app, PlacedStoichTable& table) {
  const double volume = reaction_volume(table.rows, table.solvent);
  if (volume > 0) {
    ImGui::TextDisabled("Reaction volume %.2f mL", volume);
    bool marked = false;
    // A row marked solvent counts only once it has a volume; otherwise the volume comes from
    // elsewhere and the note would mislead.
    for (const StoichEntry& e : table.rows) marked = marked || (e.limiting == LimitingMode::Solvent && e.volume_ml > 0);
    if (marked) {
      ImGui::SameLine();
      ImGui::TextDisabled("(from the rows marked solvent)");
    }
  } else {
    ImGui::TextDisabled("No solvent set - click a reagent's lim. cell round to \"solv\" and give it a volume, for "
                        "reaction molarity");
  }
  ImGui::SameLine();
  ImGui::TextDisabled("| extra");
  ImGui::SameLine();
  input_amount(app, "##solvent", &table.solvent, 62, "%.2f", 0);
  ik::set_item_tooltip("%s", "Solvent volume that is not one of the species above (mL).\nUsually you mark a row \"solv\" instead.");
  // Computed after the solvent field, so a new volume reaches the molarities in the same frame.
  // Edits inside the tables below show in the computed cells on the next one.
  const std::vector<StoichEntryResult> results = compute_amounts(table.rows, table.solvent);
  if (settings_of(app).stoich_layout) {
    // Grouping turns each half into one item, so SameLine can set the products beside the inputs.
    ImGui::BeginGroup();
    draw_panel_table_columns(app, table, results, false, "stoich_cols_in");
    ImGui::EndGroup();
    ImGui::SameLine(0, 12);
    ImGui::BeginGroup();
    draw_panel_table_columns(app, table, results, true, "stoich_cols_out");
    ImGui::EndGroup();
  } else {
    draw_panel_table_rows(app, table, results, false, "stoich_in");
    draw_panel_table_rows(app, table, results, true, "stoich_out");
  }
}

// Returns at once when the panel setting is off. Otherwise End and PopStyleVar run whether or not
// Begin reported visible contents, because ImGui needs both calls paired.
void draw_reaction_panel(AppState& app) {
  if (!settings_of(app).reaction_panel) return;
  ImGui::SetNextWindowPos(ImVec2(300, 120), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(560, 0), ImGuiCond_FirstUseEver);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
  bool open = true;
  limit_next_panel_to_display();
  if (ImGui::Begin("Reaction", &open, ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_AlwaysAutoResize) &&
      document_of(app).current_sheet()) {
    keep_panel_on_display();
    std::vector<PlacedArrow> arrows;
    std::vector<PerceivedReaction> reactions;
    // The help text needs a successful perception that found nothing; when the call returns false,
    // no message appears.
    if (perceive_active_sheet(app, arrows, reactions) && reactions.empty())
      ImGui::TextWrapped(
          "No reaction found. Draw molecules around a straight reaction arrow: starting materials at the arrow's "
          "tail, products past its head, reagents above the shaft, and the solvent / time / temperature line below "
          "it. Separate co-reactants with the standard \"+\" (Shapes > + , or a text \"+\").");
    std::vector<std::vector<StoichEntry>> rows;
    // Keeps rows, tables and reactions parallel, so index k means the same reaction in all three.
    for (const PerceivedReaction& r : reactions)
      rows.push_back(collect_species(*document_of(app).current_sheet(), r, edited_structure(app)));
    const std::vector<int> tables =
        find_tables_for_reactions(*document_of(app).current_sheet(), arrows, reactions, rows);
    for (size_t k = 0; k < reactions.size(); ++k) {
      const PerceivedReaction& r = reactions[k];
      const int i = int(k) + 1;
      ImGui::PushID(i);
      if (i > 1) ImGui::Separator();
      Sheet& sheet = *document_of(app).current_sheet();
      const BalanceResult balance = reaction_balance(sheet, r, edited_structure(app));
      const int nr = int(r.reactants.size()), np = int(r.products.size());
      ImGui::Text("Reaction %d:  %d reactant%s  %s  %d product%s", i, nr, nr == 1 ? "" : "s", arrow_glyph(r.arrow_kind),
                  np, np == 1 ? "" : "s");
      if (balance.balanced) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(0.2f, 0.62f, 0.3f, 1.0f), "balanced");
      } else if (!balance.text.empty()) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(0.85f, 0.55f, 0.1f, 1.0f), "not balanced: %s", balance.text.c_str());
        if (ImGui::IsItemHovered())
          ImGui::SetTooltip("%s",
                            "Coefficient-weighted element and charge counts of the two sides differ.\nReagents "
                            "above/below the arrow are not counted (they are not consumed\nin the drawn equation). "
                            "Draw a bare number before a species for its\nstoichiometric coefficient.");
      }
      // A side with n species needs n - 1 plus signs: 2 reactants and 3 products make 1 + 2 = 3.
      // Sides with one species or none add nothing.
      const int wanted = (np >= 2 ? np - 1 : 0) + (nr >= 2 ? nr - 1 : 0);
      if (int(r.plus_ids.size()) < wanted) ImGui::TextDisabled("tip: separate co-reactants/products with a \"+\" (Shapes > +)");
      const int at = tables[k];
      // A non-negative entry is the index of the reaction's placed table among the sheet's
      // objects; a negative one leads to the quick table.
      if (at >= 0) {
        draw_stoich_table_editor(app, sheet.objects[size_t(at)].get<PlacedStoichTable>());
        if (ImGui::SmallButton("Refresh from drawing")) run_command_by_id(app, "structure.stoichiometry");
        ik::set_item_tooltip("%s", "Re-perceive the reaction and update the placed table's\nspecies, formulas and "
                                   "coefficients. Entered amounts are kept.");
      } else {
        quick_table(app, balance);
        if (ImGui::Button("Analyze Stoichiometry - place table on canvas"))
          run_command_by_id(app, "structure.stoichiometry");
        ik::set_item_tooltip("%s",
                             "Prints the full stoichiometry table below the reaction:\nstarting materials / reagents "
                             "/ products, with sample mass,\n%content, concentration, density, volume, conversion, "
                             "purity\nand yield. Entered values here carry over. Columns are\ncustomizable in "
                             "Settings > Stoichiometry Columns.");
      }
      // Looked up again because the buttons above may have run a command on the document since the
      // earlier reference was taken.
      const Sheet& now = *document_of(app).current_sheet();
      for (const auto& [ids, prefix] : {std::pair{&r.texts_above, "reagents: %s"}, std::pair{&r.texts_below, "conditions: %s"}})
        for (int32_t id : *ids) {
          const SheetObject* o = now.object_by_id(id);
          // Ids that no longer resolve, or that belong to something other than a text, are skipped
          // along with empty texts.
          const PlacedText* t = o ? o->get_if<PlacedText>() : nullptr;
          if (!t || t->text.empty()) continue;
          ImGui::BulletText(prefix, t->text.c_str());
          draw_reagent_readout(app, t->text);
        }
      ImGui::PopID();
    }
  }
  ImGui::End();
  ImGui::PopStyleVar();
  // Begin clears the flag when the window's close button is pressed; storing that in the settings
  // keeps the panel hidden on later frames.
  if (!open) settings_of(app).reaction_panel = false;
}
