# keln_add_language(<code>)
#
# Builds the language pair of one two-letter code from the same module source:
# uitxt<code>.so from <code>/uitext_<code>.cpp (texts cut at 998 bytes) and
# hlptxt<code>.so from the help texts of that language in the help-text
# source Guisrc/helplang.str (cut at 1022 bytes), made into a table at
# build time by keln_makehelptexts with the control symbols of the ids
# headers. The
# modules carry no "lib" prefix because the program loads them by these file
# names. Each table is also an object library, langmod_uitable_<code> and
# langmod_hlptable_<code>, so tests can read a table directly.
set(KELN_LANGMOD_DIR ${CMAKE_CURRENT_LIST_DIR})

function(keln_add_language code)
  _keln_add_text_module(uitxt ${code} ${KELN_LANGMOD_DIR}/${code}/uitext_${code}.cpp 998 uitable)
  set(source ${CMAKE_SOURCE_DIR}/Guisrc/helplang.str)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Guisrc/*ids.h)
  list(SORT headers)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/hlptext_${code}.cpp)
  string(TOUPPER ${code} upper)
  add_custom_command(
    OUTPUT ${table}
    COMMAND keln_makehelptexts ${source} ${upper} ${table} ${headers}
    DEPENDS keln_makehelptexts ${source} ${headers}
    COMMENT "Making the ${upper} help texts from helplang.str")
  _keln_add_text_module(hlptxt ${code} ${table} 1022 hlptable)
endfunction()

# _keln_add_text_module(<kind> <code> <table source> <cut length> <table kind>
#                       [OUTPUT_DIRECTORY <dir>])
# One module of the pair; tests use it to build modules from fixture tables.
function(_keln_add_text_module kind code table cut table_kind)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "" ${ARGN})
  set(table_target langmod_${table_kind}_${code})
  add_library(${table_target} OBJECT ${table})
  target_include_directories(${table_target} PUBLIC ${KELN_LANGMOD_DIR}/src)

  set(module ${kind}${code})
  add_library(${module} MODULE ${KELN_LANGMOD_DIR}/src/textmodule.cpp)
  target_link_libraries(${module} PRIVATE ${table_target} langmod_headers kelnaw32_headers)
  target_compile_definitions(${module} PRIVATE KELN_TEXT_CUT=${cut} KELN_TEXT_INIT=${kind}_init)
  set_target_properties(${module} PROPERTIES PREFIX "" SUFFIX ".so")
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${module} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  endif()
  set(map ${KELN_LANGMOD_DIR}/src/${kind}.map)
  target_link_options(${module} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${module} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
