# Empty compiler generated dependencies file for pdv_ui.
# This may be replaced when dependencies are built.
