// A record of base whose members are defined by two stages.
#pragma once

struct Record {
  int early_member() const;
  int late_member() const;  // defined by assembly
};

struct Stage {
  virtual ~Stage();
  virtual int run() const;  // the key function, defined by assembly: its vtable is there
};

inline int inline_helper(int x) { return x + 1; }

int assemble(int x);
extern const int kLateTable[3];
