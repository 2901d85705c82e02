# SPDX-License-Identifier: Apache-2.0
# `make package` (the target `package` of build/): the Debian packages for
# the clerks' desks, made by CPack from the components of install.cmake and
# split the way Debian splits a C library:
#
#   libzpchj0      the shared library libzpchj.so.0 (what invoicing programs load)
#   libzpchj-dev   headers <zpchj/...>, libzpchj.so, zpchj.pc and zpchj-cxx.pc,
#                  the CMake package
#   zpchj-tools    zpchj-host with its manual page and examples
#   python3-zpchj  the Python package zpchj (which loads libzpchj.so.0),
#                  byte-compiled on install and cleaned on removal
#
# The packages install under /usr; the version is the project's version.
# What the library and the host program need from the system is computed by
# dpkg-shlibdeps from the binaries themselves; only what no binary shows is
# written here (the Python package needs the library and python3; the
# development files need Qt's, since the C++ interface uses QString).
# tests/package/ unpacks the packages, runs what they hold and checks them
# with lintian.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zpchj)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Installed with DESTDIR into the staging folder and the prefix /usr, so that
# the files written at install time (zpchj.pc, the Python package's note of
# the library) name /usr, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The maintainer is the project, not a person. Its address is that of whoever
# builds the packages for the desks, taken the way Debian's own tools (dch,
# debuild) take it: DEBEMAIL, else EMAIL, from the environment of the first
# configure (DEBEMAIL may carry the name as well: "Name <address>"). Without
# either, an address under .invalid, the top-level domain reserved for names
# that reach no one (RFC 2606): the packages name no person and no one else's
# domain, and say plainly that they carry no address. An organisation that
# rolls the packages out gives its own address: DEBEMAIL, or
# -DZPCHJ_PACKAGE_MAINTAINER="zpchj project <address>".
set(zpchj_maintainer_address "$ENV{DEBEMAIL}")
if(zpchj_maintainer_address STREQUAL "")
  set(zpchj_maintainer_address "$ENV{EMAIL}")
endif()
if(zpchj_maintainer_address MATCHES "<.*>")
  set(zpchj_maintainer "${zpchj_maintainer_address}")
elseif(zpchj_maintainer_address MATCHES "^[^@ ]+@[^@ ]+$")
  set(zpchj_maintainer "zpchj project <${zpchj_maintainer_address}>")
else()
  set(zpchj_maintainer "zpchj project <zpchj@zpchj.invalid>")
endif()
# A value in the cache that is an earlier default (the example.org
# placeholder of 0.2.0 or what the environment gave then) follows the new
# default; a value set with -D stays.
if(ZPCHJ_PACKAGE_MAINTAINER STREQUAL "zpchj developers <zpchj-developers@example.org>" OR
   ZPCHJ_PACKAGE_MAINTAINER STREQUAL "${ZPCHJ_PACKAGE_MAINTAINER_DEFAULT}")
  unset(ZPCHJ_PACKAGE_MAINTAINER CACHE)
endif()
set(ZPCHJ_PACKAGE_MAINTAINER_DEFAULT "${zpchj_maintainer}" CACHE INTERNAL "")
set(ZPCHJ_PACKAGE_MAINTAINER "${zpchj_maintainer}" CACHE STRING
  "Maintainer field of the Debian packages: the project, with the mail address of whoever builds them for the desks")
