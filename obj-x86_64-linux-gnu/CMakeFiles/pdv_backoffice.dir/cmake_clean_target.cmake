file(REMOVE_RECURSE
  "libpdv_backoffice.a"
)
