# cmake -DSTANDIN=robocopy_standin.exe -DPREFIX=wineprefix -DWINE=wine-run -P PlaceStandin.cmake
# Makes the stand-in the system's robocopy of the test prefix. Wine starts its
# own built-in robocopy for C:\windows\system32\robocopy.exe, whatever file
# lies there, unless the prefix asks for the native one.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${STANDIN}
                        ${PREFIX}/drive_c/windows/system32/robocopy.exe
                RESULT_VARIABLE copied)
if(NOT copied EQUAL 0)
  message(FATAL_ERROR "cannot copy ${STANDIN} into the prefix ${PREFIX}")
endif()
execute_process(COMMAND ${WINE} reg add "HKCU\\Software\\Wine\\DllOverrides" /v robocopy.exe
                        /d native /f
                RESULT_VARIABLE registered OUTPUT_QUIET ERROR_QUIET)
if(NOT registered EQUAL 0)
  message(FATAL_ERROR "cannot make robocopy.exe native in the prefix ${PREFIX}")
endif()
