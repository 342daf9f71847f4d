# cmake -DCOPY_TOOL=copy_tool.exe -DSTANDIN=robocopy_standin.exe -DPREFIX=folder -DOUT=folder
#       -P SysnativeIn64BitWine.cmake
# On 64-bit Windows the 32-bit copy tool must start the robocopy of the 64-bit
# system folder through Sysnative: System32 would be redirected to SysWOW64.
# A 64-bit Wine prefix (of its own, beside the build's 32-bit one) shows it:
# the stand-in lies in its 64-bit system folder, and SysWOW64 keeps Wine's
# stub, which prints nothing. Then the other way: with no robocopy behind
# Sysnative the copy tool takes the one its own system folder holds, here a
# stand-in in SysWOW64. Each run ends with the copy tool's exit-code line.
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

function(expect_robocopy output path)
  file(READ ${output} text)
  message(STATUS "exit code ${result}, output:\n${text}")
  string(FIND "${text}" "Command line: \"${path}\" " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the copy tool did not start ${path}")
  endif()
  # The stand-in finds no C:\Data.
  string(FIND "${text}" "\nrobocopy exit code 16: serious error, nothing was copied\n" at)
  if(at EQUAL -1 OR NOT result EQUAL 16)
    message(FATAL_ERROR "no exit-code line for robocopy's 16, or another exit code")
  endif()
endfunction()

run_wine(${OUT}/wine64-start.txt cmd /c exit)
set(native_folder ${PREFIX}/drive_c/windows/system32)
set(wow64_folder ${PREFIX}/drive_c/windows/syswow64)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${STANDIN} ${native_folder}/robocopy.exe)
run_wine(${OUT}/wine64-copy-tool.txt ${COPY_TOOL} "C:\\Data" "D:\\Save" /E)
expect_robocopy(${OUT}/wine64-copy-tool.txt "C:\\windows\\Sysnative\\robocopy.exe")

file(REMOVE ${native_folder}/robocopy.exe)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${STANDIN} ${wow64_folder}/robocopy.exe)
run_wine(${OUT}/wine64-no-sysnative-robocopy.txt ${COPY_TOOL} "C:\\Data" "D:\\Save" /E)
expect_robocopy(${OUT}/wine64-no-sysnative-robocopy.txt "C:\\windows\\system32\\robocopy.exe")
execute_process(COMMAND wineserver -k)
