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
#   lib/python3.X/dist-packages/zpchj/   the Python package
#
# ("lib" is CMAKE_INSTALL_LIBDIR: lib/x86_64-linux-gnu when configured for
# the prefix /usr.) Everything goes under one include folder, include/zpchj,
# because the C++ headers include each other by their folder in the source
# tree ("numerals/currency.h"), names too general for include/ itself.
# The installed library carries no run path: it needs nothing but the system's
# libraries, and nothing of the build tree may be found from it.

include(GNUInstallDirs)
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

install(TARGETS zpchj EXPORT zpchjTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/automation/include/zpchj.h DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR})
foreach(header IN LISTS ZPCHJ_PUBLIC_CXX_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${ZPCHJ_INSTALL_INCLUDEDIR}/${folder})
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
install(EXPORT zpchjTargets NAMESPACE zpchj:: FILE zpchjTargets.cmake DESTINATION ${ZPCHJ_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zpchjConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/zpchjConfig.cmake ${PROJECT_BINARY_DIR}/zpchjConfigVersion.cmake
  DESTINATION ${ZPCHJ_INSTALL_CMAKEDIR})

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
")

# The Python package, beside a note of where the library lies from it, so
# that the installed package loads the installed library.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  set(zpchj_default_pythondir lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages)
else()
  set(zpchj_default_pythondir lib/python3/dist-packages)
endif()
set(ZPCHJ_INSTALL_PYTHONDIR ${zpchj_default_pythondir} CACHE STRING
  "Folder, under the prefix, that the Python package zpchj is installed into")
file(RELATIVE_PATH zpchj_python_to_library
  /prefix/${ZPCHJ_INSTALL_PYTHONDIR}/zpchj
  /prefix/${CMAKE_INSTALL_LIBDIR}/libzpchj.so.${PROJECT_VERSION_MAJOR})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/python/_installed.py CONTENT
  "# Where the installed library lies, seen from this folder.\nLIBRARY = \"@zpchj_python_to_library@\"\n"
  @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/python/zpchj/__init__.py ${PROJECT_BINARY_DIR}/python/_installed.py
  DESTINATION ${ZPCHJ_INSTALL_PYTHONDIR}/zpchj)
