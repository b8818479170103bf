# SPDX-License-Identifier: MIT
# The xscreensaver stand-in; one test starts the real daemon, so the test has a display.
orvanel_add_test(TestXScreensaverInstaller SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestXScreensaverInstaller.cpp
                 LIBRARIES orvanel_platform_screensaver DISPLAY xvfb)
