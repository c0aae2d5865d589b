# Empty dependencies file for pdvconfig.
# This may be replaced when dependencies are built.
