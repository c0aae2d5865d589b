file(REMOVE_RECURSE
  "libpdv_store.a"
)
