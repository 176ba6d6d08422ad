# XYZ files, bonds from 3D coordinates, CIF crystals (through gemmi, header-only
# in Debian's gemmi-dev), crystal building and crystal molecules, PDB and ORCA writers.
list(APPEND QV_FORMATS_SOURCES
  crystal/number_text.cpp
  crystal/xyz_file.cpp
  crystal/xyz_radius_table.cpp
  crystal/bonds_from_3d.cpp
  crystal/cif_reader.cpp
  crystal/space_groups.cpp
  crystal/crystal_builder.cpp
  crystal/crystal_charge_table.cpp
  crystal/crystal_bond_orders.cpp
  crystal/crystal_molecules.cpp
  crystal/pdb_writer.cpp
  crystal/orca_input.cpp
  crystal/crystal_import.cpp
)

# gemmi 0.5 is header-only: an interface target carries its include folder.
if(NOT TARGET qv_gemmi)
  find_path(QV_GEMMI_INCLUDE_DIR gemmi/cif.hpp REQUIRED)
  add_library(qv_gemmi INTERFACE)
  target_include_directories(qv_gemmi SYSTEM INTERFACE ${QV_GEMMI_INCLUDE_DIR})
endif()
list(APPEND QV_FORMATS_SYSTEM_DEPS qv_gemmi)

# gemmi 0.5's CIF document headers do not compile as C++20 under clang 14 (a vector
# of a type still incomplete where C++20 instantiates it): the two files that include
# them build as C++17 there.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set_source_files_properties(crystal/cif_reader.cpp crystal/space_groups.cpp
    PROPERTIES COMPILE_OPTIONS -std=c++17)
endif()
