# Ring-system descriptors: ring blocks and candidates, von Baeyer, spiro and polyspiro
# descriptors, polycycle dispatch, ring-system analysis, and the oxoacid and hypervalent
# centres.
list(APPEND QV_NAMING_OC_SOURCES
  ring_systems/ring_candidates.cpp
  ring_systems/ring_descriptors.cpp
  ring_systems/ring_numberings.cpp
  ring_systems/ring_system_analysis.cpp
  ring_systems/ring_paths.cpp
  ring_systems/dispiro_descriptors.cpp
  ring_systems/hypervalent_centres.cpp
  ring_systems/ring_blocks.cpp
  ring_systems/bicyclic_candidates.cpp
  ring_systems/polycycle_dispatch.cpp
  ring_systems/main_ring_numbering.cpp
  ring_systems/von_baeyer_search.cpp
  ring_systems/polyspiro.cpp
  ring_systems/spiro_names.cpp
  ring_systems/oxoacid_centres.cpp
)
