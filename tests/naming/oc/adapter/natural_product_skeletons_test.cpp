// The natural-product skeletons as the program's name parser builds them from
// their names: every one of the numbering's 80 skeletons, and the other parents of
// the natural-product vocabulary, equals a reference written here independently,
// atom by atom with its locant (RDKit compares the structures with the locants as
// atom maps). Then drawn examples of each family are numbered after their skeleton.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/skeleton_numbering.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

// The locant as an atom map: digits x 100 + letter x 10 + primes ("4a'" -> 411).
int locant_code(const std::string& l) {
  // After the digits, i serves as the test for whether there were any, so the later steps must not
  // run before that check.
  size_t i = 0;
  int digits = 0;
  while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]))) digits = digits * 10 + (l[i++] - '0');
  // A text without a leading number, such as "alpha", "beta" or the empty one, gives 0. Zero means
  // no atom map, so such an atom is compared by its place in the structure alone.
  if (i == 0) return 0;
  int letter = 0, primes = 0;
  // Letters a to i give 1 to 9, which keeps the letter in the tens column: "11b" is 11 x 100 + 2 x
  // 10 = 1120. A tenth letter would add 100 and collide with the next number's code.
  if (i < l.size() && l[i] >= 'a' && l[i] <= 'i') letter = l[i++] - 'a' + 1;
  while (i < l.size() && l[i] == '\'') ++primes, ++i;
  // The script's code() function builds the same number from the reference labels. The two must
  // change together, or equal locants would get different atom maps.
  return digits * 100 + letter * 10 + primes;
}

// The steroid nucleus written from ring D, after the chain ending at the atom
// bonded to C17.
std::string steroid(const std::string& side) {
  // Braces hold an atom's locant, and the digits after them are SMILES ring closures. Ring 1 runs
  // from C17 to C13, ring 2 from C14 to C13, ring 3 from C8 to C9 and ring 4 from C5 to C10. The
  // side chain is put in front, so its last atom bonds to C17; an empty one starts the text at C17
  // and leaves the 19 carbons of androstane.
  return side + "C{17}1C{16}C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}C{10}4(C{19})C{9}3C{11}C{12}C{13}12C{18}";
}
// The chain is written from its far end towards the nucleus and so must end with C20 and its
// branch C21. These eight carbons bring the nucleus of 19 to 27.
const char* kCholestaneSide = "C{26}C{25}(C{27})C{24}C{23}C{22}C{20}(C{21})";
// One more carbon, C28, branches off C24, which makes 28 in all.
const char* kErgostaneSide = "C{26}C{25}(C{27})C{24}(C{28})C{23}C{22}C{20}(C{21})";
// Here C24 carries a two-carbon branch, C28 and C29, which makes 29 in all.
const char* kStigmastaneSide = "C{26}C{25}(C{27})C{24}(C{28}C{29})C{23}C{22}C{20}(C{21})";
// Five carbons are left of the chain, and C24 is now its end: 19 + 5 = 24.
const char* kCholaneSide = "C{24}C{23}C{22}C{20}(C{21})";
// Rings A to D of the tetracyclic triterpenes (from C17), the methyls given.
std::string tetracyclic(const std::string& c8, const std::string& c9, const std::string& c10, const std::string& c13) {
  // The parameters come in the order 8, 9, 10, 13, but C10 is written before C9, so c10 goes into
  // the text ahead of c9. The first three stand in mid-chain and need parentheses, as in
  // "(C{19})"; c13 ends the text and is passed bare, as "C{18}". An empty string means no methyl
  // there. Moving C19 from C10 to C9 is what turns the lanostane text into the cucurbitane one.
  return "C{26}C{25}(C{27})C{24}C{23}C{22}C{20}(C{21})C{17}1C{16}C{15}C{14}2(C{30})C{8}3" + c8 +
         "C{7}C{6}C{5}4C{4}(C{28})(C{29})C{3}C{2}C{1}C{10}4" + c10 + "C{9}3" + c9 + "C{11}C{12}C{13}12" + c13;
}
// Closure digit 1 stays open from C5 to C4 and closes the large ring. Digit 2 is used anew for
// each of the four small rings, which works because each is closed before the next one opens.
const std::string kPorphyrin =
    "C{5}1=C{6}2N{22}=C{9}(C{8}=C{7}2)C{10}=C{11}2N{23}C{14}(C{13}=C{12}2)=C{15}C{16}2=N{24}C{19}(C{18}=C{17}2)"
    "=C{20}C{1}2=C{2}C{3}=C{4}1N{21}2";

// The reference is a std::string because some rows are put together by steroid() and
// tetracyclic(), while the name can point at its literal.
struct Row {
  const char* name;
  std::string reference;
};

