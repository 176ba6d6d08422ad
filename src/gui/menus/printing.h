// Printing: every chosen sheet as one printed page, each in its own orientation,
// at its true size or scaled down to fit the paper. The command talks to a
// Printer, so that the page selection, the job and the messages are the same
// whatever the platform draws with; tests hand it a recording printer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "depict/vector_scene.h"

struct AppState;

struct PrintDialogRequest {
  int sheets = 1;
  int current = 0;           // 0-based
  bool landscape = false;    // orientation of the default settings (the current sheet)
  bool page_ranges = false;  // ranges and the current-page choice are offered
};

struct PrintDialogAnswer {
  enum Outcome { kFailed, kCancelled, kPrint };
  enum Pages { kAll, kCurrent, kRanges };
  Outcome outcome = kCancelled;
  Pages pages = kAll;
  std::vector<std::pair<int, int>> ranges;  // 1-based page numbers, inclusive
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual PrintDialogAnswer show_dialog(const PrintDialogRequest& request) = 0;
  // Whether the printer has settings that take a page orientation.
  virtual bool has_settings() const = 0;
  virtual bool start_job(const std::string& job_name) = 0;
  // The orientation of the pages that follow.
  virtual void set_orientation(bool landscape) = 0;
  virtual bool start_page() = 0;
  // Draws the page (w x h mm); `scaled` tells whether it had to shrink to fit.
  virtual void print_page(const quorvane::VectorScene& scene, double width_mm, double height_mm,
                          bool& scaled) = 0;
  virtual bool end_page() = 0;
  // False, with the text to show, when the finished job did not reach the printer.
  virtual bool end_job(std::string& error) = 0;
  virtual void abort_job() = 0;
  // The printer's name for the status line; "" when it has none.
  virtual std::string name() const = 0;
};

// The 0-based sheets a dialog answer prints: the current one, the pages of the
// ranges in the order given (each once, only those of 1..sheets), or all.
std::vector<int> sheets_to_print(const PrintDialogAnswer& answer, int sheets, int current);
// "Quorvane - " and the document's file name ("Quorvane drawing" when it has none).
std::string print_job_name(const std::string& document_path);
// "1-3,5" -> {1, 3}, {5, 5}; false for a text that is no list of ranges.
bool parse_page_ranges(const std::string& text, std::vector<std::pair<int, int>>& out);

void cmd_print(AppState& app, Printer& printer);
// With the system's printer (print_pdf_printer.h).
void cmd_print(AppState& app);
