# Fails when two sources of one library define the same file-local name. A library's sources
# compile in batches (TARVIX_UNITY): there two file-local functions of one name become
# overloads of each other, or one source's helper is called by the other without a word, and
# two types or constants of one name stop the build only when they happen to share a batch.
#
#   cmake -DROOT=<source folder> [-DSKIP=<regex of paths to leave out>] -P FileLocalNames.cmake
#
# Over the tests, each folder is one program, compiled in batches like a library; the checks'
# own tiny trees are left out there (they hold their clashes on purpose).
#
# The libraries are those of src/CMakeLists.txt: core, database, session, widgets, app, each
# subsystem's logic (<subsystem>/logic/) and each subsystem's windows (<subsystem>/ without
# logic/). File-local is what a source's anonymous namespace declares (functions, types,
# aliases, variables), and at namespace scope a static function or variable and a const or
# constexpr variable. Declarations are read from lines that start in the first column, as the
# code is written; overloads of operators, names written in capitals (macros) and one alias
# of the same type in several sources are not counted. Every clash is listed, "<library>: <name> in <file>:<line>, <file>:<line>".

cmake_policy(VERSION 3.25)
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "FileLocalNames: ROOT must name the source folder")
endif()
cmake_path(ABSOLUTE_PATH ROOT NORMALIZE OUTPUT_VARIABLE _root)
string(REGEX REPLACE "/$" "" _root "${_root}")

set(_id "[A-Za-z_][A-Za-z0-9_]*")

# The library of a path relative to the source folder.
function(_library_of path out)
  string(REPLACE "/" ";" _parts "${path}")
  list(GET _parts 0 _top)
  list(LENGTH _parts _count)
  set(_lib "${_top}")
  if(_count GREATER 2)
    list(GET _parts 1 _second)
    if(_second STREQUAL "logic")
      set(_lib "${_top}/logic")
    endif()
  endif()
  set(${out} "${_lib}" PARENT_SCOPE)
endfunction()

