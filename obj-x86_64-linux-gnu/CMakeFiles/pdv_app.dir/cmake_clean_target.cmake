file(REMOVE_RECURSE
  "libpdv_app.a"
)
