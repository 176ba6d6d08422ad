list(APPEND QV_FORMATS_TESTS
  crystal/xyz_file_test.cpp
  crystal/bonds_from_3d_test.cpp
  crystal/cif_reader_test.cpp
  crystal/crystal_builder_test.cpp
  crystal/hostile_cif_test.cpp
  crystal/crystal_bond_orders_test.cpp
  crystal/crystal_molecules_test.cpp
  crystal/pdb_orca_test.cpp
)
