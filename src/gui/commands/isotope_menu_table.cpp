#include "gui/commands/context_menu.h"

// Labelled nuclides the Isotope menu offers, by element.
const std::array<IsotopeMenuRow, 14> kIsotopeMenuRows = {{
    {1, {2, 3}},
    {5, {10, 11}},
    {6, {11, 13, 14}},
    {7, {13, 15}},
    {8, {17, 18}},
    {9, {18}},
    {14, {29}},
    {15, {32, 33}},
    {16, {33, 34, 35}},
    {17, {36, 37}},
    {34, {75, 77}},
    {35, {76, 77, 81}},
    {43, {99}},
    {53, {123, 124, 125, 129, 131}},
}};
