# cmake -DBUILD=build-folder -DOUT=folder -DPACK=PackZips.cmake -P PackAndUnpack.cmake
# Packs the program package of the build into OUT/zip as the package command
# does and unpacks it into OUT/unpacked, both emptied first. Only the
# program's component: the test package is the package command's.
file(REMOVE_RECURSE ${OUT}/zip ${OUT}/unpacked)
file(MAKE_DIRECTORY ${OUT}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${BUILD} -DOUT=${OUT}/zip -DCOMPONENTS=program
                        -P ${PACK}
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "the program zip was not packed")
endif()
file(GLOB zips ${OUT}/zip/*.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the packing made ${count} zips: ${zips}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${OUT}/unpacked
                RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zips}")
endif()