// Norbornane shows how to read a row: in "C{7}1C{1}2C{2}C{3}C{4}1C{5}C{6}2" C4 closes back to C7
// and C6 closes back to C1, so C7 is the one-atom bridge between C1 and C4. The references carry
// no stereo marks. Names that differ only in configuration therefore share one structure, as
// pimarane and isopimarane or ergostane and campestane do.
const std::vector<Row>& skeleton_rows() {
  // Empty braces, as on the ring oxygen of furostan, state that the atom has no locant. That is
  // checked too: if the parser gave such an atom a numbered locant, its atom map would make the
  // two canonical forms differ. The table is built on the first call and then kept, so the
  // returned reference stays valid.
  static const std::vector<Row> rows = {
      // triterpenes
      {"oleanane", "C{29}C{20}1(C{30})C{19}C{18}2C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}C{4}(C{23})(C{24})C{5}5"
                   "C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"ursane", "C{30}C{20}1C{19}(C{29})C{18}2C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}C{4}(C{23})(C{24})C{5}5"
                 "C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"lupane", "C{29}C{20}(C{30})C{19}1C{18}2C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}C{4}(C{23})(C{24})C{5}5"
                 "C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"dammarane", tetracyclic("(C{18})", "", "(C{19})", "")},
      {"protostane", tetracyclic("(C{18})", "", "(C{19})", "")},
      {"lanostane", tetracyclic("", "", "(C{19})", "C{18}")},
      {"cycloartane", "C{26}C{25}(C{27})C{24}C{23}C{22}C{20}(C{21})C{17}1C{16}C{15}C{14}2(C{30})C{8}3C{7}C{6}C{5}4"
                      "C{4}(C{28})(C{29})C{3}C{2}C{1}C{10}45C{19}C{9}35C{11}C{12}C{13}12C{18}"},
      {"hopane", "C{29}C{22}(C{30})C{21}1C{20}C{19}C{18}2(C{28})C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}"
                 "C{4}(C{23})(C{24})C{5}5C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}12"},
      {"friedelane", "C{29}C{20}1(C{30})C{19}C{18}2C{13}3(C{27})C{12}C{11}C{9}4(C{25})C{10}5C{1}C{2}C{3}C{4}(C{23})"
                     "C{5}5(C{24})C{6}C{7}C{8}4C{14}3(C{26})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"cucurbitane", tetracyclic("", "(C{19})", "", "C{18}")},
      // diterpenes
      {"labdane", "C{15}C{14}C{13}(C{16})C{12}C{11}C{9}1C{8}(C{17})C{7}C{6}C{5}2C{4}(C{18})(C{19})C{3}C{2}C{1}C{10}12C{20}"},
      {"abietane", "C{16}C{15}(C{17})C{13}1C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}2C{14}1"},
      {"pimarane", "C{16}C{15}C{13}1(C{17})C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}2C{14}1"},
      {"isopimarane", "C{16}C{15}C{13}1(C{17})C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}2C{14}1"},
      {"kaurane", "C{17}C{16}1C{15}C{8}23C{14}C{13}1C{12}C{11}C{9}2C{10}4(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}4C{6}C{7}3"},
      {"clerodane", "C{15}C{14}C{13}(C{16})C{12}C{11}C{9}1(C{20})C{8}(C{17})C{7}C{6}C{5}2(C{19})C{4}(C{18})C{3}C{2}C{1}C{10}12"},
      {"atisane", "C{17}C{16}1C{15}C{8}23C{14}C{13}C{12}1C{11}C{9}2C{10}4(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}4C{6}C{7}3"},
      {"beyerane", "C{16}1C{15}C{8}23C{14}C{13}1(C{17})C{12}C{11}C{9}2C{10}4(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}4C{6}C{7}3"},
      {"trachylobane", "C{17}C{16}15C{15}C{8}23C{14}C{13}1C{12}5C{11}C{9}2C{10}4(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}4C{6}C{7}3"},
      {"taxane", "C{16}C{15}1(C{17})C{1}2C{14}C{13}C{12}(C{18})C{11}1C{10}C{9}C{8}3(C{19})C{7}C{6}C{5}C{4}(C{20})C{3}3C{2}2"},
      {"tigliane", "C{16}C{15}1(C{17})C{14}2C{13}1C{12}C{11}(C{18})C{9}1C{10}3C{1}C{2}(C{19})C{3}C{4}3C{5}C{6}(C{20})C{7}C{8}12"},
      {"jatrophane", "C{20}C{13}1C{14}C{15}2C{1}C{2}(C{16})C{3}C{4}2C{5}C{6}(C{17})C{7}C{8}C{9}C{10}(C{18})(C{19})C{11}C{12}1"},
      {"podocarpane", "C{13}1C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}2C{14}1"},
      // sesquiterpenes
      {"drimane", "C{11}C{9}1C{8}(C{12})C{7}C{6}C{5}2C{4}(C{13})(C{14})C{3}C{2}C{1}C{10}12C{15}"},
      {"eudesmane", "C{12}C{11}(C{13})C{7}1C{6}C{5}2C{4}(C{15})C{3}C{2}C{1}C{10}2(C{14})C{9}C{8}1"},
      {"guaiane", "C{12}C{11}(C{13})C{7}1C{6}C{5}2C{4}(C{15})C{3}C{2}C{1}2C{10}(C{14})C{9}C{8}1"},
      {"cadinane", "C{12}C{11}(C{13})C{7}1C{8}C{9}C{10}(C{14})C{1}2C{2}C{3}C{4}(C{15})C{5}C{6}12"},
      {"eremophilane", "C{12}C{11}(C{13})C{7}1C{6}C{5}2(C{14})C{4}(C{15})C{3}C{2}C{1}C{10}2C{9}C{8}1"},
      {"germacrane", "C{12}C{11}(C{13})C{7}1C{6}C{5}C{4}(C{15})C{3}C{2}C{1}C{10}(C{14})C{9}C{8}1"},
      {"humulane", "C{14}C{4}1C{3}C{2}C{1}(C{12})(C{13})C{11}C{10}C{9}C{8}(C{15})C{7}C{6}C{5}1"},
      {"bisabolane", "C{12}C{11}(C{13})C{10}C{9}C{8}C{7}(C{14})C{4}1C{3}C{2}C{1}(C{15})C{6}C{5}1"},
      // steroids
      {"gonane", "C{17}1C{16}C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}C{10}4C{9}3C{11}C{12}C{13}12"},
      {"estrane", "C{17}1C{16}C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}C{10}4C{9}3C{11}C{12}C{13}12C{18}"},
      {"androstane", steroid("")},
      {"pregnane", steroid("C{21}C{20}")},
      {"cholane", steroid(kCholaneSide)},
      {"cholestane", steroid(kCholestaneSide)},
      {"ergostane", steroid(kErgostaneSide)},
      {"campestane", steroid(kErgostaneSide)},
      {"stigmastane", steroid(kStigmastaneSide)},
      {"poriferastane", steroid(kStigmastaneSide)},
      {"gorgostane", steroid("C{26}C{25}(C{27})C{24}(C{28})C{23}1(C{29})C{30}C{22}1C{20}(C{21})")},
      {"furostan", "C{26}C{25}(C{27})C{24}C{23}C{22}5O{}C{16}1C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}C{10}4(C{19})"
                   "C{9}3C{11}C{12}C{13}2(C{18})C{17}1C{20}5C{21}"},
      {"spirostan", "C{27}C{25}1C{24}C{23}C{22}5(O{}C{26}1)O{}C{16}1C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}"
                    "C{10}4(C{19})C{9}3C{11}C{12}C{13}2(C{18})C{17}1C{20}5C{21}"},
      {"cardanolide", steroid("O{}=C{23}1C{22}C{20}(C{21}O{}1)")},
      {"cardenolide", steroid("O{}=C{23}1C{22}=C{20}(C{21}O{}1)")},
      {"bufanolide", steroid("O{}=C{24}1C{23}C{22}C{20}(C{21}O{}1)")},
      {"bufadienolide", steroid("O{}=C{24}1C{23}=C{22}C{20}(=C{21}O{}1)")},
      // monoterpenes
      {"bornane", "C{8}C{7}1(C{9})C{4}2C{5}C{6}C{1}1(C{10})C{2}C{3}2"},
      {"norbornane", "C{7}1C{1}2C{2}C{3}C{4}1C{5}C{6}2"},
      {"pinane", "C{10}C{2}1C{3}C{4}C{5}2C{7}C{1}1C{6}2(C{8})C{9}"},
      {"norpinane", "C{7}1C{1}2C{2}C{3}C{4}C{5}1C{6}2"},
      {"carane", "C{10}C{3}1C{2}C{1}2C{7}(C{8})(C{9})C{6}2C{5}C{4}1"},
      {"norcarane", "C{7}1C{1}2C{2}C{3}C{4}C{5}C{6}12"},
      {"thujane", "C{8}C{7}(C{9})C{1}12C{6}C{5}1C{4}(C{10})C{3}C{2}2"},
      {"p-menthane", "C{9}C{8}(C{10})C{4}1C{3}C{2}C{1}(C{7})C{6}C{5}1"},
      {"m-menthane", "C{9}C{8}(C{10})C{3}1C{2}C{1}(C{7})C{6}C{5}C{4}1"},
      {"o-menthane", "C{9}C{8}(C{10})C{2}1C{1}(C{7})C{6}C{5}C{4}C{3}1"},
      // penicillins and cephalosporins
      {"penam", "C{7}1C{6}C{5}2S{1}C{2}C{3}N{4}12"},
      {"penem", "C{7}1C{6}C{5}2S{1}C{2}=C{3}N{4}12"},
      {"cepham", "C{8}1C{7}C{6}2S{1}C{2}C{3}C{4}N{5}12"},
      {"cephem", "C{8}1C{7}C{6}2S{1}C{2}C{3}=C{4}N{5}12"},
      // alkaloids
      {"morphinan", "C{1}1=C{2}C{3}=C{4}C{12}2=C{11}1C{10}C{9}1C{14}3C{8}C{7}C{6}C{5}C{13}23C{15}C{16}N{17}1"},
      {"tropane", "C{}N{8}1C{1}2C{2}C{3}C{4}C{5}1C{6}C{7}2"},
      {"aconitane", "C{19}1N{20}C{17}2C{7}3C{6}C{5}4C{4}1C{3}C{2}C{1}C{11}24C{10}1C{12}C{13}4C{16}C{15}C{8}3C{9}1C{14}4"},
      {"ajmalan", "C{18}C{19}C{20}1C{21}N{4}2C{5}3C{6}C{7}4(C{17}C{16}3C{15}1C{14}C{3}2C{2}4N{1}5)C{8}6=C{9}C{10}=C{11}"
                  "C{12}=C{13}56"},
      {"aporphine", "C{}N{6}1C{5}C{4}C{3a}2=C{3}C{2}=C{1}C{11b}3=C{11c}2C{6a}1C{7}C{7a}1=C{8}C{9}=C{10}C{11}=C{11a}31"},
      {"berbine", "C{13}1C{13a}2N{7}(C{6}C{5}C{4a}3=C{4}C{3}=C{2}C{1}=C{13b}23)C{8}C{8a}2=C{9}C{10}=C{11}C{12}=C{12a}12"},
      {"ergoline", "C{9}1C{8}C{7}N{6}C{5}2C{4}C{3}3=C{2}N{1}C{15}4=C{14}C{13}=C{12}C{11}(=C{16}34)C{10}12"},
      {"cinchonan", "C{11}=C{10}C{3}1C{4}2C{5}C{6}N{1}(C{2}1)C{8}(C{9}C{4'}1=C{3'}C{2'}=N{1'}C{8a'}3=C{8'}C{7'}=C{6'}"
                    "C{5'}=C{4a'}13)C{7}2"},
      {"yohimban", "C{17}1C{18}C{19}C{20}2C{21}N{4}3C{5}C{6}C{7}4=C{2}(N{1}C{13}5=C{12}C{11}=C{10}C{9}=C{8}45)C{3}3"
                   "C{14}C{15}2C{16}1"},
      {"crinan", "C{11}1C{12}N{5}2C{4a}3C{4}C{3}C{2}C{1}C{10b}13C{10a}1=C{10}C{9}=C{8}C{7}=C{6a}1C{6}2"},
      {"emetan", "C{14}C{13}C{3}1C{2}(C{12}C{1'}2N{2'}C{3'}C{4'}C{4a'}3=C{5'}C{6'}=C{7'}C{8'}=C{8a'}23)C{1}C{11b}2"
                 "N{5}(C{4}1)C{6}C{7}C{7a}1=C{8}C{9}=C{10}C{11}=C{11a}21"},
      {"aspidospermidine", "C{18}C{19}C{20}12C{17}C{16}C{2}3N{1}C{13}4=C{12}C{11}=C{10}C{9}=C{8}4C{7}35C{6}C{5}"
                           "N{4}(C{3}C{14}C{15}1)C{21}25"},
      {"ibogamine", "C{18}C{19}C{20}1C{15}C{14}2C{3}N{4}3C{5}C{6}C{7}4=C{2}(N{1}C{13}5=C{12}C{11}=C{10}C{9}=C{8}45)"
                    "C{16}(C{17}2)C{21}13"},
      {"strychnidine", "C{1}1=C{2}C{3}=C{4}C{5}2=C{6}1N{9}1C{10}C{11}C{12}3O{}C{23}C{22}=C{21}4C{20}N{19}5C{18}C{17}"
                       "C{7}26C{16}5C{15}C{14}4C{13}3C{8}16"},
      // eicosanoids, flavonoids, prismane
      {"prostane", "C{20}C{19}C{18}C{17}C{16}C{15}C{14}C{13}C{12}1C{11}C{10}C{9}C{8}1C{7}C{6}C{5}C{4}C{3}C{2}C{1}"},
      {"thromboxane", "C{20}C{19}C{18}C{17}C{16}C{15}C{14}C{13}C{12}1O{}C{11}C{10}C{9}C{8}1C{7}C{6}C{5}C{4}C{3}C{2}C{1}"},
      {"pterocarpan", "C{6}1O{5}C{4a}2=C{4}C{3}=C{2}C{1}=C{11b}2C{11a}2O{11}C{10a}3=C{10}C{9}=C{8}C{7}=C{6b}3C{6a}12"},
      {"prismane", "C{4}12C{6}3C{5}1C{1}1C{3}2C{2}31"},
  };
  return rows;
}

