// Fused parents with and without indicated hydrogen, over the table of
// tests/data/naming/mancude_parents.tsv (the retained fused parents the namer
// writes and fusion names of two components, each with its ring skeleton and the
// indicated hydrogens its mancude form needs). Every form of each name is read:
// the bare name and the name with indicated hydrogen on each ring atom, on each
// pair of them where the parent needs two. RDKit judges each reading
// (scripts/mancude_parents.py judge): the bare name of a parent that needs no
// indicated hydrogen reads fully double-bonded; one that needs some is refused or
// read with exactly that hydrogen; indicated hydrogen the parent can carry there
// reads with the hydrogen where named, and any other is refused, never read with
// a hydrogen the name does not give. What each bare name reads as is compared with
// the committed table tests/data/naming/mancude_bare_n2s.tsv (QV_REWRITE_CORPUS_TABLES=1
// rewrites it), so that a bare name that starts or stops reading shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "support/corpus_table.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane::naming {
namespace {

struct ParentRow {
  std::string name, skeleton, needed, parent;
};

std::vector<ParentRow> parent_rows() {
  std::ifstream in(QV_SOURCE_DIR "/tests/data/naming/mancude_parents.tsv");
  std::vector<ParentRow> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    ParentRow r;
    std::getline(f, r.name, '\t');
    std::getline(f, r.skeleton, '\t');
    std::getline(f, r.needed, '\t');
    std::getline(f, r.parent, '\t');
    rows.push_back(r);
  }
  return rows;
}

// The structure's SMILES with map numbers 1, 2, ... on the atoms carrying the
// locants, in order.
std::string mapped_smiles(MoleculeGraph graph, const std::map<int32_t, std::vector<std::string>>& locants,
                          const std::vector<std::string>& named) {
  for (size_t k = 0; k < named.size(); ++k)
    for (const auto& [atom, texts] : locants)
      if (std::find(texts.begin(), texts.end(), named[k]) != texts.end())
        graph.atoms[size_t(atom)].atom_map = int32_t(k + 1);
  return write_smiles(graph);
}

std::string reading(const std::string& form, const std::vector<std::string>& named) {
  try {
    const NameParseResult r = parse_name(form);
    return mapped_smiles(r.graph.copy_structure(), r.atom_locants, named);
  } catch (const std::exception& e) {
    std::string why = e.what();
    for (char& c : why)
      if (c == '\t' || c == '\n') c = ' ';
    return "!" + why;
  }
}

TEST(MancudeParents, TheTableIsWhatTheScriptWrites) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  test::ScratchFolder folder;
  const test::CommandResult r =
      test::run_command("/usr/bin/python3 '" QV_SOURCE_DIR "/scripts/mancude_parents.py' write '" QV_SOURCE_DIR
                        "/data/naming/retained_fused_parents.tsv' '" + folder.file("t.tsv") + "' 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream committed(QV_SOURCE_DIR "/tests/data/naming/mancude_parents.tsv");
  std::stringstream text;
  text << committed.rdbuf();
  EXPECT_EQ(folder.read("t.tsv"), text.str());
}

TEST(MancudeParents, IndicatedHydrogenOfFusedParents) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const std::vector<ParentRow> rows = parent_rows();
  ASSERT_GT(rows.size(), 400u);
  std::string lines;
  const auto add = [&](const ParentRow& r, const std::string& form, const char* kind, const std::string& numbering,
                       const std::vector<std::string>& named) {
    lines += form + '\t' + kind + '\t' + r.skeleton + '\t' + r.needed + '\t' + r.parent + '\t' + numbering + '\t' +
             reading(form, named) + '\n';
  };
  test::CorpusTable bare(QV_SOURCE_DIR "/tests/data/naming/mancude_bare_n2s.tsv", "name\tbare reading");
  for (const ParentRow& r : rows) {
    add(r, r.name, "bare", "-", {});
    const std::string as_read = reading(r.name, {});
    bare.add(r.name, {as_read[0] == '!' ? test::reason_class("refused", as_read.substr(1), r.name) : as_read});
    // The parser's own numbering of the system, from its saturated form.
    NameParseResult perhydro;
    try {
      const bool locant_first = std::isdigit(static_cast<unsigned char>(r.name[0])) != 0;
      perhydro = parse_name((locant_first ? "perhydro-" : "perhydro") + r.name);
    } catch (const std::exception& e) {
      ADD_FAILURE() << r.name << ": no numbering (" << e.what() << ")";
      continue;
    }
    std::vector<std::string> ring_locants;
    for (const auto& [atom, texts] : perhydro.atom_locants)
      if (!texts.empty() && std::isdigit(static_cast<unsigned char>(texts.front()[0])))
        ring_locants.push_back(texts.front());
    std::stable_sort(ring_locants.begin(), ring_locants.end(), [](const std::string& a, const std::string& b) {
      return std::make_pair(std::stoi(a), a) < std::make_pair(std::stoi(b), b);
    });
    const auto numbering = [&](const std::vector<std::string>& named) {
      return mapped_smiles(perhydro.graph.copy_structure(), perhydro.atom_locants, named);
    };
    for (const std::string& l : ring_locants) add(r, l + "H-" + r.name, "indicated", numbering({l}), {l});
    if (r.needed == "2")
      for (size_t i = 0; i < ring_locants.size(); ++i)
        for (size_t j = i + 1; j < ring_locants.size(); ++j) {
          const std::vector<std::string> two{ring_locants[i], ring_locants[j]};
          add(r, two[0] + "H," + two[1] + "H-" + r.name, "indicated", numbering(two), two);
        }
  }
  test::ScratchFolder folder;
  const std::string path = folder.write("readings.tsv", lines);
  const test::CommandResult judged = test::run_command("/usr/bin/python3 '" QV_SOURCE_DIR
                                                       "/scripts/mancude_parents.py' judge '" + path + "'");
  ASSERT_EQ(judged.status, 0) << judged.output;
  std::istringstream verdicts(judged.output);
  size_t count = 0;
  for (std::string v; std::getline(verdicts, v); ++count)
    if (v != "ok") ADD_FAILURE() << v;
  EXPECT_EQ(count, size_t(std::count(lines.begin(), lines.end(), '\n')));
  bare.check();
}

}  // namespace
}  // namespace quorvane::naming
