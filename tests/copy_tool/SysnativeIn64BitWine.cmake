# cmake -DCOPY_TOOL=copy_tool.exe -DSTANDIN=robocopy_standin.exe -DPREFIX=folder -DOUT=folder
#       -P SysnativeIn64BitWine.cmake
# On 64-bit Windows the 32-bit copy tool must start the robocopy of the 64-bit
# system folder through Sysnative: System32 would be redirected to SysWOW64.
# A 64-bit Wine prefix (of its own, beside the build's 32-bit one) shows it:
# the stand-in lies in its 64-bit system folder, and SysWOW64 keeps Wine's
# stub, which prints nothing.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEARCH} win64)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=;winemenubuilder.exe=d;robocopy.exe=n")
# Wine's first process in a prefix starts helpers that keep the output it was
# given open: every run here writes to files, never to a pipe of CTest's.
function(run_wine output)
  execute_process(COMMAND wine ${ARGN} INPUT_FILE /dev/null OUTPUT_FILE ${output}
                  ERROR_FILE ${output}.err RESULT_VARIABLE result)
  set(result ${result} PARENT_SCOPE)
endfunction()

run_wine(${OUT}/wine64-start.txt cmd /c exit)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${STANDIN}
                        ${PREFIX}/drive_c/windows/system32/robocopy.exe)
run_wine(${OUT}/wine64-copy-tool.txt ${COPY_TOOL} "C:\\Data" "D:\\Save" /E)
execute_process(COMMAND wineserver -k)
file(READ ${OUT}/wine64-copy-tool.txt output)
message(STATUS "exit code ${result}, output:\n${output}")
string(FIND "${output}" "Command line: \"C:\\windows\\Sysnative\\robocopy.exe\" " at)
if(at EQUAL -1)
  message(FATAL_ERROR "the copy tool did not start the robocopy of the 64-bit system folder")
endif()
