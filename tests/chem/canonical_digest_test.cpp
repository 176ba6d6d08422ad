// The canonical SMILES of whole structure sets against stored digests: the NCI
// sample of Debian's rdkit-data and the test corpora. Any change to the reader or
// the writer that alters one text of these sets shows here; a stored digest changes
// only with a deliberate change of the written text (tests/data/canonical_digests.txt).
//
// QV_PRINT_CANONICAL=1 prints every input and its text (tab-separated) to standard
// output, so that two builds can be compared line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "chem/canonical_renumber.h"
#include "chem/smiles_read_stamp.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/checksums.h"
#include "core/graph_transfer.h"
#include "support/fixture_graph.h"
#include "support/oracle.h"

using namespace quorvane;

namespace {

constexpr const char* kNciSample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

struct StoredDigest {
  size_t count = 0;
  std::string digest;
};

std::map<std::string, StoredDigest> stored_digests() {
  std::map<std::string, StoredDigest> out;
  std::ifstream in(QV_TEST_DATA_DIR "/canonical_digests.txt");
  std::string name, digest;
  size_t count = 0;
  while (in >> name >> count >> digest) out[name] = {count, digest};
  return out;
}

// The first field of every line that is not empty and not a comment.
std::vector<std::string> smiles_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out.push_back(line.substr(0, line.find('\t')));
  }
  return out;
}

// The canonical text of one input, or "!" and the message of the error it raises.
std::string canonical_or_error(const std::string& smiles) {
  try {
    return write_smiles(parse_smiles(smiles));
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
}

std::string digest_of(const std::string& set, const std::vector<std::string>& inputs) {
  const bool print = std::getenv("QV_PRINT_CANONICAL") != nullptr;
  Fnv1a64 h;
  for (const std::string& s : inputs) {
    const std::string text = canonical_or_error(s);
    for (char c : text) h.byte(uint8_t(c));
    h.byte('\n');
    if (print) std::printf("%s\t%s\t%s\n", set.c_str(), s.c_str(), text.c_str());
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h.value));
  return buf;
}

// The writer takes a stamped graph's atom order as its ranking: for every input
// of the set the text is the same with the stamp and with the stamp cleared, and
// every stamp the reader sets holds (renumbering the parts again moves nothing).
// The reader's stamp is the SMILES writer's alone: known_canonical stays false.
// Returns how many reads came back stamped.
size_t check_stamped_writes(const std::vector<std::string>& inputs) {
  size_t stamped = 0;
  for (const std::string& s : inputs) {
    MoleculeGraph g;
    try {
      g = parse_smiles(s);
    } catch (const std::exception&) {
      continue;
    }
    if (!known_smiles_order(g)) continue;
    ++stamped;
    EXPECT_FALSE(known_canonical(g)) << s;
    MoleculeGraph::IdMaps maps;
    canonical_renumber_components(g, &maps);
    for (size_t from = 0; from < maps.atoms.size(); ++from) EXPECT_EQ(maps.atoms[from], int32_t(from)) << s;
    for (size_t from = 0; from < maps.bonds.size(); ++from) EXPECT_EQ(maps.bonds[from], int32_t(from)) << s;
    MoleculeGraph unstamped = g;
    unstamped.canonical_stamp = 0;
    EXPECT_EQ(write_smiles(g), write_smiles(unstamped)) << s;
  }
  return stamped;
}

// The same for reads stamped with interleaved parts: the text is the same with
// the stamp and without it, and each part taken out on its own (in id order)
// renumbers to itself. Returns how many reads came back stamped so.
size_t check_part_stamped_writes(const std::vector<std::string>& inputs) {
  size_t stamped = 0;
  for (const std::string& s : inputs) {
    MoleculeGraph g;
    try {
      g = parse_smiles(s);
    } catch (const std::exception&) {
      continue;
    }
    if (!known_smiles_part_order(g) || known_smiles_order(g)) continue;
    ++stamped;
    EXPECT_FALSE(known_canonical(g)) << s;
    for (std::vector<int32_t> part : molecule_components(g)) {
      std::sort(part.begin(), part.end());
      const MoleculeGraph alone = extract_subgraph(g, part);
      MoleculeGraph::IdMaps maps;
      canonical_renumber_components(alone, &maps);
      for (size_t from = 0; from < maps.atoms.size(); ++from) EXPECT_EQ(maps.atoms[from], int32_t(from)) << s;
    }
    MoleculeGraph unstamped = g;
    unstamped.canonical_stamp = 0;
    EXPECT_EQ(write_smiles(g), write_smiles(unstamped)) << s;
  }
  return stamped;
}

