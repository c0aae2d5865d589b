# Empty dependencies file for pdv_gui_platform.
# This may be replaced when dependencies are built.
