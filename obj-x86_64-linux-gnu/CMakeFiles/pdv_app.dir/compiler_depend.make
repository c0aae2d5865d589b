# Empty compiler generated dependencies file for pdv_app.
# This may be replaced when dependencies are built.
