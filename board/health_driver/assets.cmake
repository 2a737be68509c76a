vorn_tool(make_health_forms ${CMAKE_CURRENT_LIST_DIR}/assets/make_health_forms.cpp
  LINKS tools_forms)
vorn_asset(board/health_driver/health_forms.hii
  COMMAND make_health_forms board/health_driver)
