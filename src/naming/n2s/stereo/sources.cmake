# Stereochemistry: candidates, descriptor placement and text, CIP stamping, ring relations
# and stereogenic axes.
list(APPEND QV_NAMING_N2S_SOURCES
  stereo/name_stereo_candidates.cpp
  stereo/name_stereo_text.cpp
  stereo/name_stereo_stamping.cpp
  stereo/name_stereo_rings.cpp
  stereo/name_stereo_placement.cpp
  stereo/name_stereo_driver.cpp
  stereo/name_stereo_axial.cpp
  stereo/bridgehead_stereo.cpp
  stereo/pending_parities.cpp
)