set(CPACK_PACKAGE_CONTACT "${ZPCHJ_PACKAGE_MAINTAINER}")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tools python)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
set(CPACK_COMPONENT_PYTHON_DEPENDS runtime)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
# Maintainer scripts get the modes dpkg expects (0755), whatever the checkout
# gave them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzpchj${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The faces that stand in for the layouts' Windows typefaces
# (fonts/font_mapping.h): without them a cheque has no Chinese face to print
# in and is refused. HanaMin has the CJK extension characters of rare names
# that none of the GB faces has; without it such a name is refused too.
# qt6-translations-l10n: Qt's own texts in the dialogs (a text box's context
# menu, the file dialog) in Chinese (forms/dialog_application.h).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-arphic-ukai, fonts-wqy-microhei, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-hanazono")
# The shlibs file (only the package with the shared library gets one): a
# program linked against the library depends on libzpchj0 of at least the
# version it was built with.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The dynamic loader's cache is refreshed by dpkg's ldconfig trigger, which
# the package activates, not by maintainer scripts calling ldconfig. CPack
# writes such scripts for a library under /usr/lib unless the control files
# name a postinst and a postrm of their own; naming them without shipping
# them (CPack adds only the files that exist) leaves them out. The package
# test's lintian run checks that they stay out.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/triggers
  ${PROJECT_SOURCE_DIR}/packaging/no-maintainer-scripts/postinst
  ${PROJECT_SOURCE_DIR}/packaging/no-maintainer-scripts/postrm)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "printing of Chinese bank cheques and VAT invoice sales lists - library
libzpchj is a printing component that a sales and invoicing program loads
in-process. Through its object Zpchj the program hands over a document and
opens one of two dialogs, which show it for checking, let the book-keeper
choose the printer and shift the print, and print onto pre-printed
stationery: a Chinese bank cheque (zhipiao) with its stub, and the sales
list that goes with a special VAT invoice, in overlay or full print.

This package holds the shared library.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzpchj-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION "printing of Chinese bank cheques and VAT invoice sales lists - development files
libzpchj is a printing component that a sales and invoicing program loads
in-process, to print Chinese bank cheques and the sales lists of special
VAT invoices through its own dialogs.

This package holds the C header <zpchj/zpchj.h> and the C++ header
<zpchj/zpchj.hpp>, the pkg-config files zpchj (C) and zpchj-cxx (C++, with
Qt 6 Core) and the CMake package (find_package(zpchj), target zpchj::zpchj).")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME zpchj-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "printing of Chinese bank cheques and VAT invoice sales lists - host program
libzpchj is a printing component that a sales and invoicing program loads
in-process, to print Chinese bank cheques and the sales lists of special
VAT invoices through its own dialogs.

This package holds zpchj-host, which opens the dialogs from the command
line, lists the printers and prints the calibration sheets a desk needs to
set the print shifts; and zpchj-service, a print service on the loopback
address through which pages of allowed origins open the dialogs, with its
systemd user unit and JavaScript client.")

# The Python package, as Debian's Python packages are: in
# /usr/lib/python3/dist-packages, byte-compiled by py3compile after install
# and cleaned by py3clean before removal (the scripts dh_python3 would
# write), so that removing it leaves no __pycache__ behind, whatever imported
# it. Its files were in zpchj-tools up to 0.2.0; Breaks and Replaces let an
# upgrade from an earlier zpchj-tools move them over.
# Built for the build's architecture, not "all": its note of where the
# library lies (_installed.py) names the multiarch folder.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-zpchj)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3")
set(CPACK_DEBIAN_PYTHON_PACKAGE_BREAKS "zpchj-tools (<< ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_REPLACES "zpchj-tools (<< ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/python3-zpchj/postinst
  ${PROJECT_SOURCE_DIR}/packaging/python3-zpchj/prerm)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "printing of Chinese bank cheques and VAT invoice sales lists - Python 3
libzpchj is a printing component that a sales and invoicing program loads
in-process, to print Chinese bank cheques and the sales lists of special
VAT invoices through its own dialogs.

This package holds the Python 3 module zpchj, which loads the library
through its C interface.")

# CPack's synopsis is the first line of each description (the project sets
# no common summary, which CPack would put in front of every one).

# Every package carries its copyright file and changelog, as Debian requires;
# these are installed only into the packages, not by a plain cmake --install.
# A new project version adds its entry at the top of packaging/changelog (the
# package test checks that the newest entry is the project's version).
set(zpchj_changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${zpchj_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
  COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${zpchj_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the packages' changelog")
add_custom_target(zpchj_package_changelog ALL DEPENDS ${zpchj_changelog})
foreach(component IN ITEMS runtime dev tools python)
  string(TOUPPER ${component} upper)
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${zpchj_changelog} DESTINATION ${doc} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
