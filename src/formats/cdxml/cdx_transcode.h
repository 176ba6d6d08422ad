// Binary CDX <-> CDXML text, element by element through the tag tables, with no
// chemical model in between; and the CDX entry points of the file commands.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "core/document_records.h"
#include "formats/cdxml/xml_reader.h"

namespace quorvane {

struct CdxmlImportReport;

// The attribute's text, empty when absent.
std::string xml_attribute_text(const xmlt::XmlNode& node, const std::string& name);
// The attribute read as a real; the fallback when absent, 0 when not a number.
double xml_attribute_number(const xmlt::XmlNode& node, const std::string& name, double fallback);

// CDXML text to a CDX stream; false (output untouched) when the text does not
// parse or its root is not "CDXML".
bool cdxml_to_cdx(const std::string& cdxml, std::string& out);
// A CDX stream to CDXML text; false (output untouched) for a bad header, a
// record past the end, a missing end mark or nesting deeper than 64 levels.
bool cdx_to_cdxml(std::string_view cdx, std::string& out);
// For tests only: why the last cdx_to_cdxml on this thread failed ("" after a
// success), so that they can tell the refusals apart.
const std::string& cdx_last_error();

bool import_cdx_bytes(std::string_view cdx, Document& doc, CdxmlImportReport* report = nullptr);
bool import_cdx_file(const std::string& path, Document& doc, CdxmlImportReport* report = nullptr);

// Transcodes and writes the CDX bytes; false, with nothing written, when the
// text does not transcode.
bool write_cdxml_as_cdx(const std::string& cdxml, std::ostream& out);
// The whole document as CDX; false when the transcoding fails or the stream fails.
bool write_cdx_document(const Document& doc, std::ostream& out, const std::string& name);

}  // namespace quorvane
