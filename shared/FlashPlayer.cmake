# SPDX-License-Identifier: MIT
# The Flash player control: the pinned Ruffle in a locked-down Qt WebEngine view, with the
# builder's and the stubs' wrappers. Programs link orvanel_flash_player and find the runtime
# beside themselves (ruffle/), in the install folder or in the build tree.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets Quick WebEngineWidgets WebChannel)

add_library(orvanel_flash_player STATIC
    FlashPlayer.h FlashPlayer.cpp
    ShockwaveFlash.h ShockwaveFlash.cpp
    RuffleRuntime.h RuffleRuntime.cpp
    SceneGraphChoice.h SceneGraphChoice.cpp
    NetworkGuard.h NetworkGuard.cpp
    PlayerPage.h PlayerPage.cpp
    PlayerBridge.h)
qt_add_resources(orvanel_flash_player orvanel_player_page
    PREFIX /orvanel/player
    BASE player
    FILES player/player.html player/player.js player/hidden-ui.css player/page-prelude.js player/page-epilogue.js)
target_include_directories(orvanel_flash_player PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(orvanel_flash_player PRIVATE
    ORVANEL_RUFFLE_BUILD_DIR="${ORVANEL_RUFFLE_BUILD_DIR}"
    ORVANEL_RUFFLE_INSTALL_DIR="${ORVANEL_RUFFLE_INSTALL_DIR}")
target_link_libraries(orvanel_flash_player
    PUBLIC Qt6::Widgets Qt6::WebEngineWidgets
    PRIVATE Qt6::Gui Qt6::Quick Qt6::WebChannel orvanel_flags)
add_dependencies(orvanel_flash_player ruffle_runtime)
