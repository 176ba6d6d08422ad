/*
 * Turns a print command into one job on a Printer. The dialog's answer becomes a list of 0-based
 * sheet indices, and each sheet is then built as a scene and sent through start_page, print_page
 * and end_page, between one start_job and either end_job or abort_job. Outcomes go to the status
 * line, except that a cancelled dialog or an empty page list ends the command silently. The range
 * parser produces the 1-based pairs that the page selection reads.
 */
#include "gui/menus/printing.h"

#include <algorithm>
#include <charconv>

#include "export/sheet_scene.h"
#include "gui/menus/pdf_printer.h"
#include "gui/menus/sheet_scenes.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/file_types.h"
#include "workspace/state/status_line.h"

namespace {

// A square page counts as portrait.
bool landscape_of(const quorvane::Sheet& s) { return s.page_width > s.page_height; }

}  // namespace

std::vector<int> sheets_to_print(const PrintDialogAnswer& answer, int sheets, int current) {
  std::vector<int> out;
  if (answer.pages == PrintDialogAnswer::kCurrent) {
    out.push_back(current);
  } else if (answer.pages == PrintDialogAnswer::kRanges) {
    // One flag per sheet keeps overlapping ranges from printing a sheet twice, while the order of
    // the ranges is kept. With 4 sheets, the ranges 3-5 and 1-3 give the indices 2, 3, 0, 1.
    std::vector<bool> taken(size_t(std::max(sheets, 0)), false);
    for (const auto& [from, to] : answer.ranges)
      for (int k = std::max(from, 1); k <= std::min(to, sheets); ++k)
        if (!taken[size_t(k - 1)]) {
          taken[size_t(k - 1)] = true;
          out.push_back(k - 1);
        }
  } else {
    for (int i = 0; i < sheets; ++i) out.push_back(i);
  }
  return out;
}

std::string print_job_name(const std::string& document_path) {
  return "Quorvane - " +
         (document_path.empty() ? std::string("Quorvane drawing") : quorvane::file_name_of(document_path));
}

// On false, out may still hold the ranges read before the bad item, so callers must check the
// result before using it.
bool parse_page_ranges(const std::string& text, std::vector<std::pair<int, int>>& out) {
  out.clear();
  auto number = [](std::string_view s, int& v) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The number must fill the whole trimmed item: "2x", a value too large for int and 0 are all
    // refused.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 1;
  };
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    // A trailing comma leaves nothing to read, so "1-3," passes, but "1,,3" fails on its empty
    // middle item.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const size_t dash = item.find('-');
    int a = 0, b = 0;
    if (dash == std::string_view::npos) {
      if (!number(item, a)) return false;
      b = a;
    } else if (!number(item.substr(0, dash), a) || !number(item.substr(dash + 1), b) || b < a) {
      return false;
    }
    out.emplace_back(a, b);
    if (out.size() > 16) return false;  // the dialog has room for 16 ranges
  }
  return !out.empty();
}

void cmd_print(AppState& app, Printer& printer) {
  const int n = int(flushed_document(app).sheets.size());
  if (n == 0) {
    set_status(app, "nothing to print", 2.5);
    return;
  }
  const int c = std::clamp(document_of(app).active_sheet, 0, n - 1);
  PrintDialogRequest request;
  request.sheets = n;
  request.current = c;
  request.landscape = landscape_of(document_of(app).sheets[size_t(c)]);
  request.page_ranges = n > 1;
  const PrintDialogAnswer answer = printer.show_dialog(request);
  if (answer.outcome == PrintDialogAnswer::kFailed) {
    set_status(app, "the print dialog could not open (no printer installed?)", 5);
    return;
  }
  if (answer.outcome != PrintDialogAnswer::kPrint) return;
  const std::vector<int> pages = sheets_to_print(answer, n, c);
  // Ranges wholly outside the document, such as 7-9 of 3 sheets, end here before a job is started.
  if (pages.empty()) return;
  if (!printer.start_job(print_job_name(document_state_of(app).document_path))) {
    set_status(app, "the printer refused the job", 5);
    return;
  }
  int printed = 0, scaled = 0;
  bool stopped = false;
  for (int v : pages) {
    const quorvane::Sheet& sheet = document_of(app).sheets[size_t(v)];
    // Set before start_page, because the orientation applies to the pages that follow and may
    // change from sheet to sheet.
    if (printer.has_settings()) printer.set_orientation(landscape_of(sheet));
    quorvane::SheetSceneReport report;
    const quorvane::VectorScene scene = sheet_scene_at(app, v, report);
    if (!printer.start_page()) {
      stopped = true;
      break;
    }
    bool fitted = false;
    printer.print_page(scene, sheet.page_width, sheet.page_height, fitted);
    if (fitted) ++scaled;
    if (!printer.end_page()) {
      stopped = true;
      break;
    }
    // Counted only after end_page succeeds, so the message about a stopped job leaves out the page
    // that failed.
    ++printed;
  }
  if (stopped) {
    printer.abort_job();
    set_status(app, "printing stopped after " + std::to_string(printed) + " page(s)", 5);
    return;
  }
  std::string error;
  // The error text comes from the printer and is shown as it stands.
  if (!printer.end_job(error)) {
    set_status(app, error, 5);
    return;
  }
  std::string text = "sent " + std::to_string(printed) + (printed == 1 ? " page" : " pages");
  const std::string name = printer.name();
  if (!name.empty()) text += " to " + name;
  if (scaled > 0) text += " (" + std::to_string(scaled) + " scaled down to fit the paper)";
  set_status(app, text, 4);
}

void cmd_print(AppState& app) {
  PdfPrinter printer(window_of(app), document_state_of(app).document_path);
  cmd_print(app, printer);
}
