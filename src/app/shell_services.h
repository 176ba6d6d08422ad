// What the shell calls of the other subsystems: the document model, the recovery
// store, the SMILES loader, the menus and file commands, the canvas and tool
// windows, the assistant bridge and the capture writer. Each entry carries its
// subsystem's function name. Those built below the shell are called straight
// from their defaults here; those above it (the windows, menus and the bridge)
// are installed by the program at start-up. Until a subsystem is there, its entry
// holds the least form that keeps the shell working (noted at each default).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/raster_image.h"
#include "core/style.h"

struct AppState;

// A style the style commands change, with its structure's placement scale.
struct StyleTarget {
  quorvane::Style* style = nullptr;
  float scale = 5.08f;  // sheet mm per graph unit
};

struct ShellServices {
  using AppFn = std::function<void(AppState&)>;

  // Document model, status line and theme.
  AppFn push_undo;
  std::function<void(AppState&, const std::string& text, double seconds)> set_status;
  std::function<void(bool dark)> apply_ui_theme;
  std::function<bool(const std::string& path, quorvane::Document& out)> read_document;
  std::function<void(AppState&, quorvane::Document&)> load_document;
  std::function<bool(AppState&)> confirm_close;
  std::function<bool(AppState&)> merge_touching_fragments;
  AppFn recovery_at_start;
  AppFn recovery_autosave;
  AppFn recovery_at_shutdown;
  AppFn drop_kept_recovery_copy;  // the recovery store's drop_kept_copy, when a store exists
  AppFn draw_recovery_dialog;

  // Structure operations and upkeep.
  std::function<void(AppState&, const std::string& smiles)> load_smiles_into_editor;
  AppFn canonicalize_editor_graph;

  // Menus, file commands and export.
  std::function<void(AppState&)> apply_selected_style_preset;
  std::function<void()> request_about_window;
  std::function<void(AppState&, const std::vector<std::string>& paths)> open_files_by_type;
  std::function<bool(AppState&, bool quiet)> save_embedded_drawing;
  std::function<bool(AppState&, const quorvane::RasterImage&)> write_capture_png;
  std::function<bool(const std::string& path, const unsigned char* rgb, int width, int height,
                     int stride)>
      encode_png_rgb_stored;
  AppFn draw_main_menu;
  AppFn draw_about_window;

  // Windows of the frame, in drawing order.
  AppFn draw_tool_strip;
  AppFn draw_canvas_window;
  AppFn draw_inspector;
  AppFn poll_template_loader;
  AppFn draw_template_browser;
  AppFn keyboard_commands;
  AppFn refresh_number_fields;
  std::function<std::vector<StyleTarget>(AppState&, bool whole_sheet)> collect_style_targets;
  AppFn cmd_analyze_stoichiometry;

  // Assistant bridge.
  AppFn live_bridge_start;
  AppFn pump_live_requests;
};

// The process-wide table, filled with the defaults on first use.
ShellServices& shell_services();
// Puts every entry back to its default (tests install their own and reset).
void reset_shell_services();
