# Makes a UTF-16 LE text file with its byte-order mark and CR LF line ends
# from a UTF-8 source in the repository:
#   cmake -DINPUT=in -DOUTPUT=out -DICONV=iconv -P Utf16Text.cmake
# A CMake string cannot hold the NUL bytes of UTF-16, so CMake gives the
# UTF-8 text its line ends and the mark, and iconv converts it, failing on
# anything that is not UTF-8. iconv is glibc's on Debian (libc-bin, always
# installed) and libiconv's in MSYS2.
file(READ ${INPUT} text)
# A checkout on Windows may have CR LF already.
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
# U+FEFF in UTF-8, which becomes the byte-order mark FF FE.
string(ASCII 239 187 191 mark)
file(WRITE ${OUTPUT}.utf8 "${mark}${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t UTF-16LE INPUT_FILE ${OUTPUT}.utf8
                OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE converted)
file(REMOVE ${OUTPUT}.utf8)
if(NOT converted EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${ICONV} could not turn ${INPUT} into UTF-16")
endif()
