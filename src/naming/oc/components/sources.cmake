# Component naming and name assembly: the component driver and namer, read-back
# composition, hydrogen texts, final assembly and post-processing.
list(APPEND QV_NAMING_OC_SOURCES
  components/hydrogen_texts.cpp
  components/name_assembly.cpp
  components/name_postprocess.cpp
  components/group_exclusions.cpp
  components/component_helpers.cpp
  components/component_namer.cpp
  components/composition.cpp
  components/component_driver.cpp
  components/unlocanted_isotopes.cpp
)
