# The game's folders, one static library each, lowest first. Each links the folders its sources
# include, so the link dependencies say the build order that scripts/include-graph.py checks on
# the includes: widgets < shell < progression < field < hud < menus < the start-up. `game` is
# all of them (the start-up, shell/AppDelegate.cpp, which wires the folders together from
# above, reaches every one).
set(FOWLNET_GAME_LIBRARIES widgets shell progression field hud menus startup)

fowlnet_library(widgets widgets)
target_link_libraries(widgets PUBLIC ccgamelibs)
fowlnet_library(shell shell)
set(fowlnet_start_up ${CMAKE_SOURCE_DIR}/shell/AppDelegate.cpp)
get_target_property(fowlnet_shell_sources shell SOURCES)
list(REMOVE_ITEM fowlnet_shell_sources ${fowlnet_start_up})
set_property(TARGET shell PROPERTY SOURCES ${fowlnet_shell_sources})
target_link_libraries(shell PUBLIC ccgamelibs)
fowlnet_library(progression progression)
target_link_libraries(progression PUBLIC shell widgets)
fowlnet_library(field field)
target_link_libraries(field PUBLIC progression)
fowlnet_library(hud hud)
target_link_libraries(hud PUBLIC field widgets)
fowlnet_library(menus menus)
target_link_libraries(menus PUBLIC hud)
add_library(startup STATIC ${fowlnet_start_up})
target_include_directories(startup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(startup PUBLIC menus)

add_library(game INTERFACE)
target_link_libraries(game INTERFACE startup)
