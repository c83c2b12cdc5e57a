# Runs the layer check of cmake/GameLayers.cmake over small graphs: `cmake -DMODULE=... -P this`.
include(${MODULE})

function(expect_problems name expected)
  cmake_parse_arguments(C "" "" "ORDER;LINKS" ${ARGN})
  vantor_layer_violations(ORDER ${C_ORDER} LINKS ${C_LINKS} OUT problems)
  if(NOT "${problems}" STREQUAL "${expected}")
    message(FATAL_ERROR "${name}: expected [${expected}], got [${problems}]")
  endif()
endfunction()

set(order game_low game_mid game_top)

expect_problems("links downwards only" ""
  ORDER ${order}
  LINKS "game_low:engine_core" "game_mid:game_low,engine_render" "game_top:game_mid,game_low")
expect_problems("a link to itself and non-game links are not layers" ""
  ORDER ${order}
  LINKS "game_low:game_low,services_publisher,vantor_warnings" "game_mid:" "game_top:")
expect_problems("a link upwards is refused"
  "game_low links game_top, which is above it"
  ORDER ${order}
  LINKS "game_low:game_top" "game_mid:game_low" "game_top:game_mid")
expect_problems("a cycle between two libraries names the upward half"
  "game_low links game_mid, which is above it"
  ORDER ${order}
  LINKS "game_low:game_mid" "game_mid:game_low" "game_top:")
expect_problems("a library missing from the table is refused, as is a link to one"
  "game_new is not in the layer table;game_top links game_stray, which is not in the layer table"
  ORDER ${order}
  LINKS "game_new:game_low" "game_top:game_stray")
message(STATUS "layer check: all cases passed")
