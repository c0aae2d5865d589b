file(REMOVE_RECURSE
  "libpdv_db.a"
)
