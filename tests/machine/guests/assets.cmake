vorn_tool(make_sample_forms ${CMAKE_CURRENT_LIST_DIR}/assets/make_sample_forms.cpp
  LINKS tools_forms)
vorn_asset(tests/machine/guests/sample_forms.hii
  COMMAND make_sample_forms tests/machine/guests)
