// quillory-conjugate: conjugates verbs with the program's own engines and prints
// one tab-separated line per form, for learners and scripts.
#include "conjugation/Conjugate.h"
#include "data/Lang.h"
#include "platform/Cp1252.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ql;

constexpr const char* kUsage =
    "Usage: quillory-conjugate --lang es|fr|en|de|it [--tense N|all] [VERB ...]\n"
    "\n"
    "Conjugates each VERB (an infinitive, UTF-8; \"lavarse\", \"se laver\", \"tener que\",\n"
    "\"wash oneself\" and other texts the cards hold are accepted) in the given tense,\n"
    "or in every tense the language has (--tense all, the default). Without VERB\n"
    "arguments the verbs are read from standard input, one per line.\n"
    "\n"
    "Tenses: 0 Present, 1 Imperfect, 2 Future, 3 Preterite, 4 Conditional,\n"
    "        5 Imperative, 6 Present subjunctive, 7 Imperfect subjunctive,\n"
    "        8 Future subjunctive (Spanish and English only).\n"
    "\n"
    "Output, one line per row 0-8 of each verb and tense, separated by tabs:\n"
    "  VERB TENSE ROW FORM PHRASE IRREGULAR MODEL\n"
    "Rows 0-5 are the persons (1st, 2nd, 3rd singular, 1st, 2nd, 3rd plural; in the\n"
    "imperative: negative 2nd singular, 2nd singular, 3rd singular, 1st, 2nd, 3rd\n"
    "plural), row 6 the past participle, row 7 the gerund, row 8 the infinitive.\n"
    "IRREGULAR is 1 for a form built irregularly; MODEL is the verb model number.\n"
    "A verb that cannot be conjugated gives one line: VERB error MESSAGE,\n"
    "and the command goes on with the next verb. German and Italian verbs are not\n"
    "conjugated.\n"
    "\n"
    "Exit status: 0 when every verb was conjugated, 1 when some were refused,\n"
    "2 for wrong usage.\n";

