# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shipping for Linux: cmake --install puts Taufwerk where the desktop finds it,
# and ./bootstrap.sh package, or cpack in the build folder, packs the same
# files into the Debian package.
#   taufwerk_<version>_amd64.deb

# Installed, Taufwerk shows in the desktop's menus: the program, its menu
# entry and its icon in every size the desktop may ask for.
include(GNUInstallDirs)
install(TARGETS taufwerk RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS taufwerk-window LIBRARY DESTINATION "${TAUFWERK_WINDOW_LIBRARY_DESTINATION}")
install(FILES resources/taufwerk.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# "Mit Taufwerk umbenennen" in the file managers' own action menus: Dolphin's
# service menus, the file-manager actions of PCManFM and Caja, Nemo's actions.
install(FILES resources/actions/taufwerk-dolphin.desktop
        DESTINATION "${CMAKE_INSTALL_DATADIR}/kio/servicemenus" RENAME taufwerk.desktop)
install(FILES resources/actions/taufwerk-file-manager.desktop
        DESTINATION "${CMAKE_INSTALL_DATADIR}/file-manager/actions" RENAME taufwerk.desktop)
install(FILES resources/actions/taufwerk.nemo_action
        DESTINATION "${CMAKE_INSTALL_DATADIR}/nemo/actions")
set(TAUFWERK_ICONS "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES resources/taufwerk.png DESTINATION "${TAUFWERK_ICONS}/16x16/apps")
foreach(size 32 48 64 128 256)
  install(FILES resources/icons/taufwerk-${size}.png
          DESTINATION "${TAUFWERK_ICONS}/${size}x${size}/apps" RENAME taufwerk.png)
endforeach()
install(FILES resources/icons/taufwerk.svg DESTINATION "${TAUFWERK_ICONS}/scalable/apps")

# Software centres read what Taufwerk is from its AppStream metainfo. Their
# screenshots are pictures on the web: docs/screenshot.png shows once the tree
# is published and its address given here.
set(TAUFWERK_SCREENSHOT_URL "" CACHE STRING
  "Web address of docs/screenshot.png for the AppStream metainfo (none: no screenshot)")
set(TAUFWERK_METAINFO_SCREENSHOTS "")
if(TAUFWERK_SCREENSHOT_URL)
  string(CONCAT TAUFWERK_METAINFO_SCREENSHOTS
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>Four files listed, a mask typed, the new names in the preview</caption>\n"
    "      <caption xml:lang=\"de\">Vier Dateien, eine Maske und die neuen Namen in der Vorschau</caption>\n"
    "      <image>${TAUFWERK_SCREENSHOT_URL}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
configure_file(resources/taufwerk.metainfo.xml.in taufwerk.metainfo.xml @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/taufwerk.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The Debian package: ./bootstrap.sh package, or cpack in the build folder.
# dpkg-shlibdeps works out the libraries it depends on; Debian's policy wants
# a copyright file, a changelog and a manual page, compressed without a time
# stamp.
set(TAUFWERK_DOC "${CMAKE_INSTALL_DATADIR}/doc/taufwerk")
install(FILES resources/debian/copyright DESTINATION "${TAUFWERK_DOC}")
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(resources/debian/changelog.in debian/changelog @ONLY)
configure_file(resources/debian/taufwerk.1 debian/taufwerk.1 COPYONLY)
foreach(file changelog taufwerk.1)
  add_custom_command(OUTPUT debian/${file}.gz
    COMMAND "${GZIP_PROGRAM}" -9nkf debian/${file}
    DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/debian/${file}")
endforeach()
add_custom_target(debian_docs ALL DEPENDS debian/changelog.gz debian/taufwerk.1.gz)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz" DESTINATION "${TAUFWERK_DOC}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/taufwerk.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taufwerk)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# Packing names the component to install, so CPack's install writes its list
# of files to install_manifest_Unspecified.txt and install_manifest.txt stays
# the list of the user's own installation.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Taufwerk;Unspecified;/")
set(CPACK_PACKAGE_VENDOR "The Taufwerk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renamer for files and folders with a rename mask")
set(CPACK_PACKAGE_DESCRIPTION [[Taufwerk renames many files in one go. Files or folders dropped
from the file manager, or opened with it, are listed with the new name
a rename mask gives: characters kept, skipped or copied, running numbers
with leading zeros, a new or the old extension. One button renames every
entry inside its own folder, never replacing anything that already exists.
The list of new names can be exported. The user interface is German.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The maintainer people can write to: given as -DTAUFWERK_MAINTAINER, else
# Debian's DEBFULLNAME and DEBEMAIL, else the repository's git user, read
# afresh at every configure.
set(TAUFWERK_MAINTAINER "" CACHE STRING "The Debian package's maintainer: Name <address>")
set(maintainer "${TAUFWERK_MAINTAINER}")
if(NOT maintainer)
  set(maintainer_name "$ENV{DEBFULLNAME}")
  set(maintainer_address "$ENV{DEBEMAIL}")
  find_package(Git QUIET)
  if(GIT_FOUND AND NOT maintainer_address)
    execute_process(COMMAND "${GIT_EXECUTABLE}" config user.name
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE maintainer_name
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" config user.email
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE maintainer_address
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT maintainer_name)
    set(maintainer_name "Taufwerk maintainers")
  endif()
  set(maintainer "${maintainer_name} <${maintainer_address}>")
endif()
# Domains kept for examples and tests reach nobody.
if(NOT maintainer MATCHES "<[^@<>]+@[^@<>]+>$" OR
   maintainer MATCHES "[.@](example|invalid|test|localhost)>$|@example[.](com|net|org)>$")
  message(WARNING "The package's maintainer address reaches nobody: ${maintainer}. "
    "Set a real one: git config user.email, DEBEMAIL or -DTAUFWERK_MAINTAINER.")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts in German: the text boxes' menus, the dialogs' buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Qt's Wayland platform, so Taufwerk runs natively on a Wayland desktop
# rather than through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
