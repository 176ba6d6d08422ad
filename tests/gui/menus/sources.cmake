# Tests of the menu bar and the file commands, relative to tests/gui.
list(APPEND QV_GUI_TESTS
  menus/menu_fixtures.cpp
  menus/save_export_test.cpp
  menus/open_by_type_test.cpp
  menus/molecule_import_test.cpp
  menus/crystal_commands_test.cpp
  menus/image_placement_test.cpp
  menus/sheet_export_test.cpp
  menus/package_commands_test.cpp
  menus/printing_test.cpp
  menus/style_presets_test.cpp
  menus/quick_smiles_test.cpp
  menus/about_window_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/app/app_test_support.cpp
)
