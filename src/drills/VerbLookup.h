#pragma once
// Finding the translation of an infinitive among the verb cards of a card store.
// Texts are code page 1252 bytes.
#include "data/CardFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace ql {

// What the Conjugation page shows when a verb has no card.
inline constexpr std::string_view kNoTranslationFound = "  - No Translation Found -";

// True when `cardText` holds `text` as an entry: the whole text, or one item of
// a list separated by "," or ";" (an item may start with one blank after its
// separator). An empty text is never an entry.
bool holdsVerbEntry(std::string_view cardText, std::string_view text);

// The other side's text of the first verb card (AttrBits verb bit set) whose
// text on `side` (0 = side 1, 1 = side 2) holds `text` as an entry.
std::optional<std::string> findVerbTranslation(const CardStore& store, int side, std::string_view text);

// The same by language: a card's side 1 is searched when `lang` is Side1Lang,
// its side 2 when `lang` is Side2Lang (side 1 first when both are).
std::optional<std::string> findVerbTranslationByLang(const CardStore& store, int lang, std::string_view text);

// findVerbTranslation, or kNoTranslationFound when no card holds the verb.
std::string verbTranslationOrNone(const CardStore& store, int side, std::string_view text);

} // namespace ql
