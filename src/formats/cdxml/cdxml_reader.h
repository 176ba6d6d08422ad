// Reading CDXML documents: every page becomes a sheet of its own size, its
// drawing objects become sheet objects, and the import report counts what was
// placed, flattened, skipped and ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

// The most atoms one fragment may bring (as many as a SMILES may: a layout of that
// size takes seconds) and one read may bring in all (the 5,000 structures of a
// large sample sheet hold some 82,000). A fragment past either is skipped and
// counted, with why, in the report.
inline constexpr int32_t kMaxCdxmlFragmentAtoms = 10000;
inline constexpr int64_t kMaxCdxmlAtoms = 100000;

// A fragment of a read document: its sheet and its place in the sheet's objects.
struct CdxmlFragmentAt {
  int32_t sheet = 0;
  int32_t object = 0;
};

struct CdxmlImportReport {
  int32_t pages = 0;
  int32_t fragments = 0;
  int32_t arrows = 0;
  int32_t texts = 0;
  int32_t graphics = 0;
  int32_t groups_flattened = 0;
  int32_t unsupported_skipped = 0;
  int32_t unknown_ignored = 0;
  // What was dropped or changed for the reader's limits, with why.
  int32_t large_structures_skipped = 0;  // of more than kMaxCdxmlFragmentAtoms atoms
  int32_t largest_skipped_atoms = 0;     // the atoms of the largest of them
  int32_t structures_past_total = 0;     // skipped once the read held kMaxCdxmlAtoms
  int32_t text_sizes_clamped = 0;        // text and label sizes above the largest, set to it

  // The objects that could not be read in (skipped, unknown or too large).
  int32_t objects_not_read() const {
    return unsupported_skipped + unknown_ignored + large_structures_skipped + structures_past_total;
  }

  // Set by a caller that lays structures out off the frame: the fragments without
  // a drawing are then not laid out by the reader but listed in `unlaid`, each
  // for the caller to lay out (layout_2d, bond length 1) and hand to
  // finish_cdxml_layout.
  bool leave_layouts = false;
  std::vector<CdxmlFragmentAt> unlaid;

  // "1 page(s), 2 fragment(s), ..." with the non-zero extra counters after "  |  ",
  // each limit's with its reason ("1 structure(s) of more than 10,000 atoms
  // skipped (the largest 12,345)").
  std::string summary() const;
};

// What the reader does to a fragment's graph after laying it out: the drawing's
// box moved to the origin and the stereo marks perceived from the new drawing.
void finish_cdxml_layout(MoleculeGraph& graph);

// True when at least one page was read; then the document's sheets are replaced,
// its active sheet is 0 and its next object id 1. On false it is left as it was.
bool parse_cdxml(const std::string& text, Document& doc, CdxmlImportReport* report = nullptr);
bool read_cdxml_file(const std::string& path, Document& doc, CdxmlImportReport* report = nullptr);

// A regular file is read through a window of this many bytes (growing only to
// hold one object larger than it), so a large document is never held whole.
inline constexpr size_t kCdxmlReadWindow = 128 * 1024;
bool read_cdxml_file(const std::string& path, Document& doc, CdxmlImportReport* report, size_t window);
// The same read on the next `size` bytes of a seekable stream: the result is
// parse_cdxml's on those bytes.
bool read_cdxml_stream(std::istream& in, uint64_t size, Document& doc, CdxmlImportReport* report,
                       size_t window = kCdxmlReadWindow);

// Without leading and trailing blanks, tabs, carriage returns and line feeds.
std::string trim(std::string_view s);
// One of the five text families (0 Sans, 1 Serif, 2 Mono, 3 Arial, 4 Verdana).
int cdxml_family_index(std::string_view font_name);

}  // namespace quorvane