// The other parents of the natural-product vocabulary.
const std::vector<Row>& other_parent_rows() {
  // Several rows here are second names for a structure in the first table and reuse its text, such
  // as coprostane with the cholestane side chain. The "alpha" and "beta" labels of chalcone and
  // stilbene have no number and get code 0 on both sides, so those atoms are matched by structure
  // only. Primed labels such as 4a' in emetan or 1' in flavan do take part in the comparison.
  static const std::vector<Row> rows = {
      // steroids: older names of 5alpha/5beta parents, and steroid alkaloids
      {"coprostane", steroid(kCholestaneSide)},
      {"etiocholane", steroid("")},
      {"allopregnane", steroid("C{21}C{20}")},
      {"allocholane", steroid(kCholaneSide)},
      {"sitostane", steroid(kStigmastaneSide)},
      {"spirosolane", "C{27}C{25}1C{24}C{23}C{22}5(N{}C{26}1)O{}C{16}1C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}"
                      "C{10}4(C{19})C{9}3C{11}C{12}C{13}2(C{18})C{17}1C{20}5C{21}"},
      {"solanidane", "C{27}C{25}1C{24}C{23}C{22}5N{}(C{26}1)C{16}1C{15}C{14}2C{8}3C{7}C{6}C{5}4C{4}C{3}C{2}C{1}"
                     "C{10}4(C{19})C{9}3C{11}C{12}C{13}2(C{18})C{17}1C{20}5C{21}"},
      {"conanine", "C{21}C{20}1N{}C{18}C{13}23C{17}1C{16}C{15}C{14}2C{8}1C{7}C{6}C{5}2C{4}C{3}C{2}C{1}C{10}2(C{19})C{9}1"
                   "C{11}C{12}3"},
      // triterpenes
      {"taraxastane", "C{30}C{20}1C{19}(C{29})C{18}2C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}C{4}(C{23})(C{24})"
                      "C{5}5C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"moretane", "C{29}C{22}(C{30})C{21}1C{20}C{19}C{18}2(C{28})C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}"
                   "C{4}(C{23})(C{24})C{5}5C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}12"},
      {"gammacerane", "C{29}C{22}1(C{30})C{21}C{20}C{19}C{18}2(C{28})C{13}3C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}"
                      "C{4}(C{23})(C{24})C{5}5C{6}C{7}C{8}4(C{26})C{14}3(C{27})C{15}C{16}C{17}12"},
      {"taraxerane", "C{29}C{20}1(C{30})C{19}C{18}2C{13}3(C{27})C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}C{4}(C{23})(C{24})"
                     "C{5}5C{6}C{7}C{8}4(C{26})C{14}3C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"multiflorane", "C{29}C{20}1(C{30})C{19}C{18}2C{13}3(C{27})C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}"
                       "C{4}(C{23})(C{24})C{5}5C{6}C{7}C{8}4C{14}3(C{26})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"bauerane", "C{30}C{20}1C{19}(C{29})C{18}2C{13}3(C{27})C{12}C{11}C{9}4C{10}5(C{25})C{1}C{2}C{3}C{4}(C{23})(C{24})"
                   "C{5}5C{6}C{7}C{8}4C{14}3(C{26})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"glutinane", "C{29}C{20}1(C{30})C{19}C{18}2C{13}3(C{27})C{12}C{11}C{9}4(C{25})C{10}5C{1}C{2}C{3}C{4}(C{23})(C{24})"
                    "C{5}5C{6}C{7}C{8}4C{14}3(C{26})C{15}C{16}C{17}2(C{28})C{22}C{21}1"},
      {"euphane", tetracyclic("", "", "(C{19})", "C{18}")},
      {"tirucallane", tetracyclic("", "", "(C{19})", "C{18}")},
      {"onocerane", "C{23}C{4}1(C{24})C{3}C{2}C{1}C{10}2(C{25})C{9}(C{11}C{12}C{13}3C{14}(C{27})C{15}C{16}C{17}4"
                    "C{18}3(C{28})C{19}C{20}C{21}C{22}4(C{29})C{30})C{8}(C{26})C{7}C{6}C{5}12"},
      // diterpenes
      {"halimane", "C{15}C{14}C{13}(C{16})C{12}C{11}C{9}1(C{20})C{8}(C{17})C{7}C{6}C{5}2C{4}(C{18})(C{19})C{3}C{2}C{1}C{10}12"},
      {"neoclerodane", "C{15}C{14}C{13}(C{16})C{12}C{11}C{9}1(C{20})C{8}(C{17})C{7}C{6}C{5}2(C{19})C{4}(C{18})C{3}C{2}C{1}"
                       "C{10}12"},
      {"sandaracopimarane", "C{16}C{15}C{13}1(C{17})C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3"
                            "C{6}C{7}C{8}2C{14}1"},
      {"rosane", "C{16}C{15}C{13}1(C{17})C{12}C{11}C{9}2(C{20})C{10}3C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}2C{14}1"},
      {"cassane", "C{16}C{15}C{13}1C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}2C{14}1C{17}"},
      {"totarane", "C{16}C{15}(C{17})C{14}1C{13}C{12}C{11}C{9}2C{10}3(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})C{5}3C{6}C{7}C{8}21"},
      {"phyllocladane", "C{17}C{16}1C{15}C{8}23C{14}C{13}1C{12}C{11}C{9}2C{10}4(C{20})C{1}C{2}C{3}C{4}(C{18})(C{19})"
                        "C{5}4C{6}C{7}3"},
      {"daphnane", "C{16}C{15}(C{17})C{13}1C{14}C{8}2C{7}C{6}(C{20})C{5}C{4}3C{3}C{2}(C{19})C{1}C{10}3C{9}2C{11}(C{18})C{12}1"},
      {"lathyrane", "C{20}C{13}1C{14}C{15}2C{1}C{2}(C{16})C{3}C{4}2C{5}C{6}(C{17})C{7}C{8}C{9}3C{10}(C{18})(C{19})C{11}3C{12}1"},
      {"cembrane", "C{16}C{15}(C{17})C{1}1C{14}C{13}C{12}(C{20})C{11}C{10}C{9}C{8}(C{19})C{7}C{6}C{5}C{4}(C{18})C{3}C{2}1"},
      {"casbane", "C{16}C{15}1(C{17})C{1}2C{14}1C{13}C{12}(C{20})C{11}C{10}C{9}C{8}(C{19})C{7}C{6}C{5}C{4}(C{18})C{3}C{2}2"},
      {"phytane", "C{20}C{15}(C{16})C{14}C{13}C{12}C{11}(C{19})C{10}C{9}C{8}C{7}(C{18})C{6}C{5}C{4}C{3}(C{17})C{2}C{1}"},
      // sesquiterpenes
      {"selinane", "C{12}C{11}(C{13})C{7}1C{6}C{5}2C{4}(C{15})C{3}C{2}C{1}C{10}2(C{14})C{9}C{8}1"},
      {"pseudoguaiane", "C{12}C{11}(C{13})C{7}1C{6}C{5}2(C{15})C{4}C{3}C{2}C{1}2C{10}(C{14})C{9}C{8}1"},
      {"aromadendrane", "C{12}C{11}1(C{13})C{7}2C{6}1C{5}1C{4}(C{15})C{3}C{2}C{1}1C{10}(C{14})C{9}C{8}2"},
      {"alloaromadendrane", "C{12}C{11}1(C{13})C{7}2C{6}1C{5}1C{4}(C{15})C{3}C{2}C{1}1C{10}(C{14})C{9}C{8}2"},
      {"muurolane", "C{12}C{11}(C{13})C{7}1C{8}C{9}C{10}(C{14})C{1}2C{2}C{3}C{4}(C{15})C{5}C{6}12"},
      {"amorphane", "C{12}C{11}(C{13})C{7}1C{8}C{9}C{10}(C{14})C{1}2C{2}C{3}C{4}(C{15})C{5}C{6}12"},
      {"bulgarane", "C{12}C{11}(C{13})C{7}1C{8}C{9}C{10}(C{14})C{1}2C{2}C{3}C{4}(C{15})C{5}C{6}12"},
      {"bicyclogermacrane", "C{12}C{11}1(C{13})C{7}2C{6}1C{5}C{4}(C{15})C{3}C{2}C{1}C{10}(C{14})C{9}C{8}2"},
      {"elemane", "C{2}C{1}C{10}1(C{14})C{9}C{8}C{7}(C{11}(C{12})C{13})C{6}C{5}1C{4}(C{15})C{3}"},
      {"caryophyllane", "C{14}C{11}1(C{15})C{10}C{9}2C{8}(C{13})C{7}C{6}C{5}C{4}(C{12})C{3}C{2}C{1}12"},
      {"farnesane", "C{13}C{11}(C{12})C{10}C{9}C{8}C{7}(C{14})C{6}C{5}C{4}C{3}(C{15})C{2}C{1}"},
      {"cedrane", "C{13}C{8}1C{9}C{10}C{1}23C{11}C{7}1C{6}(C{14})(C{15})C{5}2C{4}C{3}C{2}3C{12}"},
      // monoterpenes and a C13 norisoprenoid
      {"sabinane", "C{8}C{7}(C{9})C{1}12C{6}C{5}1C{4}(C{10})C{3}C{2}2"},
      {"camphane", "C{8}C{7}1(C{9})C{4}2C{5}C{6}C{1}1(C{10})C{2}C{3}2"},
      {"fenchane", "C{8}C{3}1(C{9})C{4}2C{5}C{6}C{1}(C{10})(C{7}2)C{2}1"},
      {"isocamphane", "C{10}C{3}1C{4}2C{5}C{6}C{1}(C{7}2)C{2}1(C{8})C{9}"},
      {"iridane", "C{10}C{8}1C{7}C{6}C{5}(C{4}(C{3})C{11})C{9}1C{1}"},
      {"megastigmane", "C{10}C{9}C{8}C{7}C{6}1C{5}(C{13})C{4}C{3}C{2}C{1}1(C{11})C{12}"},
      // alkaloids
      {"nortropane", "N{8}1C{1}2C{2}C{3}C{4}C{5}1C{6}C{7}2"},
      {"granatane", "C{}N{9}1C{1}2C{2}C{3}C{4}C{5}1C{6}C{7}C{8}2"},
      {"atidane", "C{17}C{16}1C{15}C{8}23C{14}C{13}C{12}1C{11}C{9}2C{10}45C{20}N{}C{19}C{4}(C{18})(C{3}C{2}C{1}4)C{5}5"
                  "C{6}C{7}3"},
      {"noraporphine", "N{6}1C{5}C{4}C{3a}2=C{3}C{2}=C{1}C{11b}3=C{11c}2C{6a}1C{7}C{7a}1=C{8}C{9}=C{10}C{11}=C{11a}31"},
      {"corynan", "C{18}C{19}C{20}1C{21}N{4}2C{5}C{6}C{7}3=C{2}(N{1}C{13}4=C{12}C{11}=C{10}C{9}=C{8}34)C{3}2C{14}C{15}1"
                  "C{16}C{17}"},
      {"sarpagan", "C{18}C{19}C{20}1C{21}N{4}2C{5}5C{6}C{7}3=C{2}(N{1}C{13}4=C{12}C{11}=C{10}C{9}=C{8}34)C{3}2C{14}C{15}1"
                   "C{16}5C{17}"},
      {"akuammilan", "C{18}C{19}C{20}1C{21}N{4}2C{5}C{6}C{7}34C{8}5=C{9}C{10}=C{11}C{12}=C{13}5N{1}=C{2}3C{3}2C{14}C{15}1"
                     "C{16}4C{17}"},
      // penicillins and cephalosporins
      {"carbapenam", "C{7}1C{6}C{5}2C{1}C{2}C{3}N{4}12"},
      {"carbapenem", "C{7}1C{6}C{5}2C{1}C{2}=C{3}N{4}12"},
      {"clavam", "C{7}1C{6}C{5}2O{1}C{2}C{3}N{4}12"},
      {"oxapenam", "C{7}1C{6}C{5}2O{1}C{2}C{3}N{4}12"},
      {"carbacepham", "C{8}1C{7}C{6}2C{1}C{2}C{3}C{4}N{5}12"},
      {"carbacephem", "C{8}1C{7}C{6}2C{1}C{2}C{3}=C{4}N{5}12"},
      {"oxacepham", "C{8}1C{7}C{6}2O{1}C{2}C{3}C{4}N{5}12"},
      {"oxacephem", "C{8}1C{7}C{6}2O{1}C{2}C{3}=C{4}N{5}12"},
      // flavonoids and other phenolic parents
      {"coumestan", "O{}=C{6}1O{5}C{4a}2=C{4}C{3}=C{2}C{1}=C{11b}2C{11a}2=C{6a}1C{6b}1=C{7}C{8}=C{9}C{10}=C{10a}1O{11}2"},
      {"flavan", "C{4}1C{3}C{2}(C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"isoflavan", "C{4}1C{3}(C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)C{2}O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"neoflavan", "C{4}1(C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)C{3}C{2}O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"homoisoflavan", "C{4}1C{3}(C{9}C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)C{2}O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"flavanone", "O{}=C{4}1C{3}C{2}(C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"isoflavanone", "O{}=C{4}1C{3}(C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)C{2}O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"isoflavone", "O{}=C{4}1C{3}(C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)=C{2}O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"chromone", "O{}=C{4}1C{3}=C{2}O{1}C{8a}2=C{8}C{7}=C{6}C{5}=C{4a}12"},
      {"isocoumarin", "O{}=C{1}1O{2}C{3}=C{4}C{4a}2=C{5}C{6}=C{7}C{8}=C{8a}12"},
      {"phthalide", "O{}=C{1}1O{2}C{3}C{3a}2=C{4}C{5}=C{6}C{7}=C{7a}12"},
      {"chalcone", "C{2}1=C{3}C{4}=C{5}C{6}=C{1}1C{beta}=C{alpha}C{}(=O{})C{1'}1=C{2'}C{3'}=C{4'}C{5'}=C{6'}1"},
      {"aurone", "O{}=C{3}1C{2}(=C{}C{1'}2=C{2'}C{3'}=C{4'}C{5'}=C{6'}2)O{1}C{7a}2=C{7}C{6}=C{5}C{4}=C{3a}12"},
      {"stilbene", "C{2'}1=C{3'}C{4'}=C{5'}C{6'}=C{1'}1C{beta}=C{alpha}C{1}1=C{2}C{3}=C{4}C{5}=C{6}1"},
      {"xanthone", "O{}=C{9}1C{8a}2=C{8}C{7}=C{6}C{5}=C{10a}2O{10}C{4a}2=C{4}C{3}=C{2}C{1}=C{9a}12"},
      {"anthrone", "O{}=C{9}1C{8a}2=C{8}C{7}=C{6}C{5}=C{10a}2C{10}C{4a}2=C{4}C{3}=C{2}C{1}=C{9a}12"},
      {"acridone", "O{}=C{9}1C{8a}2=C{8}C{7}=C{6}C{5}=C{10a}2N{10}C{4a}2=C{4}C{3}=C{2}C{1}=C{9a}12"},
      {"lignane", "C{9'}C{8'}(C{7'}C{1'}1=C{2'}C{3'}=C{4'}C{5'}=C{6'}1)C{8}(C{9})C{7}C{1}1=C{2}C{3}=C{4}C{5}=C{6}1"},
      {"tocol", "C{13'}C{12'}(C{})C{11'}C{10'}C{9'}C{8'}(C{})C{7'}C{6'}C{5'}C{4'}(C{})C{3'}C{2'}C{1'}C{2}1(C{})C{3}C{4}"
                "C{4a}2=C{5}C{6}(O{})=C{7}C{8}=C{8a}2O{1}1"},
      {"tropolone", "O{}C{2}1=C{3}C{4}=C{5}C{6}=C{7}C{1}1=O{}"},
      {"tropone", "O{}=C{1}1C{7}=C{6}C{5}=C{4}C{3}=C{2}1"},
      // tetrapyrroles
      {"porphyrin", kPorphyrin},
      {"bacteriochlorin",
       "C{5}1=C{6}2N{22}=C{9}(C{8}C{7}2)C{10}=C{11}2N{23}C{14}(C{13}=C{12}2)=C{15}C{16}2=N{24}C{19}(C{18}C{17}2)"
       "=C{20}C{1}2=C{2}C{3}=C{4}1N{21}2"},
      {"isobacteriochlorin",
       "C{2}1C{3}C{4}2=C{5}C{6}3=N{22}C{9}(C{8}C{7}3)=C{10}C{11}3=C{12}C{13}=C{14}(N{23}3)C{15}=C{16}3N{24}"
       "C{19}(C{18}=C{17}3)=C{20}C{1}1=N{21}2"},
  };
  return rows;
}

