# The web download over WinInet, included by installer/CMakeLists.txt.
add_library(veld_installer_web STATIC ${CMAKE_CURRENT_LIST_DIR}/wininet_source.cpp ${CMAKE_CURRENT_LIST_DIR}/internet_error.cpp)
target_include_directories(veld_installer_web PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(veld_installer_web PUBLIC veld_installer_web_address veld_platform veld_installer_texts wininet)
veld_no_exceptions(veld_installer_web)
