# How Tarvix is compiled and linked: warnings, the linker, libraries and precompiled headers.
# Included once by the top-level CMakeLists.txt before any target is made.
include_guard(GLOBAL)
include(CheckLinkerFlag)

option(TARVIX_UNITY "Compile a target's sources in batches, each batch one compiler run" ON)
option(TARVIX_PCH "Precompiled headers for Qt and the standard library" ON)
option(TARVIX_LLD "Link with lld when the compiler can use it" ON)

# Warnings for our own sources (Qt's headers come in as system headers and stay quiet).
add_compile_options(-Wall -Wextra
  $<$<COMPILE_LANGUAGE:CXX>:-Wshadow> $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)

# Most of a source's compile time goes to the Qt and standard headers it includes; compiling a
# target's sources in batches of up to 16 reads those headers once per batch instead of once per
# file. A batch holds sources that include the same of the widest headers of ours
# (TarvixUnityGroups.cmake), so that touching one rebuilds only its users' batches; the
# precompiled headers make the smaller batches cheap. Names local to a source (anonymous
# namespaces, statics) must differ within a target.
if(TARVIX_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # A class of one source that holds a type of that source's anonymous namespace is fine; in a
  # batch GCC cannot tell the sources apart and would warn.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# lld links several times faster than the default linker; it is used only when installed.
if(TARVIX_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" TARVIX_HAVE_LLD)
  if(TARVIX_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Our libraries are shared: an edit in one library relinks that library only, since a program
# or library over it is not relinked when only the shared library changed.
option(BUILD_SHARED_LIBS "Build the Tarvix libraries as shared libraries" ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
# A shared library names every library it takes symbols from: a call into a library it does
# not link (a logic library calling the UI kit, a subsystem another one's windows) stops its
# link instead of being resolved later by whichever program happens to load both.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")

# The headers every target precompiles; the part a target gets depends on the Qt modules it
# links (see the file).
set(TARVIX_PCH_HEADER ${CMAKE_CURRENT_LIST_DIR}/../src/pch.h)
cmake_path(NORMAL_PATH TARVIX_PCH_HEADER)

# Every target of the tree below `dir`.
function(_tarvix_all_targets dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    _tarvix_all_targets(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The names in a link list, without the link-only ones when `compile_only` is set.
function(_tarvix_link_names items compile_only out)
  set(_names)
  foreach(_item ${items})
    if(_item MATCHES "^\\$<LINK_ONLY:")
      if(compile_only)
        continue()
      endif()
      string(REGEX MATCHALL "[A-Za-z0-9_:.+-]+::[A-Za-z0-9_]+|tarvix_[A-Za-z0-9_]+" _found "${_item}")
      list(APPEND _names ${_found})
    elseif(_item MATCHES "\\$<")
      string(REGEX MATCHALL "[A-Za-z0-9_:.+-]+::[A-Za-z0-9_]+|tarvix_[A-Za-z0-9_]+" _found "${_item}")
      list(APPEND _names ${_found})
    else()
      list(APPEND _names ${_item})
    endif()
  endforeach()
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

# Walks what `target` links. `compile_only`: only what reaches its compile lines (the Qt
# modules it sees); otherwise everything it waits for. Gives the targets reached.
function(_tarvix_reached target compile_only out)
  set(_seen)
  get_target_property(_direct ${target} LINK_LIBRARIES)
  if(NOT _direct)
    set(_direct)
  endif()
  get_target_property(_manual ${target} MANUALLY_ADDED_DEPENDENCIES)
  if(_manual AND NOT compile_only)
    list(APPEND _direct ${_manual})
  endif()
  _tarvix_link_names("${_direct}" ${compile_only} _todo)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_iface ${_t} INTERFACE_LINK_LIBRARIES)
    if(_iface)
      _tarvix_link_names("${_iface}" ${compile_only} _next)
      list(APPEND _todo ${_next})
    endif()
    get_target_property(_imported ${_t} IMPORTED)
    if(NOT compile_only AND NOT _imported)
      get_target_property(_links ${_t} LINK_LIBRARIES)
      if(_links)
        _tarvix_link_names("${_links}" OFF _next)
        list(APPEND _todo ${_next})
      endif()
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Gives each C++ target of the project the precompiled headers. Targets compiled alike (the
# same Qt modules, definitions and options) share one precompiled header, made by the one of
# them that depends on none of the others; Qt Test's definitions name the target's folders, so
# test targets share only within their folder.
function(tarvix_precompile_headers)
  if(NOT TARVIX_PCH)
    return()
  endif()
  _tarvix_all_targets(${CMAKE_SOURCE_DIR} _targets)
  set(_groups)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # No export macro (<target>_EXPORTS) is used: every symbol is visible. Without it, shared
    # libraries and programs are compiled alike and can share one precompiled header.
    if(_type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      set_target_properties(${_t} PROPERTIES DEFINE_SYMBOL "")
    endif()
    get_target_property(_own ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_own OR _reuse)
      continue()
    endif()
    _tarvix_reached(${_t} ON _uses)
    set(_key)
    foreach(_u ${_uses})
      if(_u MATCHES "^Qt6::(.+)$")
        list(APPEND _key ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT _key)
      continue()
    endif()
    list(SORT _key)
    if("Test" IN_LIST _key)
      get_target_property(_src ${_t} SOURCE_DIR)
      get_target_property(_bin ${_t} BINARY_DIR)
      list(APPEND _key "${_src}" "${_bin}")
    endif()
    foreach(_prop COMPILE_DEFINITIONS COMPILE_OPTIONS CXX_STANDARD)
      get_target_property(_v ${_t} ${_prop})
      if(_v)
        list(APPEND _key "${_prop}=${_v}")
      endif()
    endforeach()
    string(MD5 _group "${_key}")
    if(NOT _group IN_LIST _groups)
      list(APPEND _groups ${_group})
      set(_members_${_group})
    endif()
    list(APPEND _members_${_group} ${_t})
  endforeach()

  foreach(_group ${_groups})
    # A precompiled header costs about as much as compiling ten sources over it saves: a group
    # of fewer sources (the updater, the test main) compiles without one.
    set(_sources 0)
    foreach(_t ${_members_${_group}})
      get_target_property(_list ${_t} SOURCES)
      list(FILTER _list INCLUDE REGEX "\\.(cpp|cxx|cc)$")
      list(LENGTH _list _n)
      math(EXPR _sources "${_sources} + ${_n}")
    endforeach()
    if(_sources LESS 12)
      continue()
    endif()
    # The maker: the member that waits for the fewest targets waits for no other member.
    set(_maker)
    set(_fewest)
    foreach(_t ${_members_${_group}})
      _tarvix_reached(${_t} OFF _deps)
      list(LENGTH _deps _n)
      if(NOT _maker OR _n LESS _fewest)
        set(_maker ${_t})
        set(_fewest ${_n})
      endif()
    endforeach()
    target_precompile_headers(${_maker} PRIVATE ${TARVIX_PCH_HEADER})
    foreach(_t ${_members_${_group}})
      if(NOT _t STREQUAL _maker)
        target_precompile_headers(${_t} REUSE_FROM ${_maker})
      endif()
      # The file that gathers a target's moc output is nearly empty for a test (its .moc is
      # included by its source): loading the large precompiled header would cost more than
      # compiling it bare.
      get_target_property(_bin ${_t} BINARY_DIR)
      set_source_files_properties(${_bin}/${_t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${_t}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endforeach()
endfunction()

# Once every folder is read, the targets get their precompiled headers.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvix_precompile_headers)

include(${CMAKE_CURRENT_LIST_DIR}/TarvixUnityGroups.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TarvixHeaderCheck.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/TarvixLibraryUses.cmake)
