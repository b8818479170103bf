# SPDX-License-Identifier: MIT
# The live desktop background: the stand-in's state without a host, then the real host
# program on an X server.
orvanel_add_test(TestActiveDesktop SOURCES TestActiveDesktop.cpp LIBRARIES orvanel_platform_desktop)
include(${CMAKE_SOURCE_DIR}/tests/support/SwfWriter.cmake)
orvanel_add_test(TestDesktopHost SOURCES TestDesktopHost.cpp
                 LIBRARIES orvanel_platform_desktop orvanel_builder_core orvanel_swf_writer Qt6::Gui
                 DISPLAY xvfb TIMEOUT 300 DEPENDS OrvanelDesktop ruffle_runtime)
