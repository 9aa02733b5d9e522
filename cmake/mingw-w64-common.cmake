# Shared part of the mingw-w64 cross toolchains; the including file sets
# QUELVOR_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR. The posix-threads variant
# of the compilers is required: it provides std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QUELVOR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELVOR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELVOR_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUELVOR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)


# Static runtime: the libraries then import nothing but system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Built programs (test harnesses) run under Wine when it is installed: the
# including file names the loaders for its bitness in QUELVOR_WINE_LOADER.
# Debian keeps the loaders out of PATH unless the wine package is installed too.
find_program(QUELVOR_WINE_${CMAKE_SYSTEM_PROCESSOR} NAMES ${QUELVOR_WINE_LOADER} PATHS /usr/lib/wine)
if(QUELVOR_WINE_${CMAKE_SYSTEM_PROCESSOR})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELVOR_WINE_${CMAKE_SYSTEM_PROCESSOR}})
endif()
