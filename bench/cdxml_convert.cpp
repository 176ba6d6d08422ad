// One CDXML file read and written again, as a whole process: the peer script
// (cdxml_peer_bench.py) times it beside Open Babel's obabel on the same file.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cdxml_convert IN.cdxml OUT.cdxml\n");
    return 2;
  }
  quorvane::Document doc;
  quorvane::CdxmlImportReport report;
  if (!quorvane::read_cdxml_file(argv[1], doc, &report)) {
    std::fprintf(stderr, "cdxml_convert: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  quorvane::write_cdxml_document(doc, out, "");
  out.close();
  if (!out) return 1;
  std::printf("%d fragment(s)\n", report.fragments);
  return 0;
}
