file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/assets/*.cpp)
file(GLOB translations CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/translations/*.txt)
vorn_tool(make_board_forms ${sources} LINKS tools_forms)
vorn_asset(board/forms/forms.hii board/forms/setup_data.bin board/forms/texts.txt
  board/forms/std_defaults.bin board/forms/mfg_defaults.bin
  COMMAND make_board_forms ${CMAKE_CURRENT_LIST_DIR}/translations board/forms
  DEPENDS ${translations})
