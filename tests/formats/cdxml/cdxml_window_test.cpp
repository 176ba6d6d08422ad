// Files read through a small window give what the same text parsed whole gives
// (document, report, success), wherever the window's edges fall.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/cdxml/xml_reader.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

struct Outcome {
  bool ok = false;
  std::string report, written;
  std::vector<size_t> room;  // each sheet's reserved objects
  bool operator==(const Outcome& o) const {
    return ok == o.ok && report == o.report && written == o.written && room == o.room;
  }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << (o.ok ? "read, " : "refused, ") << o.report << ", " << o.written.size() << " bytes written";
}

Outcome outcome(bool ok, const Document& doc, const CdxmlImportReport& report) {
  Outcome o{ok, report.summary(), {}, {}};
  if (ok) {
    for (const Sheet& sheet : doc.sheets) o.room.push_back(sheet.objects.capacity());
    std::ostringstream out;
    write_cdxml_document(doc, out, "");
    o.written = out.str();
  }
  return o;
}

Outcome parsed_whole(const std::string& text) {
  Document doc;
  CdxmlImportReport report;
  const bool ok = parse_cdxml(text, doc, &report);
  return outcome(ok, doc, report);
}

Outcome read_through(const std::string& text, size_t window) {
  const std::string path = test::process_scratch().write("window.cdxml", text);
  Document doc;
  CdxmlImportReport report;
  const bool ok = read_cdxml_file(path, doc, &report, window);
  return outcome(ok, doc, report);
}

// Some 700 bytes: larger than the small windows below.
std::string fragment(int i) {
  const std::string x = std::to_string(100 + 40 * i);
  return "<fragment id='" + std::to_string(1000 + i) + "'><n id='1' p='" + x + " 100'/>"
         "<n id='2' p='" + x + " 130' Element='7' NumHydrogens='2'/>"
         "<n id='3' p='" + x + " 160' NodeType='Fragment'><t p='" + x + " 164'><s font='3' size='10' color='3'>"
         "OMe &amp; &#x3b1;</s></t><fragment><n id='8' p='0 0' Element='8'/><n id='9' p='10 0'/>"
         "<b B='8' E='9'/></fragment></n>"
         "<!-- a comment -- with dashes -->"
         "<b id='4' B='1' E='2' Order='2'/><b id='5' B='2' E='3' Display='WedgeBegin'/>"
         "<n id='6' p='" + x + " 190' Element='17' Charge='-1'/><b id='7' B='3' E='6'/></fragment>";
}

std::string objects(int copies) {
  std::string s;
  for (int i = 0; i < copies; ++i) {
    s += fragment(i);
    s += "\n  <t p='10 " + std::to_string(20 + i) + "' color='2'><s size='12'>Step &lt;" + std::to_string(i) +
         "&gt;</s><![CDATA[ <raw> ]]></t>";
    s += "<arrow BoundingBox='0 0 100 " + std::to_string(i) + "' ArrowheadHead='Full' LineType='Dashed'/>";
    s += "<graphic id='" + std::to_string(2 * i + 1) + "' GraphicType='Bracket' BoundingBox='0 0 10 50'/>"
         "<graphic id='" + std::to_string(2 * i + 2) + "' GraphicType='Bracket' BracketType='Round' BoundingBox='90 0 99 50'/>"
         "<bracketedgroup><bracketattachment GraphicID='" + std::to_string(2 * i + 1) + "'/>"
         "<bracketattachment GraphicID='" + std::to_string(2 * i + 2) + "'/></bracketedgroup>";
    s += "<group><scheme><step/></scheme><unknownthing a='1'/></group>";
  }
  return s;
}

const std::string kTables =
    "<colortable><color r='1' g='1' b='1'/><color r='0' g='0' b='0'/><color r='1' g='0' b='0'/>"
    "<color r='0' g='0.5' b='1'/></colortable><fonttable><font id='3' charset='iso-8859-1' name='Arial'/></fonttable>";

std::string document(int copies) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE CDXML SYSTEM \"x.dtd\" [ <!ENTITY q '>'> ]>\n"
         "<CDXML BondLength='14.4' LineWidth='0.6' LabelSize='10' LabelFont='3'>" + kTables +
         "<page id='1' BoundingBox='0 0 540 720'>" + objects(copies) + "</page>\n<page/>"
         "<page BoundingBox='10 10 300 300'>" + objects(2) + "</page>\n</CDXML>\n";
}

constexpr size_t kWindows[] = {1, 2, 3, 7, 12, 13, 64, 100, 257, 1000, 4096, size_t(1) << 20};

