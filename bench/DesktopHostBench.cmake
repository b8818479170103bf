# SPDX-License-Identifier: MIT
# The desktop background host benchmark: CPU and memory of OrvanelDesktop playing the
# reference movie's wallpaper page at 1920x1080 beside the same page in Debian's Chromium,
# and the host's memory over a long run. `cmake --build <build> --target bench_desktop_host`
# or bench/desktop_host_bench.py.
include(${CMAKE_SOURCE_DIR}/tests/support/SwfWriter.cmake)
add_executable(DesktopHostBenchPage ${CMAKE_CURRENT_SOURCE_DIR}/DesktopHostBenchPage.cpp)
target_link_libraries(DesktopHostBenchPage PRIVATE orvanel_builder_core orvanel_swf_writer orvanel_flags)
set_target_properties(DesktopHostBenchPage PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
    add_custom_target(bench_desktop_host
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/desktop_host_bench.py --build ${CMAKE_BINARY_DIR}
        DEPENDS DesktopHostBenchPage OrvanelDesktop ruffle_runtime
        USES_TERMINAL)
endif()
