// The model behind the template browser: sets of ready-drawn templates from
// template documents and from the ring-template library's skeletons, search, and
// appending a structure to the user's template document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"

namespace quorvane {

struct TemplateEntry {
  std::string name;
  MoleculeGraph graph;
  std::vector<int32_t> anchor_atom_order;
  std::vector<int32_t> anchor_bond_order;
  std::string search_key;

  // Every white-space separated word of the query occurs in the search key
  // (case-insensitive); an empty query matches everything.
  bool matches(const std::string& query) const;
};

struct TemplateSet {
  std::string name;
  uint8_t kind = 0;
  std::string path;
  std::vector<TemplateEntry> entries;
};

// How template documents are read and saved: the native reader and writer, or the
// store a test keeps in memory.
struct TemplateDocumentIo {
  std::function<bool(const std::string& path, Document& out)> read;
  std::function<bool(const Document& doc, const std::string& path)> save;
};
const TemplateDocumentIo& native_template_document_io();

void build_skeleton_template_sets(std::vector<TemplateSet>& out);
void load_template_documents(std::vector<TemplateSet>& out, const std::vector<std::string>& paths,
                             uint8_t kind, const TemplateDocumentIo& io = native_template_document_io());
bool load_template_document(const std::string& path, uint8_t kind, TemplateSet& set,
                            const TemplateDocumentIo& io = native_template_document_io());
void prepare_template_entry(TemplateEntry& entry);
bool add_to_my_templates(const std::string& path, const MoleculeGraph& graph, const std::string& name,
                         const TemplateDocumentIo& io = native_template_document_io());
std::string file_stem(const std::string& path);

}  // namespace quorvane
