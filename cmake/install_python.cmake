# SPDX-License-Identifier: Apache-2.0
# Run by `cmake --install` (see install.cmake, which sets the ZPCHJ_
# variables): installs the Python package zpchj into the folder the prefix
# calls for, with _installed.py naming the installed library relative to it.
set(pythondir "${ZPCHJ_PYTHONDIR}")
if(pythondir STREQUAL "")
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$")
    set(pythondir lib/python3/dist-packages)
  else()
    set(pythondir "${ZPCHJ_VERSIONED_PYTHONDIR}")
  endif()
endif()
# file(INSTALL) puts DESTDIR in front by itself; file(WRITE) does not.
set(destination "${CMAKE_INSTALL_PREFIX}/${pythondir}/zpchj")
file(INSTALL "${ZPCHJ_PYTHON_SOURCE}/__init__.py" "${ZPCHJ_PYTHON_SOURCE}/_version.py" DESTINATION "${destination}")

file(RELATIVE_PATH library "/prefix/${pythondir}/zpchj" "/prefix/${ZPCHJ_LIBRARY}")
set(note "$ENV{DESTDIR}${destination}/_installed.py")
message(STATUS "Installing: ${note}")
file(WRITE "${note}" "# Where the installed library lies, seen from this folder.\nLIBRARY = \"${library}\"\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${note}")
