# cmake -DSTANDIN=robocopy_standin.exe -DPREFIX=wineprefix -DWINE=wine-run -P PlaceStandin.cmake
# Makes the stand-in the system's robocopy of the test prefix, wherever the
# copy tool may look: in system32, which in a 64-bit prefix is the 64-bit
# system folder that the 32-bit copy tool reaches through Sysnative, and in
# syswow64, the 32-bit one, when the prefix has it. Wine starts its own
# built-in robocopy for either, whatever file lies there, unless the prefix
# asks for the native one.
foreach(folder system32 syswow64)
  if(folder STREQUAL system32 OR IS_DIRECTORY ${PREFIX}/drive_c/windows/${folder})
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${STANDIN}
                            ${PREFIX}/drive_c/windows/${folder}/robocopy.exe
                    RESULT_VARIABLE copied)
    if(NOT copied EQUAL 0)
      message(FATAL_ERROR "cannot copy ${STANDIN} into ${folder} of the prefix ${PREFIX}")
    endif()
  endif()
endforeach()
execute_process(COMMAND ${WINE} reg add "HKCU\\Software\\Wine\\DllOverrides" /v robocopy.exe
                        /d native /f
                RESULT_VARIABLE registered OUTPUT_QUIET ERROR_QUIET)
if(NOT registered EQUAL 0)
  message(FATAL_ERROR "cannot make robocopy.exe native in the prefix ${PREFIX}")
endif()
