/*
 * Defines whatever the base header leaves undefined, apart from early_member.
 */
#include "naming/n2s/base/records.h"

int Record::late_member() const { return early_member() + 1; }
Stage::~Stage() {}
int Stage::run() const { return 2; }
int assemble(int x) { return inline_helper(x); }
extern const int kLateTable[3] = {1, 2, 3};
