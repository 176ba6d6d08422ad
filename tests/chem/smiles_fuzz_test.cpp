// Random and mutated byte strings through the reader and, for those it accepts,
// through both writers and back: a structure or a parse error, never a crash. The
// seed is fixed so that every run checks the same inputs.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/cxsmiles_writer.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "support/sanitized_build.h"
#include "support/text_mutation.h"

using namespace quorvane;

namespace {

std::vector<std::string> corpus_texts() {
  std::vector<std::string> out;
  std::ifstream in(QV_TEST_DATA_DIR "/smiles_corpus.smi");
  std::string line;
  while (std::getline(in, line)) out.push_back(line.substr(0, line.find('\t')));
  return out;
}

// Reads the text; true when a structure came back, false on a parse error. Any
// other exception fails the test.
bool survives(const std::string& text) {
  MoleculeGraph g;
  try {
    g = parse_smiles(text);
  } catch (const std::invalid_argument&) {
    return false;
  } catch (const std::out_of_range&) {
    return false;
  }
  // Whatever was read must write, and what is written must read back to the same
  // structure: its canonical text again.
  const std::string smiles = write_smiles(g);
  const std::string cx = write_cxsmiles(g);
  std::string again, cx_again;
  EXPECT_NO_THROW(again = write_smiles(parse_smiles(smiles))) << text << " -> " << smiles;
  EXPECT_NO_THROW(cx_again = write_cxsmiles(parse_smiles(cx))) << text << " -> " << cx;
  EXPECT_EQ(again, smiles) << text;
  EXPECT_EQ(cx_again, cx) << text;
  return true;
}

std::string mutate(const std::string& s, std::mt19937& rng) {
  static const std::string alphabet =
      "CNOSPFIBrcnospb[]()=#-+:/\\@.%0123456789*H?| $&,;wUDSg_R";
  return test::mutate_text(s, rng, alphabet);
}

}  // namespace

TEST(SmilesFuzz, RandomAndMutatedBytesGiveAStructureOrAParseError) {
  std::mt19937 rng(12345);
  const std::vector<std::string> seeds = corpus_texts();
  ASSERT_FALSE(seeds.empty());
  int accepted = 0;
  for (int i = 0; i < test::scaled(3000, 3); ++i) {
    accepted += survives(mutate(seeds[rng() % seeds.size()], rng));
  }
  for (int i = 0; i < 1500; ++i) {
    std::string s(1 + rng() % 40, '\0');
    for (char& c : s) c = char(rng() & 0xFF);
    survives(s);
  }
  // Random texts from the SMILES alphabet only reach deeper into the builder.
  const std::string alphabet = "CNOcn()[]=#1234%@H+-./\\ |$&:,";
  for (int i = 0; i < test::scaled(1500, 3); ++i) {
    std::string s(1 + rng() % 30, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    accepted += survives(s);
  }
  EXPECT_GT(accepted, test::scaled(300, 3));  // the mutations must not all be rejected outright
}

TEST(SmilesFuzz, MutatedCxsmilesTailsNeverFail) {
  std::mt19937 rng(4242);
  const std::string base = "*C[C@H](F)[C@@H](O)c1ccccc1-c1c(C)cccc1O";
  const std::vector<std::string> tails = {
      "$_R1;;;;;;;;;;;;;;;;;;$,&1:2,o2:4,Sg:n:1,2::ht:::",
      "(0,0,;1,1,;2,0,;3,1,;4,0,;5,1,;6,0,;7,1,;8,0,;9,1,;10,0,;11,1,;12,0,;13,1,;14,0,;"
      "15,1,;16,0,;17,1,;18,0,;19,1,),wU:10.9,wD:11.10",
      "r,$star_e;;;$,Sg:mon:1,2,3:x::::,a:4",
      "wU:10.9,$_AV:1;2$,&3:2,4"};
  for (int i = 0; i < test::scaled(2000, 8); ++i) {
    const std::string tail = mutate(tails[rng() % tails.size()], rng);
    // A tail never raises: the SMILES part is valid, so a structure must come back.
    EXPECT_NO_THROW((void)parse_smiles(base + " |" + tail + "|")) << tail;
  }
}
