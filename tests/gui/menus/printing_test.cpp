// Printing through a recording printer: page choice, orientation per sheet, the
// job name and the messages; and the PDF pages of this platform's printer.
#include "gui/menus/printing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/menus/pdf_printer.h"
#include "menu_fixtures.h"
#include "support/oracle.h"

namespace {

// Records every call; pages wider than 300 mm count as scaled down.
class FakePrinter : public Printer {
 public:
  PrintDialogAnswer answer;
  // Tests set the answer and the two failure switches before cmd_print; the fields from asked
  // onward are filled by the calls and read afterwards.
  bool refuse_job = false;
  int fail_on_page = 0;  // 1-based; 0 never
  PrintDialogRequest asked;
  std::string job;
  std::vector<std::string> calls;
  bool ended = false, aborted = false;

  PrintDialogAnswer show_dialog(const PrintDialogRequest& r) override {
    asked = r;
    return answer;
  }
  bool has_settings() const override { return true; }
  bool start_job(const std::string& name) override {
    job = name;
    // The name is kept even when the job is refused, so an empty job means that start_job was
    // never reached.
    return !refuse_job;
  }
  void set_orientation(bool landscape) override { calls.push_back(landscape ? "landscape" : "portrait"); }
  // The count goes up before the comparison: with fail_on_page = 2 the first page compares 1 and
  // starts, the second compares 2 and fails. A value of 0 never matches, as the count begins at 1.
  bool start_page() override { return ++pages_started != fail_on_page; }
  void print_page(const quorvane::VectorScene& s, double w, double, bool& scaled) override {
    // The width is cut to a whole number just as scene_width does, so the two texts can be
    // compared exactly.
    calls.push_back("page " + std::to_string(int(s.width)));
    scaled = w > 300;
  }
  bool end_page() override { return true; }
  // The assignment sets the flag and also yields true as the result, so ending a job succeeds in
  // every test.
  bool end_job(std::string&) override { return ended = true; }
  void abort_job() override { aborted = true; }
  std::string name() const override { return "Office Laser"; }

 private:
  int pages_started = 0;
};

class PrintingTest : public qvtest::MenuTest {
 protected:
  // Sheets of these widths (mm) with heights of 210 mm; sheet k is k + 1 mm wide
  // more than the last so that each page's scene tells which sheet it was.
  void sheets(std::vector<float> widths) {
    app->document.sheets.clear();
    for (float w : widths) {
      quorvane::Sheet s;
      s.page_width = w;
      s.page_height = 210;
      app->document.sheets.push_back(s);
    }
    // The sheets were just replaced, so the active index goes back to one that exists for any
    // non-empty list.
    app->document.active_sheet = 0;
  }
  // Millimetres become units at 96 to the inch: 298 gives 1126, 297 gives 1122 and 200 gives 755,
  // so sheets only 1 mm apart can still be told apart.
  static int scene_width(float mm) { return int(mm * 96 / 25.4f); }
  FakePrinter printer;
};

}  // namespace

