// Speech markup: the prefix the assistants put in front of every spoken text,
// the pronoun abbreviations spoken in full, and the tag parser that turns a
// tagged text into what the voice says and what the balloon shows.
#include "speech/SpeechText.h"

#include <array>
#include <cstdio>

namespace ql {

namespace {

struct Abbreviation {
    std::string_view pattern;     // compared with the start of the text, blanks count
    std::string_view replacement;
};

// The short pronoun forms of the conjugation tables, tested in this order; the
// first match wins.
constexpr std::array<Abbreviation, 7> kSpeechAbbreviations = {{
    {"  ud ", "usted "},
    {"uds ", "ustedes "},
    {"no  ud ", "no usted "},
    {"no uds ", "no ustedes "},
    {"nst ", "nosotros "},
    {"vst ", "vosotros "},
    {"els ", "ellos "},
}};

constexpr std::string_view kMapOpen = "\\map=\"";

std::string speakPrefix(int speed, int pitch)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "\\spd=%i\\\\pit=%i\\", speed, pitch);
    return buf;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A decimal tag value: digits only, at most nine of them.
bool parseNumber(std::string_view s, int& out)
{
    if (s.empty() || s.size() > 9)
        return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Builds the pieces of an utterance: plain text gathers in the open piece; a
// pause, an emphasised word or a map tag starts pieces of their own.
class PieceBuilder {
public:
    explicit PieceBuilder(Utterance& u) : u_(u) {}

    void text(std::string_view s)
    {
        while (!s.empty()) {
            if (!emphasisPending_) {
                plain(s);
                return;
            }
            // Blanks before the stressed word stay with the plain text.
            size_t i = 0;
            while (i < s.size() && isBlank(s[i]))
                ++i;
            if (i > 0) {
                plain(s.substr(0, i));
                s.remove_prefix(i);
                if (s.empty())
                    return;
            }
            size_t end = 0;
            while (end < s.size() && !isBlank(s[end]))
                ++end;
            SpeechPiece& p = fresh();
            p.emphasis = true;
            p.spoken.append(s.substr(0, end));
            p.shown.append(s.substr(0, end));
            emphasisPending_ = false;
            open_ = false; // the stressed word stands alone
            s.remove_prefix(end);
        }
    }

    void map(std::string_view spoken, std::string_view shown)
    {
        SpeechPiece& p = fresh();
        p.spoken.assign(spoken);
        p.shown.assign(shown);
        if (emphasisPending_) {
            p.emphasis = true;
            emphasisPending_ = false;
        }
        open_ = false;
    }

    void pause(int ms)
    {
        pendingPause_ += ms;
        if (pendingPause_ > kMaxPause)
            pendingPause_ = kMaxPause;
        open_ = false;
    }

    void emphasis() { emphasisPending_ = true; }

    // A pause at the very end still needs a piece to carry it.
    void finish()
    {
        if (pendingPause_ > 0)
            fresh();
    }

private:
    static constexpr int kMaxPause = 3'600'000;

    void plain(std::string_view s)
    {
        if (!open_ || pendingPause_ > 0) {
            fresh();
            open_ = true;
        }
        SpeechPiece& p = u_.pieces.back();
        p.spoken.append(s);
        p.shown.append(s);
    }

    SpeechPiece& fresh()
    {
        SpeechPiece& p = u_.pieces.emplace_back();
        p.pauseMs = pendingPause_;
        pendingPause_ = 0;
        return p;
    }

    Utterance& u_;
    bool open_ = false;          // the last piece takes more plain text
    bool emphasisPending_ = false;
    int pendingPause_ = 0;
};

// Reads `\map="spoken"="shown"\` at the start of `s`. The halves end at the
// first `"="` and the following `"\`, so a single quote inside a text does no
// harm. Returns the length of the tag, 0 when it is malformed.
size_t readMap(std::string_view s, std::string_view& spoken, std::string_view& shown)
{
    const size_t start = kMapOpen.size();
    const size_t mid = s.find("\"=\"", start);
    if (mid == std::string_view::npos)
        return 0;
    const size_t shownStart = mid + 3;
    const size_t end = s.find("\"\\", shownStart);
    if (end == std::string_view::npos)
        return 0;
    spoken = s.substr(start, mid - start);
    shown = s.substr(shownStart, end - shownStart);
    return end + 2;
}

} // namespace

std::string agentSpeakText(std::string_view text, int speed, int pitch)
{
    if (text.empty())
        return "\\lst\\";
    std::string out = speakPrefix(speed, pitch);
    if (startsWith(text, kMapOpen)) {
        out.append(kMapOpen);
        text.remove_prefix(kMapOpen.size());
    }
    for (const Abbreviation& a : kSpeechAbbreviations) {
        if (startsWith(text, a.pattern)) {
            out.append(a.replacement);
            text.remove_prefix(a.pattern.size());
            break;
        }
    }
    out.append(text);
    return out;
}

std::string agentSpeakWideText(std::string_view text, int speed, int pitch)
{
    if (text.empty())
        return "\\lst\\";
    std::string out = speakPrefix(speed, pitch);
    out.append(text);
    return out;
}

int slowerSpeed(int speed)
{
    return speed > 75 ? speed - 25 : speed;
}

int fasterSpeed(int speed)
{
    return speed < 226 ? speed + 25 : speed;
}

std::string Utterance::spokenText() const
{
    std::string out;
    for (const SpeechPiece& p : pieces)
        out += p.spoken;
    return out;
}

std::string Utterance::shownText() const
{
    std::string out;
    for (const SpeechPiece& p : pieces)
        out += p.shown;
    return out;
}

Utterance parseSpeech(std::string_view tagged)
{
    Utterance u;
    PieceBuilder build(u);
    size_t i = 0;
    while (i < tagged.size()) {
        const size_t slash = tagged.find('\\', i);
        if (slash == std::string_view::npos) {
            build.text(tagged.substr(i));
            break;
        }
        if (slash > i)
            build.text(tagged.substr(i, slash - i));

        const std::string_view rest = tagged.substr(slash);
        if (rest.size() >= kMapOpen.size() && equalsNoCase(rest.substr(0, kMapOpen.size()), kMapOpen)) {
            std::string_view spoken, shown;
            if (const size_t len = readMap(rest, spoken, shown)) {
                build.map(spoken, shown);
                i = slash + len;
                continue;
            }
        }

        // Any other tag runs to the next backslash. An unterminated one takes
        // the rest of the text with it: a tag is never spoken.
        const size_t close = tagged.find('\\', slash + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view body = tagged.substr(slash + 1, close - slash - 1);
        i = close + 1;

        const size_t eq = body.find('=');
        const std::string_view name = body.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
        int n = 0;
        if (eq == std::string_view::npos) {
            if (equalsNoCase(name, "lst"))
                u.repeatLast = true;
            else if (equalsNoCase(name, "emp"))
                build.emphasis();
        } else if (parseNumber(value, n)) {
            if (equalsNoCase(name, "spd"))
                u.speed = n;
            else if (equalsNoCase(name, "pit"))
                u.pitch = n;
            else if (equalsNoCase(name, "pau"))
                build.pause(n);
        }
        // Unknown names and bad values are dropped.
    }
    build.finish();
    return u;
}

} // namespace ql
