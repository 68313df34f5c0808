# One LED scanner tick and one gradient repaint at the left panel's size, against a plain widget
# filling the same area measured in the same run.
zazirev_add_bench(panel_bench SOURCES panel_bench.cpp LIBS zazirev_panel_widgets)