// Keeps the first message an engine shows for the current verb.
class FirstMessage final : public ConjMessages {
public:
    void show(std::string_view text, std::string_view, ConjIcon) override
    {
        if (!taken) {
            text_.assign(text);
            taken = true;
        }
    }
    void clear()
    {
        taken = false;
        text_.clear();
    }
    bool taken = false;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

int languageCode(std::string_view s)
{
    if (s == "en") return English;
    if (s == "fr") return French;
    if (s == "de") return German;
    if (s == "it") return Italian;
    if (s == "es") return Spanish;
    return -1;
}

int tenseCount(int lang) { return lang == French ? 8 : kConjTenses; }

// Output collected in a large buffer and written in blocks.
class Output {
public:
    Output() { buf_.reserve(kBlock + 4096); }
    ~Output() { flush(); }
    std::string& buf() { return buf_; }
    void lineDone()
    {
        if (buf_.size() >= kBlock)
            flush();
    }
    void flush()
    {
        if (!buf_.empty())
            std::fwrite(buf_.data(), 1, buf_.size(), stdout);
        buf_.clear();
    }

private:
    static constexpr size_t kBlock = 1 << 16;
    std::string buf_;
};

void appendInt(std::string& out, int v)
{
    if (v >= 0 && v < 10) {
        out.push_back(static_cast<char>('0' + v));
        return;
    }
    char tmp[16];
    const int n = std::snprintf(tmp, sizeof tmp, "%d", v);
    out.append(tmp, static_cast<size_t>(n));
}

// Message text on one line: line breaks become blanks, tabs too.
void appendMessage(std::string& out, std::string_view cp)
{
    std::string one;
    appendCp1252AsUtf8(one, cp);
    bool blank = false;
    for (char c : one) {
        const bool space = c == '\n' || c == '\r' || c == '\t';
        if (space) {
            if (!blank)
                out.push_back(' ');
            blank = true;
        } else {
            out.push_back(c);
            blank = false;
        }
    }
}

// Conjugates one verb (UTF-8 as given); false when it was refused.
bool conjugateVerb(std::string_view verbUtf8, int lang, int firstTense, int lastTense, Output& out,
                   FirstMessage& messages, ConjResult& r)
{
    std::string& o = out.buf();
    std::string cp;
    size_t bad = 0;
    if (!utf8ToCp1252(verbUtf8, cp, &bad)) {
        o.append(verbUtf8);
        o += "\terror\tThe text cannot be written in the Western European character set (byte ";
        appendInt(o, static_cast<int>(bad) + 1);
        o += ").\n";
        out.lineDone();
        return false;
    }
    for (int tense = firstTense; tense <= lastTense; ++tense) {
        messages.clear();
        ArmConjugationNotices();
        if (!Conjugate(lang, cp, tense, r, &messages)) {
            o.append(verbUtf8);
            o += "\terror\t";
            if (messages.taken)
                appendMessage(o, messages.text());
            else if (lang == French && tense == TenseFutureSubjunctive)
                o += "French has no future subjunctive.";
            else
                o += "The word cannot be conjugated.";
            o += '\n';
            out.lineDone();
            return false;
        }
        for (int row = 0; row < kConjRows; ++row) {
            o.append(verbUtf8);
            o += '\t';
            appendInt(o, tense);
            o += '\t';
            appendInt(o, row);
            o += '\t';
            appendCp1252AsUtf8(o, r.form(row));
            o += '\t';
            appendCp1252AsUtf8(o, r.phrase(row));
            o += '\t';
            o += r.Irregular[static_cast<size_t>(row)] ? '1' : '0';
            o += '\t';
            appendInt(o, r.Model);
            o += '\n';
        }
        out.lineDone();
    }
    return true;
}

int usageError(const char* what)
{
    std::fprintf(stderr, "quillory-conjugate: %s\n(see quillory-conjugate --help)\n", what);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int lang = -1;
    int firstTense = 0, lastTense = -1; // -1: every tense of the language
    bool allTenses = true;
    std::vector<std::string_view> verbs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        auto value = [&](std::string_view name) -> std::string_view {
            if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=')
                return a.substr(name.size() + 1);
            if (a == name && i + 1 < argc)
                return argv[++i];
            return {};
        };
        if (a.starts_with("--lang")) {
            const std::string_view v = value("--lang");
            lang = languageCode(v);
            if (lang < 0)
                return usageError("--lang takes es, fr, en, de or it");
        } else if (a.starts_with("--tense")) {
            const std::string_view v = value("--tense");
            if (v == "all") {
                allTenses = true;
            } else if (v.size() == 1 && v[0] >= '0' && v[0] <= '8') {
                allTenses = false;
                firstTense = lastTense = v[0] - '0';
            } else {
                return usageError("--tense takes a number from 0 to 8 or all");
            }
        } else if (a == "--") {
            for (++i; i < argc; ++i)
                verbs.emplace_back(argv[i]);
        } else if (a.starts_with("-") && a.size() > 1) {
            return usageError("unknown option");
        } else {
            verbs.push_back(a);
        }
    }
    if (lang < 0)
        return usageError("--lang is required");
    if (allTenses) {
        firstTense = 0;
        lastTense = tenseCount(lang) - 1;
    }

    Output out;
    FirstMessage messages;
    ConjResult result;
    bool allOk = true;
    if (!verbs.empty()) {
        for (std::string_view v : verbs)
            allOk = conjugateVerb(v, lang, firstTense, lastTense, out, messages, result) && allOk;
    } else {
        std::ios::sync_with_stdio(false);
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            allOk = conjugateVerb(line, lang, firstTense, lastTense, out, messages, result) && allOk;
        }
    }
    out.flush();
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "quillory-conjugate: cannot write the output\n");
        return 1;
    }
    return allOk ? 0 : 1;
}
