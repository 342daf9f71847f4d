# cmake -DCOPY_TOOL=copy_tool.exe -DSTANDIN=robocopy_standin.exe -DPREFIX=folder -DOUT=folder
#       -P CopyToolIn32BitWine.cmake
# On 32-bit Windows there is no Sysnative: the copy tool starts the robocopy
# of its system folder. The tests run in a 64-bit prefix, as the program runs
# for its users; a 32-bit Wine prefix of its own shows this branch, with the
# stand-in in its system folder. The run ends with the copy tool's exit-code
# line.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} win32)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=;winemenubuilder.exe=d;robocopy.exe=n")
# Wine's first process in a prefix starts helpers that keep the output it was
# given open: every run here writes to files, never to a pipe of CTest's.
function(run_wine output)
  execute_process(COMMAND wine ${ARGN} INPUT_FILE /dev/null OUTPUT_FILE ${output}
                  ERROR_FILE ${output}.err RESULT_VARIABLE result)
  set(result ${result} PARENT_SCOPE)
endfunction()

run_wine(${OUT}/wine32-start.txt cmd /c exit)
if(IS_DIRECTORY ${PREFIX}/drive_c/windows/syswow64)
  message(FATAL_ERROR "${PREFIX} is no 32-bit prefix")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${STANDIN}
                        ${PREFIX}/drive_c/windows/system32/robocopy.exe)
run_wine(${OUT}/wine32-copy-tool.txt ${COPY_TOOL} "C:\\Data" "D:\\Save" /E)
execute_process(COMMAND wineserver -k)

file(READ ${OUT}/wine32-copy-tool.txt text)
message(STATUS "exit code ${result}, output:\n${text}")
string(FIND "${text}" "Command line: \"C:\\windows\\system32\\robocopy.exe\" " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the copy tool did not start C:\\windows\\system32\\robocopy.exe")
endif()
# The stand-in finds no C:\Data.
string(FIND "${text}" "\nrobocopy exit code 16: serious error, nothing was copied\n" at)
if(at EQUAL -1 OR NOT result EQUAL 16)
  message(FATAL_ERROR "no exit-code line for robocopy's 16, or another exit code")
endif()
