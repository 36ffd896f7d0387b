# The game plug-in: SlotMachine/, UtilLib/ and StdGame/ built into Slot.so (no "lib" prefix:
# the registry key and the data folder are derived from the module's own file name).
file(GLOB_RECURSE SLOT_SOURCES CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/SlotMachine/*.cpp"
     "${PROJECT_SOURCE_DIR}/UtilLib/*.cpp"
     "${PROJECT_SOURCE_DIR}/StdGame/*.cpp")
if(NOT SLOT_SOURCES)
    # Nothing of the game is written yet: the plug-in is an empty module.
    set(SLOT_SOURCES "${CMAKE_BINARY_DIR}/slot_empty.cpp")
    file(WRITE "${SLOT_SOURCES}" "")
endif()
# The player file's form and the player services' types, one copy per process: the host
# program owns them and the plug-in it loads binds to the host's (the program exports them).
# A program that links the plug-in directly (the tests, the tools) gets them through the
# plug-in's link interface, whole, so that every symbol the plug-in needs is there.
set(PLAYER_FILE_SOURCES
    "${PROJECT_SOURCE_DIR}/StdGame/api/Money.cpp"
    "${PROJECT_SOURCE_DIR}/StdGame/api/PlayerHost.cpp"
    "${PROJECT_SOURCE_DIR}/StdGame/api/PlayerRecord.cpp"
    "${PROJECT_SOURCE_DIR}/StdGame/api/SessionTotals.cpp"
    "${PROJECT_SOURCE_DIR}/StdGame/source/GameKinds.cpp"
    "${PROJECT_SOURCE_DIR}/StdGame/source/PlayerManager.cpp")
list(REMOVE_ITEM SLOT_SOURCES ${PLAYER_FILE_SOURCES})
add_library(player_file STATIC ${PLAYER_FILE_SOURCES})
target_include_directories(player_file PUBLIC
    "${PROJECT_SOURCE_DIR}/StdGame/api"
    "${PROJECT_SOURCE_DIR}/StdGame/source")
target_link_libraries(player_file PUBLIC Pellan12 PRIVATE pellan_warnings)

# A shared library rather than a bare module, so that the tests can link the engine directly.
add_library(Slot SHARED ${SLOT_SOURCES})
set_target_properties(Slot PROPERTIES PREFIX "" OUTPUT_NAME "Slot"
                      BUILD_RPATH "$ORIGIN")
target_include_directories(Slot PUBLIC
    "${PROJECT_SOURCE_DIR}/SlotMachine"
    "${PROJECT_SOURCE_DIR}/SlotMachine/machines"
    "${PROJECT_SOURCE_DIR}/UtilLib"
    "${PROJECT_SOURCE_DIR}/StdGame/api"
    "${PROJECT_SOURCE_DIR}/StdGame/source")
target_link_libraries(Slot PRIVATE Pellan12 pellan_warnings
                      INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,player_file>")

# The plug-in's own pictures, drawn at build time by slot-module-art (tools/slot-art) and
# compiled into its resource table (SlotMachine/SlotArtResources.cpp): icon 102 and the
# window's background tile, bitmap 101.
set(SLOT_MODULE_ART "${CMAKE_BINARY_DIR}/module-art")
add_custom_command(OUTPUT "${SLOT_MODULE_ART}/icon102.dib" "${SLOT_MODULE_ART}/tile101.dib"
    COMMAND slot-module-art "${SLOT_MODULE_ART}"
    DEPENDS slot-module-art
    COMMENT "slot-module-art: icon 102 and tile 101"
    VERBATIM)
pellan_embed_file(Slot "${SLOT_MODULE_ART}/icon102.dib" slot_icon_102)
pellan_embed_file(Slot "${SLOT_MODULE_ART}/tile101.dib" slot_tile_101)
