# SPDX-License-Identifier: MIT
# Watching other programs' windows (the screensaver's previews and xscreensaver's window),
# and ending cleanly on the signal xscreensaver stops its programs with.
if(UNIX)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

    add_library(orvanel_platform_x11 STATIC IWindowWatch.h linux/X11WindowWatch.h linux/X11WindowWatch.cpp)
    target_include_directories(orvanel_platform_x11 PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(orvanel_platform_x11 PUBLIC Qt6::Core PRIVATE PkgConfig::XCB orvanel_flags)

    add_library(orvanel_platform_signals STATIC linux/SignalExit.h linux/SignalExit.cpp)
    target_include_directories(orvanel_platform_signals PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(orvanel_platform_signals PUBLIC Qt6::Core PRIVATE orvanel_flags)
endif()
