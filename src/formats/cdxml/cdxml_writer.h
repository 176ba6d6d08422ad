// Writing documents, single structures and conformer rows as CDXML text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

// The document type line's DTD address.
inline constexpr const char* kCdxmlDtdAddress = "http://www.quorvane.org/cdxml/CDXML.dtd";

// Every sheet a page; a non-empty name becomes the root's Name.
void write_cdxml_document(const Document& doc, std::ostream& out, const std::string& name);
void write_cdxml_body(std::ostream& out, const Document& doc, const std::string& name);
// One structure as a one-page document; the conformer's coordinates replace the
// atoms' own when given.
void write_cdxml_molecule(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                          bool flat, const Conformer* conformer = nullptr,
                          const Style* style = nullptr);
// One page with one fragment per conformer, one below the other.
void write_cdxml_conformer_row(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                               std::ostream& out, const std::string& title);

}  // namespace quorvane
