# kivdb_add_dialogs(<target> DESCRIPTIONS <file>... [CATALOG_PATH <dir>...]
#                   [OUTPUT_DIR <dir>])
#
# Writes the member declarations, creation code and destruction code of each
# dialog description at build time, with the kivdb command
# (kivdb::command), into OUTPUT_DIR (default: kivdb_dialogs/<target> in the
# current binary directory):
#
#   <name>.header.inc      member declarations, for the dialog class's body
#   <name>.code.inc        creation code, for the body of its build method
#   <name>.destructor.inc  destruction code, for the body of its destructor
#
# <name> is the description's file name without ".KivDlg". The catalogs of a
# description (<name>.KivMsg, <name>.KivRsc) are looked for in the
# CATALOG_PATH directories, then beside the description. The outputs are
# written again when the command, a description or one of its catalogs
# changes, a catalog added to or removed from those directories after the
# project was configured included (a check at every build of the target
# compares the catalogs with those of the last generation). The outputs
# become sources of the target and OUTPUT_DIR one of its include
# directories, so a dialog class includes them by file name.
function(kivdb_add_dialogs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIR" "DESCRIPTIONS;CATALOG_PATH")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kivdb_add_dialogs: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kivdb_add_dialogs: ${target} is not a target")
  endif()
  if(NOT arg_DESCRIPTIONS)
    message(FATAL_ERROR "kivdb_add_dialogs: no DESCRIPTIONS given")
  endif()
  if(NOT TARGET kivdb::command)
    message(FATAL_ERROR "kivdb_add_dialogs: the kivdb command (kivdb::command) is not available; "
                        "it is built and installed with KIVDB_BUILD_TOOLS=ON")
  endif()
  set(out "${arg_OUTPUT_DIR}")
  if(NOT out)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/kivdb_dialogs/${target}")
  endif()
  get_filename_component(out "${out}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  set(catalog_dirs "")
  foreach(dir IN LISTS arg_CATALOG_PATH)
    get_filename_component(dir "${dir}" ABSOLUTE)
    if(dir MATCHES ";")
      message(FATAL_ERROR "kivdb_add_dialogs: a catalog directory may not hold \";\": ${dir}")
    endif()
    list(APPEND catalog_dirs "${dir}")
  endforeach()
  # The command takes the directories as one ";"-separated argument.
  set(path_option "")
  if(catalog_dirs)
    string(JOIN "$<SEMICOLON>" joined ${catalog_dirs})
    set(path_option --path "${joined}")
  endif()

  set(outputs "")
  set(names "")
  set(own_dirs "")
  set(stamps "")
  foreach(description IN LISTS arg_DESCRIPTIONS)
    get_filename_component(file "${description}" ABSOLUTE)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "\\.KivDlg$" "" name "${name}")
    get_filename_component(dir "${file}" DIRECTORY)
    if(file MATCHES ";")
      message(FATAL_ERROR "kivdb_add_dialogs: a description's path may not hold \";\": ${file}")
    endif()
    # The catalogs found at the last check: rewritten only when they change.
    set(stamp "${out}/${name}.catalogs")
    set(header "${out}/${name}.header.inc")
    set(code "${out}/${name}.code.inc")
    set(destructor "${out}/${name}.destructor.inc")
    if("${header}" IN_LIST outputs)
      message(FATAL_ERROR "kivdb_add_dialogs: two descriptions named ${name} for ${target}")
    endif()
    add_custom_command(
      OUTPUT "${header}" "${code}" "${destructor}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${out}"
      COMMAND kivdb::command generate header "${file}" ${path_option} -o "${header}"
      COMMAND kivdb::command generate code "${file}" ${path_option} -o "${code}"
      COMMAND kivdb::command generate destructor "${file}" ${path_option} -o "${destructor}"
      DEPENDS "${file}" "${stamp}" kivdb::command
      COMMENT "Generating the dialog code of ${name}"
      VERBATIM)
    list(APPEND outputs "${header}" "${code}" "${destructor}")
    list(APPEND names "${name}")
    list(APPEND own_dirs "${dir}")
    list(APPEND stamps "${stamp}")
  endforeach()

  # The check runs at every build of the target, before its sources are
  # made; one per call of this function.
  set(check "kivdb_catalogs_${target}")
  set(n 1)
  while(TARGET ${check})
    math(EXPR n "${n} + 1")
    set(check "kivdb_catalogs_${target}_${n}")
  endwhile()
  string(JOIN "$<SEMICOLON>" names_arg ${names})
  string(JOIN "$<SEMICOLON>" own_dirs_arg ${own_dirs})
  string(JOIN "$<SEMICOLON>" stamps_arg ${stamps})
  string(JOIN "$<SEMICOLON>" catalog_dirs_arg ${catalog_dirs})
  add_custom_target(${check}
    COMMAND "${CMAKE_COMMAND}" "-DNAMES=${names_arg}" "-DOWN_DIRS=${own_dirs_arg}" "-DSTAMPS=${stamps_arg}"
            "-DCATALOG_DIRS=${catalog_dirs_arg}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KivdbCatalogStamps.cmake"
    BYPRODUCTS ${stamps}
    COMMENT "Checking the dialog catalogs of ${target}"
    VERBATIM)
  add_dependencies(${target} ${check})
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PRIVATE "${out}")
endfunction()
