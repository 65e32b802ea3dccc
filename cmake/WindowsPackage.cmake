# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shipping for Windows: ./bootstrap.sh package, or cpack in the Windows build
# folder, makes the portable zip and the setup, both holding the program, the
# DLLs it loads and nothing else.
#   taufwerk-<version>-windows-x64.zip   unpack anywhere and start taufwerk.exe
#   taufwerk-<version>-setup.exe         NSIS, for everyone or for the user alone

install(TARGETS taufwerk RUNTIME DESTINATION .)

# The Qt for Windows comes without translations; Qt's German texts are the same
# file as the system's Qt of the same version ships. They lie beside the
# program in the build (for the tests) and in what is shipped.
find_file(TAUFWERK_QT_GERMAN qtbase_de.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file("${TAUFWERK_QT_GERMAN}" "${CMAKE_BINARY_DIR}/translations/qtbase_de.qm" COPYONLY)
install(FILES "${TAUFWERK_QT_GERMAN}" DESTINATION translations)

# Qt loads these plugins itself, from folders beside the program: the window
# system, the native look, and the JPEG reader for the about dialog's logo.
set(TAUFWERK_QT_PLUGINS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin
    Qt6::QJpegPlugin)
set(plugin_files "")
foreach(plugin ${TAUFWERK_QT_PLUGINS})
  get_target_property(type ${plugin} QT_PLUGIN_TYPE)
  install(FILES "$<TARGET_FILE:${plugin}>" DESTINATION "${type}")
  list(APPEND plugin_files "$<TARGET_FILE:${plugin}>")
endforeach()

# The DLLs the program and the plugins import, read from their import tables,
# so nothing is shipped that is not loaded.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
install(CODE "
  set(TAUFWERK_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(TAUFWERK_MODULES \"$<TARGET_FILE:taufwerk>;${plugin_files}\")
  set(TAUFWERK_DLL_DIR \"${qt_bin}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/WindowsRuntimeDlls.cmake\")
")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME taufwerk)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Taufwerk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Taufwerk, batch renamer for files and folders")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Taufwerk)
set(CPACK_STRIP_FILES ON)
# The setup is made from our own script (64-bit stub, per-user install, the
# Explorer entry); CPack looks for it on the module path.
list(APPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/resources/windows")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/taufwerk.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/taufwerk.ico")
# Each generator names its own file.
configure_file("${PROJECT_SOURCE_DIR}/resources/windows/CPackOptions.cmake.in"
               "${PROJECT_BINARY_DIR}/CPackOptions.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackOptions.cmake")
include(CPack)
