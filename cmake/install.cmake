# SPDX-License-Identifier: Apache-2.0
# What `cmake --install build --prefix DIR` puts into DIR, the way C and C++
# libraries are laid out on Debian:
#
#   lib/libzpchj.so.0.3.0         the library, SONAME libzpchj.so.0
#   lib/libzpchj.so.0             -> libzpchj.so.0.3.0 (what programs load)
#   lib/libzpchj.so               -> libzpchj.so.0 (what `-lzpchj` finds)
#   include/zpchj/zpchj.h         the C interface <zpchj/zpchj.h>
#   include/zpchj/zpchj.hpp, currency.hpp, print_outcome.hpp, runtime_error.hpp
#                                 the C++ interface <zpchj/zpchj.hpp>
#   include/zpchj/automation/, numerals/, print/, core/
#                                 forwarding headers for the include lines of 0.2
#   lib/pkgconfig/zpchj.pc        `pkg-config --cflags --libs zpchj` (C)
#   lib/pkgconfig/zpchj-cxx.pc    `pkg-config --cflags --libs zpchj-cxx` (C++)
#   lib/cmake/zpchj/              `find_package(zpchj)`, target zpchj::zpchj
#   lib/python3.X/dist-packages/zpchj/   the Python package (lib/python3/
#                                 dist-packages under /usr, as Debian has it)
#   bin/zpchj-host, share/man/man1/zpchj-host.1.gz, share/doc/zpchj-tools/
#                                 the host program, its manual, the examples
#   share/man/zh_CN/man1/zpchj-host.1.gz   its manual in Chinese
#   bin/zpchj-service, share/man/man1/zpchj-service.1.gz, lib/systemd/user/
#   zpchj-service.service, share/zpchj-service/zpchj-client.js
#                                 the print service, its manual, its systemd
#                                 user unit, its JavaScript client
#
# "lib" is CMAKE_INSTALL_LIBDIR, which on Debian is lib/x86_64-linux-gnu (the
# multiarch folder) whatever the prefix: /usr for the packages, and
# /usr/local/lib/x86_64-linux-gnu is searched by Debian's dynamic loader,
# pkg-config and CMake as well. The headers are one tree, include/zpchj, which
# hosts reach as <zpchj/...> with include/ on their path.
# The installed library carries no run path: it needs nothing but the system's
# libraries, and nothing of the build tree may be found from it.
#
# Every file belongs to one component, which is one Debian package of
# cmake/package.cmake: runtime (libzpchj0), dev (libzpchj-dev), tools
# (zpchj-tools), python (python3-zpchj). A plain `cmake --install` installs
# all four.

include(GNUInstallDirs)  # CMAKE_INSTALL_LIBDIR is chosen in CMakeLists.txt
include(CMakePackageConfigHelpers)

set(ZPCHJ_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zpchj)
set(ZPCHJ_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zpchj)

# Inside this build the library is also known by its installed name, so that
# code written for an installed library reads the same here.
add_library(zpchj::zpchj ALIAS zpchj)

# The public headers, one tree <zpchj/...>: the C interface <zpchj/zpchj.h>
# and the C++ interface, the class Zpchj in <zpchj/zpchj.hpp> (a name of its
# own beside the C header) with the headers it includes: the currency type of
# its Djksh, the outcome of its prints and the exception its members throw.
# Each C++ header is written from its source file here with its include lines
# turned into <zpchj/...>, so the installed copies need nothing but each other,
# the standard library and QtCore. Nothing else of this tree is installed.
set(ZPCHJ_PUBLIC_CXX_HEADERS
  automation/zpchj.h=zpchj.hpp
  numerals/currency.h=currency.hpp
  print/print_outcome.h=print_outcome.hpp
  core/runtime_error.h=runtime_error.hpp)
set(zpchj_public_dir ${PROJECT_BINARY_DIR}/include/zpchj)
set(zpchj_public_sources "")
foreach(pair IN LISTS ZPCHJ_PUBLIC_CXX_HEADERS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 source)
  list(APPEND zpchj_public_sources ${source})
