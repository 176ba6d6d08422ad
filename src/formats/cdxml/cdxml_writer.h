// Writing documents, single structures and conformer rows as CDXML text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"

namespace quorvane {

// The document type line's DTD address.
inline constexpr const char* kCdxmlDtdAddress = "http://www.quorvane.org/cdxml/CDXML.dtd";

// Every sheet a page; a non-empty name becomes the root's Name. Texts are
// measured by measure (estimated without one) where cycles are laid out and
// reaction steps found.
void write_cdxml_document(const Document& doc, std::ostream& out, const std::string& name,
                          const TextBoundsHook& measure = {});
void write_cdxml_body(std::ostream& out, const Document& doc, const std::string& name,
                      const TextBoundsHook& measure = {});
// One structure as a one-page document; the conformer's coordinates replace the
// atoms' own when given.
void write_cdxml_molecule(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                          bool flat, const Conformer* conformer = nullptr,
                          const Style* style = nullptr);
// One page with one fragment per conformer, one below the other.
void write_cdxml_conformer_row(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                               std::ostream& out, const std::string& title);

}  // namespace quorvane
