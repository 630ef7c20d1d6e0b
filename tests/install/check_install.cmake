# cmake -P script: install, then configure, build and run the consumer.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

# Builds the consumer; `regenerated` tells whether the dialog code was
# written again.
function(build_consumer)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/consumer-build
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the consumer does not build (${rc}):\n${out}\n${err}")
  endif()
  string(FIND "${out}" "Generating the dialog code of Settings" at)
  if(at EQUAL -1)
    set(regenerated 0 PARENT_SCOPE)
  else()
    set(regenerated 1 PARENT_SCOPE)
  endif()
endfunction()

set(late ${WORK}/late-catalogs)
file(REMOVE_RECURSE ${PREFIX} ${WORK}/consumer-build ${late})
file(MAKE_DIRECTORY ${late})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
foreach(f include/kivdb/kivdb.h lib/cmake/kivdb/kivdbConfig.cmake lib/pkgconfig/kivdb.pc)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK}/consumer-build
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${CXX} -DKIVDB_EXAMPLES=${EXAMPLES}
    -DKIVDB_LATE_CATALOGS=${late}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK}/consumer-build)
if(WITH_QT AND NOT EXISTS ${WORK}/consumer-build/qt_consumer)
  message(FATAL_ERROR "the package was built with kivdb::qt, but does not export it")
endif()
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIX}/lib ${WORK}/consumer-build/consumer)
if(WITH_COMMAND)
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIX}/lib KivMsgCatalogPath=${EXAMPLES}
      ${WORK}/consumer-build/settings_dialog)
  if(NOT EXISTS ${PREFIX}/bin/kivdb OR NOT EXISTS ${WORK}/consumer-build/kivdb_dialogs/settings_dialog/Settings.code.inc)
    message(FATAL_ERROR "kivdb_add_dialogs did not run the installed kivdb command")
  endif()
  # The studio is a program of its own, which the installed kivdb finds.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH= ${PREFIX}/bin/kivdb studio --help
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "--port")
    message(FATAL_ERROR "the installed kivdb does not start the studio (${rc}):\n${out}\n${err}")
  endif()
  # A catalog that appears after the configuration regenerates the code
  # once; a build with nothing changed does not.
  file(COPY ${EXAMPLES}/Settings.KivMsg DESTINATION ${late})
  build_consumer()
  if(NOT regenerated)
    message(FATAL_ERROR "a catalog added after the configuration did not regenerate the dialog code")
  endif()
  build_consumer()
  if(regenerated)
    message(FATAL_ERROR "the dialog code was regenerated with nothing changed")
  endif()
endif()

# The same program through pkg-config alone.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PREFIX}/lib/pkgconfig
                  ${PKG_CONFIG} --cflags --libs kivdb
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know kivdb")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
  run(${CXX} ${extra} ${CONSUMER_SOURCE}/main.cpp ${flags} -o ${WORK}/consumer-pkgconfig)
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIX}/lib ${WORK}/consumer-pkgconfig)
endif()
