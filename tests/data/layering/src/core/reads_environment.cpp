#include <cstdlib>
// std::getenv in a comment reads nothing.
const char* home() { return std::getenv("HOME"); }
