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
  fire/warp_mesh.cpp
)

set(PYRELUME_MODULE_SOURCES
  module/module_state.cpp
  module/identity_exports.cpp
  module/setup_exports.cpp
  module/frame_exports.cpp
  module/dialog_export.cpp
  settings/settings_store.cpp
  settings/dialog_template.cpp
  capture/desktop_capture.cpp
)

set(PYRELUME_POSIX_PLATFORM_SOURCES
  platform/posix/registry_files.cpp
  platform/posix/file_system.cpp
  platform/posix/time_services.cpp
  platform/posix/x11_connection.cpp
  platform/posix/window_x11.cpp
  platform/posix/gdi_x11.cpp
)
