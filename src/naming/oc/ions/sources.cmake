# Special classes and ionic names: the shortcut namers, oxoacids, homonuclear chains,
# anion and charge spelling and the text rewrites.
list(APPEND QV_NAMING_OC_SOURCES
  ions/text_rewrites.cpp
  ions/shortcut_namers.cpp
  ions/small_molecules.cpp
  ions/shortcut_walks.cpp
  ions/shortcut_texts.cpp
  ions/alkyl_prefixes.cpp
  ions/parent_hydrides.cpp
  ions/carbocations.cpp
  ions/organometallics.cpp
  ions/oxoacid_names.cpp
  ions/organic_oxoacids.cpp
  ions/sulfur_oxides.cpp
  ions/homonuclear_chains.cpp
  ions/charge_sites.cpp
  ions/anion_spelling.cpp
  ions/charge_spelling.cpp
)
