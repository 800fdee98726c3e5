# Source lists, kept apart so each subsystem's files are listed in one place.
set(PYRELUME_FIRE_SOURCES
  fire/module_random.cpp
  fire/fire_presets.cpp
  fire/palette_ramps.cpp
  fire/palette.cpp
  fire/cooling_noise.cpp
  fire/mesh_layout.cpp
  fire/fire_state.cpp
  fire/fire_step.cpp
  fire/heat_propagation.cpp
  fire/composition.cpp
  fire/burners.cpp
  fire/desktop_burn.cpp
  fire/sparks.cpp
  fire/mesh_relaxation.cpp
  fire/warp_mesh.cpp
  fire/vector_paths.cpp
)

set(PYRELUME_MODULE_SOURCES
  module/module_state.cpp
  module/identity_exports.cpp
  module/setup_exports.cpp
  module/frame_exports.cpp
  module/dialog_export.cpp
  settings/settings_store.cpp
  settings/dialog_template.cpp
  settings/settings_dialog.cpp
  settings/help_page.cpp
  capture/desktop_capture.cpp
)

# The Win32 stand-ins, one room per system they need: POSIX (files, time,
# the registry in files, the shell, picture files), X11 (windows, GDI,
# pixmaps) and GTK (the dialog).
set(PYRELUME_POSIX_PLATFORM_SOURCES
  platform/desktop_handoff.cpp
  platform/posix/registry_files.cpp
  platform/posix/run_settings.cpp
  platform/posix/file_system.cpp
  platform/posix/time_services.cpp
  platform/posix/shell_posix.cpp
  platform/posix/picture/picture_file.cpp
  platform/posix/desktop_image.cpp
  platform/posix/gdi_records.cpp
  platform/posix/system_metrics.cpp
)
set(PYRELUME_X11_PLATFORM_SOURCES
  platform/x11/x11_connection.cpp
  platform/x11/x_error_trap.cpp
  platform/x11/desktop_pixmap.cpp
  platform/x11/window_x11.cpp
  platform/x11/gdi_x11.cpp
)
set(PYRELUME_GTK_PLATFORM_SOURCES
  platform/gtk/dialog/dialog_gtk.cpp
  platform/gtk/dialog/dialog_window_gtk.cpp
  platform/gtk/dialog/control_widgets_gtk.cpp
  platform/gtk/dialog/dialog_style.cpp
  platform/gtk/dialog/scroll_bar_gtk.cpp
)
