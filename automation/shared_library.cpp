// SPDX-License-Identifier: Apache-2.0
// libzpchj.so: the C entry points of automation/c_api*.cpp, linked against
// the subsystem libraries, which bring in what the entry points reach. This
// file only gives the shared library target a source of its own.
