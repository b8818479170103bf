# SPDX-License-Identifier: MIT
# The desktop's notification area behind INotificationArea. It needs Qt Widgets (QSystemTrayIcon),
# so it is a target of its own beside the Core-only orvanel_platform.
if(NOT TARGET orvanel_notification_area)
    add_library(orvanel_notification_area STATIC
                ${CMAKE_CURRENT_LIST_DIR}/INotificationArea.h
                ${CMAKE_CURRENT_LIST_DIR}/qt/QtNotificationArea.h
                ${CMAKE_CURRENT_LIST_DIR}/qt/QtNotificationArea.cpp)
    target_include_directories(orvanel_notification_area PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(orvanel_notification_area PUBLIC Qt6::Gui Qt6::Widgets PRIVATE orvanel_flags)
endif()
