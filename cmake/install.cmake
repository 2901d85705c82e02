# What `cmake --install build --prefix DIR` puts into DIR, the way C and C++
# libraries are laid out on Debian:
#
#   lib/libzpchj.so.0.2.0         the library, SONAME libzpchj.so.0
#   lib/libzpchj.so.0             -> libzpchj.so.0.2.0 (what programs load)
#   lib/libzpchj.so               -> libzpchj.so.0 (what `-lzpchj` finds)
#   include/zpchj/zpchj.h         the C interface
#   include/zpchj/automation/zpchj.h, numerals/, core/   the C++ interface
#   lib/pkgconfig/zpchj.pc        `pkg-config --cflags --libs zpchj`
#   lib/cmake/zpchj/              `find_package(zpchj)`, target zpchj::zpchj
#   lib/python3.X/dist-packages/zpchj/   the Python package (lib/python3/
#                                 dist-packages under /usr, as Debian has it)
#   bin/zpchj-host, share/man/man1/zpchj-host.1.gz, share/doc/zpchj-tools/
#                                 the host program, its manual, the examples
#   share/man/zh_CN/man1/zpchj-host.1.gz   its manual in Chinese
#
# "lib" is CMAKE_INSTALL_LIBDIR, which on Debian is lib/x86_64-linux-gnu (the
# multiarch folder) whatever the prefix: /usr for the packages, and
# /usr/local/lib/x86_64-linux-gnu is searched by Debian's dynamic loader,
# pkg-config and CMake as well. Everything goes under one include folder, include/zpchj,
# because the C++ headers include each other by their folder in the source
# tree ("numerals/currency.h"), names too general for include/ itself.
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

# The C++ interface: the class Zpchj, the exception its members throw, the
# outcome of its prints, and
# every header of this tree that those include, so that the installed headers
# compile on their own (the install test builds a host from them alone).
set(ZPCHJ_PUBLIC_CXX_HEADERS
  automation/zpchj.h
  numerals/currency.h
  print/print_outcome.h
  core/runtime_error.h)

# A public header that includes another header of this tree that is not in
# the list would install broken; stop here instead.
foreach(header IN LISTS ZPCHJ_PUBLIC_CXX_HEADERS)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT included IN_LIST ZPCHJ_PUBLIC_CXX_HEADERS)
      message(FATAL_ERROR "${header} includes ${included}, which is not installed: add it to ZPCHJ_PUBLIC_CXX_HEADERS")
    endif()
  endforeach()
endforeach()

# The real file and the SONAME link are what programs load; the link
# libzpchj.so is for linking against it, so it goes with the headers.
install(TARGETS zpchj EXPORT zpchjTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/automation/include/zpchj.h DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR} COMPONENT dev)
foreach(header IN LISTS ZPCHJ_PUBLIC_CXX_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR}/${folder} COMPONENT dev)
endforeach()

# In the build tree the library's users find the headers in the source tree;
# once installed, in include/zpchj. Paths into the source tree must not reach
# the exported target.
get_target_property(zpchj_include_dirs zpchj INTERFACE_INCLUDE_DIRECTORIES)
set(zpchj_interface_include_dirs "")
foreach(dir IN LISTS zpchj_include_dirs)
  list(APPEND zpchj_interface_include_dirs "$<BUILD_INTERFACE:${dir}>")
endforeach()
list(APPEND zpchj_interface_include_dirs "$<INSTALL_INTERFACE:${ZPCHJ_INSTALL_INCLUDEDIR}>")
set_target_properties(zpchj PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${zpchj_interface_include_dirs}")

# The CMake package. The library's C++ interface uses QString, so the package
# finds Qt6 Core for its users.
install(EXPORT zpchjTargets NAMESPACE zpchj:: FILE zpchjTargets.cmake DESTINATION ${ZPCHJ_INSTALL_CMAKEDIR}
  COMPONENT dev)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zpchjConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/zpchjConfig.cmake ${PROJECT_BINARY_DIR}/zpchjConfigVersion.cmake
  DESTINATION ${ZPCHJ_INSTALL_CMAKEDIR} COMPONENT dev)

# The pkg-config file names the prefix the library is installed under, which
# `cmake --install --prefix` decides only at install time: it is written then.
install(CODE "
  set(ZPCHJ_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(ZPCHJ_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(ZPCHJ_PC_INCLUDEDIR \"${ZPCHJ_INSTALL_INCLUDEDIR}\")
  set(ZPCHJ_PC_VERSION \"${PROJECT_VERSION}\")
  set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/zpchj.pc\")
  message(STATUS \"Installing: \${pc}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/zpchj.pc.in\" \"\${pc}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")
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

# The host program with its manual page (kept as roff in docs/, installed
# compressed as Debian does) and the example documents its manual names.
install(TARGETS zpchj-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
set(zpchj_man_page ${PROJECT_BINARY_DIR}/man/zpchj-host.1.gz)
add_custom_command(OUTPUT ${zpchj_man_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/docs/zpchj-host.1 > ${zpchj_man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/zpchj-host.1
  COMMENT "Compressing the manual page zpchj-host(1)")
# The same page in Chinese, for man under a Chinese locale.
set(zpchj_man_page_zh ${PROJECT_BINARY_DIR}/man/zh_CN/zpchj-host.1.gz)
add_custom_command(OUTPUT ${zpchj_man_page_zh}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/zh_CN
  COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/docs/zpchj-host.zh_CN.1 > ${zpchj_man_page_zh}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/zpchj-host.zh_CN.1
  COMMENT "Compressing the Chinese manual page zpchj-host(1)")
add_custom_target(zpchj_man_page ALL DEPENDS ${zpchj_man_page} ${zpchj_man_page_zh})
install(FILES ${zpchj_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
install(FILES ${zpchj_man_page_zh} DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1 COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/examples/cheque.json ${PROJECT_SOURCE_DIR}/examples/saleslist.json
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zpchj-tools/examples COMPONENT tools)
