# SPDX-License-Identifier: MIT
# The screensaver-installation stand-in behind IScreenSaverInstaller. It needs only Qt Core
# (it edits a settings file and starts programs), so the installers' core can use it headless.
if(NOT TARGET orvanel_platform_screensaver)
    add_library(orvanel_platform_screensaver STATIC ${CMAKE_CURRENT_LIST_DIR}/IScreenSaverInstaller.h)
    if(UNIX)
        target_sources(orvanel_platform_screensaver PRIVATE
                       ${CMAKE_CURRENT_LIST_DIR}/linux/XScreensaverInstaller.h
                       ${CMAKE_CURRENT_LIST_DIR}/linux/XScreensaverInstaller.cpp)
    endif()
    target_include_directories(orvanel_platform_screensaver PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(orvanel_platform_screensaver PUBLIC Qt6::Core PRIVATE orvanel_flags)
endif()
