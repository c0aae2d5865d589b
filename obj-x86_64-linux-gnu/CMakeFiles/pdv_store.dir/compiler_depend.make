# Empty compiler generated dependencies file for pdv_store.
# This may be replaced when dependencies are built.
