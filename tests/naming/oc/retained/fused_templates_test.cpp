// The retained fused-parent templates against their source: the committed JSON is
// what the generator writes from the mapped SMILES, and every row agrees with
// RDKit's reading of its SMILES (atoms, rings, heteroatoms by locant, skeleton,
// Kekule double bonds of the mancude form, fusion atoms).
#include <gtest/gtest.h>

#include "naming/oc/base/baked_documents.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane::naming::oc {
namespace {

// The totals pin the size of the document, and two parents are checked in detail: naphthalene as a
// plain mancude system and 1H-indene as one that needs indicated hydrogen. Adding or removing a
// parent means updating the counts here.
TEST(FusedTemplates, ShapeOfTheDocument) {
  const oc_json::Value& doc = baked_document("retained_fused_graph_templates.json");
  const std::vector<oc_json::Value>& parents = doc.at("parents").as_array();
  // Fatal on mismatch, since parents[0] is read below. The same 231 appears in the summary line
  // expected from the RDKit script, so the two change together.
  ASSERT_EQ(parents.size(), 231u);
  EXPECT_EQ(doc.at("base_templates").as_object().size(), 7u);
  EXPECT_EQ(doc.at("pending_parents").as_array()[0].at("name").as_string(), "pleiadene");
  // Taken by position, so naphthalene has to stay the first parent in the document.
  const oc_json::Value& naphthalene = parents[0];
  EXPECT_EQ(naphthalene.at("name").as_string(), "naphthalene");
  EXPECT_EQ(naphthalene.at("priority").as_int(), 1);
  EXPECT_EQ(naphthalene.at("attached_prefix").as_string(), "naphtho");
  EXPECT_EQ(naphthalene.at("derivative_stem").as_string(), "naphthalen");
  const oc_json::Value& t = naphthalene.at("template");
  EXPECT_EQ(t.at("locants").as_string_list(),
            (std::vector<std::string>{"1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a"}));
  EXPECT_EQ(t.at("fusion_atoms").as_string_list(), (std::vector<std::string>{"4a", "8a"}));
  // All ten ring atoms pair up, which gives 10 / 2 = 5 double bonds.
  EXPECT_EQ(t.at("mancude_double_bonds").as_int(), 5);
  // Ten bonds run round the periphery and one joins 4a to 8a.
  EXPECT_EQ(t.at("bonds").as_array().size(), 11u);
  int fusion_bonds = 0;
  // Only the presence of the bond_class key is counted, not its value; ordinary bonds must
  // therefore leave the key out.
  for (const oc_json::Value& b : t.at("bonds").as_array()) fusion_bonds += b.find("bond_class") != nullptr;
  EXPECT_EQ(fusion_bonds, 1);
  int saturated = 0, with_h = 0;
  for (const oc_json::Value& p : parents) {
    // A null count marks a parent with no mancude form. The key itself is looked up in every
    // template, whereas default_indicated_h is optional and is probed with find.
    saturated += p.at("template").at("mancude_double_bonds").kind == oc_json::kNull;
    with_h += p.find("default_indicated_h") != nullptr;
    EXPECT_TRUE(p.at("template").at("enabled").as_bool());
  }
  EXPECT_EQ(saturated, 48);
  EXPECT_GT(with_h, 20);
  // Looked up by name, so its place in the document does not matter; the null check has to come
  // before the dereferences that follow.
  const oc_json::Value* indene = nullptr;
  for (const oc_json::Value& p : parents)
    if (p.at("name").as_string() == "1H-indene") indene = &p;
  ASSERT_NE(indene, nullptr);
  EXPECT_EQ(indene->at("default_indicated_h").as_string_list(), std::vector<std::string>{"1"});
  EXPECT_EQ(indene->at("derivative_stem").as_string(), "1H-inden");
  EXPECT_EQ(indene->at("aliases").as_string_list(), std::vector<std::string>{"indene"});
  // Locant 1 carries the indicated hydrogen and takes no ring double bond. Of indene's nine ring
  // atoms that leaves eight to pair, hence the four double bonds expected next.
  EXPECT_TRUE(indene->at("template").at("atoms").as_array()[0].at("saturated").as_bool());
  EXPECT_EQ(indene->at("template").at("mancude_double_bonds").as_int(), 4);
}

// Two checks in sequence: the generator is run again and its output compared with the baked text,
// then a Python script compares each baked template with RDKit's reading of the SMILES in the
// source table.
TEST(FusedTemplates, EveryRowAgreesWithRdkit) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  ::quorvane::test::ScratchFolder folder;
  const std::string src = std::string(QV_SOURCE_DIR) + "/data/naming/";
  const std::string regenerated = folder.file("templates.json");
  // Standard error is folded into the captured output so that a generator failure is shown by the
  // assertion below. The single quotes keep a path containing spaces as one argument.
  const ::quorvane::test::CommandResult gen = ::quorvane::test::run_command(
      "/usr/bin/python3 '" + std::string(QV_SOURCE_DIR) + "/scripts/make_fused_templates.py' '" + src +
      "retained_fused_parents.tsv' '" + regenerated + "' 2>&1");
  ASSERT_EQ(gen.status, 0) << gen.output;
  // The comparison is on text, so key order and whitespace count as well as content. The document
  // is picked by its index in the registry, here and again below, so reordering the registry would
  // compare the wrong one.
  EXPECT_EQ(folder.read("templates.json"), baked_document_text(baked_document_registry[1]))
      << "the committed document is what the generator writes";
  // The script joins the two inputs by parent name, taking column 0 of the table as the name and
  // column 5 as the SMILES. Atom map numbers encode locants: below 100 they stand as they are,
  // above that the hundreds give the number and the rest the letter, so 401 is 4a and 802 is 8b.
  // Skeletons are compared as canonical SMILES with every bond single and maps and aromaticity
  // cleared, leaving only elements and connectivity. Double bonds are counted after kekulization,
  // and fusion atoms, those with three or more neighbours, are compared only where the template
  // lists some.
  const std::string script = R"PY(
import json, re, sys
from rdkit import Chem
doc = json.load(open(sys.argv[1]))
rows = {}
for line in open(sys.argv[2]):
    if line.startswith('#') or not line.strip(): continue
    f = line.rstrip('\n').split('\t')
    rows[f[0]] = f[5]
def locant(n):
    return str(n) if n < 100 else str(n // 100) + 'abcdefghijklmnopqrstuvwxyz'[n % 100 - 1]
bad = 0
for p in doc['parents']:
    name, t = p['name'], p['template']
    m = Chem.MolFromSmiles(rows[name])
    problems = []
    loc = {a.GetIdx(): locant(a.GetAtomMapNum()) for a in m.GetAtoms()}
    if len(t['atoms']) != m.GetNumAtoms(): problems.append('atom count')
    if len(t['rings']) != m.GetRingInfo().NumRings(): problems.append('ring count')
    hetero = {loc[a.GetIdx()]: a.GetSymbol() for a in m.GetAtoms() if a.GetSymbol() != 'C'}
    if hetero != {a['locant']: a['symbol'] for a in t['atoms'] if 'symbol' in a}: problems.append('heteroatoms')
    rw = Chem.RWMol()
    idx = {}
    for a in t['atoms']:
        idx[a['locant']] = rw.AddAtom(Chem.Atom(a.get('symbol', 'C')))
    for b in t['bonds']:
        rw.AddBond(idx[b['locants'][0]], idx[b['locants'][1]], Chem.BondType.SINGLE)
    skeleton = Chem.RWMol(m)
    for b in skeleton.GetBonds(): b.SetBondType(Chem.BondType.SINGLE); b.SetIsAromatic(False)
    for a in skeleton.GetAtoms(): a.SetIsAromatic(False); a.SetAtomMapNum(0); a.SetNoImplicit(False); a.SetNumExplicitHs(0)
    if Chem.MolToSmiles(rw.GetMol(), canonical=True) != Chem.MolToSmiles(skeleton.GetMol(), canonical=True): problems.append('skeleton')
    k = Chem.Mol(m); Chem.Kekulize(k, clearAromaticFlags=True)
    doubles = sum(1 for b in k.GetBonds() if b.GetBondType() == Chem.BondType.DOUBLE)
    if t['mancude_double_bonds'] is not None and t['mancude_double_bonds'] != doubles: problems.append('double bonds')
    if t['mancude_double_bonds'] is None and doubles: problems.append('saturated parent with double bonds')
    fusion = sorted(loc[a.GetIdx()] for a in m.GetAtoms() if a.GetDegree() >= 3)
    if t['fusion_atoms'] and sorted(t['fusion_atoms']) != fusion: problems.append('fusion atoms')
    if problems:
        bad += 1
        print(name + ': ' + ', '.join(problems))
print('rows %d bad %d' % (len(doc['parents']), bad))
)PY";
  // The script reads from a path, so the baked text is written out first; it is this text that
  // RDKit judges, not the regenerated file.
  const std::string json = folder.write("doc.json", baked_document_text(baked_document_registry[1]));
  const ::quorvane::test::CommandResult r =
      ::quorvane::test::run_python(script, "'" + json + "' '" + src + "retained_fused_parents.tsv'");
  // A non-zero status means the script itself broke, for example on a name absent from the table.
  // Rows that disagree do not change the status.
  ASSERT_EQ(r.status, 0) << r.output;
  // Disagreements are visible only in this summary line, which also proves that all the parents
  // were visited. On failure the output lists each bad parent with its problems.
  EXPECT_NE(r.output.find("rows 231 bad 0"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace quorvane::naming::oc
