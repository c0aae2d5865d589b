
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-package/obj-x86_64-linux-gnu/pdv_gui_platform_autogen/mocs_compilation.cpp" "CMakeFiles/pdv_gui_platform.dir/pdv_gui_platform_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/pdv_gui_platform_autogen/mocs_compilation.cpp.o.d"
  "/work/wt-package/platform/app/Application.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/app/Application.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/app/Application.cpp.o.d"
  "/work/wt-package/platform/cert/CertificateSelector.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/cert/CertificateSelector.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/cert/CertificateSelector.cpp.o.d"
  "/work/wt-package/platform/cert/NssCertificateStore.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/cert/NssCertificateStore.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/cert/NssCertificateStore.cpp.o.d"
  "/work/wt-package/platform/dialogs/CertificateDialog.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/CertificateDialog.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/CertificateDialog.cpp.o.d"
  "/work/wt-package/platform/dialogs/FolderDialog.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/FolderDialog.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/FolderDialog.cpp.o.d"
  "/work/wt-package/platform/dialogs/QtChooserDialogs.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/QtChooserDialogs.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/QtChooserDialogs.cpp.o.d"
  "/work/wt-package/platform/dialogs/QtDialogs.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/QtDialogs.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/QtDialogs.cpp.o.d"
  "/work/wt-package/platform/dialogs/TOpenDialog.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/TOpenDialog.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/dialogs/TOpenDialog.cpp.o.d"
  "/work/wt-package/platform/widgets/TCheckBox.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TCheckBox.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TCheckBox.cpp.o.d"
  "/work/wt-package/platform/widgets/TCheckListBox.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TCheckListBox.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TCheckListBox.cpp.o.d"
  "/work/wt-package/platform/widgets/TPageControl.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TPageControl.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TPageControl.cpp.o.d"
  "/work/wt-package/platform/widgets/TRadioGroup.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TRadioGroup.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TRadioGroup.cpp.o.d"
  "/work/wt-package/platform/widgets/TSpinEdit.cpp" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TSpinEdit.cpp.o" "gcc" "CMakeFiles/pdv_gui_platform.dir/platform/widgets/TSpinEdit.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