endforeach()
foreach(pair IN LISTS ZPCHJ_PUBLIC_CXX_HEADERS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 public)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  file(READ ${PROJECT_SOURCE_DIR}/${source} text)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    # A public header that includes another header of this tree that is not
    # public would install broken; stop here instead.
    list(FIND zpchj_public_sources "${included}" index)
    if(index LESS 0)
      message(FATAL_ERROR "${source} includes ${included}, which is not installed: add it to ZPCHJ_PUBLIC_CXX_HEADERS")
    endif()
    list(GET ZPCHJ_PUBLIC_CXX_HEADERS ${index} target_pair)
    string(REGEX REPLACE "^[^=]*=" "" target_name "${target_pair}")
    string(REPLACE "#include \"${included}\"" "#include <zpchj/${target_name}>" text "${text}")
  endforeach()
  file(WRITE ${zpchj_public_dir}/${public}.new "${text}")
  configure_file(${zpchj_public_dir}/${public}.new ${zpchj_public_dir}/${public} COPYONLY)
  file(REMOVE ${zpchj_public_dir}/${public}.new)
  # The include line of 0.2 and before (<automation/zpchj.h>, ... with
  # include/zpchj on the search path) still works through a header that
  # forwards to the new one; these go with the next minor version.
  get_filename_component(folder ${source} DIRECTORY)
  file(WRITE ${PROJECT_BINARY_DIR}/include-compat/${source}.new
    "#pragma once\n// The include line of zpchj 0.2 and before: include <zpchj/${public}>.\n#include <zpchj/${public}>\n")
  configure_file(${PROJECT_BINARY_DIR}/include-compat/${source}.new ${PROJECT_BINARY_DIR}/include-compat/${source} COPYONLY)
  file(REMOVE ${PROJECT_BINARY_DIR}/include-compat/${source}.new)
  install(FILES ${zpchj_public_dir}/${public} DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR} COMPONENT dev)
  install(FILES ${PROJECT_BINARY_DIR}/include-compat/${source} DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR}/${folder}
    COMPONENT dev)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/automation/include/zpchj.h ${zpchj_public_dir}/zpchj.h COPYONLY)
install(FILES ${zpchj_public_dir}/zpchj.h DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR} COMPONENT dev)

# The real file and the SONAME link are what programs load; the link
# libzpchj.so is for linking against it, so it goes with the headers.
install(TARGETS zpchj EXPORT zpchjTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)

# In the build tree the library's users find the headers in the source tree
# and the public tree written above; once installed, <zpchj/...> in include/,
# and include/zpchj itself for the include lines of 0.2 (<zpchj.h>,
# <automation/zpchj.h>), to be dropped with them. Paths into the source tree
# must not reach the exported target.
get_target_property(zpchj_include_dirs zpchj INTERFACE_INCLUDE_DIRECTORIES)
set(zpchj_interface_include_dirs "")
foreach(dir IN LISTS zpchj_include_dirs)
  list(APPEND zpchj_interface_include_dirs "$<BUILD_INTERFACE:${dir}>")
endforeach()
list(APPEND zpchj_interface_include_dirs "$<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>"
  "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>" "$<INSTALL_INTERFACE:${ZPCHJ_INSTALL_INCLUDEDIR}>")
set_target_properties(zpchj PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${zpchj_interface_include_dirs}")

# The CMake package. The library's C++ interface uses QString, so the package
# finds Qt6 Core for its users.
install(EXPORT zpchjTargets NAMESPACE zpchj:: FILE zpchjTargets.cmake DESTINATION ${ZPCHJ_INSTALL_CMAKEDIR}
  COMPONENT dev)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zpchjConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/zpchjConfig.cmake ${PROJECT_BINARY_DIR}/zpchjConfigVersion.cmake
  DESTINATION ${ZPCHJ_INSTALL_CMAKEDIR} COMPONENT dev)

