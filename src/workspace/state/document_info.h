#pragma once

#include <string>

#include "formats/office/docx_package.h"

// The office package a document came from, for writing it back: its path and
// what the import kept of it (parts, embedded drawings with their unread counts).
struct DocumentInfo {
  std::string package_path;
  quorvane::DocxImportState package;
};
