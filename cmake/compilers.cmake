if(VORN_STAGE STREQUAL "firmware")
  set(CMAKE_SYSTEM_NAME Windows)  # For the image format and the calling convention only.
  set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
  set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
  set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
else()
  set(CMAKE_C_COMPILER clang-19)
  set(CMAKE_CXX_COMPILER clang++-19)
endif()

set(CMAKE_C_COMPILER_LAUNCHER ccache)
set(CMAKE_CXX_COMPILER_LAUNCHER ccache)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
