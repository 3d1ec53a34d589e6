#pragma once
// The five card languages.
#include <cstdint>
#include <string>
#include <string_view>

namespace ql {

enum LangCode : int32_t { English = 0, French = 1, German = 2, Italian = 3, Spanish = 4 };
inline constexpr int kLangCount = 5;

inline constexpr std::string_view kLangNames[kLangCount] = {"English", "French", "German", "Italian", "Spanish"};
inline constexpr std::string_view kLangShort[kLangCount] = {"Eng", "Frn", "Ger", "Itn", "Spn"};
inline constexpr uint16_t kLangWindowsId[kLangCount] = {0x0409, 0x040C, 0x0407, 0x0410, 0x0C0A};

inline constexpr bool isLang(int code) { return code >= 0 && code < kLangCount; }
// Name of a language code; an invalid code names English.
inline constexpr std::string_view langName(int code) { return kLangNames[isLang(code) ? code : 0]; }
// The program's title in a language mode: "Spanish Quillory" and so on.
inline std::string programTitle(int lang) { return std::string(langName(lang)) + " Quillory"; }
// Exact, case-sensitive match of a display name; -1 when there is none.
inline constexpr int langFromName(std::string_view name)
{
    for (int i = 0; i < kLangCount; ++i)
        if (kLangNames[i] == name)
            return i;
    return -1;
}

} // namespace ql
