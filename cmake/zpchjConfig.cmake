# SPDX-License-Identifier: Apache-2.0
# find_package(zpchj): the imported target zpchj::zpchj, the library
# libzpchj.so with the C interface <zpchj/zpchj.h> and the C++ interface
# <zpchj/zpchj.hpp>. Linking it brings Qt6::Core, whose QString the C++
# interface uses, and C++20.
include(CMakeFindDependencyMacro)
find_dependency(Qt6 COMPONENTS Core)
include(${CMAKE_CURRENT_LIST_DIR}/zpchjTargets.cmake)