// The structure of a read as another text: every part walked in a random atom
// order, the parts joined in a random order.
std::string reordered_text(const MoleculeGraph& g, std::mt19937& rng) {
  std::vector<int> order(size_t(g.atom_slot_count));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> ranks(size_t(g.atom_slot_count), -1);
  for (int32_t a : g.atom_slots()) ranks[size_t(a)] = order[size_t(a)];
  std::vector<std::vector<int32_t>> parts = molecule_components(g);
  std::shuffle(parts.begin(), parts.end(), rng);
  std::string out;
  for (const std::vector<int32_t>& part : parts) {
    if (!out.empty()) out += '.';
    out += write_component_canonical(g, part, ranks, nullptr);
  }
  return out;
}

// The same from a text; empty when it does not read.
std::string reordered_text(const std::string& smiles, std::mt19937& rng) {
  try {
    return reordered_text(parse_smiles(smiles), rng);
  } catch (const std::exception&) {
    return "";
  }
}

void check_set(const std::string& name, const std::string& path) {
  const std::vector<std::string> inputs = smiles_lines(path);
  ASSERT_FALSE(inputs.empty()) << path;
  const auto stored = stored_digests();
  const auto it = stored.find(name);
  ASSERT_NE(it, stored.end()) << "no stored digest for " << name;
  EXPECT_EQ(inputs.size(), it->second.count) << name;
  EXPECT_EQ(digest_of(name, inputs), it->second.digest)
      << "canonical SMILES of " << name << " changed; compare the output of two builds "
      << "run with QV_PRINT_CANONICAL=1 to see which";
}

}  // namespace

TEST(CanonicalDigest, NciSample) {
  QV_NEED_ORACLE(std::ifstream(kNciSample).good(), std::string("rdkit-data (") + kNciSample + ")");
  check_set("nci_first_5k", kNciSample);
}

TEST(CanonicalDigest, TestCorpora) {
  for (const char* name : {"smiles_corpus", "smiles_structures", "cip_structures"}) {
    SCOPED_TRACE(name);
    check_set(name, std::string(QV_TEST_DATA_DIR "/") + name + ".smi");
  }
}

TEST(CanonicalDigest, StampedReadsWriteTheSameText) {
  QV_NEED_ORACLE(std::ifstream(kNciSample).good(), std::string("rdkit-data (") + kNciSample + ")");
  // NCI has no stereo and is written with Kekule rings; 4,881 of its 4,999 come
  // back stamped (the rest hold several parts whose atoms interleave in rank
  // order): the shortcut must be taken, not only be safe.
  EXPECT_GT(check_stamped_writes(smiles_lines(kNciSample)), 4800u);
  EXPECT_GT(check_part_stamped_writes(smiles_lines(kNciSample)), 100u);
  for (const char* name : {"smiles_corpus", "smiles_structures", "cip_structures"}) {
    SCOPED_TRACE(name);
    check_stamped_writes(smiles_lines(std::string(QV_TEST_DATA_DIR "/") + name + ".smi"));
    check_part_stamped_writes(smiles_lines(std::string(QV_TEST_DATA_DIR "/") + name + ".smi"));
  }
  // Aromatic input that perception does not keep: the graph and the ranking's
  // copy differ, one pass does not settle it, and the reader must not stamp it.
  check_stamped_writes({"c1ccc2nccncc2c1", "c1ccc(C(CC(N(C)C)C)(c2ccccccc2)C(C)O)cc1",
                        "c1c[nH]nc1", "c1cn[nH]c1", "C2=c1ccccc1=NC=CN2"});
}

