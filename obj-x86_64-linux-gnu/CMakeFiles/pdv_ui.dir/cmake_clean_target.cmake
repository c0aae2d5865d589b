file(REMOVE_RECURSE
  "libpdv_ui.a"
)
