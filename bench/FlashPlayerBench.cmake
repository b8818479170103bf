# SPDX-License-Identifier: MIT
# The player benchmark: CPU, memory and time to the first frame of the player widget beside
# the same Ruffle page in Debian's headless Chromium. Run `cmake --build <build> --target
# bench_flash_player` or bench/flash_player_bench.py.
include(${CMAKE_SOURCE_DIR}/tests/support/SwfWriter.cmake)
add_executable(FlashPlayerBenchHost ${CMAKE_CURRENT_SOURCE_DIR}/FlashPlayerBenchHost.cpp)
target_link_libraries(FlashPlayerBenchHost PRIVATE orvanel_flash_player orvanel_swf_writer orvanel_flags)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
    add_custom_target(bench_flash_player
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/flash_player_bench.py --build ${CMAKE_BINARY_DIR}
        DEPENDS FlashPlayerBenchHost ruffle_runtime
        USES_TERMINAL)
endif()
