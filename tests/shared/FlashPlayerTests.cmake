# SPDX-License-Identifier: MIT
# The Flash player control against the real web engine and the real Ruffle, each test on
# its own X server.
find_package(Qt6 REQUIRED COMPONENTS Network)
include(${CMAKE_SOURCE_DIR}/tests/support/SwfWriter.cmake)

add_library(orvanel_player_probe STATIC ${CMAKE_SOURCE_DIR}/tests/support/PlayerProbe.h
                                        ${CMAKE_SOURCE_DIR}/tests/support/PlayerProbe.cpp)
target_include_directories(orvanel_player_probe PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(orvanel_player_probe PUBLIC orvanel_flash_player Qt6::Test PRIVATE orvanel_flags)

orvanel_add_test(TestRuffleRuntime SOURCES TestRuffleRuntime.cpp LIBRARIES orvanel_flash_player DISPLAY offscreen
                 TIMEOUT 60)
orvanel_add_test(TestFlashPlayer SOURCES TestFlashPlayer.cpp
                 LIBRARIES orvanel_flash_player orvanel_swf_writer orvanel_player_probe orvanel_builder_core
                 DISPLAY xvfb TIMEOUT 300 DEPENDS ruffle_runtime)
orvanel_add_test(TestPlayerIsolation SOURCES TestPlayerIsolation.cpp
                 LIBRARIES orvanel_flash_player orvanel_swf_writer orvanel_player_probe Qt6::Network
                 DISPLAY xvfb TIMEOUT 180 DEPENDS ruffle_runtime)
orvanel_add_test(TestPlayerCorpus SOURCES TestPlayerCorpus.cpp
                 LIBRARIES orvanel_flash_player orvanel_player_probe
                 DISPLAY xvfb TIMEOUT 300 DEPENDS ruffle_runtime)
