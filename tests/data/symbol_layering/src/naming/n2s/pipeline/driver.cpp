// The last stage calls every earlier one.
#include "naming/n2s/base/records.h"

int drive(const Record& r) { return assemble(r.late_member()); }
