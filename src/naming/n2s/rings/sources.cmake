# Ring systems: fused-ring building and numbering, and phane names.
list(APPEND QV_NAMING_N2S_SOURCES
  rings/fused_ring_rings.cpp
  rings/fused_ring_layout.cpp
  rings/fused_ring_walk.cpp
  rings/fused_ring_fusion.cpp
  rings/fused_ring_descriptors.cpp
  rings/fused_ring_benzo.cpp
  rings/fused_ring_heteroatoms.cpp
  rings/fused_ring_assembly.cpp
  rings/fused_ring_retained_numbering.cpp
  rings/phane_system.cpp
)