// Each name read for its constitution, its atoms mapped by locant, against the
// reference: "same" per row when RDKit finds one canonical form.
void expect_rows_built(const std::vector<Row>& rows) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Row& row : rows) {
    // Declared outside the try block because the locants and the graph are still needed after it.
    ParsedName parsed;
    try {
      // Only the constitution is asked for, which fits references written without stereo.
      parsed = program_name_parser().parse_constitution(row.name);
    } catch (const std::exception& e) {
      // A name that throws is recorded as a nonfatal failure with its message, and the loop goes
      // on to read the remaining names.
      ADD_FAILURE() << row.name << ": " << e.what();
      continue;
    }
    // An atom may come with several locant texts. The first one with a number wins, and an atom
    // with none keeps the map it had.
    for (const auto& [atom, texts] : parsed.locants)
      for (const std::string& t : texts)
        if (locant_code(t) > 0) {
          parsed.graph.atoms[size_t(atom)].atom_map = locant_code(t);
          // Leaves only the loop over this atom's texts; the next atom is still visited.
          break;
        }
    // The maps have to be set before the graph is written, since the SMILES text is all that
    // reaches the script.
    pairs.emplace_back(write_smiles(parsed.graph), row.reference);
  }
  // ATOM finds each atom symbol followed by its braces. reference() removes the braces to get
  // plain SMILES and pairs labels with atoms by position, relying on RDKit numbering atoms in the
  // order of the text. The atom count must equal the label count, so an atom written without
  // braces makes the row an unreadable reference instead of shifting the labels after it.
  // Canonical SMILES include the atom maps, so one comparison covers both structure and numbering,
  // and reading both texts in RDKit settles aromatic against alternating bonds.
  const std::string script =
      "import re, sys\n"
      "from rdkit import Chem\n"
      "ATOM = re.compile(r'(\\[[^\\]]+\\]|Cl|Br|[BCNOSPFI]|[cnosp])\\{([^}]*)\\}')\n"
      "def code(l):\n"
      "    m = re.match(r\"^(\\d+)([a-i]?)('*)$\", l)\n"
      "    return 0 if not m else int(m.group(1)) * 100 + (ord(m.group(2)) - 96 if m.group(2) else 0) * 10 + len(m.group(3))\n"
      "def reference(text):\n"
      "    labels = [m.group(2) for m in ATOM.finditer(text)]\n"
      "    mol = Chem.MolFromSmiles(ATOM.sub(lambda m: m.group(1), text))\n"
      "    if mol is None or mol.GetNumAtoms() != len(labels): return None\n"
      "    for atom, label in zip(mol.GetAtoms(), labels): atom.SetAtomMapNum(code(label))\n"
      "    return mol\n"
      "a = sys.argv[1:]\n"
      "for i in range(0, len(a), 2):\n"
      "    ours, ref = Chem.MolFromSmiles(a[i]), reference(a[i + 1])\n"
      "    same = ours is not None and ref is not None and Chem.MolToSmiles(ours) == Chem.MolToSmiles(ref)\n"
      "    print('same' if same else 'differs ' + (Chem.MolToSmiles(ours) if ours else '?') + ' ' +\n"
      "          (Chem.MolToSmiles(ref) if ref else 'unreadable reference'))\n";
  // Primes in the texts: each argument quoted for the shell, its quotes escaped.
  const auto quoted = [](const std::string& t) {
    std::string q = "'";
    // A quote cannot be escaped inside single quotes, so the text is closed, an escaped quote
    // added and the text reopened: C{4'} is passed as 'C{4'\''}'.
    for (const char c : t) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  std::string args;
  // The script steps through its arguments two at a time, so our SMILES must come first and its
  // reference directly after.
  for (const auto& [ours, theirs] : pairs) args += " " + quoted(ours) + " " + quoted(theirs);
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(script, args);
  // The start of the output line not yet read; it moves past one newline per row.
  size_t at = 0;
  for (const Row& row : rows) {
    // Without a newline there is no line to cut out, so the check stops here and shows the whole
    // output. ASSERT returns from this function only, which is also why the function has to return
    // void.
    const size_t end = r.output.find('\n', at);
    ASSERT_NE(end, std::string::npos) << r.output;
    // Any other line starts with "differs" and carries both canonical forms, so the failure text
    // shows which atoms or maps disagree.
    EXPECT_EQ(r.output.substr(at, end - at), "same") << row.name;
    at = end + 1;
  }
}

