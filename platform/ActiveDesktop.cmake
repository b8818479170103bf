# SPDX-License-Identifier: MIT
# The live desktop background: the Active Desktop stand-in (settings, autostart entry, talking
# to the host) and OrvanelDesktop, the host program that plays the page below all windows.
find_package(Qt6 REQUIRED COMPONENTS Network)
if(UNIX)
    # The stand-in needs no GUI module: the wallpaper installer's command-line mode uses it
    # without a window.
    add_library(orvanel_platform_desktop STATIC
        ${CMAKE_CURRENT_LIST_DIR}/IActiveDesktop.h
        ${CMAKE_CURRENT_LIST_DIR}/linux/LiveDesktop.h ${CMAKE_CURRENT_LIST_DIR}/linux/LiveDesktop.cpp
        ${CMAKE_CURRENT_LIST_DIR}/linux/DesktopHostClient.h ${CMAKE_CURRENT_LIST_DIR}/linux/DesktopHostClient.cpp)
    target_include_directories(orvanel_platform_desktop PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_definitions(orvanel_platform_desktop PRIVATE ORVANEL_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}")
    target_link_libraries(orvanel_platform_desktop PUBLIC orvanel_platform Qt6::Core Qt6::Network PRIVATE orvanel_flags)

    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
    add_library(orvanel_desktop_host STATIC
        ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopWindow.h ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopWindow.cpp
        ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopHost.h ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopHost.cpp
        ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopHostServer.h ${CMAKE_CURRENT_LIST_DIR}/desktop/DesktopHostServer.cpp)
    target_include_directories(orvanel_desktop_host PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(orvanel_desktop_host
        PUBLIC orvanel_platform_desktop orvanel_flash_player Qt6::Widgets Qt6::Network
        PRIVATE PkgConfig::XCB orvanel_flags)

    add_executable(OrvanelDesktop ${CMAKE_CURRENT_LIST_DIR}/desktop/main.cpp)
    target_link_libraries(OrvanelDesktop PRIVATE orvanel_desktop_host orvanel_platform_signals orvanel_flags)
    install(TARGETS OrvanelDesktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