TEST(PageRangesTest, TextsAndTheSheetsTheyChoose) {
  std::vector<std::pair<int, int>> r;
  ASSERT_TRUE(parse_page_ranges("3-3, 1-3", r));
  // Parsing keeps the order and the overlap as typed; repeated pages are dropped later, by
  // sheets_to_print.
  EXPECT_EQ(r, (std::vector<std::pair<int, int>>{{3, 3}, {1, 3}}));
  for (const char* bad : {"", "0", "2-1", "a", "1-", "1,,2"}) EXPECT_FALSE(parse_page_ranges(bad, r)) << bad;
  PrintDialogAnswer a;
  a.pages = PrintDialogAnswer::kRanges;
  a.ranges = {{3, 3}, {1, 3}};
  // Ranges count from 1 and sheets from 0: 3-3 gives sheet 2, then 1-3 adds 0 and 1 and skips 2,
  // which is already chosen.
  EXPECT_EQ(sheets_to_print(a, 3, 0), (std::vector<int>{2, 0, 1}));
  a.ranges = {{5, 9}};
  EXPECT_TRUE(sheets_to_print(a, 3, 0).empty());
  a.pages = PrintDialogAnswer::kCurrent;
  // The last argument is the current sheet, counted from 0; it decides the result here but has no
  // effect on the kAll choice below.
  EXPECT_EQ(sheets_to_print(a, 3, 1), (std::vector<int>{1}));
  a.pages = PrintDialogAnswer::kAll;
  EXPECT_EQ(sheets_to_print(a, 2, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(print_job_name(""), "Quorvane - Quorvane drawing");
  EXPECT_EQ(print_job_name("/any/folder/route.qvd"), "Quorvane - route.qvd");
  // A backslash also ends a folder name, whatever platform the test runs on.
  EXPECT_EQ(print_job_name("C:\\docs\\route.qvd"), "Quorvane - route.qvd");
}

TEST_F(PrintingTest, OneNeverSavedPortraitSheet) {
  sheets({200});
  printer.answer.outcome = PrintDialogAnswer::kPrint;
  cmd_print(*app, printer);
  // With a single sheet there is nothing to choose from, so the dialog is not asked to offer
  // ranges. The sheet is 200 wide and 210 high, hence portrait.
  EXPECT_FALSE(printer.asked.page_ranges);
  EXPECT_FALSE(printer.asked.landscape);
  EXPECT_EQ(printer.job, "Quorvane - Quorvane drawing");
  EXPECT_EQ(status(), "sent 1 page to Office Laser");
  EXPECT_TRUE(printer.ended);
}

TEST_F(PrintingTest, RangesPrintEachSheetOnceInTheirOrderWithItsOwnOrientation) {
  sheets({297, 200, 298});
  app->document_path = "/home/someone/route.qvd";
  printer.answer.outcome = PrintDialogAnswer::kPrint;
  printer.answer.pages = PrintDialogAnswer::kRanges;
  printer.answer.ranges = {{3, 3}, {1, 3}};
  cmd_print(*app, printer);
  EXPECT_TRUE(printer.asked.page_ranges);
  EXPECT_EQ(printer.job, "Quorvane - route.qvd");
  // Orientation is set again before each page even when it has not changed, as the two landscape
  // entries in a row show.
  const std::vector<std::string> want = {
      "landscape", "page " + std::to_string(scene_width(298)), "landscape",
      "page " + std::to_string(scene_width(297)), "portrait", "page " + std::to_string(scene_width(200))};
  EXPECT_EQ(printer.calls, want);
  EXPECT_EQ(status(), "sent 3 pages to Office Laser");
}

TEST_F(PrintingTest, ScaledPagesAreCountedAndFailuresReported) {
  sheets({400, 297});
  printer.answer.outcome = PrintDialogAnswer::kPrint;
  cmd_print(*app, printer);
  // The page choice was left at its default, which prints both sheets. Only the 400 mm one passes
  // the fake printer's 300 mm limit.
  EXPECT_EQ(status(), "sent 2 pages to Office Laser (1 scaled down to fit the paper)");

  FakePrinter failing;
  failing.answer.outcome = PrintDialogAnswer::kPrint;
  // Page 1 is finished before page 2 fails to start, so the message counts one page and the job is
  // aborted, not ended.
  failing.fail_on_page = 2;
  cmd_print(*app, failing);
  EXPECT_EQ(status(), "printing stopped after 1 page(s)");
  EXPECT_TRUE(failing.aborted);
  EXPECT_FALSE(failing.ended);

  FakePrinter refusing;
  refusing.answer.outcome = PrintDialogAnswer::kPrint;
  refusing.refuse_job = true;
  cmd_print(*app, refusing);
  EXPECT_EQ(status(), "the printer refused the job");
}

TEST_F(PrintingTest, DialogOutcomesWithoutPrinting) {
  sheets({297, 297, 297});
  app->status_text = "before";
  printer.answer.outcome = PrintDialogAnswer::kCancelled;
  cmd_print(*app, printer);
  printer.answer.outcome = PrintDialogAnswer::kPrint;
  printer.answer.pages = PrintDialogAnswer::kRanges;
  printer.answer.ranges = {{5, 9}};
  cmd_print(*app, printer);
  // Both a cancelled dialog and a range beyond the last sheet leave the earlier status alone, and
  // neither starts a job.
  EXPECT_EQ(status(), "before");
  EXPECT_TRUE(printer.job.empty());
  printer.answer.outcome = PrintDialogAnswer::kFailed;
  cmd_print(*app, printer);
  EXPECT_EQ(status(), "the print dialog could not open (no printer installed?)");
  app->document.sheets.clear();
  // The answer is still kFailed, yet the message differs from the one above, so the check for an
  // empty document comes before the dialog's outcome.
  cmd_print(*app, printer);
  EXPECT_EQ(status(), "nothing to print");
}

TEST_F(PrintingTest, WithoutAPrinterThePagesAreSavedAsOnePdf) {
  QV_NEED_ORACLE(quorvane::test::have_program("pdfinfo"), "pdfinfo");
  // No CUPS client on the path: the PDF is saved beside the document.
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  // The old PATH was first copied into a string, because changing the environment may invalidate
  // the pointer that getenv returned.
  qvtest::ScopedEnv no_cups("PATH", dir.file("empty-bin"));
  sheets({297, 200, 400});
  app->document_path = dir.file("route.qvd");
  PdfPrinter pdf(nullptr, app->document_path);
  PrintDialogAnswer all;
  all.outcome = PrintDialogAnswer::kPrint;
  queue_print_dialog_answer(all);
  cmd_print(*app, pdf);
  const std::string saved = dir.file("route (printed).pdf");
  EXPECT_EQ(status(), "sent 3 pages to " + saved + " (1 scaled down to fit the paper)");
  // The real PATH is needed again before the end of the test, or the shell could not find pdfinfo.
  setenv("PATH", path.c_str(), 1);
  const std::string info =
      quorvane::test::run_command("pdfinfo -f 1 -l 3 '" + saved + "'").output;
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  // A4 landscape, portrait, and the oversized sheet fitted on landscape paper.
  EXPECT_NE(info.find("Page    1 size:  841.89 x 595.276 pts"), std::string::npos) << info;
  // 210 mm is 595.276 points and 297 mm is 841.89, so the 200 x 210 sheet comes out on a full A4
  // page and not at its own size.
  EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    3 size:  841.89 x 595.276 pts"), std::string::npos) << info;
}

// The saved PDF's name is the program's choice in the document's folder: a link
// planted there is replaced by the PDF, its target left as it was.
TEST_F(PrintingTest, TheSavedPdfReplacesALinkAtItsName) {
  qvtest::ScopedEnv no_cups("PATH", dir.file("empty-bin"));
  sheets({297});
  app->document_path = dir.file("route.qvd");
  const std::string victim = dir.write("victim.txt", "precious");
  const std::string saved = dir.file("route (printed).pdf");
  // The link must be in place before printing. This overload throws if it cannot be made, so the
  // test cannot go on without it.
  std::filesystem::create_symlink(victim, saved);
  PdfPrinter pdf(nullptr, app->document_path);
  PrintDialogAnswer all;
  all.outcome = PrintDialogAnswer::kPrint;
  queue_print_dialog_answer(all);
  cmd_print(*app, pdf);
  EXPECT_EQ(status(), "sent 1 page to " + saved);
  EXPECT_EQ(dir.read("victim.txt"), "precious");
  // is_symlink looks at the name itself without following it, so this shows that a real file now
  // stands where the link was.
  EXPECT_FALSE(std::filesystem::is_symlink(saved));
  EXPECT_EQ(dir.read("route (printed).pdf").rfind("%PDF", 0), 0u);
}

TEST(PaperPageTest, LargePagesShrinkAndCentreOthersKeepTheirSize) {
  quorvane::VectorScene s;
  s.width = 400 * 96 / 25.4f;
  s.height = 210 * 96 / 25.4f;
  s.add_line(0, 0, s.width, s.height, "#000000", 1);
  bool scaled = false;
  const quorvane::VectorScene big = PdfPrinter::paper_page(s, 400, 210, true, scaled);
  EXPECT_TRUE(scaled);
  EXPECT_NEAR(big.width, 297 * 96 / 25.4, 1);
  // The single line must survive the shrinking as a single item.
  ASSERT_EQ(big.items.size(), 1u);
  s.width = 200 * 96 / 25.4f;
  const quorvane::VectorScene small = PdfPrinter::paper_page(s, 200, 210, false, scaled);
  // The flag still held true from the large page, so this also shows that paper_page clears it
  // when nothing is scaled.
  EXPECT_FALSE(scaled);
  // The height is that of the portrait paper, 297 mm or about 1122.5 units, and not the sheet's
  // own 210 mm, about 793.7.
  EXPECT_NEAR(small.height, 297 * 96 / 25.4, 1);
}
