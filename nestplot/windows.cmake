# nestplot's windows and the program.
qt_add_library(nestplot_windows STATIC
  con_frm.h con_frm.cpp
  equ_frm.h equ_frm.cpp
  form1.h form1.cpp
  nestplot_app.h nestplot_app.cpp
  nestplot_tuner.cpp
  nest_accessibility.h accessibility.cpp
)
target_include_directories(nestplot_windows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(nestplot_windows PUBLIC nestplot_core tavolan_graph tavolan_tuner Qt6::Widgets)

qt_add_executable(nestplot main.cpp)
target_link_libraries(nestplot PRIVATE nestplot_windows tavolan_icons)
install(TARGETS nestplot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
