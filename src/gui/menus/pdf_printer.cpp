/*
 * Prints by collecting pages as vector scenes and turning them into one PDF when the job ends.
 * show_dialog must run first, because it settles the destination and orientation that the later
 * steps read from the members. Then start_job empties the page list, print_page adds a laid-out A4
 * page per call, and end_job writes the PDF. With a default printer the PDF goes to lp through a
 * temporary file; without one it is saved beside the document or in the home folder.
 */
#include "gui/menus/pdf_printer.h"

#include <imgui.h>

#include <deque>

#include "app/dialogs.h"
#include "app/page_scenes.h"
#include "export/emf_picture.h"
#include "export/pdf_writer.h"
#include "gui/menus/file_dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "workspace/files/file_types.h"

namespace {

// Scene units are 96 to the inch and an inch is 25.4 mm, so 210 mm comes to about 793.7 units.
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kPaperShort = 210.0, kPaperLong = 297.0;  // A4

// First-in, first-out queue shared by all printers in the process. show_dialog takes one answer
// per call and draws no dialog while the queue has entries.
std::deque<PrintDialogAnswer>& scripted_answers() {
  static std::deque<PrintDialogAnswer> q;
  return q;
}

// The dialog drawn in the dialogs' own context: which pages, and where they go.
PrintDialogAnswer run_print_dialog(const PrintDialogRequest& request, const std::string& where) {
  PrintDialogAnswer answer;
  int choice = 0;  // 0 all, 1 current, 2 ranges
  char ranges[128] = "";
  std::string error;
  bool done = false;
  const bool shown = run_modal_dialog([&] {
    // ImGui draws a modal only once its popup has been opened, so the first frame opens it here
    // and later frames find it open.
    if (!ImGui::IsPopupOpen("Print##print")) ImGui::OpenPopup("Print##print");
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(d.x * 0.5f, d.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Print##print", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return true;
    ImGui::Text("Printer: %s", where.c_str());
    ImGui::Separator();
    ImGui::RadioButton("All pages", &choice, 0);
    if (request.page_ranges) {
      ImGui::RadioButton("Current page", &choice, 1);
      ImGui::RadioButton("Pages", &choice, 2);
      ImGui::SameLine();
      ImGui::SetNextItemWidth(160);
      // Typing in the field selects "Pages", so ranges that were entered are not ignored in favour
      // of another choice.
      if (ImGui::InputText("##ranges", ranges, sizeof ranges)) choice = 2;
      ImGui::TextDisabled("%d sheet(s), e.g. 1-3,5", request.sheets);
    }
    if (!error.empty()) ImGui::TextColored(ImVec4(0.85f, 0.2f, 0.2f, 1), "%s", error.c_str());
    if (ImGui::Button("Print")) {
      // Without request.page_ranges the other two buttons are not drawn, so choice stays 0 and the
      // answer is kAll.
      answer.pages = choice == 1 ? PrintDialogAnswer::kCurrent
                                 : choice == 2 ? PrintDialogAnswer::kRanges : PrintDialogAnswer::kAll;
      // Ranges that do not parse leave done false: the dialog stays open and shows the error from
      // the next frame on.
      if (choice == 2 && !parse_page_ranges(ranges, answer.ranges)) {
        error = "Enter pages as ranges such as 1-3,5.";
      } else {
        answer.outcome = PrintDialogAnswer::kPrint;
        done = true;
      }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
      answer.outcome = PrintDialogAnswer::kCancelled;
      done = true;
    }
    if (done) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return done;
  });
  // A dialog that could not be shown overrides whatever outcome the answer held.
  if (!shown) answer.outcome = PrintDialogAnswer::kFailed;
  return answer;
}

}  // namespace

void queue_print_dialog_answer(const PrintDialogAnswer& answer) {
  scripted_answers().push_back(answer);
}

PdfPrinter::PdfPrinter(void* owner_window, const std::string& document_path)
    : owner_(owner_window), document_path_(document_path) {}

std::string PdfPrinter::default_cups_printer() {
  std::string out;
  if (quorvane::run_program("lpstat", {"-d"}, &out) != 0) return {};
  // "system default destination: NAME"
  const size_t colon = out.find(':');
  // "system default destination: Lab" yields "Lab". The reply "no system default destination" has
  // no colon and yields an empty name, which sends the job to a PDF file.
  if (colon == std::string::npos || out.find("destination") == std::string::npos) return {};
  std::string name = out.substr(colon + 1);
  while (!name.empty() && (name.front() == ' ')) name.erase(name.begin());
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' '))
    name.pop_back();
  return name;
}

std::string PdfPrinter::saved_pdf_path(const std::string& document_path) {
  std::string folder, stem = "Quorvane drawing";
  if (!document_path.empty()) {
    const std::string name = quorvane::file_name_of(document_path);
    // The folder keeps its trailing separator, so the parts can simply be joined: "/tmp/ring.qvd"
    // gives "/tmp/ring (printed).pdf".
    folder = document_path.substr(0, document_path.size() - name.size());
    const size_t dot = name.rfind('.');
    // A name whose only dot comes first, such as ".qvd", is kept whole, since cutting there would
    // leave an empty stem.
    stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  } else if (const std::string home = quorvane::home_folder(); !home.empty()) {
    folder = home + "/";
  }
  return folder + stem + " (printed).pdf";
}

