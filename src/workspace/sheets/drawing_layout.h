// Drawings whose structures come without coordinates, laid out off the frame
// and handed on whole: a read drawing (CDXML, CDX, the drawings of an office
// package) whose reader left those structures to the caller (leave_layouts), and
// the reactions of an RXN or RDF text.
#pragma once

#include <functional>
#include <string>

#include "core/document_records.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/molfile/rxn_reader.h"
#include "workspace/sheets/background_layout.h"

struct AppState;

using DrawingLaidOut = std::function<void(AppState& app, quorvane::Document&& doc)>;

// Lays out the structures the report lists as unlaid (lay_out_all_then, then
// finish_cdxml_layout on each, as the reader would have) and gives `then` the
// drawing. True when `then` has run already: nothing was left to lay out, or
// with SmallLayouts::at_once the structures were small.
bool lay_out_drawing_then(AppState& app, quorvane::Document doc, const quorvane::CdxmlImportReport& report,
                          const std::string& what, DrawingLaidOut then, SmallLayouts small);

// What parse_rxn_rdf gives for a text.
struct ReactionsRead {
  bool ok = false;
  quorvane::Document doc;
  quorvane::RxnImportReport report;
  std::string error;
};
using ReactionsReadThen = std::function<void(AppState& app, ReactionsRead&& read)>;

// Reads the reactions of the text (parse_rxn_rdf) and gives `then` the result:
// at once (true) unless a species without a drawing has more atoms than a frame
// lays out; then their placing runs on the worker (a failure there, a thrown
// one too, comes back as not ok with its reason).
bool read_reactions_then(AppState& app, const std::string& text, const std::string& what, ReactionsReadThen then);
// The same for the reactions of an RXN or RDF file (import_rxn_file).
bool read_reaction_file_then(AppState& app, const std::string& path, const std::string& what, ReactionsReadThen then);
