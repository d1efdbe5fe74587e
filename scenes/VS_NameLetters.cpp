// The two pages of the name input's character grid: full-width Latin
// letters, digits and signs on the first page, Greek letters, shapes and
// kana on the second. Each character cell holds one double-byte character
// of the game's code page; row 8 ends with the page switch and the done
// command.
#include "scenes/VS_Name.h"

namespace fbw {

const char *const NameLetterTable[NameLetterPages * NameLetterRows * NameLetterColumns] = {
    // page 0: A to J
    "\x82\x60", "\x82\x61", "\x82\x62", "\x82\x63", "\x82\x64",
    "\x82\x65", "\x82\x66", "\x82\x67", "\x82\x68", "\x82\x69",
    // page 0: K to T
    "\x82\x6A", "\x82\x6B", "\x82\x6C", "\x82\x6D", "\x82\x6E",
    "\x82\x6F", "\x82\x70", "\x82\x71", "\x82\x72", "\x82\x73",
    // page 0: U to Z and marks
    "\x82\x74", "\x82\x75", "\x82\x76", "\x82\x77", "\x82\x78",
    "\x82\x79", "\x81\x45", "\x81\x5B", "\x81\x49", "\x81\x48",
    // page 0: a to j
    "\x82\x81", "\x82\x82", "\x82\x83", "\x82\x84", "\x82\x85",
    "\x82\x86", "\x82\x87", "\x82\x88", "\x82\x89", "\x82\x8A",
    // page 0: k to t
    "\x82\x8B", "\x82\x8C", "\x82\x8D", "\x82\x8E", "\x82\x8F",
    "\x82\x90", "\x82\x91", "\x82\x92", "\x82\x93", "\x82\x94",
    // page 0: u to z and marks
    "\x82\x95", "\x82\x96", "\x82\x97", "\x82\x98", "\x82\x99",
    "\x82\x9A", "\x81\x43", "\x81\x44", "\x81\x46", "\x81\x95",
    // page 0: digits 0 to 9
    "\x82\x4F", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53",
    "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58",
    // page 0: signs
    "\x81\x7B", "\x81\x7C", "\x81\x81", "\x81\x96", "\x81\x5E",
    "\x81\x69", "\x81\x6A", "\x81\x94", "\x81\x97", "\x81\x93",
    // page 0: stars, rings, a note and the space
    "\x81\x99", "\x81\x9A", "\x81\x9B", "\x81\x9C", "\x81\xF4",
    "\x81\x40", "<Page", "", "<Done", "",
    // page 1: capital alpha to kappa
    "\x83\x9F", "\x83\xA0", "\x83\xA1", "\x83\xA2", "\x83\xA3",
    "\x83\xA4", "\x83\xA5", "\x83\xA6", "\x83\xA7", "\x83\xA8",
    // page 1: capital lambda to upsilon
    "\x83\xA9", "\x83\xAA", "\x83\xAB", "\x83\xAC", "\x83\xAD",
    "\x83\xAE", "\x83\xAF", "\x83\xB0", "\x83\xB1", "\x83\xB2",
    // page 1: capital phi to omega and shapes
    "\x83\xB3", "\x83\xB4", "\x83\xB5", "\x83\xB6", "\x81\x9E",
    "\x81\x9F", "\x81\xA0", "\x81\xA1", "\x81\xA2", "\x81\xA3",
    // page 1: alpha to kappa
    "\x83\xBF", "\x83\xC0", "\x83\xC1", "\x83\xC2", "\x83\xC3",
    "\x83\xC4", "\x83\xC5", "\x83\xC6", "\x83\xC7", "\x83\xC8",
    // page 1: lambda to upsilon
    "\x83\xC9", "\x83\xCA", "\x83\xCB", "\x83\xCC", "\x83\xCD",
    "\x83\xCE", "\x83\xCF", "\x83\xD0", "\x83\xD1", "\x83\xD2",
    // page 1: phi to omega, shapes, the wave and two stops
    "\x83\xD3", "\x83\xD4", "\x83\xD5", "\x83\xD6", "\x81\x9D",
    "\x81\xA4", "\x81\xA5", "\x81\x60", "\x81\x41", "\x81\x42",
    // page 1: kana a to ko
    "\x82\xA0", "\x82\xA2", "\x82\xA4", "\x82\xA6", "\x82\xA8",
    "\x82\xA9", "\x82\xAB", "\x82\xAD", "\x82\xAF", "\x82\xB1",
    // page 1: kana sa to to
    "\x82\xB3", "\x82\xB5", "\x82\xB7", "\x82\xB9", "\x82\xBB",
    "\x82\xBD", "\x82\xBF", "\x82\xC2", "\x82\xC4", "\x82\xC6",
    // page 1: kana na to n
    "\x82\xC8", "\x82\xC9", "\x82\xCA", "\x82\xCB", "\x82\xCC",
    "\x82\xF1", "<Page", "", "<Done", "",
};

std::string_view NameLetter(int32_t Page, int32_t Row, int32_t Column) {
  if (Page < 0 || Page >= NameLetterPages || Row < 0 || Row >= NameLetterRows || Column < 0 ||
      Column >= NameLetterColumns)
    return {};
  return NameLetterTable[Page * NameLetterRows * NameLetterColumns + Row * NameLetterColumns + Column];
}

} // namespace fbw