PrintDialogAnswer PdfPrinter::show_dialog(const PrintDialogRequest& request) {
  // These members are set before a scripted answer is returned, because print_page and end_job
  // need them whichever way the answer came.
  printer_ = default_cups_printer();
  destination_name_ = printer_.empty() ? saved_pdf_path(document_path_) : printer_;
  landscape_ = request.landscape;
  if (!scripted_answers().empty()) {
    PrintDialogAnswer a = scripted_answers().front();
    scripted_answers().pop_front();
    return a;
  }
  (void)owner_;
  return run_print_dialog(request, printer_.empty() ? "PDF file " + destination_name_ : printer_);
}

bool PdfPrinter::start_job(const std::string& job_name) {
  job_name_ = job_name;
  pages_.clear();
  return true;
}

bool PdfPrinter::start_page() {
  in_page_ = true;
  return true;
}

quorvane::VectorScene PdfPrinter::paper_page(const quorvane::VectorScene& scene, double w, double h,
                                             bool landscape, bool& scaled) {
  const double paper_w = landscape ? kPaperLong : kPaperShort;
  const double paper_h = landscape ? kPaperShort : kPaperLong;
  quorvane::PrinterCaps caps;
  caps.dpi_x = caps.dpi_y = 96;
  // Rounded to whole units: portrait A4 becomes 794 by 1123. Printable and physical size are
  // equal, so the placement sees a sheet without unprintable margins.
  caps.physical_width = caps.printable_width = int32_t(paper_w * kUnitsPerMm + 0.5);
  caps.physical_height = caps.printable_height = int32_t(paper_h * kUnitsPerMm + 0.5);
  quorvane::VectorScene page;
  page.width = float(paper_w * kUnitsPerMm);
  page.height = float(paper_h * kUnitsPerMm);
  page.background = "white";
  quorvane::PagePlacement at;
  scaled = false;
  // A scene that cannot be placed or has no width still gives a blank white page, with scaled left
  // false. The width test also guards the division below.
  if (!quorvane::place_printed_page(caps, w, h, at) || !(scene.width > 0)) return page;
  scaled = at.scaled_to_fit;
  // One factor serves both directions, so proportions hold: a scene 400 wide placed at width 200
  // is drawn at 0.5.
  page.append_items(scene.items, float(at.width / scene.width), float(at.x), float(at.y));
  return page;
}

void PdfPrinter::print_page(const quorvane::VectorScene& scene, double w, double h, bool& scaled) {
  pages_.push_back(paper_page(scene, w, h, landscape_, scaled));
}

bool PdfPrinter::end_page() {
  // True only if start_page came since the last end_page; a second call in a row returns false.
  const bool ok = in_page_;
  in_page_ = false;
  return ok;
}

void PdfPrinter::abort_job() { pages_.clear(); }

bool PdfPrinter::end_job(std::string& error) {
  std::vector<const quorvane::VectorScene*> list;
  // The list points into pages_, so pages_ may be cleared only after the PDF bytes exist. Clearing
  // it there empties the job whether or not the output succeeds.
  for (const quorvane::VectorScene& p : pages_) list.push_back(&p);
  quorvane::PdfOptions options;
  options.background = false;
  options.font_file = scene_font_file;
  const std::vector<uint8_t> pdf = quorvane::write_pdf_pages(list, options);
  pages_.clear();
  // The names here are the program's own, not the user's: a link planted at one
  // is replaced, never written through.
  auto write = [&pdf](const std::string& path) {
    return quorvane::platform::write_file_atomic(
        path, std::string_view(reinterpret_cast<const char*>(pdf.data()), pdf.size()),
        quorvane::platform::LinkAtPath::replace);
  };
  if (printer_.empty()) {
    if (pdf.empty() || !write(destination_name_)) {
      error = "ERROR: could not write " + destination_name_;
      return false;
    }
    return true;
  }
  // The spool copy lives in the user's own state folder, not in a shared one.
  const std::string base = quorvane::platform::user_state_folder();
  const std::string folder = base.empty() ? std::string() : base + "/quorvane";
  // The process id keeps two running instances from writing over each other's spool file.
  const std::string spool = folder + "/print-" + std::to_string(quorvane::platform::process_id()) + ".pdf";
  // The order matters: an empty folder is caught before the write, which would otherwise aim at
  // the file system root, and base is ensured before the folder inside it.
  if (pdf.empty() || folder.empty() || !quorvane::ensure_folder(base) ||
      !quorvane::ensure_folder(folder) || !write(spool)) {
    error = "the printer refused the job";
    return false;
  }
  // The "--" ends the options, so lp takes what follows as a file name.
  const int rc = quorvane::run_program("lp", {"-d", printer_, "-t", job_name_, "--", spool}, nullptr);
  // Removed before rc is examined, so success and refusal both clean up the spool file.
  quorvane::platform::remove_file(spool);
  if (rc != 0) {
    error = "the printer refused the job";
    return false;
  }
  return true;
}
