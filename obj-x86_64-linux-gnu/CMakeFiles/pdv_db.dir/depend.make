# Empty dependencies file for pdv_db.
# This may be replaced when dependencies are built.
