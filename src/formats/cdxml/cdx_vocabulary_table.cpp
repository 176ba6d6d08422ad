/*
 * Looks up object and property tags by number or by CDXML name in two constant tables, each
 * scanned from the top until the first match. Property rows carry the value type that a codec goes
 * by and, for enumerations, flags and double-bond positions, a view of one of the name lists above
 * them. These views and the returned pointers refer to static constants, so they stay valid for
 * the whole run, need no freeing and can be read from several threads. Nothing is built at run
 * time, so the lookups need no setup call.
 */
#include <algorithm>
#include <array>

#include "formats/cdxml/cdx_vocabulary.h"

namespace quorvane::cdx {

namespace {

using T = CdxValueType;
using E = CdxEnumValue;

// The size must follow the rows: one row too many does not compile, but one too few leaves a blank
// entry with tag 0 and an empty name, which a lookup for tag 0 or for an empty name would then
// find. The numbering has gaps, such as 0x800F and 0x8012, so a tag can't serve as an index.
constexpr std::array<CdxObjectInfo, 28> kObjects{{
    {0x8000, "CDXML"},        {0x8001, "page"},          {0x8002, "group"},
    {0x8003, "fragment"},     {0x8004, "n"},             {0x8005, "b"},
    {0x8006, "t"},            {0x8007, "graphic"},       {0x8008, "curve"},
    {0x8009, "embeddedobject"}, {0x800A, "altgroup"},    {0x800B, "templategrid"},
    {0x800C, "regnum"},       {0x800D, "scheme"},        {0x800E, "step"},
    {0x8010, "spectrum"},     {0x8011, "objecttag"},     {0x8013, "sequence"},
    {0x8014, "crossreference"}, {0x8015, "splitter"},    {0x8016, "table"},
    {0x8017, "bracketedgroup"}, {0x8018, "bracketattachment"}, {0x8019, "crossingbond"},
    {0x801A, "border"},       {0x8021, "arrow"},         {0x802B, "annotation"},
    {0x8032, "ColoredMolecularArea"},
}};

// The numbers are what binary data stores, so a row may be added, but renumbering one changes the
// meaning of existing documents. The same holds for the lists below.
constexpr E kNodeTypes[] = {
    {0, "Unspecified"}, {1, "Element"}, {2, "ElementList"}, {3, "ElementListNickname"},
    {4, "Nickname"}, {5, "Fragment"}, {6, "Formula"}, {7, "GenericNickname"},
    {8, "AnonymousAlternativeGroup"}, {9, "NamedAlternativeGroup"}, {10, "MultiAttachment"},
    {11, "VariableAttachment"}, {12, "ExternalConnectionPoint"}, {13, "LinkNode"}};
constexpr E kLabelDisplay[] = {{0, "Auto"}, {1, "Left"}, {2, "Center"}, {3, "Right"},
                               {4, "Above"}, {5, "Below"}, {6, "BestInitial"}};
constexpr E kRadicals[] = {{0, "None"}, {1, "Singlet"}, {2, "Doublet"}, {3, "Triplet"}};
// Some names contain a space, such as "1 Ligand", so the text of an enumeration has to be compared
// whole. Splitting it at spaces, as for a set of flags, would lose these rows.
constexpr E kGeometries[] = {
    {0, "Unknown"}, {1, "1 Ligand"}, {2, "Linear"}, {3, "Bent"}, {4, "TrigonalPlanar"},
    {5, "TrigonalPyramidal"}, {6, "SquarePlanar"}, {7, "Tetrahedral"},
    {8, "TrigonalBipyramidal"}, {9, "SquarePyramidal"}, {10, "5 Ligand"}, {11, "Octahedral"},
    {12, "6 Ligand"}, {13, "7 Ligand"}, {14, "8 Ligand"}, {15, "9 Ligand"}, {16, "10 Ligand"}};
// Case carries meaning here: "R" is 2 and "r" is 4, "S" is 3 and "s" is 5, "U" is 0 and "u" is 6.
// A comparison that ignores case would merge them.
constexpr E kAtomStereo[] = {{0, "U"}, {1, "N"}, {2, "R"}, {3, "S"},
                             {4, "r"}, {5, "s"}, {6, "u"}};
// Each value is a single bit, yet the Order row is an enumeration, so one name stands for one
// value and a sum such as 3 has no name. The text is not the number either: "3" is stored as 4,
// and "1.5" as 128.
constexpr E kBondOrders[] = {
    {1, "1"}, {2, "2"}, {4, "3"}, {8, "4"}, {16, "5"}, {32, "6"}, {64, "0.5"}, {128, "1.5"},
    {256, "2.5"}, {512, "3.5"}, {1024, "4.5"}, {2048, "5.5"}, {4096, "dative"},
    {8192, "ionic"}, {16384, "hydrogen"}, {32768, "threecenter"}};
// Shared by Display and Display2, so a change here affects both properties.
constexpr E kBondDisplays[] = {
    {0, "Solid"}, {1, "Dash"}, {2, "Hash"}, {3, "WedgedHashBegin"}, {4, "WedgedHashEnd"},
    {5, "Bold"}, {6, "WedgeBegin"}, {7, "WedgeEnd"}, {8, "Wavy"}, {9, "HollowWedgeBegin"},
    {10, "HollowWedgeEnd"}, {11, "WavyWedgeBegin"}, {12, "WavyWedgeEnd"}, {13, "Dot"},
    {14, "DashDot"}};
// These values start at 256, so a bare 0, 1 or 2 finds no name. The property has a value type of
// its own, double_position, instead of enumeration.
constexpr E kDoublePositions[] = {{256, "Center"}, {257, "Right"}, {258, "Left"}};
constexpr E kBondStereo[] = {{0, "U"}, {1, "N"}, {2, "E"}, {3, "Z"}};
// The one list with a negative value. Stored data has to be widened with its sign before the
// search: a byte of 0xFF must arrive as -1 to give "Right", since 255 matches no row.
constexpr E kJustifications[] = {{-1, "Right"}, {0, "Left"}, {1, "Center"}, {2, "Full"},
                                 {3, "Above"}, {4, "Below"}, {5, "Auto"}, {6, "Best"}};
constexpr E kGraphicTypes[] = {{0, "Undefined"}, {1, "Line"}, {2, "Arc"}, {3, "Rectangle"},
                               {4, "Oval"}, {5, "Orbital"}, {6, "Bracket"}, {7, "Symbol"}};
// A flag list: the nonzero values are separate bits that can be combined, so 3 means Dashed and
// Bold together. The zero row names the state with no bit set and can't be found by testing bits.
constexpr E kLineTypes[] = {{0, "Solid"}, {1, "Dashed"}, {2, "Bold"}, {4, "Wavy"}};
constexpr E kArrowTypes[] = {{0, "NoHead"}, {1, "HalfHead"}, {2, "FullHead"}, {4, "Resonance"},
                             {8, "Equilibrium"}, {16, "Hollow"}, {32, "RetroSynthetic"}};
constexpr E kRectangleTypes[] = {{0, "Plain"}, {1, "RoundEdge"}, {2, "Shadow"}, {4, "Shaded"},
                                 {8, "Filled"}, {16, "Dashed"}, {32, "Bold"}};
// Unlike the other flag lists, this one has no row for 0, so an oval without any flag has no name
// to write.
constexpr E kOvalTypes[] = {{1, "Circle"}, {2, "Shaded"}, {4, "Filled"},
                            {8, "Dashed"}, {16, "Bold"}, {32, "Shadowed"}};
// Shaded forms add 256 to the plain value and filled forms add 512: p is 3, pShaded 259 and
// pFilled 515. Shaded rows exist just for the plain values 0 to 3, so 260 has no name, while
// filled rows cover 0 to 8.
constexpr E kOrbitalTypes[] = {
    {0, "s"}, {1, "oval"}, {2, "lobe"}, {3, "p"}, {4, "hybridPlus"}, {5, "hybridMinus"},
    {6, "dz2Plus"}, {7, "dz2Minus"}, {8, "dxy"}, {256, "sShaded"}, {257, "ovalShaded"},
    {258, "lobeShaded"}, {259, "pShaded"}, {512, "sFilled"}, {513, "ovalFilled"},
    {514, "lobeFilled"}, {515, "pFilled"}, {516, "hybridPlusFilled"},
    {517, "hybridMinusFilled"}, {518, "dz2PlusFilled"}, {519, "dz2MinusFilled"},
    {520, "dxyFilled"}};
constexpr E kBracketTypes[] = {{0, "RoundPair"}, {1, "SquarePair"}, {2, "CurlyPair"},
                               {3, "Square"}, {4, "Curly"}, {5, "Round"}};
constexpr E kSymbolTypes[] = {
    {0, "LonePair"}, {1, "Electron"}, {2, "RadicalCation"}, {3, "RadicalAnion"},
    {4, "CirclePlus"}, {5, "CircleMinus"}, {6, "Dagger"}, {7, "DoubleDagger"}, {8, "Plus"},
    {9, "Minus"}, {10, "Racemic"}, {11, "Absolute"}, {12, "Relative"}, {13, "LonePairBar"}};
constexpr E kArrowheadTypes[] = {{0, "Unspecified"}, {1, "Solid"}, {2, "Hollow"}, {3, "Angle"}};
// Used for both ends of an arrow, ArrowheadHead and ArrowheadTail. The CDXML arrow reader compares
// against the spellings "Full", "HalfLeft" and "HalfRight" itself, so renaming a row means
// changing that code too.
constexpr E kArrowheadEnds[] = {{0, "None"}, {1, "HalfLeft"}, {2, "Full"}, {3, "HalfRight"}};
// "None" is the value 1 here, not 0, which means unspecified. Code that takes 0 for no fill would
// mix up the two.
constexpr E kFillTypes[] = {{0, "Unspecified"}, {1, "None"}, {2, "Solid"}, {4, "Shaded"}};
constexpr E kNoGo[] = {{0, "None"}, {1, "Cross"}, {2, "Hash"}};

// Rows are grouped by value type, not sorted by tag, so a binary search would fail on them. A new
// row needs a tag and a name not yet used, because the first match hides later ones, and the array
// size must grow with it. The tags 0x000E, 0x0100 and 0x0300, which the transcoders handle
// themselves, have no row, so property_by_tag gives null for them.
constexpr std::array<CdxPropertyInfo, 118> kProperties{{
    {0x0421, "Charge", T::int8, {}},
    {0x0440, "ExternalConnectionType", T::int8, {}},
    {0x044B, "ExternalConnectionNum", T::int8, {}},
    {0x0402, "Element", T::int16, {}},
    {0x0420, "Isotope", T::int16, {}},
    {0x0703, "WordWrapWidth", T::int16, {}},
    {0x0804, "BondSpacing", T::int16, {}},
    {0x080E, "Magnification", T::int16, {}},
    {0x080F, "WidthPages", T::int16, {}},
    {0x0810, "HeightPages", T::int16, {}},
    {0x081A, "LabelFont", T::int16, {}},
    {0x081B, "CaptionFont", T::int16, {}},
    {0x081C, "LabelSize", T::int16, {}},
    {0x081D, "CaptionSize", T::int16, {}},
    {0x081E, "LabelFace", T::int16, {}},
    {0x081F, "CaptionFace", T::int16, {}},
    {0x0820, "LabelColor", T::int16, {}},
    {0x0821, "CaptionColor", T::int16, {}},
    {0x0A08, "CurveType", T::int16, {}},
    {0x0A20, "HeadSize", T::int16, {}},
    {0x0A22, "LipSize", T::int16, {}},
    {0x0A3C, "CornerRadius", T::int16, {}},
    {0x000A, "Z", T::uint16, {}},
    {0x0301, "color", T::uint16, {}},
    {0x0302, "bgcolor", T::uint16, {}},
    {0x042B, "NumHydrogens", T::uint16, {}},
    {0x0A30, "ArrowheadCenterSize", T::uint16, {}},
    {0x0A31, "ArrowheadWidth", T::uint16, {}},
    {0x0A32, "ShadowSize", T::uint16, {}},
    {0x0A33, "ArrowShaftSpacing", T::uint16, {}},
    {0x0A34, "EquilibriumRatio", T::uint16, {}},
    {0x0205, "RotationAngle", T::int32, {}},
    {0x044D, "AtomID", T::int32, {}},
    {0x0A6C, "CompressedOLEPictureSize", T::int32, {}},
    {0x0803, "ChainAngle", T::coordinate, {}},
    {0x0805, "BondLength", T::coordinate, {}},
    {0x0806, "BoldWidth", T::coordinate, {}},
    {0x0807, "LineWidth", T::coordinate, {}},
    {0x0808, "MarginWidth", T::coordinate, {}},
    {0x0809, "HashSpacing", T::coordinate, {}},
    {0x0812, "Width", T::coordinate, {}},
    {0x0813, "Height", T::coordinate, {}},
    {0x0816, "HeaderPosition", T::coordinate, {}},
    {0x0818, "FooterPosition", T::coordinate, {}},
    {0x0200, "p", T::point2d, {}},
    {0x0201, "xyz", T::point3d, {}},
    {0x0207, "Head3D", T::point3d, {}},
    {0x0208, "Tail3D", T::point3d, {}},
    {0x020D, "Center3D", T::point3d, {}},
    {0x020E, "MajorAxisEnd3D", T::point3d, {}},
    {0x020F, "MinorAxisEnd3D", T::point3d, {}},
    {0x0204, "BoundingBox", T::rectangle, {}},
    {0x0802, "PrintMargins", T::rectangle, {}},
    {0x0003, "CreationProgram", T::string, {}},
    {0x0008, "Name", T::string, {}},
    {0x0010, "Warning", T::string, {}},
    {0x0433, "GenericNickname", T::string, {}},
    {0x0439, "AtomNumber", T::string, {}},
    {0x0700, "__text", T::string, {}},
    {0x1500, "Keyword", T::string, {}},
    {0x1501, "Content", T::string, {}},
    {0x0013, "SupersededBy", T::object_id, {}},
    {0x0604, "B", T::object_id, {}},
    {0x0605, "E", T::object_id, {}},
    {0x0A2B, "GraphicID", T::object_id, {}},
    {0x0A2C, "BondID", T::object_id, {}},
    {0x0A2D, "InnerAtomID", T::object_id, {}},
    {0x0431, "BondOrdering", T::object_id_list, {}},
    {0x060B, "BondCircularOrdering", T::object_id_list, {}},
    {0x060E, "CrossingBonds", T::object_id_list, {}},
    {0x0A27, "BracketedObjectIDs", T::object_id_list, {}},
    {0x0505, "ConnectionOrder", T::object_id_list, {}},
    {0x0B82, "BasisObjects", T::object_id_list, {}},
    {0x0C00, "ReactionStepAtomMap", T::object_id_list, {}},
    {0x0C01, "ReactionStepReactants", T::object_id_list, {}},
    {0x0C02, "ReactionStepProducts", T::object_id_list, {}},
    {0x0C04, "ReactionStepArrows", T::object_id_list, {}},
    {0x0C05, "ReactionStepObjectsAboveArrow", T::object_id_list, {}},
    {0x0C06, "ReactionStepObjectsBelowArrow", T::object_id_list, {}},
    {0x0A23, "CurvePoints", T::curve_points, {}},
    {0x043B, "ShowAtomStereo", T::boolean, {}},
    {0x000F, "IgnoreWarnings", T::implied_boolean, {}},
    {0x0448, "NeedsClean", T::implied_boolean, {}},
    {0x0819, "PrintTrimMarks", T::implied_boolean, {}},
    {0x0400, "NodeType", T::enumeration, kNodeTypes},
    {0x0401, "LabelDisplay", T::enumeration, kLabelDisplay},
    {0x0422, "Radical", T::enumeration, kRadicals},
    {0x0430, "Geometry", T::enumeration, kGeometries},
    {0x0437, "AS", T::enumeration, kAtomStereo},
    {0x0600, "Order", T::enumeration, kBondOrders},
    {0x0601, "Display", T::enumeration, kBondDisplays},
    {0x0602, "Display2", T::enumeration, kBondDisplays},
    {0x060A, "BS", T::enumeration, kBondStereo},
    {0x0701, "Justification", T::enumeration, kJustifications},
    {0x080C, "CaptionJustification", T::enumeration, kJustifications},
    {0x0823, "LabelJustification", T::enumeration, kJustifications},
    {0x0A00, "GraphicType", T::enumeration, kGraphicTypes},
    {0x0A05, "OrbitalType", T::enumeration, kOrbitalTypes},
    {0x0A06, "BracketType", T::enumeration, kBracketTypes},
    {0x0A07, "SymbolType", T::enumeration, kSymbolTypes},
    {0x0A2F, "ArrowheadType", T::enumeration, kArrowheadTypes},
    {0x0A35, "ArrowheadHead", T::enumeration, kArrowheadEnds},
    {0x0A36, "ArrowheadTail", T::enumeration, kArrowheadEnds},
    {0x0A3B, "NoGo", T::enumeration, kNoGo},
    {0x0A01, "LineType", T::flag_set, kLineTypes},
    {0x0A02, "ArrowType", T::flag_set, kArrowTypes},
    {0x0A03, "RectangleType", T::flag_set, kRectangleTypes},
    {0x0A04, "OvalType", T::flag_set, kOvalTypes},
    {0x0A37, "FillType", T::flag_set, kFillTypes},
    {0x0704, "LineStarts", T::int16_list, {}},
    {0x0702, "LineHeight", T::line_height, {}},
    {0x0603, "DoublePosition", T::double_position, kDoublePositions},
    {0x0A21, "AngularSize", T::tenths, {}},
    {0x0A63, "WMFPicture", T::raw_data, {}},
    {0x0A64, "OLEPicture", T::raw_data, {}},
    {0x0A65, "EMFPicture", T::raw_data, {}},
    {0x0A68, "CompressedOLEPicture", T::raw_data, {}},
    {0x0A70, "PNGPicture", T::raw_data, {}},
}};

}  // namespace

std::span<const CdxObjectInfo> cdx_objects() { return kObjects; }
std::span<const CdxPropertyInfo> cdx_properties() { return kProperties; }

// Null means the tag is unknown, so callers have to test the result before using it. The pointer
// leads into kObjects and must not be deleted.
const CdxObjectInfo* object_by_tag(uint16_t tag) {
  for (const auto& o : kObjects)
    if (o.tag == tag) return &o;
  return nullptr;
}
// The match is exact and case-sensitive: "page" finds 0x8001, while "Page" gives null.
const CdxObjectInfo* object_by_name(std::string_view name) {
  for (const auto& o : kObjects)
    if (o.element == name) return &o;
  return nullptr;
}
const CdxPropertyInfo* property_by_tag(uint16_t tag) {
  // The loop variable has to stay a reference: with a copy, the returned address would point to a
  // local that is gone after the return.
  for (const auto& p : kProperties)
    if (p.tag == tag) return &p;
  return nullptr;
}
// Searches attribute names without regard to the element they stand on, so a name has one tag and
// one value type throughout a document.
const CdxPropertyInfo* property_by_name(std::string_view name) {
  for (const auto& p : kProperties)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace quorvane::cdx
