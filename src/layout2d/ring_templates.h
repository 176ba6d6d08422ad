// The program's ring-template library: multi-ring drawings read once per process
// from two text files in the data folder and put around the coordinate library's
// compiled-in templates (first file in front of them, second file behind).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class sketcherMinimizerMolecule;

namespace quorvane {

// One parsed template line, all in SMILES atom order.
struct TemplateLine {
  std::vector<int> elements;
  std::vector<uint8_t> aromatic;
  std::vector<std::pair<int, int>> bonds;
  std::vector<int> orders;
  std::vector<double> x;
  std::vector<double> y;
};

// Palette form of a template. source: 0 first file, 1 library built-in, 2 second file.
struct SkeletonRecord {
  uint8_t source = 0;
  std::vector<int> elements;
  std::vector<uint8_t> aromatic;
  std::vector<std::pair<int, int>> bonds;
  std::vector<int> orders;
  std::vector<std::pair<float, float>> coordinates;
};

// Loads the library once per process (safe against concurrent first calls);
// errors of the load are swallowed.
void ensure_ring_template_library();
void load_ring_template_library();

// The variable's value when it is given and set (even empty); otherwise the data
// folder lookup of "data/" + file name, empty when none exists.
std::string template_file_path(const std::string& file_name, const char* env_name);

// Library molecules of the multi-ring templates of one file; skipped counts the
// unparseable and single-ring lines. A file that cannot be opened gives nothing.
std::vector<sketcherMinimizerMolecule*> read_ring_template_file(const std::string& path, bool trace,
                                                                int& skipped);
bool parse_template_line(const std::string& line, TemplateLine& out);
bool parse_template_smiles(const std::string& text, TemplateLine& out);
int template_element_number(const std::string& symbol);
// Scales the most common bond length to 1 and numbers the atoms, as the library
// prepares its own templates.
void normalize_template_molecule(sketcherMinimizerMolecule* molecule);

std::vector<SkeletonRecord> ring_template_skeletons();
void read_skeleton_file(const std::string& path, uint8_t source, std::vector<SkeletonRecord>& out);

// What the load kept: read by tests (the palette takes ring_template_skeletons).
struct RingTemplateLibraryInfo {
  size_t user = 0;
  size_t builtin = 0;
  size_t rdkit = 0;
  std::string user_path;
  std::string rdkit_path;
};
RingTemplateLibraryInfo ring_template_library_info();

}  // namespace quorvane
