# SPDX-License-Identifier: Apache-2.0
# Written by CMake from the version of the project (CMakeLists.txt) each time
# it configures; a new version changes this file, which is committed with it.
__version__ = "0.3.0"
