file(REMOVE_RECURSE
  "libpdv_gui_platform.a"
)
