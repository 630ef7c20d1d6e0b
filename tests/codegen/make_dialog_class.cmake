# cmake -P script: the dialog class of one description, from the template.
# The root's class (the first word of the saved description, whose first
# block is the root's, or the text of ROOT_FILE) is the class the dialog
# derives from. TREE_FILE is the designer's tree of a tree fixture, or empty.
if(DEFINED ROOT_FILE)
  file(READ ${ROOT_FILE} ROOT_CLASS)
  set(saved "${ROOT_CLASS}")
else()
execute_process(COMMAND ${TOOL} generate save ${DESCRIPTION} --no-catalogs
                OUTPUT_VARIABLE saved ERROR_VARIABLE error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kivdb generate save ${DESCRIPTION} failed (${rc}): ${error}")
endif()
endif()
string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" ROOT_CLASS "${saved}")
if(NOT ROOT_CLASS)
  message(FATAL_ERROR "${DESCRIPTION}: no root block")
endif()
string(MAKE_C_IDENTIFIER "${SET}_${NAME}_Dialog" CLASS)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