# The file-local name a declaration line starts, or nothing. `local`: inside an anonymous
# namespace. `alias`: for an alias, the type it names (two sources may give one type the same
# alias: that is one declaration said twice, never an overload).
function(_declared_name line local out alias)
  set(${out} "" PARENT_SCOPE)
  set(${alias} "" PARENT_SCOPE)
  if(line MATCHES "^(template|friend|extern|namespace|using namespace|typename|public|private|protected)[^A-Za-z0-9_]")
    return()
  endif()
  set(_static FALSE)
  if(line MATCHES "^static ")
    set(_static TRUE)
    string(REGEX REPLACE "^static " "" line "${line}")
  endif()
  string(REGEX REPLACE "^(inline |constexpr |const |volatile |thread_local )+" "" _bare "${line}")
  set(_constant FALSE)
  if(line MATCHES "^(inline )?(constexpr|const) ")
    set(_constant TRUE)
  endif()
  set(_name "")
  set(_variable FALSE)
  if(_bare MATCHES "^(enum class|enum struct|struct|class|union|enum) +(${_id})")
    set(_name "${CMAKE_MATCH_2}")
  elseif(_bare MATCHES "^using +(${_id}) *= *([^<]*[^ <])")
    set(_name "${CMAKE_MATCH_1}")
    set(${alias} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  elseif(_bare MATCHES "^typedef .*[^A-Za-z0-9_](${_id}) *<SC>")
    set(_name "${CMAKE_MATCH_1}")
  elseif(_bare MATCHES "(^|[^A-Za-z0-9_:~])(${_id}) *([(={]|<SC>)")
    set(_name "${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_3 STREQUAL "(")
      set(_variable TRUE)
    endif()
  endif()
  if(NOT _name OR _name STREQUAL "operator" OR _name MATCHES "^[A-Z0-9_]+$")
    return()
  endif()
  if(local OR _static OR (_constant AND _variable))
    set(${out} "${_name}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE _files LIST_DIRECTORIES false "${_root}/*.cpp")
list(SORT _files)
set(_libraries)
foreach(_file IN LISTS _files)
  file(RELATIVE_PATH _rel "${_root}" "${_file}")
  if(NOT _rel MATCHES "/" OR (SKIP AND _rel MATCHES "${SKIP}"))
    continue()
  endif()
  _library_of("${_rel}" _lib)
  string(MAKE_C_IDENTIFIER "${_lib}" _key)
  if(NOT _lib IN_LIST _libraries)
    list(APPEND _libraries "${_lib}")
    set(_names_${_key})
  endif()

  file(READ "${_file}" _text)
  # Text that could hide or fake a brace goes first: block comments, string and character
  # literals, line comments. Then the characters that CMake lists treat specially.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" _text "${_text}")
  string(REGEX REPLACE "\\\\." "" _text "${_text}")
  string(REGEX REPLACE "\"[^\"\n]*\"" "\"\"" _text "${_text}")
  string(REGEX REPLACE "'[^'\n]'" "''" _text "${_text}")
  string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
  string(REPLACE ";" "<SC>" _text "${_text}")
  string(REGEX REPLACE "\\[[^]\n]*\\]" "" _text "${_text}")
  string(REGEX REPLACE "[][\\\\]" "" _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")

  # The open braces, outermost first: N a named namespace, A an anonymous one, B anything else.
  set(_stack "")
  set(_number 0)
  set(_seen)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    # At namespace scope when every open brace is a namespace's.
    if(NOT _stack MATCHES "B" AND _line MATCHES "^[A-Za-z_]")
      set(_local FALSE)
      if(_stack MATCHES "A")
        set(_local TRUE)
      endif()
      _declared_name("${_line}" ${_local} _name _alias)
      if(_name AND NOT _name IN_LIST _seen)
        list(APPEND _seen "${_name}")
        list(APPEND _names_${_key} "${_name}")
        if(NOT _alias)
          set(_alias "${_rel}") # never the same as another source's
        endif()
        list(APPEND _meaning_${_key}_${_name} "${_alias}")
        set(_where_${_key}_${_name} "${_where_${_key}_${_name}}, ${_rel}:${_number}")
      endif()
    endif()
    if(_line MATCHES "[{}]")
      if(_line MATCHES "^[ \t]*(inline +)?namespace *(${_id}(::${_id})*)? *{[ \t]*$")
        if(CMAKE_MATCH_2)
          string(APPEND _stack "N")
        else()
          string(APPEND _stack "A")
        endif()
      else()
        string(REGEX MATCHALL "[{}]" _braces "${_line}")
        foreach(_brace IN LISTS _braces)
          if(_brace STREQUAL "{")
            string(APPEND _stack "B")
          else()
            string(REGEX REPLACE ".$" "" _stack "${_stack}")
          endif()
        endforeach()
      endif()
    endif()
  endforeach()
endforeach()

set(_clashes 0)
foreach(_lib IN LISTS _libraries)
  string(MAKE_C_IDENTIFIER "${_lib}" _key)
  set(_names ${_names_${_key}})
  list(REMOVE_DUPLICATES _names)
  foreach(_name IN LISTS _names)
    set(_all ${_names_${_key}})
    list(FILTER _all INCLUDE REGEX "^${_name}$")
    list(LENGTH _all _times)
    set(_meanings ${_meaning_${_key}_${_name}})
    list(REMOVE_DUPLICATES _meanings)
    list(LENGTH _meanings _different)
    if(_times GREATER 1 AND _different GREATER 1)
      math(EXPR _clashes "${_clashes} + 1")
      string(REGEX REPLACE "^, " "" _where "${_where_${_key}_${_name}}")
      message(NOTICE "${_lib}: ${_name} in ${_where}")
    endif()
  endforeach()
endforeach()

if(_clashes GREATER 0)
  message(FATAL_ERROR "${_clashes} file-local name(s) defined by two sources of one library: give "
                      "each a name of its own (the sources may share a batch)")
endif()
list(LENGTH _files _count)
message(STATUS "No two sources of one library define the same file-local name (${_count} sources)")