// Each kind of read the reader stamps, with the shortcut taken and not: stated
// hydrogen counts the valence model gives anyway, pyrrole-type atoms of Kekule
// rings, parts that each hold one run of ids, atom parities (cis/trans ring
// centre pairs among them), single atoms, and parts that interleave.
TEST(CanonicalDigest, EveryStampedKindWritesTheSameText) {
  const std::vector<std::string> kinds = {
      "C[NH3+]", "[O-][N+](=O)C1=CC=CC=C1", "[O-][N+](=O)c1ccccc1", "C[N+](C)(C)CC1=CC=CC=C1",
      "N1C=CC=C1", "C1=CC2=C(N1)C=CC=C2", "NC1=NC(=C2N=CNC2=N1)N",
      "CC(=O)[O-].[Na+]", "C[NH3+].[Br-]", "OC(=O)C1=CC=CC=C1.[K+]", "OC[C@H](N)C(=O)O.Cl",
      "c1ccccc1.c1ccccc1",
      "C[C@H](N)C(=O)O", "N[C@@H](Cc1ccccc1)C(=O)O", "C[C@H](O)[C@@H](C)O",
      "C[C@H]1CC[C@@H](C)CC1", "C[C@@H]1CC[C@@H](C)CC1", "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O",
      "[13CH4]", "O", "[Na+]"};
  EXPECT_EQ(check_stamped_writes(kinds), kinds.size());
  // Parts that interleave in rank order get the stamp of their parts' order only.
  const std::vector<std::string> interleaved = {
      "CC(=O)[O-].CC(=O)[O-].[Ca+2]", "C[NH3+].OC(=O)C[O-]", "CCO.CCO",
      "C[N+](C)(C)C.C[N+](C)(C)C.[O-]S(=O)(=O)[O-]", "N[C@@H](C)C(=O)O.N[C@@H](C)C(=O)O",
      "CC1=CC=C(C=C1)S(=O)(=O)[O-].C[N+]1=CC=CC=C1"};
  EXPECT_EQ(check_stamped_writes(interleaved), 0u);
  EXPECT_EQ(check_part_stamped_writes(interleaved), interleaved.size());
}

// The stamp does not depend on the order a text states its atoms in: the same
// structures written in random atom and part orders read back stamped as often,
// and write the same text with the stamp and without it.
TEST(CanonicalDigest, StampedReadsOfReorderedTextsWriteTheSameText) {
  std::mt19937 rng(47);
  std::vector<std::string> inputs;
  std::vector<std::string> sources = smiles_lines(QV_TEST_DATA_DIR "/smiles_corpus.smi");
  for (const char* name : {"smiles_structures", "cip_structures"}) {
    const std::vector<std::string> more = smiles_lines(std::string(QV_TEST_DATA_DIR "/") + name + ".smi");
    sources.insert(sources.end(), more.begin(), more.end());
  }
  if (std::ifstream(kNciSample).good()) {
    const std::vector<std::string> nci = smiles_lines(kNciSample);
    for (size_t i = 0; i < nci.size(); i += 5) sources.push_back(nci[i]);
  }
  for (const std::string& s : sources)
    for (int round = 0; round < 2; ++round) {
      const std::string text = reordered_text(s, rng);
      if (!text.empty()) inputs.push_back(text);
    }
  ASSERT_GT(inputs.size(), 7000u);
  EXPECT_GT(check_stamped_writes(inputs), inputs.size() * 3 / 4);
  check_part_stamped_writes(inputs);
}

// Random structures (symmetric copies of fragments, rings, parities, several
// parts) read from texts in random orders: whatever the reader stamps writes the
// same text with the stamp and without it.
TEST(CanonicalDigest, StampedReadsOfRandomStructuresWriteTheSameText) {
  std::mt19937 rng(4711);
  std::vector<std::string> inputs;
  for (int i = 0; i < 600; ++i) {
    const MoleculeGraph g = quorvane::testing::random_structure(rng, 30);
    try {
      const MoleculeGraph read = parse_smiles(write_smiles(g));
      for (int round = 0; round < 2; ++round) inputs.push_back(reordered_text(read, rng));
    } catch (const std::exception&) {
    }
  }
  ASSERT_GT(inputs.size(), 1000u);
  const size_t stamped = check_stamped_writes(inputs) + check_part_stamped_writes(inputs);
  EXPECT_GT(stamped, inputs.size() / 3);
}
