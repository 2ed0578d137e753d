# Shared precompiled headers for builds without a compiler cache.
#
# keln_precompile_targets(), called once after every folder is added, gives
# each C++ target of the tree one of a few shared sets of precompiled
# headers: the standard library, with Qt Widgets for the targets that compile
# against Qt, with GoogleTest for the ones that compile against it. Each set
# is built once per build folder by a small holder target (keln_pch_*) and
# reused by every target of its kind, so a new library or test program gets
# one without a line of its own.
#
# Why only without a cache: a set costs its build once per build folder and
# then saves most of the parsing of these headers in every source (about
# 60% of a sanitizer build's compile time on a fresh clone). The compiler
# cache of a developer machine shares objects between worktrees, which a
# precompiled file written in each build folder would defeat.
#
# A set is built with the flags every target of its kind has (the warning,
# sanitizer and debug flags of the build, position-independent code); a
# target that changes those flags (its own compile options, symbol
# visibility, C sources, a source with options of its own) keeps parsing
# its headers. A target opts out with the DISABLE_PRECOMPILE_HEADERS
# property.

set(keln_pch_std
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <system_error> <thread> <utility> <vector>)
set(keln_pch_qt <QApplication> <QMainWindow> <QPainter> <QPointer> <QWidget>)
set(keln_pch_gtest <gtest/gtest.h>)

# Whether a target compiles against Qt and GoogleTest: what it links, and
# what those link publicly (a private dependency of a static library,
# $<LINK_ONLY:...>, brings no headers). <options_out> is set when anything
# else it links asks for compile options, which no set is built with.
function(keln_pch_uses target qt_out qt_pic_out gtest_out options_out)
  set(qt OFF)
  set(qt_pic OFF)
  set(gtest OFF)
  set(options OFF)
  set(seen "")
  get_target_property(todo ${target} LINK_LIBRARIES)
  if(NOT todo)
    set(todo "")
  endif()
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR current MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6::")
      # Qt asks for position-independent code; the Qt set holds widgets,
      # which only a target compiling against Qt Widgets may see (g++ takes
      # a set only where the set's Qt module macros are defined).
      set(qt_pic ON)
      if(current STREQUAL "Qt6::Widgets")
        set(qt ON)
      endif()
    elseif(current MATCHES "^GTest::")
      set(gtest ON)
    else()
      get_target_property(interface_options ${current} INTERFACE_COMPILE_OPTIONS)
      if(interface_options)
        set(options ON)
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND todo ${interface})
    endif()
  endwhile()
  set(${qt_out} ${qt} PARENT_SCOPE)
  set(${qt_pic_out} ${qt_pic} PARENT_SCOPE)
  set(${gtest_out} ${gtest} PARENT_SCOPE)
  set(${options_out} ${options} PARENT_SCOPE)
endfunction()

# The holder of one set: an object library of one empty source whose only
# product that matters is the precompiled header.
function(keln_pch_holder holder qt gtest pie)
  if(TARGET ${holder})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/keln_pch/${holder}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the precompiled header set ${holder}.\n")
  add_library(${holder} OBJECT ${source})
  set(headers ${keln_pch_std})
  if(qt)
    list(APPEND headers ${keln_pch_qt})
    target_link_libraries(${holder} PRIVATE Qt6::Widgets)
  endif()
  if(gtest)
    list(APPEND headers ${keln_pch_gtest})
    target_link_libraries(${holder} PRIVATE GTest::gtest)
  endif()
  if(pie)
    # Programs are compiled as position-independent executables, which the
    # compilers tell apart from the libraries' code.
    set_target_properties(${holder} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${holder} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${holder} PRIVATE ${headers})
endfunction()

function(keln_precompile_targets)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${here})
  endwhile()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(dir ${target} SOURCE_DIR)
    get_property(dir_options DIRECTORY ${dir} PROPERTY COMPILE_OPTIONS)
    get_target_property(sources ${target} SOURCES)
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(disabled OR visibility OR c_sources OR NOT "${options}" STREQUAL "${dir_options}")
      continue()
    endif()

    keln_pch_uses(${target} qt qt_pic gtest foreign_options)
    if(foreign_options)
      continue()
    endif()
    # Qt asks every target that compiles against it for -fPIC, programs too.
    set(pie OFF)
    if(type STREQUAL "EXECUTABLE" AND NOT qt_pic)
      set(pie ON)
    endif()
    set(holder keln_pch_std)
    if(qt)
      set(holder keln_pch_qt)
    endif()
    if(gtest)
      string(APPEND holder _gtest)
    endif()
    if(pie)
      string(APPEND holder _program)
    endif()
    keln_pch_holder(${holder} ${qt} ${gtest} ${pie})
    target_precompile_headers(${target} REUSE_FROM ${holder})
    foreach(source IN LISTS sources)
      get_source_file_property(own ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      if(own)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()