TEST(NaturalProductSkeletons, EachOfTheEightyIsBuiltFromItsNameWithItsNumbering) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  // Sets make the comparison independent of the order in which either table lists its names.
  std::set<std::string> table, tested;
  for (const NpSkeletonName& n : natural_product_names()) table.insert(n.name);
  for (const Row& row : skeleton_rows()) tested.insert(row.name);
  // Equality works in both directions: a skeleton added to the numbering without a reference here
  // fails, and so does a reference whose name the numbering does not have. The failure is
  // nonfatal, so the structures are still compared afterwards.
  EXPECT_EQ(tested, table) << "one reference per skeleton of the numbering";
  expect_rows_built(skeleton_rows());
}

TEST(NaturalProductSkeletons, OtherParentsOfTheVocabularyAreBuiltTooWithTheirNumbering) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  // No comparison with a name table is made for these rows; a parent is covered only if it is
  // listed in other_parent_rows().
  expect_rows_built(other_parent_rows());
}

TEST(NaturalProductSkeletons, EveryCandidateNameGivesANumberedSkeleton) {
  const std::vector<NpSkeleton>& list = natural_product_skeletons();
  // Equal sizes mean that no candidate name was dropped on the way to a skeleton. This test needs
  // no RDKit, because it looks only at the program's own lists.
  ASSERT_EQ(list.size(), natural_product_candidates().size()) << "5alpha-, 5beta- and ent- read for constitution";
  // A skeleton without locants could match a drawing but would have no numbers to hand to its
  // atoms.
  for (const NpSkeleton& s : list) EXPECT_FALSE(s.locants.empty()) << s.name;
}

