# The layers of the program and the rules that keep them apart, checked when the
# build is configured: a link that breaks one stops the configuration, so no
# arrow can point the wrong way unnoticed.
#
#   vantrel_layers(<lowest folder> ... <highest folder>)
#     Called in the folder that holds the layers' folders, after their
#     add_subdirectory calls. Every target made in a layer's folder, or in any
#     folder below it, belongs to that layer; every folder with targets must
#     belong to one. Each layer's targets may link their own layer and the
#     layers listed before it, never one listed after it, directly or through
#     any other target. Each layer's targets see only their own layer's headers
#     (include root <build>/layers/<folder>, holding just a link <folder> to the
#     layer's folder) and those of the layers they link, so "metrics/System.h"
#     is found by the layers at and above metrics only.
#
#   vantrel_forbid_link(<forbidden> <targets...>)
#   vantrel_forbid_links(TARGETS <targets...> FORBIDDEN <targets...>)
#     Rules beside the order: what a target must not reach even where the order
#     would let it (Qt Widgets below the panels, curl in the program itself).

# Every target reached from target through its links, target itself first.
function(_vantrel_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target} OR target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(link IN LISTS links)
    # A private link of a static library reaches its users as $<LINK_ONLY:name>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    _vantrel_collect_links(${link} seen)
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The folder and every folder added below it.
function(_vantrel_folders folder out)
  set(folders ${folder})
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _vantrel_folders(${child} below)
    list(APPEND folders ${below})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(vantrel_layers)
  set(layers ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR})

  # Each folder's targets go to the layer named by the folder's first part below root.
  _vantrel_folders(${root} folders)
  set(layered "")
  foreach(folder IN LISTS folders)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    if(folder STREQUAL root OR NOT targets)
      continue()
    endif()
    file(RELATIVE_PATH relative ${root} ${folder})
    string(REGEX REPLACE "/.*" "" layer "${relative}")
    list(FIND layers ${layer} rank)
    if(rank EQUAL -1)
      message(FATAL_ERROR "${relative} makes targets but belongs to no layer: name ${layer} in the list of layers")
    endif()
    foreach(target IN LISTS targets)
      set_property(TARGET ${target} PROPERTY VANTREL_LAYER ${layer})
      set_property(TARGET ${target} PROPERTY VANTREL_LAYER_RANK ${rank})
      list(APPEND layered ${target})
    endforeach()
  endforeach()

  # The include roots.
  foreach(layer IN LISTS layers)
    set(include_root ${CMAKE_BINARY_DIR}/layers/${layer})
    if(NOT IS_SYMLINK ${include_root}/${layer})
      file(MAKE_DIRECTORY ${include_root})
      file(CREATE_LINK ${root}/${layer} ${include_root}/${layer} SYMBOLIC)
    endif()
  endforeach()
  foreach(target IN LISTS layered)
    get_target_property(type ${target} TYPE)
    get_target_property(layer ${target} VANTREL_LAYER)
    set(include_root ${CMAKE_BINARY_DIR}/layers/${layer})
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE ${include_root})
    elseif(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
      target_include_directories(${target} PUBLIC ${include_root})
    elseif(NOT type STREQUAL "UTILITY")
      target_include_directories(${target} PRIVATE ${include_root})
    endif()
  endforeach()

  # No link upward.
  list(JOIN layers " < " order)
  foreach(target IN LISTS layered)
    get_target_property(rank ${target} VANTREL_LAYER_RANK)
    get_target_property(layer ${target} VANTREL_LAYER)
    set(reached "")
    _vantrel_collect_links(${target} reached)
    foreach(other IN LISTS reached)
      get_target_property(other_rank ${other} VANTREL_LAYER_RANK)
      if(other_rank AND other_rank GREATER rank)
        get_target_property(other_layer ${other} VANTREL_LAYER)
        message(FATAL_ERROR "${target} (layer ${layer}) reaches ${other} of the higher layer ${other_layer}: "
                            "a layer links only itself and the layers below it (${order})")
      endif()
    endforeach()
  endforeach()
endfunction()

function(vantrel_forbid_link forbidden)
  foreach(target IN LISTS ARGN)
    set(reached "")
    _vantrel_collect_links(${target} reached)
    if(forbidden IN_LIST reached)
      message(FATAL_ERROR "${target} must not depend on ${forbidden}")
    endif()
  endforeach()
endfunction()

function(vantrel_forbid_links)
  cmake_parse_arguments(ARG "" "" "TARGETS;FORBIDDEN" ${ARGN})
  foreach(forbidden IN LISTS ARG_FORBIDDEN)
    vantrel_forbid_link(${forbidden} ${ARG_TARGETS})
  endforeach()
endfunction()
