# Compile batches that keep the users of the widest headers apart. In batches of whatever
# sources come next, a batch is rebuilt when any one of its sources includes a touched header,
# so a header included by a fifth of the sources would rebuild nearly every batch. Instead
# each target's sources are batched by which of TARVIX_UNITY_APART they include (directly or
# through other headers of ours): a batch's sources all include the same of these headers, and
# touching one of them rebuilds only the batches of its users. The includes are read when CMake
# configures: a source that starts or stops including one of these headers keeps its batch until
# the next configure (a new source, a CMake file changed, or `cmake build`), which only makes an
# edit rebuild more than it needs to. Included by TarvixBuild.cmake.
include_guard(GLOBAL)

# The headers whose users are batched apart: those of core, widgets and session that the most
# sources include.
set(TARVIX_UNITY_APART
  core/Decimal.h core/CodePage.h session/AppState.h
  widgets/MessageBox.h widgets/WindowRegistry.h widgets/DataGrid.h)
set(TARVIX_UNITY_BATCH 16)

# Which headers of TARVIX_UNITY_APART `file` includes, directly or through the headers of ours
# that it includes (quoted includes, found beside the file, under src/ or under tests/). Each
# file is read once.
function(_tarvix_apart_included file out)
  string(MD5 _id "${file}")
  get_property(_seen GLOBAL PROPERTY _tarvix_apart_${_id} SET)
  if(_seen)
    get_property(_found GLOBAL PROPERTY _tarvix_apart_${_id})
    set(${out} "${_found}" PARENT_SCOPE)
    return()
  endif()
  # A header that includes itself through others counts once.
  set_property(GLOBAL PROPERTY _tarvix_apart_${_id} "")
  set(_found)
  file(STRINGS "${file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(_dir "${file}" DIRECTORY)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _name "${_line}")
    foreach(_base "${_dir}" "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
      if(EXISTS "${_base}/${_name}" AND NOT IS_DIRECTORY "${_base}/${_name}")
        cmake_path(SET _header NORMALIZE "${_base}/${_name}")
        foreach(_apart IN LISTS TARVIX_UNITY_APART)
          if(_header STREQUAL "${PROJECT_SOURCE_DIR}/src/${_apart}")
            list(APPEND _found ${_apart})
          endif()
        endforeach()
        _tarvix_apart_included("${_header}" _more)
        list(APPEND _found ${_more})
        break()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _found)
  list(SORT _found)
  set_property(GLOBAL PROPERTY _tarvix_apart_${_id} "${_found}")
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

# Batches each batched target's C++ sources: those that include the same of TARVIX_UNITY_APART
# form one group, cut into batches of TARVIX_UNITY_BATCH.
function(tarvix_unity_groups)
  if(NOT TARVIX_UNITY)
    return()
  endif()
  _tarvix_all_targets(${CMAKE_SOURCE_DIR} _targets)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(_unity ${_t} UNITY_BUILD)
    if(NOT _unity)
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    get_target_property(_dir ${_t} SOURCE_DIR)
    set_target_properties(${_t} PROPERTIES UNITY_BUILD_MODE GROUP)
    set(_keys)
    foreach(_source IN LISTS _sources)
      if(NOT _source MATCHES "\\.(cpp|cxx|cc)$" OR _source MATCHES "\\$<")
        continue()
      endif()
      if(IS_ABSOLUTE "${_source}")
        set(_path "${_source}")
      else()
        set(_path "${_dir}/${_source}")
      endif()
      if(NOT EXISTS "${_path}")
        continue()
      endif()
      _tarvix_apart_included("${_path}" _apart)
      string(MD5 _key "${_apart}")
      string(SUBSTRING "${_key}" 0 8 _key)
      if(NOT _key IN_LIST _keys)
        list(APPEND _keys ${_key})
        set(_count_${_key} 0)
      endif()
      math(EXPR _batch "${_count_${_key}} / ${TARVIX_UNITY_BATCH}")
      math(EXPR _count_${_key} "${_count_${_key}} + 1")
      set_source_files_properties("${_source}" TARGET_DIRECTORY ${_t} PROPERTIES UNITY_GROUP "${_key}_${_batch}")
    endforeach()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvix_unity_groups)