// The atom of the element, or with a bond order given the atom that carries a
// terminal atom of that element by a bond of that order; -1 when there is none.
int32_t atom_of(const MoleculeGraph& g, int elem, int order) {
  // Slots are walked in index order, so of several fitting atoms the one with the lowest index
  // decides. A slot may hold no live atom, hence the check before its element is used.
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a) || g.atoms[size_t(a)].elem != elem) continue;
    // Order 0 asks for the atom itself, as for the nitrogen of morphine or the sulfur of
    // benzylpenicillin, where the heteroatom is part of the skeleton.
    if (order == 0) return a;
    const std::vector<int32_t> n = g.neighbors(a);
    // Only an atom with a single neighbour counts as terminal. That skips ring and ether oxygens,
    // such as the bridging one in morphine.
    if (n.size() != 1) continue;
    // The bond order tells hydroxy from carbonyl oxygen, and the carbon is returned because it
    // carries the skeleton's locant. In testosterone order 1 leads to the carbon numbered 17 and
    // order 2 to the one numbered 3.
    for (const int32_t b : g.incident_bonds(a))
      if (g.bonds[size_t(b)].order == order) return n[0];
  }
  // No atom has this index, so the caller's lookup in atom_locants finds nothing and the test
  // fails there with a message.
  return -1;
}

