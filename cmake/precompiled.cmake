# Precompiles cmake/precompiled_library.h and sets VORN_USE_PRECOMPILED to the options that use it.
# CMake's own support would put the result into the build folder, and the compiler cache would then
# share nothing between checkouts.
block(PROPAGATE VORN_USE_PRECOMPILED)
  set(header ${CMAKE_CURRENT_LIST_DIR}/precompiled_library.h)
  get_directory_property(flags COMPILE_OPTIONS)
  get_directory_property(definitions COMPILE_DEFINITIONS)
  list(TRANSFORM definitions PREPEND -D)
  list(APPEND flags -std=gnu++20 ${definitions} ${VORN_CXX_DIALECT})

  file(SHA1 ${header} inputs)
  foreach(installed ${CMAKE_CXX_COMPILER} /usr/include/c++/12/vector /usr/include/gmock/gmock.h)
    file(TIMESTAMP ${installed} time)
    string(APPEND inputs ${time})
  endforeach()
  string(SHA1 key "${CMAKE_CXX_COMPILER} ${flags} ${inputs}")
  cmake_path(REPLACE_FILENAME VORN_SOURCES precompiled OUTPUT_VARIABLE cache)
  set(copy ${cache}/${key}/library.h)

  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(result ${copy}.gch)
    set(VORN_USE_PRECOMPILED -fpch-preprocess "SHELL:-include ${copy}")
  else()
    set(result ${copy}.pch)
    # The key stands in for clang's check, which would also refuse another level of optimisation.
    set(VORN_USE_PRECOMPILED "SHELL:-include-pch ${result}" "SHELL:-Xclang -fno-validate-pch")
    list(APPEND flags -fpch-instantiate-templates)
  endif()

  file(LOCK ${cache} DIRECTORY)
  if(NOT EXISTS ${result}.sum)
    file(MAKE_DIRECTORY ${cache}/${key})
    file(COPY_FILE ${header} ${copy})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} -x c++-header ${copy} -o ${result}
      COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${result}.sum ${key})  # ccache reads this in place of the large file.
  endif()
  file(LOCK ${cache} DIRECTORY RELEASE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header} ${result}.sum)
endblock()
