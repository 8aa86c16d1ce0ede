# The link graph that checks/layers.sh holds to the layer map: at the end of configuring,
# ${CMAKE_BINARY_DIR}/link_graph.txt gets a line for every link from a target of the tree
# to another,
#   <folder of the target> <target> <folder of what it links> <what it links>
# a target's folder being that of its first source. The graph is CMake's own, so every
# target_link_libraries counts, whether it is written out or made by a function.

# The folder of `target`, from the top of the tree.
function(tagset_target_folder target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  set(folder ${dir})
  if(srcs)
    list(GET srcs 0 first)
    if(NOT IS_ABSOLUTE "${first}")
      set(first "${dir}/${first}")
    endif()
    get_filename_component(folder "${first}" DIRECTORY)
  endif()
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${folder})
  set(${out} ${relative} PARENT_SCOPE)
endfunction()

# Every target made in `dir` and the folders below it.
function(tagset_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tagset_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tagset_write_link_graph)
  tagset_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(graph "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
      continue()
    endif()
    tagset_target_folder(${target} from)
    foreach(linked ${links})
      if(NOT TARGET ${linked})
        continue()  # a system library, a generator expression
      endif()
      get_target_property(aliased ${linked} ALIASED_TARGET)
      if(aliased)
        set(linked ${aliased})
      endif()
      get_target_property(imported ${linked} IMPORTED)
      if(NOT imported)
        tagset_target_folder(${linked} to)
        string(APPEND graph "${from} ${target} ${to} ${linked}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/link_graph.txt "${graph}")
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tagset_write_link_graph)
