# Writes the layer table without configuring a build:
#   cmake -DQUARTOK_LAYER_TABLE=FILE -P cmake/layer_table.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT QUARTOK_LAYER_TABLE)
  message(FATAL_ERROR "usage: cmake -DQUARTOK_LAYER_TABLE=FILE -P cmake/layer_table.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quartok_layer.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
