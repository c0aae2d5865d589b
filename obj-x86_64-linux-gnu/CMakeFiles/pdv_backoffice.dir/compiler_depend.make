# Empty compiler generated dependencies file for pdv_backoffice.
# This may be replaced when dependencies are built.
