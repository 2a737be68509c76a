vorn_tool(make_raid_package ${CMAKE_CURRENT_LIST_DIR}/assets/make_raid_package.cpp
  LINKS tools_strings)
vorn_asset(board/raid/raid.hii COMMAND make_raid_package board/raid/raid.hii)
