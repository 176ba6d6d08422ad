/*
 * Checks how file names are split and completed, and what the table of file formats offers for
 * saving, opening and importing. The name helpers work on plain strings. The table tests pin
 * labels, counts and order, so adding or moving a format means updating them.
 */
#include "workspace/files/file_types.h"

#include <gtest/gtest.h>

using quorvane::file_extension_lower;
using quorvane::with_extension;

TEST(FileTypesTest, ExtensionsAreTheLowerCasedTextAfterTheLastDot) {
  const std::pair<std::string, std::string> cases[] = {
      {"MODEL.SDF", "sdf"},
      {"a/b.c/Scheme.CDXML", "cdxml"},
      {"folder.v2/file", "v2/file"},  // the search does not stop at separators
      {"no_dot", ""},
      {"", ""},
      {"trailing.", ""},
      {"caf\xC3\xA9.\xC3\x89X", "\xC3\x89x"},  // bytes above 0x7F are kept as they are
  };
  for (const auto& [path, ext] : cases) EXPECT_EQ(file_extension_lower(path), ext) << path;
}

TEST(FileTypesTest, WithExtensionKeepsReplacesOrAppends) {
  // A matching extension is kept whatever its case, and a different one is replaced. A dot that
  // ends the name, or begins it after either kind of separator, does not start an extension, so
  // the new one is appended.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"result.txt", "mol", "result.mol"},
      {"Result.MOL", "mol", "Result.MOL"},
      {"name.", "mol", "name..mol"},
      {"dir\\.mol", "mol", "dir\\.mol.mol"},
      {"dir/.mol", "mol", "dir/.mol.mol"},
      {"photo.jpeg", "jpg", "photo.jpg"},
      {"a.b/plain", "pdf", "a.b/plain.pdf"},
      {"x", "svg", "x.svg"},
  };
  for (const auto& [path, ext, want] : cases) EXPECT_EQ(with_extension(path, ext), want) << path;
}

TEST(FileTypesTest, TheSaveDialogListsTwentySixTypesInPairs) {
  ASSERT_EQ(quorvane::save_types().size(), 26u);
  EXPECT_STREQ(quorvane::save_types()[0].label, "Quorvane Document (*.qvd)");
  EXPECT_STREQ(quorvane::save_types()[25].extension, "");
  // That makes 26 + 26 + 1 = 53 NUL characters.
  const std::string filter = quorvane::save_type_filter();
  // 26 labels and 26 patterns, each closed by NUL, then the empty label.
  EXPECT_EQ(std::count(filter.begin(), filter.end(), '\0'), 53);
  // The length 5 is given explicitly because the literal contains NULs, at which a plain C string
  // would end.
  EXPECT_EQ(filter.substr(filter.size() - 5), std::string("*.*\0\0", 5));
}

TEST(FileTypesTest, EachOpenedExtensionHasOneReaderAndEachImportEntryADialog) {
  using quorvane::format_opening;
  // Labels identify the reader: extensions that share a label, such as mol and sdf, must lead to
  // the same kind of entry.
  const std::pair<const char*, const char*> opened[] = {
      {"qvd", "Quorvane Document (*.qvd)"},  {"cdxml", "CDX / CDXML drawing..."},
      {"cdx", "CDX / CDXML drawing..."},     {"rxn", "Reaction (RXN / RDF)..."},
      {"rdf", "Reaction (RXN / RDF)..."},    {"docx", "Drawing inside a .docx document..."},
      {"sdf", "MOL / SDF structure..."},     {"mol", "MOL / SDF structure..."},
      {"xyz", "XYZ..."},                     {"cif", "CIF crystal structure..."},
      {"smi", "SMILES text"},                {"smiles", "SMILES text"},
      {"txt", "SMILES text"},                {"png", "Images"},
      {"jpg", "Images"},                     {"jpeg", "Images"},
      {"bmp", "Images"},                     {"gif", "Images"},
  };
  for (const auto& [ext, label] : opened) {
    const quorvane::FileFormat* f = format_opening(ext);
    ASSERT_NE(f, nullptr) << ext;
    EXPECT_STREQ(f->label, label) << ext;
  }
  // Some of these can be written but not opened, and "mo" shows that a mere prefix of "mol" does
  // not match.
  for (const char* ext : {"pdf", "svg", "inp", "pdb", "tif", "", "mo"}) EXPECT_EQ(format_opening(ext), nullptr) << ext;
  int entries = 0;
  for (const quorvane::FileFormat& f : quorvane::file_formats())
    if (f.roles & quorvane::kImportEntry) {
      ++entries;
      // An import entry needs both a function to open the file and a filter for its dialog.
      EXPECT_TRUE(f.open && f.dialog_filter) << f.label;
    }
  EXPECT_EQ(entries, 6);
}
