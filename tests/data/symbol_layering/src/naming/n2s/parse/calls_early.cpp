// Base's own members and inline code are every stage's to call.
#include "naming/n2s/base/records.h"

int parse_plain(const Record& r) { return r.early_member() + inline_helper(2); }
