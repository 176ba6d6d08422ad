# The per-name pipeline on top of every stage: the entry parse_name, the build of
# each parse tree through the stages in their order, and the structure comparison.
list(APPEND QV_NAMING_N2S_SOURCES
  pipeline/name_pipeline.cpp
  pipeline/name_entry.cpp
  pipeline/structure_comparison.cpp
  pipeline/molecule_build.cpp
)
