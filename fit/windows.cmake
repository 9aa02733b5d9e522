# Window units of the data-fit program (MQuelvorFit*, D*, FPolyFrame*):
# Qt widgets over the document model of quelvor_fitdoc. Included by the top
# CMakeLists.txt once the controls exist.
file(GLOB QUELVOR_FIT_WINDOW_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/MQuelvorFit*.cpp ${CMAKE_CURRENT_LIST_DIR}/D*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/FPolyFrame.cpp ${CMAKE_CURRENT_LIST_DIR}/UvlkCurveFiles.cpp)
file(GLOB QUELVOR_FIT_WINDOW_HEADERS CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/MQuelvorFit*.h ${CMAKE_CURRENT_LIST_DIR}/D*.h ${CMAKE_CURRENT_LIST_DIR}/FPolyFrame.h
     ${CMAKE_CURRENT_LIST_DIR}/UvlkCurveFiles.h)
if(QUELVOR_FIT_WINDOW_SOURCES AND TARGET quelvor_fitdoc)
  add_library(quelvor_fitwin STATIC ${QUELVOR_FIT_WINDOW_SOURCES} ${QUELVOR_FIT_WINDOW_HEADERS})
  set_target_properties(quelvor_fitwin PROPERTIES AUTOMOC ON)
  # The about box comes from the desktop program's quelvor_about (app/).
  target_link_libraries(quelvor_fitwin PUBLIC quelvor_fitdoc quelvor_about quelvor_controls Qt6::Widgets)
endif()
if(TARGET quelvor_fitwin)
  target_link_libraries(quelvor_fitwin PUBLIC quelvor_plot_qt)
  # The program; its texts use the desktop program's catalogue reader.
  add_executable(QuelvorFit ${CMAKE_CURRENT_LIST_DIR}/QuelvorFit.cpp)
  target_link_libraries(QuelvorFit PRIVATE quelvor_fitwin quelvor_appcore)
  add_dependencies(QuelvorFit quelvor_data)
endif()
