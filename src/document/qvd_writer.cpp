/*
 * Writes a Document as text, the [document] block first and then each sheet block followed
 * directly by its objects, the order by which the reader assigns objects to sheets. Saving builds
 * the whole text in memory before the target is touched.
 */
#include "document/qvd_writer.h"

#include <sstream>

#include "document/qvd_blocks.h"
#include "document/qvd_syntax.h"
#include "platform/files.h"

namespace quorvane {

void write_document(std::ostream& out, const Document& doc) {
  qvd::ClassicLocale classic(out);
  out << "# Quorvane document file v3\n";
  out << "[document]\n";
  out << "sheets " << doc.sheets.size() << '\n';
  out << "active_sheet " << doc.active_sheet << '\n';
  out << "text_em 1\n";
  for (size_t i = 0; i < doc.sheets.size(); ++i) {
    const Sheet& sheet = doc.sheets[i];
    qvd::write_sheet_block(out, sheet, int(i));
    for (size_t n = 0; n < sheet.objects.size(); ++n)
      qvd::write_object_block(out, sheet.objects[n], int(n));
  }
}

bool save_document(const Document& doc, const std::string& path) {
  std::ostringstream text;
  write_document(text, doc);
  // Stops here on a failed stream, so incomplete text never replaces the file.
  if (!text) return false;
  return platform::write_file_atomic(path, text.view());
}

}  // namespace quorvane
