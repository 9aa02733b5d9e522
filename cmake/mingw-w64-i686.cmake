# 32-bit Windows with Debian's mingw-w64 (posix threads).
set(QUELVOR_MINGW_TRIPLET i686-w64-mingw32)
set(QUELVOR_WINE_LOADER wine)
set(CMAKE_SYSTEM_PROCESSOR i686)
# SSE2 arithmetic, so results match the 64-bit and Linux builds bit for bit
# (no 80-bit x87 intermediates); the stack is realigned on entry because
# 32-bit hosts only promise 4-byte alignment.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
