// Clean-up of a chemical name before anything reads it: trimming, markup forms of
// Greek letters and superscripts, "sulph" to "sulf", and every non-ASCII character
// replaced by ASCII text from a fixed table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::naming {

// The plain ASCII form of a name. Throws std::runtime_error "Input chemical name was
// blank!", "Chemical name holds a NUL byte" (inside it; trailing ones are trimmed
// with the other control bytes) and "Unrecognised unicode character in chemical
// name".
std::string normalise_name(std::string_view name);

// "pyridine-1-oxide" to "pyridine 1-oxide": a one-word name whose last part is a
// locanted oxide, written with a hyphen in place of the space. Anything else is
// returned as it is.
std::string space_before_trailing_oxide(std::string_view name);

// "5-pyrazolone" to "pyrazol-5(4H)-one": the ketone chemists mean (a 2-pyrazolin-5-one),
// not the literal pyrazol-5-one with the hydrogen moved off nitrogen.
std::string pyrazolone_with_added_hydrogen(std::string_view name);

// "1,8-naphthalimide" to "naphthalimide", "1,8-naphthalic anhydride" to "naphthalic
// anhydride": naphthalic is the 1,8-diacid, so the peri locants restate it.
std::string naphthalic_without_peri_locants(std::string_view name);

// "lithium diisopropylamide" to "lithium diisopropylazanide": after an alkali metal,
// "amide" and a di-substituted "...ylamide" name the amide anion, not an acid amide.
std::string alkali_amide_as_azanide(std::string_view name);

// "benzene phosphonic acid" to "benzenephosphonic acid": a hydride word (ending in
// "ane", "ene" or "yne", not an "ylene" group) before an acid word whose acid is
// also a suffix (phosphonic, phosphinic, arsonic, arsinic, stibonic, stibinic,
// boronic, and their -ous acids) names one compound, not a mixture of the two.
std::string hydride_joined_to_acid_word(std::string_view name);

// "1,3,2lambda^4-dioxathiolane" to "2lambda^4-1,3,2-dioxathiolane": a bonding number
// written within the heteroatom locants of a ring name goes in front of them, the
// form the ring names read. Locants before a replacement prefix ("2,7lambda^6-
// dithia-...bicyclo") or a von Baeyer or spiro name, and lists whose every locant
// has its bonding number, are left as they are.
std::string lambda_before_ring_locants(std::string_view name);

// "spiro[isobenzofuran-1(3H),9'-[9H]xanthen]-3-one" to "3H-spiro[isobenzofuran-
// 1,9'-xanthen]-3-one": hydrogen written beside a spiro locant inside a spiro text
// is the whole name's indicated hydrogen, and a component's bracketed hydrogen at
// its own spiro atom ("9'-[9H]xanthen") says what the spiro atom says already.
std::string spiro_hydrogen_to_front(std::string_view name);

// The markup pass: "$a", "&alpha;", ".alpha.", "<sup>", "sulph" and superscript
// digits after digits.
std::string decode_name_markup(std::string_view text);

// The ASCII text standing for a code point of 128 and above; none when the code
// point has no replacement.
std::optional<std::string_view> unicode_replacement(uint32_t code_point);

// Decodes one character at pos and moves pos past it. Bad lead bytes are U+FFFD
// (one byte); a sequence cut by the end is U+FFFD and ends the text.
uint32_t decode_utf8_at(std::string_view text, size_t& pos);

}  // namespace quorvane::naming
