# Retained and fused parents: retained rings and ring specs, retained fused-parent
# templates and their matching, systematic fusion names, Hantzsch-Widman names and spiro
# side components.
list(APPEND QV_NAMING_OC_SOURCES
  retained/retained_fused_templates.cpp
  retained/ring_signature.cpp
  retained/hantzsch_widman.cpp
  retained/retained_ring_specs.cpp
  retained/retained_fused_matching.cpp
  retained/retained_rings.cpp
  retained/fusion_components.cpp
  retained/fusion_names.cpp
  retained/fused_parent_namer.cpp
  retained/ring_parent_helpers.cpp
  retained/hw_side_rings.cpp
  retained/spiro_side_components.cpp
)
