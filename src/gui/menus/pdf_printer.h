// The printer of this platform: the pages become one PDF (each page on paper of
// its own orientation), which goes to the default CUPS printer through `lp` when
// one is set up, and is otherwise saved beside the document, its path named as
// the printer.
#pragma once

#include <string>
#include <vector>

#include "gui/menus/printing.h"

class PdfPrinter : public Printer {
 public:
  PdfPrinter(void* owner_window, const std::string& document_path);

  PrintDialogAnswer show_dialog(const PrintDialogRequest& request) override;
  bool has_settings() const override { return true; }
  bool start_job(const std::string& job_name) override;
  void set_orientation(bool landscape) override { landscape_ = landscape; }
  bool start_page() override;
  void print_page(const quorvane::VectorScene& scene, double width_mm, double height_mm,
                  bool& scaled) override;
  bool end_page() override;
  bool end_job(std::string& error) override;
  void abort_job() override;
  std::string name() const override { return destination_name_; }

  // The default CUPS destination ("" when there is none or no CUPS client).
  static std::string default_cups_printer();
  // The page on A4 paper (portrait or landscape): at its true size from the
  // paper's corner, or scaled down and centred when it is larger.
  static quorvane::VectorScene paper_page(const quorvane::VectorScene& scene, double width_mm,
                                          double height_mm, bool landscape, bool& scaled);
  // Where a PDF is saved without a printer: beside the document (or in the home
  // folder) as "<name> (printed).pdf".
  static std::string saved_pdf_path(const std::string& document_path);

 private:
  void* owner_;
  std::string document_path_;
  std::string printer_;           // CUPS destination, "" for a saved file
  std::string destination_name_;  // the printer, or the saved file's path
  std::string job_name_;
  bool landscape_ = false;
  bool in_page_ = false;
  std::vector<quorvane::VectorScene> pages_;
};

// For tests: answers the next print dialogs without showing them.
void queue_print_dialog_answer(const PrintDialogAnswer& answer);
