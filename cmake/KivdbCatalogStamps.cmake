# cmake -P script, run by kivdb_add_dialogs at every build: for each
# description, the catalogs it reads (NAME.KivMsg and NAME.KivRsc in each of
# the CATALOG_DIRS, then in its own directory), in the order they are looked
# for, each with a hash of its content. Its stamp file is written only when
# that list changes, so a catalog added, edited or removed in one of those
# directories regenerates the description's code, and nothing else does.
#
#   -DNAMES=<name;...> -DOWN_DIRS=<dir;...> -DSTAMPS=<file;...>
#   [-DCATALOG_DIRS=<dir;...>]
list(LENGTH NAMES count)
if(count EQUAL 0)
  return()
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET NAMES ${i} name)
  list(GET OWN_DIRS ${i} own_dir)
  list(GET STAMPS ${i} stamp)
  set(text "")
  foreach(dir IN LISTS CATALOG_DIRS own_dir)
    foreach(catalog "${name}.KivMsg" "${name}.KivRsc")
      if(EXISTS "${dir}/${catalog}" AND NOT IS_DIRECTORY "${dir}/${catalog}")
        file(SHA256 "${dir}/${catalog}" hash)
        string(APPEND text "${dir}/${catalog} ${hash}\n")
      endif()
    endforeach()
  endforeach()
  set(old "")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" old)
  endif()
  if(NOT EXISTS "${stamp}" OR NOT old STREQUAL text)
    file(WRITE "${stamp}" "${text}")
  endif()
endforeach()
