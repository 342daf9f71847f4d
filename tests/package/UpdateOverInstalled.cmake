# cmake -DPACKAGE=folder -P UpdateOverInstalled.cmake
# An update as the README gives it: the program zip in PACKAGE/zip unpacked
# into the folder of an installed Quillory, replacing the files there. That
# folder, PACKAGE/installed, holds the user's system.ini and a log beside
# older copies of the package's files. Afterwards the package's files are the
# zip's, and the user's system.ini and log are as they were.
file(GLOB zips ${PACKAGE}/zip/*.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "not one zip in ${PACKAGE}/zip: ${zips}")
endif()
set(installed ${PACKAGE}/installed)
set(fresh ${PACKAGE}/fresh)

function(unpack into)
  file(MAKE_DIRECTORY ${into})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${into}
                  RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${zips} into ${into}")
  endif()
endfunction()

file(REMOVE_RECURSE ${installed} ${fresh})
unpack(${fresh})
file(GLOB packaged RELATIVE ${fresh} ${fresh}/*)

# The installed folder: the package's files of an older version, the user's
# configuration and a log of an earlier run.
file(MAKE_DIRECTORY ${installed}/Logs)
foreach(name ${packaged})
  file(WRITE ${installed}/${name} "the older version's ${name}\r\n")
endforeach()
file(WRITE ${installed}/system.ini "[Directories]\r\nC:\\Data=E:\\Backup\\@Weekday\\Data\r\n")
file(WRITE ${installed}/Logs/261221220000.log "an earlier run\r\n")
file(SHA256 ${installed}/system.ini own)
file(SHA256 ${installed}/Logs/261221220000.log earlier)

unpack(${installed})

set(failures "")
foreach(name ${packaged})
  file(SHA256 ${fresh}/${name} expected)
  file(SHA256 ${installed}/${name} found)
  if(NOT found STREQUAL expected)
    string(APPEND failures "${name} is not the zip's; ")
  endif()
endforeach()
if(NOT EXISTS ${installed}/system.ini)
  string(APPEND failures "the user's system.ini is gone; ")
else()
  file(SHA256 ${installed}/system.ini kept)
  if(NOT kept STREQUAL own)
    string(APPEND failures "the user's system.ini was changed; ")
  endif()
endif()
if(NOT EXISTS ${installed}/Logs/261221220000.log)
  string(APPEND failures "the earlier log is gone; ")
else()
  file(SHA256 ${installed}/Logs/261221220000.log log)
  if(NOT log STREQUAL earlier)
    string(APPEND failures "the earlier log was changed; ")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "after the update: ${failures}")
endif()
message(STATUS "the update replaced ${packaged} and kept system.ini and the logs")
