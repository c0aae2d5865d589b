# Empty custom commands generated dependencies file for pdvconfig_autogen.
# This may be replaced when dependencies are built.
