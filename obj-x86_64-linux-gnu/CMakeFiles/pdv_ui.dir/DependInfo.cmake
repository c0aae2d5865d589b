
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-package/controls/FocusHighlight.cpp" "CMakeFiles/pdv_ui.dir/controls/FocusHighlight.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/controls/FocusHighlight.cpp.o.d"
  "/work/wt-package/controls/UNovosComponentes.cpp" "CMakeFiles/pdv_ui.dir/controls/UNovosComponentes.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/controls/UNovosComponentes.cpp.o.d"
  "/work/wt-package/controls/WholeText.cpp" "CMakeFiles/pdv_ui.dir/controls/WholeText.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/controls/WholeText.cpp.o.d"
  "/work/wt-package/obj-x86_64-linux-gnu/pdv_ui_autogen/mocs_compilation.cpp" "CMakeFiles/pdv_ui.dir/pdv_ui_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/pdv_ui_autogen/mocs_compilation.cpp.o.d"
  "/work/wt-package/ui/Encodings.cpp" "CMakeFiles/pdv_ui.dir/ui/Encodings.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/Encodings.cpp.o.d"
  "/work/wt-package/ui/Icons.cpp" "CMakeFiles/pdv_ui.dir/ui/Icons.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/Icons.cpp.o.d"
  "/work/wt-package/ui/LayoutConfig.cpp" "CMakeFiles/pdv_ui.dir/ui/LayoutConfig.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/LayoutConfig.cpp.o.d"
  "/work/wt-package/ui/LayoutKit.cpp" "CMakeFiles/pdv_ui.dir/ui/LayoutKit.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/LayoutKit.cpp.o.d"
  "/work/wt-package/ui/LayoutMesasPosto.cpp" "CMakeFiles/pdv_ui.dir/ui/LayoutMesasPosto.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/LayoutMesasPosto.cpp.o.d"
  "/work/wt-package/ui/LayoutNfce.cpp" "CMakeFiles/pdv_ui.dir/ui/LayoutNfce.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/LayoutNfce.cpp.o.d"
  "/work/wt-package/ui/LayoutPdv.cpp" "CMakeFiles/pdv_ui.dir/ui/LayoutPdv.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/LayoutPdv.cpp.o.d"
  "/work/wt-package/ui/PageRules.cpp" "CMakeFiles/pdv_ui.dir/ui/PageRules.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/PageRules.cpp.o.d"
  "/work/wt-package/ui/Pickers.cpp" "CMakeFiles/pdv_ui.dir/ui/Pickers.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/Pickers.cpp.o.d"
  "/work/wt-package/ui/SettingsBinding.cpp" "CMakeFiles/pdv_ui.dir/ui/SettingsBinding.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/SettingsBinding.cpp.o.d"
  "/work/wt-package/ui/SettingsLoad.cpp" "CMakeFiles/pdv_ui.dir/ui/SettingsLoad.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/SettingsLoad.cpp.o.d"
  "/work/wt-package/ui/WindowLayout.cpp" "CMakeFiles/pdv_ui.dir/ui/WindowLayout.cpp.o" "gcc" "CMakeFiles/pdv_ui.dir/ui/WindowLayout.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_store.dir/DependInfo.cmake"
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_gui_platform.dir/DependInfo.cmake"
  "/work/wt-package/obj-x86_64-linux-gnu/CMakeFiles/pdv_db.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
