# The menu bar and the file commands, relative to src/gui.
list(APPEND QV_GUI_SOURCES
  menus/command_guard.cpp
  menus/file_types.cpp
  menus/file_format_table.cpp
  menus/file_dialogs.cpp
  menus/sheet_scenes.cpp
  menus/sheet_export.cpp
  menus/sheet_reactions.cpp
  menus/save_export.cpp
  menus/molecule_import.cpp
  menus/crystal_commands.cpp
  menus/image_placement.cpp
  menus/package_commands.cpp
  menus/printing.cpp
  menus/pdf_printer.cpp
  menus/open_by_type.cpp
  menus/style_presets.cpp
  menus/style_sheet.cpp
  menus/about_window.cpp
  menus/about_credits_table.cpp
  menus/quick_smiles.cpp
  menus/style_menu.cpp
  menus/condition_icon_menu.cpp
)
