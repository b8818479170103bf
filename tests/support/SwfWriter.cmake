# SPDX-License-Identifier: MIT
# The test-movie writer, shared by the player's tests and its benchmark.
include_guard(GLOBAL)
add_library(orvanel_swf_writer STATIC ${CMAKE_CURRENT_LIST_DIR}/SwfWriter.h ${CMAKE_CURRENT_LIST_DIR}/SwfWriter.cpp)
target_include_directories(orvanel_swf_writer PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(orvanel_swf_writer PUBLIC Qt6::Gui PRIVATE orvanel_flags)
