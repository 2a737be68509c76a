set(CMAKE_CXX_STANDARD 20)
set(VORN_GENERATED ${PROJECT_SOURCE_DIR}/build/generated)
set(VORN_TOOLS ${PROJECT_SOURCE_DIR}/build/tools/bin)
set(VORN_WARNINGS -Wall -Wextra -Werror -Wimplicit-fallthrough -Wnon-virtual-dtor
    -Wno-missing-field-initializers)

# A profile build writes where the time of a boot and of each key's answer went to the serial port.
option(VORN_PROFILE "count the time-stamp counter around the steps of the work" OFF)
if(VORN_PROFILE)
  add_compile_definitions(VORN_PROFILE)
endif()

if(VORN_STAGE STREQUAL "firmware")
  set(CMAKE_CXX_STANDARD_LIBRARIES "-lstdc++ -lmingwex -lgcc")
  set(CMAKE_EXECUTABLE_SUFFIX .efi)
  add_compile_definitions(_CRTIMP= __USE_MINGW_ANSI_STDIO=0)
  # The two warnings are off because GCC 12 gives them inside std::optional and std::vector.
  add_compile_options(-Os -mno-ms-bitfields -fno-stack-protector -fno-asynchronous-unwind-tables
    -fno-math-errno -ffunction-sections -Wno-maybe-uninitialized -Wno-stringop-overflow)
  set(VORN_CXX_DIALECT -fno-exceptions -fno-rtti -fno-threadsafe-statics)
  add_link_options(-nostdlib -static
    LINKER:-e,EfiEntry,--gc-sections,--dynamicbase,--image-base,0,--strip-all,--no-insert-timestamp)
  return()
endif()

list(APPEND VORN_WARNINGS -Wno-deprecated-declarations)  # libstdc++ 12 warns in std::stable_sort.
add_link_options(-fuse-ld=lld-19)
if(VORN_STAGE STREQUAL "tools")
  add_compile_options(-O1)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VORN_TOOLS})
elseif(VORN_STAGE STREQUAL "bench")
  add_compile_options(-O2)
else()
  # The firmware's formats are packed, and the only processor we run on reads them unaligned.
  set(sanitizers -fsanitize=address,undefined -fno-sanitize=alignment,vptr -fno-sanitize-recover=all)
  if(VORN_STAGE STREQUAL "fuzz")
    list(APPEND sanitizers -fsanitize=fuzzer-no-link)
    # Unoptimised code spends most of an input's time on itself: at -O1 a fuzzer tries four times
    # as many inputs, and the sanitizers see the same faults.
    add_compile_options(-O1)
  endif()
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_compile_options(${sanitizers} -gline-tables-only -fdebug-compilation-dir=.
    -fno-omit-frame-pointer)
  add_link_options(${sanitizers})
endif()