TEST(CdxmlWindow, SameDocumentWhereverTheWindowEnds) {
  const std::string text = document(12);
  const Outcome whole = parsed_whole(text);
  ASSERT_TRUE(whole.ok);
  EXPECT_EQ(whole.report.substr(0, 65), "3 page(s), 14 fragment(s), 14 arrow(s), 28 text(s), 28 graphic(s)");
  // Room for every "<fragment" up to the next "</page>" (an empty page counts the
  // next page's): 24, 4 and 4, then doubled as the other objects came.
  EXPECT_EQ(whole.room, (std::vector<size_t>{96, 4, 16}));
  for (size_t window : kWindows) EXPECT_EQ(read_through(text, window), whole) << "window " << window;

  // A stream read from where it stands, for the size given.
  std::istringstream in("ahead" + text + "<junk");
  in.seekg(5);
  Document doc;
  CdxmlImportReport report;
  const bool ok = read_cdxml_stream(in, text.size(), doc, &report, 50);
  EXPECT_EQ(outcome(ok, doc, report), whole);
}

TEST(CdxmlWindow, BrokenFilesFailAsTheWholeText) {
  const std::string text = document(6);
  const size_t middle = text.find("<fragment id='1004'");
  ASSERT_NE(middle, std::string::npos);
  auto with = [&](const std::string& insert) { return text.substr(0, middle) + insert + text.substr(middle); };
  std::string deep;
  for (int i = 0; i < xmlt::kMaxXmlDepth + 10; ++i) deep += "<g>";
  std::vector<std::string> broken = {with("< x/>"), with("<t p='1 2>"), with(deep), with("<!-- never closed"),
                                     with("<![CDATA[ never closed"), "<CDXML>" + kTables + "<page>" + objects(3)};
  // Cut anywhere: inside names, values, comments, closing tags, between pages.
  for (size_t cut = 0; cut < text.size(); cut += 37) broken.push_back(text.substr(0, cut));
  for (const std::string& t : broken) {
    const Outcome whole = parsed_whole(t);
    for (size_t window : {size_t(5), size_t(64), size_t(300)})
      ASSERT_EQ(read_through(t, window), whole) << "window " << window << " on " << t.size() << " bytes";
  }
  EXPECT_FALSE(parsed_whole(broken[0]).ok);
  EXPECT_FALSE(parsed_whole(broken[2]).ok);
  EXPECT_FALSE(parsed_whole(broken[5]).ok);
}

TEST(CdxmlWindow, FilesThatCannotStreamReadAsTheWholeTree) {
  // A superseded graphic is dropped, and a colour table after the first page
  // colours that page, only when the whole tree is read first: streaming either
  // would change the result. The markers fall on window edges for some sizes.
  const std::string body = objects(6);
  const std::string superseded =
      "<CDXML>" + kTables + "<page>" + body +
      "<graphic id='77' SupersededBy='78' GraphicType='Line' BoundingBox='0 0 1 1'/>"
      "<arrow id='78' BoundingBox='0 0 9 9' ArrowheadHead='Full' Head3D='9 9 0' Tail3D='0 0 0' Center3D='1 1 0'/>"
      "</page></CDXML>";
  const std::string late_table = "<CDXML><page>" + body + "</page>" + kTables + "</CDXML>";
  for (const std::string& t : {superseded, late_table}) {
    const Outcome whole = parsed_whole(t);
    ASSERT_TRUE(whole.ok);
    for (size_t window : kWindows) EXPECT_EQ(read_through(t, window), whole) << "window " << window;
  }
}

TEST(CdxmlWindow, ElementBudgetCountsTheElementsHeldNotTheRetries) {
  // The root, the page and one object are held beside the object's children. The
  // object is far larger than the window, so it is read again many times.
  for (size_t extra : {size_t(0), size_t(1)}) {
    std::string t = "<CDXML><page><bag>";
    for (size_t i = 0; i + 3 < xmlt::kMaxXmlNodes + extra; ++i) t += "<y/>";
    t += "</bag></page></CDXML>";
    const Outcome whole = parsed_whole(t);
    EXPECT_EQ(whole.ok, extra == 0);
    EXPECT_EQ(read_through(t, 4096), whole) << extra;
  }
}

TEST(CdxmlWindow, FuzzCorpusReadsAlike) {
  const std::filesystem::path corpus = std::filesystem::path(QV_SOURCE_DIR) / "fuzz/corpus/cdxml_reader";
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream f(entry.path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    const Outcome whole = parsed_whole(s.str());
    for (size_t window : {size_t(1), size_t(9), size_t(64)})
      ASSERT_EQ(read_through(s.str(), window), whole) << entry.path() << " window " << window;
    ++files;
  }
  EXPECT_GT(files, 10u);
}

}  // namespace
}  // namespace quorvane
