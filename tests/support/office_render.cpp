/*
 * Wraps an EMF in a one-page flat OpenDocument drawing, has LibreOffice turn that into a PDF, and
 * has pdftoppm render the PDF as a PNG. Each step reads the file that the previous one left in the
 * PNG's folder, and the first failure detected ends the chain with its message. The intermediate
 * names are fixed, so calls sharing a folder overwrite each other's files and must not overlap.
 */
#include "support/office_render.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/base64.h"
#include "support/oracle.h"

namespace quorvane::testing {

std::string office_draws_emf(const std::string& emf_path, int dpi, const std::string& png_path) {
  std::ifstream in(emf_path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string emf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int32_t frame[4] = {0, 0, 0, 0};  // 0.01 mm
  // Also catches a file that could not be opened, which reads as empty, and keeps the copy from
  // bytes 24 to 39 in range.
  if (emf.size() < 108) return "no EMF header";
  // The EMF header holds the frame here as left, top, right, bottom.
  std::memcpy(frame, emf.data() + 24, sizeof frame);
  // Hundredths of a millimetre become millimetres: edges 0 and 2540 give 25.4 mm, which is 100
  // pixels at 100 dpi.
  const std::string w = std::to_string((frame[2] - frame[0]) / 100.0) + "mm";
  const std::string h = std::to_string((frame[3] - frame[1]) / 100.0) + "mm";
  const size_t slash = png_path.rfind('/');
  // A bare file name means the current folder.
  const std::string folder = slash == std::string::npos ? "." : png_path.substr(0, slash);
  const std::string doc = folder + "/emf_page.fodg";
  // One page of the frame's size without margins, the picture filling it.
  std::ofstream(doc, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.graphics\">\n"
         "<office:styles/><office:automatic-styles><style:page-layout style:name=\"pm\">"
         "<style:page-layout-properties fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\" fo:margin-left=\"0mm\" "
         "fo:margin-right=\"0mm\" fo:page-width=\"" << w << "\" fo:page-height=\"" << h << "\"/></style:page-layout>"
         "<style:style style:name=\"dp\" style:family=\"drawing-page\"/></office:automatic-styles>\n"
         "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"pm\" "
         "draw:style-name=\"dp\"/></office:master-styles>\n"
         "<office:body><office:drawing><draw:page draw:name=\"page1\" draw:master-page-name=\"Default\">"
         "<draw:frame svg:x=\"0mm\" svg:y=\"0mm\" svg:width=\"" << w << "\" svg:height=\"" << h << "\">"
         "<draw:image><office:binary-data>" << base64_encode(emf) << "</office:binary-data></draw:image></draw:frame>"
         "</draw:page></office:drawing></office:body></office:document>\n";
  // soffice writes its output into the current directory, hence the cd. HOME gives it a profile in
  // the same folder, apart from the user's own, and timeout turns a hang of over 120 seconds into
  // a non-zero status.
  const test::CommandResult pdf = test::run_command("cd '" + folder + "' && HOME='" + folder +
                                                    "' timeout 120 soffice --headless --convert-to pdf emf_page.fodg "
                                                    ">/dev/null 2>&1");
  if (pdf.status != 0) return "LibreOffice did not convert the drawing";
  std::string stem = png_path;
  // With -singlefile, pdftoppm appends ".png" itself and adds no page number: "out/a.png" is
  // passed as "out/a" and comes back as "out/a.png". A path without that ending gains it.
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
  if (test::run_command("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + folder + "/emf_page.pdf' '" +
                        stem + "'").status != 0)
    return "pdftoppm did not render the drawing";
  return {};
}

}  // namespace quorvane::testing
