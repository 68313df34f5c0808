# One auto-save of a 10 MB pad (encode once, write the category file and the full backup) against
# the floor of the same bytes written twice with the same atomic replace and fsync.
zazirev_add_bench(save_bench SOURCES save_bench.cpp LIBS zazirev_storage)
