# SPDX-License-Identifier: MIT
# The wallpaper installer stub, built under the name the builder looks for beside itself.
# Its install step drives the live desktop background through the Active Desktop stand-in.
add_library(orvanel_mural_install STATIC ${CMAKE_CURRENT_LIST_DIR}/MuralInstall.h
                                         ${CMAKE_CURRENT_LIST_DIR}/MuralInstall.cpp)
target_include_directories(orvanel_mural_install PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(orvanel_mural_install PUBLIC orvanel_installers_ui orvanel_platform_desktop
                      PRIVATE orvanel_flags)

add_executable(MuralSetup ${CMAKE_CURRENT_LIST_DIR}/MuralSetupMain.cpp)
set_target_properties(MuralSetup PROPERTIES OUTPUT_NAME "MuralSetup.exe")
target_link_libraries(MuralSetup PRIVATE orvanel_mural_install orvanel_flags)
# Applying a wallpaper starts the desktop background host, which lies beside the stub.
add_dependencies(MuralSetup OrvanelDesktop)
