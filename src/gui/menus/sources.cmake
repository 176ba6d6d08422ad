# The menu bar and the file commands, relative to src/gui.
list(APPEND QV_GUI_SOURCES
  menus/file_dialogs.cpp
  menus/sheet_scenes.cpp
  menus/sheet_export.cpp
  menus/save_export.cpp
  menus/package_commands.cpp
  menus/printing.cpp
  menus/pdf_printer.cpp
  menus/style_presets.cpp
  menus/style_sheet.cpp
  menus/about_window.cpp
  menus/about_credits_table.cpp
  menus/quick_smiles.cpp
  menus/style_menu.cpp
  menus/condition_icon_menu.cpp
)
