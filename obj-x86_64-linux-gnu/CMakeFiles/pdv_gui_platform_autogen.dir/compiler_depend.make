# Empty custom commands generated dependencies file for pdv_gui_platform_autogen.
# This may be replaced when dependencies are built.
