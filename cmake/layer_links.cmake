# SPDX-License-Identifier: Apache-2.0
# zpchj_write_layer_links(FILE)
# Writes the link graph of every target of this build into FILE, one target
# a line: its name, the first folder of its source folder, and what it links
# (its LINK_LIBRARIES, INTERFACE_LINK_LIBRARIES and the object libraries whose
# objects it takes in), and a line "ALIAS<TAB>alias<TAB>target" for each alias
# that a link names. scripts/check-layers reads it to check that a library
# links only its own layer and those below. Called once at the end of the top
# folder, when every target is complete.
function(zpchj_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zpchj_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zpchj_write_layer_links file)
  zpchj_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "GLOBAL_TARGET")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
        list(APPEND links ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES links)
    string(APPEND text "${target}\t${folder}\t${links}\n")
    # An alias (add_library(x::y ALIAS x)) is no target of its own: write
    # what it stands for, for every name that the links mention, inside
    # generator expressions too ("::" is kept apart from the colons of
    # $<...:...> while the names are cut out).
    string(REPLACE "::" "%%" names "${links}")
    string(REGEX MATCHALL "[^$<>;,:]+" names "${names}")
    list(TRANSFORM names REPLACE "%%" "::")
    foreach(alias IN LISTS names)
      if(NOT alias IN_LIST aliases AND TARGET ${alias})
        get_target_property(aliased ${alias} ALIASED_TARGET)
        if(aliased)
          list(APPEND aliases ${alias})
          string(APPEND text "ALIAS\t${alias}\t${aliased}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# zpchj_export_folder(TARGET)
# Lets TARGET's consumers include the headers of TARGET's own folder, and
# nothing else of the source tree: the target exports a folder of the build
# tree that holds a single link, named like the source folder, to it. So
# "cheque/cheque_view.h" is found only by code that links zpchj_cheque,
# directly or through a library that links it publicly, and a layer that
# includes a header of a library it does not link fails to compile. Include
# lines read as before ("cheque/cheque_view.h"); the layer check resolves
# the link and counts the header by its real folder.
function(zpchj_export_folder target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(dir ${CMAKE_BINARY_DIR}/layer-include/${folder})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}>)
endfunction()
