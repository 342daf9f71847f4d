# Cross-build for 32-bit Windows with Debian's Clang targeting MinGW-w64:
# MinGW-w64's headers and libraries, the C++ library of MinGW-w64's GCC
# (posix threading flavour), lld as the linker and binutils' windres with
# Clang as its preprocessor.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)

foreach(tool clang clang++ ld.lld ${triple}-windres)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing: install clang, lld and g++-mingw-w64-i686-posix")
  endif()
endforeach()

# Clang 14 does not find the C++ library in Debian's layout of MinGW-w64's GCC.
file(GLOB gcc_folders /usr/lib/gcc/${triple}/*-posix)
list(SORT gcc_folders COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_folders 0 gcc)
if(NOT EXISTS ${gcc}/include/c++)
  message(FATAL_ERROR "no C++ library of MinGW-w64's GCC under /usr/lib/gcc/${triple}: "
                      "install g++-mingw-w64-i686-posix")
endif()
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${gcc}/include/c++ -isystem ${gcc}/include/c++/${triple} -isystem ${gcc}/include/c++/backward")
# -B: GCC's own crtbegin.o and crtend.o, which register the unwind tables
# of the program with libgcc. MinGW-w64's crtbegin.o, which Clang takes
# otherwise, does not, and every C++ exception then ends the program
# (std::terminate, exit code 3). The posix flavour of libstdc++ and libgcc
# runs on winpthreads; lld takes a library from anywhere on the line.
# DLLs (the hook DLL of the tests) link the same way.
set(linker_flags "-fuse-ld=lld -B${gcc} -L${gcc} -lpthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${linker_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${linker_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${linker_flags}")
# windres would preprocess with MinGW-w64's gcc.
set(CMAKE_RC_FLAGS_INIT
    "--preprocessor=clang --preprocessor-arg=--target=${triple} --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
