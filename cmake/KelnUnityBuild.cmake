# Unity builds for builds without a compiler cache.
#
# keln_unity_targets(), called once after every folder is added, compiles
# the C++ sources of each target in batches: one translation unit includes a
# batch's files one after the other, so the headers they share are read, and
# the inline functions and templates they share are compiled and optimised,
# once a batch instead of once a file. cmake/unity_batches.py chooses the
# batches when CMake configures, from what each file declares: files that
# declare the same name at namespace scope (in anonymous namespaces too)
# never share one, a file with a using-directive comes last in its batch,
# and a file that defines macros or includes headers whose macros leak
# compiles alone. A new file needs nothing: the next configure places it.
#
# Why only without a cache: an edit recompiles the whole batch, and a new
# file can move others into other batches, which a compiler cache would
# miss. CI and a fresh clone without a cache build everything once; there
# the batches save about half of the compile time.
#
# A target opts out with the UNITY_BUILD property set to OFF before this
# runs; a source with its own compile options or definitions compiles alone
# (CMake's rule), and SKIP_UNITY_BUILD_INCLUSION keeps any other alone.

set(KELN_UNITY_BATCH_FILES 8 CACHE STRING "Most sources in one unity batch")
set(KELN_UNITY_BATCH_BYTES 150000 CACHE STRING "Most bytes of source in one unity batch")

function(keln_unity_targets)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${here})
  endwhile()

  # The C++ sources of each target that may join a batch, by absolute path;
  # a source that two targets of one folder share stays alone (its batch is
  # a property of the source in that folder).
  set(lines "")
  set(candidates "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if("${unity}" STREQUAL "OFF")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(paths "")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      string(MD5 key "${dir}|${path}")
      get_property(seen GLOBAL PROPERTY keln_unity_seen_${key})
      set_property(GLOBAL PROPERTY keln_unity_seen_${key} "${seen}x")
      list(APPEND paths ${path})
    endforeach()
    list(LENGTH paths count)
    if(count LESS 2)
      continue()
    endif()
    list(APPEND candidates ${target})
    set_property(GLOBAL PROPERTY keln_unity_paths_${target} "${paths}")
  endforeach()
  foreach(target IN LISTS candidates)
    get_target_property(dir ${target} SOURCE_DIR)
    get_property(paths GLOBAL PROPERTY keln_unity_paths_${target})
    set(line ${target})
    foreach(path IN LISTS paths)
      string(MD5 key "${dir}|${path}")
      get_property(seen GLOBAL PROPERTY keln_unity_seen_${key})
      if(seen STREQUAL "x")
        string(APPEND line "\t${path}")
      endif()
    endforeach()
    string(APPEND lines "${line}\n")
  endforeach()

  set(input ${CMAKE_BINARY_DIR}/keln_unity/targets.txt)
  set(output ${CMAKE_BINARY_DIR}/keln_unity/batches.cmake)
  file(WRITE ${input} "${lines}")
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_batches.py
      ${input} ${output} ${KELN_UNITY_BATCH_FILES} ${KELN_UNITY_BATCH_BYTES} ${CMAKE_SOURCE_DIR}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake/unity_batches.py could not batch the sources (${result})")
  endif()
  include(${output})

  set(batched 0)
  foreach(target IN LISTS candidates)
    set(entries "${keln_unity_groups_${target}}")
    if(NOT entries)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    foreach(entry IN LISTS entries)
      string(REPLACE "|" ";" pair "${entry}")
      list(GET pair 0 path)
      list(GET pair 1 group)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
      math(EXPR batched "${batched} + 1")
    endforeach()
  endforeach()
  message(STATUS "Unity batches: ${keln_unity_batch_count} of ${batched} sources; "
    "${keln_unity_alone_count} sources alone for what they include or define (${output})")
endfunction()
