# The kinds of target that the folders' own CMakeLists.txt are written in.

# Our own code: strict warnings, and includes that start at the repository's root.
function(vorn_own_code target)
  foreach(option ${VORN_WARNINGS} ${VORN_CXX_DIALECT} ${VORN_USE_PRECOMPILED})
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${option}>")
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${VORN_GENERATED})
endfunction()

# vorn_library(<name> [FAST] [FOLDERS <folder>...] [LINKS <target>...])
# Between the product's own libraries, LINKS is the folder graph: ./dev lint lets a library's
# sources include only from the libraries that it links.
# Every source below this folder, or below the given ones. FAST is for code that touches every
# pixel or byte: it is optimised for speed in the driver, and also under the sanitizers.
function(vorn_library name)
  cmake_parse_arguments(ARG "FAST" "" "FOLDERS;LINKS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS .)
  endif()
  list(TRANSFORM ARG_FOLDERS APPEND /*.cpp OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/(make_[^/]*|assets/.*)\\.cpp$")  # Those are build tools.
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  vorn_own_code(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_FAST)
    target_compile_options(${name} PRIVATE -O2)
  endif()
endfunction()

# vorn_tool(<name> <source>... [LINKS <target>...])
function(vorn_tool name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  if(VORN_STAGE STREQUAL "tools")
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    vorn_own_code(${name})
    target_link_libraries(${name} PRIVATE tools_common ${ARG_LINKS})
  endif()
endfunction()

# vorn_embed(<target> <namespace::Function> <file>)
# Defines `ByteSpan namespace::Function()` as the file's contents.
function(vorn_embed target function file)
  string(MAKE_C_IDENTIFIER ${function} symbol)
  string(REGEX MATCH "^(.*)::([^:]+)$" unused ${function})
  set(namespace ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  # The source carries the file's hash, so that the compiler cache never hands back an object with
  # an older copy of the file in it.
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DNAMESPACE=${namespace} -DNAME=${name}
      -DFILE=${file} -DOUTPUT=${source} -P ${PROJECT_SOURCE_DIR}/cmake/embedded_file.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/embedded_file.cpp.in
      ${PROJECT_SOURCE_DIR}/cmake/embedded_file.cmake VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# vorn_image(<name> ENTRY <namespace::Function> [APPLICATION] LINKS <target>...)
# build/firmware/<name>.efi, entered at `EFI_STATUS Function(EFI_HANDLE image)`.
function(vorn_image name)
  cmake_parse_arguments(ARG "APPLICATION" "ENTRY" "LINKS" ${ARGN})
  if(NOT VORN_STAGE STREQUAL "firmware")
    return()
  endif()
  string(REGEX MATCH "^(.*)::([^:]+)$" unused ${ARG_ENTRY})
  set(namespace ${CMAKE_MATCH_1})
  set(entry ${CMAKE_MATCH_2})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/image_main.cpp.in ${name}_main.cpp @ONLY)

  add_executable(${name}_efi ${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp)
  vorn_own_code(${name}_efi)
  set_target_properties(${name}_efi PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  target_link_libraries(${name}_efi PRIVATE runtime ${ARG_LINKS})
  target_link_options(${name}_efi PRIVATE
    LINKER:--subsystem,$<IF:$<BOOL:${ARG_APPLICATION}>,10,11>,-Map,${PROJECT_BINARY_DIR}/${name}.map)
  add_custom_command(TARGET ${name}_efi POST_BUILD
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_no_imports.sh $<TARGET_FILE:${name}_efi>)
endfunction()

# vorn_volume_file(<guid> <driver|freeform> [ORDER <10-99>] <section>...)
# Adds a file to the reference board's volume. Drivers start by rising ORDER, 50 by default. The
# sections are those of make_volume: pe32=<file>, raw=<file>, name=<text>, <subtype guid>=<file>.
function(vorn_volume_file guid type)
  cmake_parse_arguments(ARG "" "ORDER" "" ${ARGN})
  if(NOT ARG_ORDER)
    set(ARG_ORDER 50)
  endif()
  set(sections ${ARG_UNPARSED_ARGUMENTS})
  if(NOT VORN_STAGE STREQUAL "firmware")
    list(FILTER sections EXCLUDE REGEX "^pe32=")  # On the host the drivers are linked in.
  endif()
  list(JOIN sections "|" sections)
  set_property(GLOBAL APPEND PROPERTY VORN_VOLUME_FILES "${ARG_ORDER}|--${type}|${guid}|${sections}")
endfunction()

# Adds each subfolder that has a CMakeLists.txt.
function(vorn_add_subfolders)
  file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
  foreach(list ${lists})
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()
