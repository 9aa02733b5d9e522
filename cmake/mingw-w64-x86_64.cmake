# 64-bit Windows with Debian's mingw-w64 (posix threads).
set(QUELVOR_MINGW_TRIPLET x86_64-w64-mingw32)
set(QUELVOR_WINE_LOADER wine64 wine)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
