file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
vorn_asset(resources/strings/strings.hii
  COMMAND make_strings ${CMAKE_CURRENT_LIST_DIR} 3F6B1C84-52D9-4A07-8E13-C6A4917B20D5 vorn::strings
    resources/strings
  DEPENDS ${texts})
