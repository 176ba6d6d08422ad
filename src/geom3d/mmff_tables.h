// Rows of the MMFF94s parameter tables. The tables themselves are generated at
// build time from the published parameter files (scripts/gen_mmff94s_tables.py).
#pragma once

namespace quorvane {

struct MmffPropRow {
  int type, aspec, crd, val, pilp, mltb, arom, lin, sbmb;
};
struct MmffDefRow {
  int type;
  int level[4];  // 0 the type itself, 1 and 2 more general, 3 the wildcard
  const char* symbol;
};
struct MmffPbciRow {
  int type;
  double pbci, fcadj;
};
struct MmffChgRow {
  int bond_type, i, j;
  double bci;
};
struct MmffBondRow {
  int bond_type, i, j;
  double kb, r0;
};
struct MmffBndkRow {
  int i, j;  // elements
  double r_ref, kb_ref;
};
struct MmffAngRow {
  int angle_type, i, j, k;
  double ka, theta0;
};
struct MmffStbnRow {
  int sb_type, i, j, k;
  double kba_ijk, kba_kji;
};
struct MmffDfsbRow {
  int ri, rj, rk;  // periodic rows
  double kba_ijk, kba_kji;
};
struct MmffOopRow {
  int i, j, k, l;
  double koop;
};
struct MmffTorRow {
  int torsion_type, i, j, k, l;
  double v1, v2, v3;
};
struct MmffVdwRow {
  int type;
  double alpha, n, a, g;
  char donor_acceptor;  // 'D', 'A' or '-'
};

extern const MmffPropRow kMmffProp[];
extern const int kMmffPropCount;
extern const MmffDefRow kMmffDef[];
extern const int kMmffDefCount;
extern const MmffPbciRow kMmffPbci[];
extern const int kMmffPbciCount;
extern const MmffChgRow kMmffChg[];
extern const int kMmffChgCount;
extern const MmffBondRow kMmffBond[];
extern const int kMmffBondCount;
extern const MmffBndkRow kMmffBndk[];
extern const int kMmffBndkCount;
extern const MmffAngRow kMmffAng[];
extern const int kMmffAngCount;
extern const MmffStbnRow kMmffStbn[];
extern const int kMmffStbnCount;
extern const MmffDfsbRow kMmffDfsb[];
extern const int kMmffDfsbCount;
extern const MmffOopRow kMmffOop[];
extern const int kMmffOopCount;
extern const MmffTorRow kMmffTor[];
extern const int kMmffTorCount;
extern const MmffVdwRow kMmffVdw[];
extern const int kMmffVdwCount;

}  // namespace quorvane
