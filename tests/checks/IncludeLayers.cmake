# Fails when a source file includes a header of a layer it must not use.
#
#   cmake -DROOT=<source folder> [-DWIDGET_HEADER_DIRS=<dir;dir>] -P IncludeLayers.cmake
#
# The layers, each using only those before it: core, database, session, the logic of each
# subsystem (<subsystem>/logic/), widgets (the UI kit), firmui (the UI kit's layer that knows the
# session), the windows of each subsystem (<subsystem>/), app. The logic parts of two subsystems
# may use each other, and so may their windows; the UI kit uses no session and no subsystem, and
# firmui no subsystem. Below the UI kit no file includes a
# Qt Widgets or print support header (those found in WIDGET_HEADER_DIRS, or named QtWidgets/...).
# A project header is found whether its include is written "folder/File.h" or <folder/File.h>.
# Every crossing is listed on its own line, "<file>:<line>: <include> crosses <from> -> <to>".

string(REPLACE "|" ";" WIDGET_HEADER_DIRS "${WIDGET_HEADER_DIRS}")
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "IncludeLayers: ROOT must name the source folder")
endif()
cmake_path(ABSOLUTE_PATH ROOT NORMALIZE OUTPUT_VARIABLE _root)
string(REGEX REPLACE "/$" "" _root "${_root}")

set(_may_use_core core)
set(_may_use_database core database)
set(_may_use_session core database session)
set(_may_use_logic core database session logic)
set(_may_use_widgets core database widgets)
set(_may_use_firmui core database session widgets firmui)
set(_may_use_windows core database session logic widgets firmui windows)
set(_may_use_app core database session logic widgets firmui windows app)
set(_without_widget_headers core database session logic)

# The layer of a path relative to the source folder.
function(_layer_of path out)
  string(REPLACE "/" ";" _parts "${path}")
  list(GET _parts 0 _top)
  list(LENGTH _parts _count)
  if(_top MATCHES "^(core|database|session|widgets|firmui|app)$")
    set(${out} ${_top} PARENT_SCOPE)
  elseif(_count GREATER 2)
    list(GET _parts 1 _second)
    if(_second STREQUAL "logic")
      set(${out} logic PARENT_SCOPE)
    else()
      set(${out} windows PARENT_SCOPE)
    endif()
  else()
    set(${out} windows PARENT_SCOPE)
  endif()
endfunction()

# A header of Qt Widgets or Qt Print Support, given as written between < and >.
function(_is_widget_header name out)
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "^Qt(Widgets|PrintSupport|OpenGLWidgets)(/|$)")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(_dir IN LISTS WIDGET_HEADER_DIRS)
    if(EXISTS "${_dir}/${name}" AND NOT IS_DIRECTORY "${_dir}/${name}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE _files LIST_DIRECTORIES false "${_root}/*.h" "${_root}/*.cpp")
list(SORT _files)
set(_crossings 0)
foreach(_file IN LISTS _files)
  file(RELATIVE_PATH _rel "${_root}" "${_file}")
  if(NOT _rel MATCHES "/")
    continue() # a file beside the layer folders belongs to none
  endif()
  _layer_of("${_rel}" _from)
  get_filename_component(_dir "${_rel}" DIRECTORY)
  file(STRINGS "${_file}" _lines)
  set(_number 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)([>\"])")
      continue()
    endif()
    set(_quote "${CMAKE_MATCH_1}")
    set(_name "${CMAKE_MATCH_2}")
    set(_close "${CMAKE_MATCH_3}")
    set(_to "")
    # <folder/File.h> of one of the source folder's own folders is a project header, found
    # the same way as "folder/File.h".
    string(REGEX MATCH "^[^/]+" _first "${_name}")
    set(_own FALSE)
    if(_name MATCHES "/" AND NOT _first MATCHES "^\\.\\.?$" AND IS_DIRECTORY "${_root}/${_first}")
      set(_own TRUE)
    endif()
    if(_quote STREQUAL "<" AND NOT _own)
      list(FIND _without_widget_headers ${_from} _strict)
      if(_strict GREATER -1)
        _is_widget_header("${_name}" _widget)
        if(_widget)
          set(_to "Qt Widgets")
        endif()
      endif()
    else()
      # "folder/File.h" from the source folder when that folder is one of its own, else
      # relative to the including file.
      if(_own)
        set(_target "${_name}")
      else()
        set(_target "${_dir}/${_name}")
      endif()
      cmake_path(NORMAL_PATH _target)
      if(_target MATCHES "^\\.\\./" OR NOT _target MATCHES "/")
        continue()
      endif()
      _layer_of("${_target}" _layer)
      list(FIND _may_use_${_from} ${_layer} _allowed)
      if(_allowed EQUAL -1)
        set(_to "${_layer}")
      endif()
    endif()
    if(_to)
      math(EXPR _crossings "${_crossings} + 1")
      message(NOTICE "${_rel}:${_number}: ${_quote}${_name}${_close} crosses ${_from} -> ${_to}")
    endif()
  endforeach()
endforeach()

if(_crossings GREATER 0)
  message(FATAL_ERROR "${_crossings} include(s) cross a layer the wrong way")
endif()
message(STATUS "No include crosses a layer the wrong way")