# pkg-config: zpchj.pc for C hosts (no Qt), zpchj-cxx.pc for C++ hosts (Qt6
# Core and C++20 besides). Each names the prefix the library is installed
# under, which `cmake --install --prefix` decides only at install time: they
# are written then.
install(CODE "
  set(ZPCHJ_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(ZPCHJ_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(ZPCHJ_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(ZPCHJ_PC_VERSION \"${PROJECT_VERSION}\")
  foreach(name IN ITEMS zpchj zpchj-cxx)
    set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/\${name}.pc\")
    message(STATUS \"Installing: \${pc}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/\${name}.pc.in\" \"\${pc}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
  endforeach()
" COMPONENT dev)

# The Python package, beside a note of where the library lies from it, so
# that the installed package loads the installed library. Its folder depends
# on the prefix, known only at install time: under /usr it is Debian's
# lib/python3/dist-packages, which every Python 3 of the system searches;
# under another prefix lib/python3.X/dist-packages of the Python CMake found
# (Debian's Python searches /usr/local/lib/python3.X/dist-packages).
# -DZPCHJ_INSTALL_PYTHONDIR=... sets one folder for every prefix. It is a
# component of its own, python (the package python3-zpchj): what a Python
# program needs, without zpchj-host.
# zpchj.__version__ is the project's version, written at configure time into
# the source tree (configure_file rewrites it only when it changes), so that
# `pip install ./python` has it as well.
configure_file(${PROJECT_SOURCE_DIR}/cmake/python_version.py.in ${PROJECT_SOURCE_DIR}/python/zpchj/_version.py @ONLY)
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  set(ZPCHJ_VERSIONED_PYTHONDIR lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages)
else()
  set(ZPCHJ_VERSIONED_PYTHONDIR lib/python3/dist-packages)
endif()
set(zpchj_pythondir_help "Folder, under the prefix, that the Python package zpchj is installed into (empty: chosen by the prefix)")
# A folder configured before the choice by prefix held the versioned folder
# as its default; that default gives way (a value the user set stays).
get_property(zpchj_old_help CACHE ZPCHJ_INSTALL_PYTHONDIR PROPERTY HELPSTRING)
if(zpchj_old_help STREQUAL "Folder, under the prefix, that the Python package zpchj is installed into")
  set(ZPCHJ_INSTALL_PYTHONDIR "" CACHE STRING "${zpchj_pythondir_help}" FORCE)
endif()
set(ZPCHJ_INSTALL_PYTHONDIR "" CACHE STRING "${zpchj_pythondir_help}")
install(CODE "
  set(ZPCHJ_PYTHONDIR \"${ZPCHJ_INSTALL_PYTHONDIR}\")
  set(ZPCHJ_VERSIONED_PYTHONDIR \"${ZPCHJ_VERSIONED_PYTHONDIR}\")
  set(ZPCHJ_LIBRARY \"${CMAKE_INSTALL_LIBDIR}/libzpchj.so.${PROJECT_VERSION_MAJOR}\")
  set(ZPCHJ_PYTHON_SOURCE \"${PROJECT_SOURCE_DIR}/python/zpchj\")
" COMPONENT python)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_python.cmake COMPONENT python)

# A program's manual page, kept as roff in docs/ (NAME.1, and NAME.zh_CN.1
# for man under a Chinese locale), compressed as Debian does and installed
# with zpchj-tools.
function(zpchj_install_man_page name)
  set(pages)
  foreach(lang IN ITEMS "" zh_CN)
    if(lang)
      set(source ${PROJECT_SOURCE_DIR}/docs/${name}.${lang}.1)
      set(folder ${PROJECT_BINARY_DIR}/man/${lang})
      set(destination ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
    else()
      set(source ${PROJECT_SOURCE_DIR}/docs/${name}.1)
      set(folder ${PROJECT_BINARY_DIR}/man)
      set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    set(page ${folder}/${name}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND gzip -n -9 -c ${source} > ${page}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${name}(1) ${lang}")
    install(FILES ${page} DESTINATION ${destination} COMPONENT tools)
    list(APPEND pages ${page})
  endforeach()
  string(REPLACE "-" "_" target ${name})
  add_custom_target(${target}_man_page ALL DEPENDS ${pages})
endfunction()

# The host program with its manual page (kept as roff in docs/, installed
# compressed as Debian does) and the example documents its manual names.
install(TARGETS zpchj-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
zpchj_install_man_page(zpchj-host)
install(FILES ${PROJECT_SOURCE_DIR}/examples/cheque.json ${PROJECT_SOURCE_DIR}/examples/saleslist.json
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zpchj-tools/examples COMPONENT tools)

# The print service for invoicing programs in the browser (docs/service.md),
# in zpchj-tools too: the program, its manual page, the systemd user unit
# (not enabled on installation), the JavaScript client, and the example page
# with a copy of the client beside it, so that it can be served as it lies.
install(TARGETS zpchj-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
zpchj_install_man_page(zpchj-service)
# The unit names the program by the prefix of the install itself (/usr for
# the packages, whatever the build was configured with), so it is written
# when installing.
install(CODE "
  set(ZPCHJ_SERVICE_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/zpchj-service.service.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/zpchj-service.service\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/zpchj-service.service\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/zpchj-service.service\")"
  COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/tools/service/zpchj-client.js
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zpchj-service COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/examples/web/index.html ${PROJECT_SOURCE_DIR}/tools/service/zpchj-client.js
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zpchj-tools/examples/web COMPONENT tools)