// Drawn members of each family take the locants of their skeleton.
TEST(NaturalProductSkeletons, DrawnExamplesAreNumberedAfterTheirFamily) {
  struct Example {
    const char* smiles;
    const char* skeleton;
    int elem, order;  // the atom looked at (atom_of)
    std::set<std::string> locants;  // positions the skeleton's symmetry makes alike
  };
  const Example examples[] = {
      // testosterone: the hydroxy carbon is 17, the ketone carbon 3
      {"C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O", "androstane", 8, 1, {"17"}},
      {"C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O", "androstane", 8, 2, {"3"}},
      // abietic acid (a diterpene): of the two methyls on C4, which the constitution
      // alone does not tell apart, the carboxy carbon takes the lower locant
      {"CC(C)C1=CC2=CCC3C(C)(CCCC3(C)C(=O)O)C2CC1", "abietane", 8, 2, {"18"}},
      // menthol (a monoterpene): the hydroxy carbon is 3 rather than its mirror image 5
      {"CC(C)C1CCC(C)CC1O", "menthane", 8, 1, {"3"}},
      // morphine (an alkaloid): the nitrogen is 17
      {"CN1CCC23C4C1CC5=C2C(=C(C=C5)O)OC3C(C=C4)O", "morphinan", 7, 0, {"17"}},
      // benzylpenicillin: the sulfur is 1
      {"CC1(C)SC2C(NC(=O)Cc3ccccc3)C(=O)N2C1C(=O)O", "penam", 16, 0, {"1"}},
  };
  // The skeleton names here are those the numbering reports: menthol is expected as "menthane",
  // while the name table lists it with its prefix, as "p-menthane".
  for (const Example& e : examples) {
    const MoleculeGraph drawing = parse_smiles(e.smiles);
    // Made anew for each example, so no locants from the previous drawing can satisfy the checks.
    NpNumbering out;
    // The fields of out are read only after a match is reported, so a failed numbering ends the
    // test here.
    ASSERT_TRUE(number_by_natural_product(drawing, out)) << e.smiles;
    EXPECT_EQ(out.skeleton_name, e.skeleton) << e.smiles;
    // The index belongs to the drawing, and atom_locants is keyed by the same indices, so no
    // translation is needed between the two.
    const int32_t atom = atom_of(drawing, e.elem, e.order);
    // A substituent atom outside the skeleton may have no entry, and at() throws for a missing
    // key. This check turns that case into a failure naming the molecule and the atom.
    ASSERT_TRUE(out.atom_locants.count(atom)) << e.smiles << " atom " << atom;
    // Any member of the set is accepted. The examples each list a single locant, so a numbering
    // that ran the other way round the ring, giving menthol's hydroxy carbon 5 instead of 3, would
    // fail.
    EXPECT_TRUE(e.locants.count(out.atom_locants.at(atom))) << e.smiles << " gave " << out.atom_locants.at(atom);
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
